"""The Python package's side of bench/bench_programs.sh: prints, one a line, in nanoseconds (best
of 4 x RUNS) the time per message of encode_message over every line of MESSAGES, the time per
call of ctypes calling murmelot_free(None) and that of the bare call encode_message makes; then
the seconds encode_file_stream takes from FILE to OUT (best of RUNS).
Usage: bench_python.py MESSAGES FILE OUT RUNS (with murmelot importable and its library found)"""
import ctypes
import sys
import time

import murmelot
from murmelot import _library


def best(runs, work):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    messages_file, file, out, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    with open(messages_file, encoding="utf-8") as lines:
        messages = lines.read().split("\n")[:-1]
    encode = murmelot.encode_message
    free = _library.library().murmelot_free
    calls = range(len(messages))

    def each_message():
        for message in messages:
            encode(message)

    def each_free():
        for _ in calls:
            free(None)

    # The one call encode_message makes, its arguments made beforehand: what ctypes alone costs
    # for a function of five arguments.
    encoded = [message.encode() for message in messages]
    function = _library.library().murmelot_encode_message_utf8_into
    buffer = ctypes.create_string_buffer(1024)
    buffer_size, length = ctypes.c_size_t(len(buffer)), ctypes.c_size_t()
    lengths = [ctypes.c_size_t(len(data)) for data in encoded]
    length_ref = ctypes.byref(length)

    def each_bare_call():
        for data, in_length in zip(encoded, lengths):
            function(data, in_length, buffer, buffer_size, length_ref)

    def stream():
        with open(file, "rb") as source, open(out, "wb") as target:
            murmelot.encode_file_stream(source, target)

    # Short work, so four times the runs.
    print(f"{best(4 * runs, each_message) / len(messages) * 1e9:.0f}")
    print(f"{best(4 * runs, each_free) / len(messages) * 1e9:.0f}")
    print(f"{best(4 * runs, each_bare_call) / len(messages) * 1e9:.0f}")
    print(f"{best(runs, stream):.3f}")


if __name__ == "__main__":
    main()
