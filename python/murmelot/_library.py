"""Finding libmurmelot-cipher.so.1 and declaring the functions of its C interface to ctypes."""
from __future__ import annotations

import ctypes
import os
import threading
from typing import Optional

#: The shared library's name, as the system's dynamic loader finds it.
LIBRARY_NAME = "libmurmelot-cipher.so.1"

# The C interface's status codes (murmelot.h).
OK = 0
INVALID_UTF8 = 1
NO_MEMORY = 2
BUFFER_TOO_SMALL = 3
INVALID_ARGUMENT = 4
FILE_RESTART = 5
FILE_CHANGED = 6
FILE_UNWRITABLE = 7


class LibraryNotFoundError(OSError):
    """The C library could not be loaded; the message names every place tried."""


_size = ctypes.c_size_t
_size_p = ctypes.POINTER(ctypes.c_size_t)
_out = ctypes.POINTER(ctypes.c_void_p)
_state = ctypes.c_void_p

_PROTOTYPES = {
    "murmelot_free": (None, [ctypes.c_void_p]),
    "murmelot_file_state_new": (_state, []),
    "murmelot_file_state_free": (None, [_state]),
    "murmelot_file_scan": (ctypes.c_int, [_state, ctypes.c_char_p, _size]),
    "murmelot_encode_file_chunk": (ctypes.c_int, [_state, ctypes.c_char_p, _size, _out, _size_p]),
    "murmelot_decode_file_chunk": (ctypes.c_int, [_state, ctypes.c_char_p, _size, _out, _size_p]),
    "murmelot_file_state_finish": (ctypes.c_int, [_state, _out, _size_p]),
    "murmelot_file_state_encoding": (ctypes.c_int, [_state]),
    "murmelot_encode_file": (ctypes.c_int, [ctypes.c_char_p, _size, _out, _size_p]),
    "murmelot_decode_file": (ctypes.c_int, [ctypes.c_char_p, _size, _out, _size_p]),
}
# Called with bytes and ready-made ctypes objects alone, which pass as they are: converting
# arguments by their declared types costs more than coding a short message.
for _name in ("encode_message", "decode_message", "encode_text", "decode_text"):
    _PROTOTYPES[f"murmelot_{_name}_utf8_into"] = (ctypes.c_int, None)

_loaded: Optional[ctypes.CDLL] = None
_lock = threading.Lock()


def _open() -> ctypes.CDLL:
    """The library named by MURMELOT_LIBRARY when that is set, else the one the system's library
    path holds."""
    override = os.environ.get("MURMELOT_LIBRARY")
    tried = f"MURMELOT_LIBRARY={override}" if override else f"{LIBRARY_NAME} in the system's library path"
    try:
        library = ctypes.CDLL(override or LIBRARY_NAME)
    except OSError as error:
        hint = "" if override else " (install libmurmelot-cipher1, or set MURMELOT_LIBRARY to the library's path)"
        raise LibraryNotFoundError(f"The Murmelot's C library was not found: tried {tried}: {error}{hint}") from None
    for name, (restype, argtypes) in _PROTOTYPES.items():
        try:
            function = getattr(library, name)
        except AttributeError:
            raise LibraryNotFoundError(f"{tried} is not The Murmelot's C library: it has no {name}") from None
        function.restype = restype
        function.argtypes = argtypes
    return library


def library() -> ctypes.CDLL:
    """The C library, loaded on first use, so that importing the package never fails."""
    global _loaded
    if _loaded is None:
        with _lock:
            if _loaded is None:
                _loaded = _open()
    return _loaded
