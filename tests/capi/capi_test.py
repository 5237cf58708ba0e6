"""The C interface from Python through ctypes: results, NUL characters, input that is not UTF-8,
empty input, the UTF-16 functions, and texts coded in chunks.
Usage: capi_test.py PATH_TO_LIBMURMELOT_CIPHER"""
import ctypes
import sys
import unittest

lib = ctypes.CDLL(sys.argv.pop(1))
INVALID_UTF8 = 1

for name in ("encode_message", "decode_message", "encode_text", "decode_text"):
    for unit, pointer in (("utf8", ctypes.c_char_p), ("utf16", ctypes.POINTER(ctypes.c_uint16))):
        function = getattr(lib, f"murmelot_{name}_{unit}")
        function.argtypes = [pointer, ctypes.c_size_t, ctypes.POINTER(pointer), ctypes.POINTER(ctypes.c_size_t)]
for direction in ("encode", "decode"):
    chunk = getattr(lib, f"murmelot_{direction}_text_chunk_utf8")
    chunk.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(ctypes.c_char_p),
                      ctypes.POINTER(ctypes.c_size_t)]
lib.murmelot_free.argtypes = [ctypes.c_void_p]
lib.murmelot_text_state_new.restype = ctypes.c_void_p
lib.murmelot_text_state_free.argtypes = [ctypes.c_void_p]
lib.murmelot_text_state_finish.argtypes = [ctypes.c_void_p]


def take(out, length):
    """The result's bytes, released."""
    data = ctypes.string_at(out, length)
    lib.murmelot_free(out)
    return data


def utf8(name, data):
    out, length = ctypes.c_char_p(), ctypes.c_size_t()
    status = getattr(lib, f"murmelot_{name}_utf8")(data, len(data), ctypes.byref(out), ctypes.byref(length))
    return (status, take(out, length.value) if status == 0 else None)


def utf16(name, text):
    units = text.encode("utf-16-le")
    count = len(units) // 2
    array = (ctypes.c_uint16 * max(count, 1)).from_buffer_copy(units or b"\0\0")
    out, length = ctypes.POINTER(ctypes.c_uint16)(), ctypes.c_size_t()
    status = getattr(lib, f"murmelot_{name}_utf16")(array, count, ctypes.byref(out), ctypes.byref(length))
    assert status == 0
    return take(out, 2 * length.value).decode("utf-16-le", "surrogatepass")


def chunked(direction, data, cuts):
    state = lib.murmelot_text_state_new()
    result = b""
    for start, end in zip([0] + cuts, cuts + [len(data)]):
        out, length = ctypes.c_char_p(), ctypes.c_size_t()
        status = getattr(lib, f"murmelot_{direction}_text_chunk_utf8")(
            state, data[start:end], end - start, ctypes.byref(out), ctypes.byref(length))
        assert status == 0, status
        result += take(out, length.value)
    assert lib.murmelot_text_state_finish(state) == 0
    lib.murmelot_text_state_free(state)
    return result


TEXT = 'Quiz "Zoo" at noon, été € \U0001F600 by the quay\r\nxqZz ^J~S'


class CInterface(unittest.TestCase):
    def test_round_trip_gives_the_text_in_capitals(self):
        plain = 'Quiz "Zoo" at noon, été € \U0001F600 by the quay\r\n'
        # The message comes back with the LF line break that the command line prints.
        for codec, expected in (("message", plain.upper().replace("\r\n", "\n")), ("text", plain.upper())):
            status, encoded = utf8(f"encode_{codec}", plain.encode())
            self.assertEqual(status, 0)
            self.assertNotEqual(encoded, plain.encode())
            self.assertEqual(utf8(f"decode_{codec}", encoded), (0, expected.encode()), codec)
        self.assertEqual(utf8("encode_message", b"abcdefghijklmnopqrstuvwxyz"), (0, b"VNWHAKLBHNOQBEBO^JGDPRFGFJV"))

    def test_nul_characters_are_kept(self):
        self.assertEqual(utf8("encode_message", b"a\0a\0"), (0, b"V\0U\0"))
        self.assertEqual(utf8("decode_text", b"V\0U\0"), (0, b"A\0A\0"))

    def test_empty_input(self):
        for name in ("encode_message", "decode_message", "encode_text", "decode_text"):
            self.assertEqual(utf8(name, b""), (0, b""))
            self.assertEqual(utf16(name, ""), "")

    def test_invalid_utf8_gives_its_code_and_writes_nothing(self):
        for data in (b"\xff", b"ok\x80", b"\xc0\xaf", b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"cut \xe2\x82"):
            out, length = ctypes.c_char_p(b"untouched"), ctypes.c_size_t(42)
            status = lib.murmelot_encode_text_utf8(data, len(data), ctypes.byref(out), ctypes.byref(length))
            self.assertEqual(status, INVALID_UTF8, data)
            self.assertEqual((out.value, length.value), (b"untouched", 42))

    def test_utf16_gives_what_utf8_gives(self):
        for name in ("encode_message", "decode_message", "encode_text", "decode_text"):
            self.assertEqual(utf16(name, TEXT), utf8(name, TEXT.encode())[1].decode(), name)

    def test_text_in_chunks_at_every_offset(self):
        data = TEXT.encode()
        for direction in ("encode", "decode"):
            whole = utf8(f"{direction}_text", data)[1]
            for cut in range(len(data) + 1):
                self.assertEqual(chunked(direction, data, [cut]), whole, (direction, cut))
            for size in (1, 2, 3):
                self.assertEqual(chunked(direction, data, list(range(size, len(data), size))), whole, size)


if __name__ == "__main__":
    unittest.main()
