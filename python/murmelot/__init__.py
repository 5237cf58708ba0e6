"""The Murmelot's cipher for Python programs, such as chat bots and clients.

Messages and texts are coded as ``str``, text files as ``bytes``, exactly as every copy of The
Murmelot codes them:

>>> import murmelot
>>> secret = murmelot.encode_message("Meet me at noon")
>>> murmelot.decode_message(secret)
'MEET ME AT NOON'

- ``encode_message`` and ``decode_message`` give what ``murmelot encode`` and ``murmelot decode``
  print, without the final line break (line breaks of any kind come out as LF);
- ``encode_text`` and ``decode_text`` give what the text codec makes of a text as it is;
- ``encode_file`` and ``decode_file`` give the bytes ``murmelot encode|decode --file`` writes for
  a file's bytes, and ``encode_file_stream`` and ``decode_file_stream`` do the same from one
  binary file object to another, for files of any size in bounded memory.

It hides a message from a casual look; it is not encryption.

The package runs over the C library libmurmelot-cipher.so.1 (the Debian package
libmurmelot-cipher1), found through the environment variable MURMELOT_LIBRARY when that is set
and otherwise in the system's library path; ``LibraryNotFoundError`` says where it looked.
"""
from __future__ import annotations

import contextlib
import ctypes
import enum
import shutil
import tempfile
import threading
from typing import BinaryIO, Callable, Iterator, Tuple

from . import _library
from ._library import LibraryNotFoundError

__all__ = [
    "Encoding",
    "LibraryNotFoundError",
    "LoneSurrogateError",
    "UnwritableFileError",
    "decode_file",
    "decode_file_stream",
    "decode_message",
    "decode_text",
    "encode_file",
    "encode_file_stream",
    "encode_message",
    "encode_text",
    "file_encoding",
]
__version__ = "2.0.0"


class Encoding(enum.IntEnum):
    """The encodings a text file is read and written in."""

    UTF8 = 0
    WINDOWS1252 = 1
    UTF16LE = 2
    UTF16BE = 3
    UTF32LE = 4
    UTF32BE = 5

    @property
    def codec(self) -> str:
        """The name of Python's codec for the encoding (without the byte-order mark)."""
        return ("utf-8", "cp1252", "utf-16-le", "utf-16-be", "utf-32-le", "utf-32-be")[self]


class LoneSurrogateError(ValueError):
    """A text holds a surrogate code point without its partner, which is no character."""


class UnwritableFileError(ValueError):
    """A file's coded text holds a character that no encoding of the file can write."""


def _utf8(text: str, function: str) -> bytes:
    if not isinstance(text, str):
        raise TypeError(f"{function}() takes a str, not {type(text).__name__}")
    try:
        return text.encode()
    except UnicodeEncodeError as error:
        raise LoneSurrogateError(
            f"{function}(): the text holds a lone surrogate U+{ord(text[error.start]):04X} at index "
            f"{error.start}, which is no character") from None


def _check(status: int, function: str) -> None:
    if status == _library.OK:
        return
    if status == _library.NO_MEMORY:
        raise MemoryError(f"{function}(): The Murmelot's C library ran out of memory")
    if status == _library.FILE_UNWRITABLE:
        raise UnwritableFileError(
            f"{function}(): the coded text holds a character that no encoding of the file can write")
    raise RuntimeError(f"{function}(): The Murmelot's C library failed with status {status}")


def _space(size: int) -> Tuple[ctypes.Array, ctypes.c_size_t, ctypes.c_size_t, ctypes.c_size_t, object]:
    """A buffer for a result of size bytes, with the lengths the C library reads and writes, as
    ready-made ctypes objects: the buffer, its size, the input's length, the result's length and
    a pointer to that."""
    buffer, length = ctypes.create_string_buffer(size), ctypes.c_size_t()
    return buffer, ctypes.c_size_t(size), ctypes.c_size_t(), length, ctypes.byref(length)


class _Scratch(threading.local):
    """Each thread's space for short results, kept between calls: a chat bot codes many short
    messages, and converting the arguments afresh for each call would cost as much as the
    coding. A longer text gets space of its own, which is not kept."""

    def __init__(self) -> None:
        self.space = _space(_SHORT)


# The longest result the kept space holds, in bytes; a message's UTF-8 is coded into at most
# twice its length, and only rarely more.
_SHORT = 1024
_scratch = _Scratch()


def _coder(name: str) -> Callable[[str], str]:
    symbol = f"murmelot_{name}_utf8_into"
    function = None
    # Held here rather than looked up in the modules on every call.
    scratch, short, too_small = _scratch, _SHORT, _library.BUFFER_TOO_SMALL

    # As few steps as it takes: a short message is coded in about the time of one call of ctypes.
    def code(text: str) -> str:
        nonlocal function
        data = text.encode() if type(text) is str and text.isascii() else _utf8(text, name)
        if function is None:
            function = getattr(_library.library(), symbol)
        size = len(data)
        buffer, buffer_size, in_length, length, length_ref = scratch.space if 2 * size <= short else _space(2 * size)
        in_length.value = size
        status = function(data, in_length, buffer, buffer_size, length_ref)
        if status:
            if status == too_small:
                # A longer result is told its size and asked again.
                buffer, buffer_size, in_length, length, length_ref = _space(length.value)
                in_length.value = size
                status = function(data, in_length, buffer, buffer_size, length_ref)
            _check(status, name)
        return buffer[: length.value].decode()

    code.__name__ = code.__qualname__ = name
    return code


encode_message = _coder("encode_message")
encode_message.__doc__ = """What ``murmelot encode`` prints for the message, without the final line break.

Line breaks of any kind (LF, CR or CR LF) are coded as the program's windows hold them and come
out as LF. Raises LoneSurrogateError for a text that is not Unicode characters."""
decode_message = _coder("decode_message")
decode_message.__doc__ = """What ``murmelot decode`` prints for the message, without the final line break.

Line breaks as for encode_message. Raises LoneSurrogateError for a text that is not Unicode
characters."""
encode_text = _coder("encode_text")
encode_text.__doc__ = """What the text codec makes of the text as it is, every character as given (as the text-file
window encodes a text). Raises LoneSurrogateError for a text that is not Unicode characters."""
decode_text = _coder("decode_text")
decode_text.__doc__ = """The text codec's decoding of the text as it is, every character as given. Raises
LoneSurrogateError for a text that is not Unicode characters."""


def _bytes(data: bytes, function: str) -> bytes:
    if not isinstance(data, (bytes, bytearray, memoryview)):
        raise TypeError(f"{function}() takes bytes, not {type(data).__name__}")
    return bytes(data)


def _take(out: ctypes.c_void_p, length: ctypes.c_size_t) -> bytes:
    """A result of the library's, released."""
    if not out.value:
        return b""
    try:
        return ctypes.string_at(out, length.value)
    finally:
        _library.library().murmelot_free(out)


def _whole_file(direction: str, data: bytes) -> bytes:
    function = f"{direction}_file"
    data = _bytes(data, function)
    out, length = ctypes.c_void_p(), ctypes.c_size_t()
    _check(getattr(_library.library(), f"murmelot_{function}")(data, len(data), ctypes.byref(out),
                                                               ctypes.byref(length)), function)
    return _take(out, length)


def encode_file(data: bytes) -> bytes:
    """The bytes ``murmelot encode --file`` writes for a file of these bytes.

    The file is read as UTF-32 or UTF-16 when it starts with that encoding's byte-order mark and
    the rest is valid in it, else as UTF-8 when it is valid UTF-8, else as Windows-1252; every line
    is coded followed by CR LF and the result is written back in that encoding with one more
    CR LF (or in UTF-8 when Windows-1252 cannot write it). Raises UnwritableFileError when no
    encoding of the file can write the coded text."""
    return _whole_file("encode", data)


def decode_file(data: bytes) -> bytes:
    """The bytes ``murmelot decode --file`` writes for a file of these bytes (see encode_file)."""
    return _whole_file("decode", data)


class _FileState:
    """The C library's file state, released with the object."""

    def __init__(self, function: str) -> None:
        self.lib = _library.library()
        self.function = function
        self.handle = self.lib.murmelot_file_state_new()
        if not self.handle:
            raise MemoryError(f"{function}(): The Murmelot's C library ran out of memory")

    def __enter__(self) -> "_FileState":
        return self

    def __exit__(self, *_: object) -> None:
        self.lib.murmelot_file_state_free(self.handle)

    def scan(self, chunks: Iterator[bytes]) -> None:
        for chunk in chunks:
            _check(self.lib.murmelot_file_scan(self.handle, chunk, len(chunk)), self.function)

    def encoding(self) -> Encoding:
        return Encoding(self.lib.murmelot_file_state_encoding(self.handle))

    def code(self, direction: str, chunks: Iterator[bytes], write: Callable[[bytes], object]) -> bool:
        """One coding pass, each piece of the result handed to write: False when it must start
        again (Windows-1252 could not write the coded text, which is then written in UTF-8)."""
        code_chunk = getattr(self.lib, f"murmelot_{direction}_file_chunk")
        out, length = ctypes.c_void_p(), ctypes.c_size_t()
        for chunk in chunks:
            status = code_chunk(self.handle, chunk, len(chunk), ctypes.byref(out), ctypes.byref(length))
            if status == _library.FILE_RESTART:
                return False
            _check(status, self.function)
            write(_take(out, length))
        status = self.lib.murmelot_file_state_finish(self.handle, ctypes.byref(out), ctypes.byref(length))
        if status == _library.FILE_RESTART:
            return False
        _check(status, self.function)
        write(_take(out, length))
        return True


@contextlib.contextmanager
def _rereadable(source: BinaryIO, chunk_size: int) -> Iterator[Callable[[], Iterator[bytes]]]:
    """Gives a function that reads the source from where it stood, each time afresh: a source
    that cannot seek is first copied to a temporary file."""
    seekable = False
    with contextlib.suppress(AttributeError, OSError):
        seekable = source.seekable()
    with contextlib.ExitStack() as stack:
        if not seekable:
            spool = stack.enter_context(tempfile.TemporaryFile())
            shutil.copyfileobj(source, spool, chunk_size)
            spool.seek(0)
            source = spool
        start = source.tell()

        def chunks() -> Iterator[bytes]:
            source.seek(start)
            while True:
                chunk = source.read(chunk_size)
                if not chunk:
                    return
                if not isinstance(chunk, bytes):
                    raise TypeError("the source must be a binary file object")
                yield chunk

        yield chunks


def _target_start(target: BinaryIO) -> "int | None":
    """Where a target that can take back what was written stands, or None."""
    with contextlib.suppress(AttributeError, OSError, ValueError):
        if target.seekable():
            return target.tell()
    return None


def _stream(direction: str, source: BinaryIO, target: BinaryIO, chunk_size: int) -> Encoding:
    function = f"{direction}_file_stream"
    if not isinstance(chunk_size, int) or chunk_size < 1:
        raise ValueError(f"{function}(): chunk_size must be a positive int, not {chunk_size!r}")
    with _rereadable(source, chunk_size) as chunks, _FileState(function) as state:
        state.scan(chunks())
        start = _target_start(target)
        if state.encoding() == Encoding.WINDOWS1252 and start is None:
            # What was written cannot be taken back, so a trial pass learns first whether
            # Windows-1252 can write the result; a pass to its end sets the state back.
            if state.code(direction, chunks(), lambda _: None):
                state.scan(chunks())
        while not state.code(direction, chunks(), target.write):
            assert start is not None
            target.seek(start)
            target.truncate()
        return state.encoding()


def encode_file_stream(source: BinaryIO, target: BinaryIO, *, chunk_size: int = 1 << 20) -> Encoding:
    """Writes to the binary file object target what ``murmelot encode --file`` writes for the
    bytes the binary file object source holds from where it stands, in bounded memory, and gives
    the encoding written (that of the file, or UTF-8 when Windows-1252 cannot write the coded
    text). The file's encoding depends on all its bytes, so the source is read twice: a source
    that cannot seek, such as a pipe, is first copied to a temporary file. Raises
    UnwritableFileError as encode_file does."""
    return _stream("encode", source, target, chunk_size)


def decode_file_stream(source: BinaryIO, target: BinaryIO, *, chunk_size: int = 1 << 20) -> Encoding:
    """As encode_file_stream, for ``murmelot decode --file``."""
    return _stream("decode", source, target, chunk_size)


def file_encoding(data: bytes) -> Encoding:
    """The encoding a file of these bytes is read in."""
    data = _bytes(data, "file_encoding")
    with _FileState("file_encoding") as state:
        state.scan(iter([data]))
        return state.encoding()
