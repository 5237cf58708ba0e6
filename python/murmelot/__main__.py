"""python3 -m murmelot encode|decode [MESSAGE...]: a message coded as ``murmelot encode`` and
``murmelot decode`` code it, from the arguments, or else from standard input."""
from __future__ import annotations

import sys
from typing import List, Optional

import murmelot

USAGE = "usage: python3 -m murmelot encode|decode [MESSAGE...]"


def main(argv: Optional[List[str]] = None) -> int:
    args = sys.argv[1:] if argv is None else argv
    if not args or args[0] not in ("encode", "decode"):
        print(USAGE, file=sys.stderr)
        return 2
    code = murmelot.encode_message if args[0] == "encode" else murmelot.decode_message
    try:
        if len(args) > 1:
            # Arguments come as the system's bytes, which must be UTF-8 as well.
            message = " ".join(args[1:]).encode("utf-8", "surrogateescape").decode("utf-8")
        else:
            # A leading byte-order mark marks the encoding, and the line break that ends what
            # was typed or piped ends the message: neither belongs to it.
            message = sys.stdin.buffer.read().decode("utf-8-sig")
            for line_break in ("\r\n", "\n", "\r"):
                if message.endswith(line_break):
                    message = message[: -len(line_break)]
                    break
        result = code(message)
    except UnicodeDecodeError:
        print("murmelot: the message is not valid UTF-8 text", file=sys.stderr)
        return 1
    except (ValueError, MemoryError, OSError) as error:
        print(f"murmelot: {error}", file=sys.stderr)
        return 1
    sys.stdout.write(result + "\n")
    sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
