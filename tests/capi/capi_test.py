"""The C interface from Python through ctypes: results, NUL characters, input that is not UTF-8,
empty input, the UTF-16 functions, texts coded in chunks, and text files in the six encodings,
whole and in chunks, beside Python's own codecs.
Usage: capi_test.py PATH_TO_LIBMURMELOT_CIPHER"""
import ctypes
import random
import re
import sys
import unittest

lib = ctypes.CDLL(sys.argv.pop(1))
INVALID_UTF8 = 1
FILE_RESTART = 5
FILE_CHANGED = 6
# The encodings of MURMELOT_FILE_UTF8 to MURMELOT_FILE_UTF32BE, with the byte-order mark each
# file in them starts with.
FILE_ENCODINGS = [("utf-8", b""), ("cp1252", b""), ("utf-16-le", b"\xff\xfe"), ("utf-16-be", b"\xfe\xff"),
                  ("utf-32-le", b"\xff\xfe\0\0"), ("utf-32-be", b"\0\0\xfe\xff")]

for name in ("encode_message", "decode_message", "encode_text", "decode_text"):
    for unit, pointer in (("utf8", ctypes.c_char_p), ("utf16", ctypes.POINTER(ctypes.c_uint16))):
        function = getattr(lib, f"murmelot_{name}_{unit}")
        function.argtypes = [pointer, ctypes.c_size_t, ctypes.POINTER(pointer), ctypes.POINTER(ctypes.c_size_t)]
for direction in ("encode", "decode"):
    chunk = getattr(lib, f"murmelot_{direction}_text_chunk_utf8")
    chunk.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(ctypes.c_char_p),
                      ctypes.POINTER(ctypes.c_size_t)]
    for name in (f"murmelot_{direction}_file", f"murmelot_{direction}_file_chunk"):
        function = getattr(lib, name)
        function.argtypes = ([ctypes.c_void_p] if name.endswith("chunk") else []) + [
            ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
lib.murmelot_file_state_new.restype = ctypes.c_void_p
lib.murmelot_file_state_free.argtypes = [ctypes.c_void_p]
lib.murmelot_file_scan.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
lib.murmelot_file_state_finish.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                                           ctypes.POINTER(ctypes.c_size_t)]
lib.murmelot_file_state_encoding.argtypes = [ctypes.c_void_p]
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


def whole_file(direction, data):
    out, length = ctypes.c_char_p(), ctypes.c_size_t()
    status = getattr(lib, f"murmelot_{direction}_file")(data, len(data), ctypes.byref(out), ctypes.byref(length))
    assert status == 0, status
    return take(out, length.value)


def chunked_file(direction, data, size):
    """The file through a state in chunks of `size` bytes, started again when told to; the
    result and the encoding written."""
    state = lib.murmelot_file_state_new()
    try:
        pieces = [data[at:at + size] for at in range(0, len(data), size)]
        for piece in pieces:
            assert lib.murmelot_file_scan(state, piece, len(piece)) == 0
        status = FILE_RESTART
        while status == FILE_RESTART:
            result, encoding = b"", None
            for piece in pieces + [None]:
                out, length = ctypes.c_char_p(), ctypes.c_size_t()
                if piece is None:
                    status = lib.murmelot_file_state_finish(state, ctypes.byref(out), ctypes.byref(length))
                else:
                    status = getattr(lib, f"murmelot_{direction}_file_chunk")(
                        state, piece, len(piece), ctypes.byref(out), ctypes.byref(length))
                    encoding = lib.murmelot_file_state_encoding(state)
                if status != 0:
                    break
                result += take(out, length.value)
        assert status == 0, status
        return result, encoding
    finally:
        lib.murmelot_file_state_free(state)


def lines(text):
    """The line rule: a line ends at CR or CR LF (a lone LF belongs to its line), and every line
    is followed by CR LF."""
    text = re.sub("\r(?!\n)", "\r\n", text)
    return text if text == "" or text.endswith("\r\n") else text + "\r\n"


def expected_file(direction, text, encoding):
    """What coding a file of `text` in `encoding` writes: its lines coded by the text codec,
    one more CR LF, in the same encoding, or UTF-8 when Windows-1252 cannot hold the result."""
    status, coded = utf8(f"{direction}_text", lines(text).encode())
    assert status == 0
    result = coded.decode() + "\r\n"
    return written_file(result, encoding)[0]


def written_file(result, encoding):
    """The bytes of a coded text as a file in `encoding` is written, and the encoding written."""
    codec, mark = FILE_ENCODINGS[encoding]
    try:
        return mark + result.encode(codec), encoding
    except UnicodeEncodeError:
        return result.encode(), 0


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


class TextFiles(unittest.TestCase):
    FILE_TEXT = 'Quiz "Zoo"\r\nat noon\r\rby the quay\n\u00e9t\u00e9 \u20ac \u0160 \u00b5m\r'

    def test_each_encoding_reads_and_writes_as_pythons_codecs(self):
        for encoding, (codec, mark) in enumerate(FILE_ENCODINGS):
            text = self.FILE_TEXT + ("" if codec == "cp1252" else " \U0001F600 \u0416")
            data = mark + text.encode(codec)
            for direction in ("encode", "decode"):
                self.assertEqual(whole_file(direction, data), expected_file(direction, text, encoding),
                                 (codec, direction))

    def test_detection_by_mark_and_validity(self):
        cases = [
            (b"", "utf-8"),
            (b"plain", "utf-8"),
            ("caf\u00e9".encode(), "utf-8"),
            (b"caf\xe9", "cp1252"),
            (b"\xef\xbb\xbfmark", "utf-8"),  # a UTF-8 mark stays in the text
            (b"\xff\xfe\0\0a\0\0\0", "utf-32-le"),  # before UTF-16 LE, whose mark begins alike
            (b"\xff\xfea\0\0\0", "utf-16-le"),  # a UTF-32 LE mark, but not UTF-32
            (b"\xff\xfea", "cp1252"),  # a UTF-16 LE mark, but an odd length
            (b"\xfe\xff\xdc\x00", "cp1252"),  # a lone low surrogate
        ]
        for data, codec in cases:
            encoding = [name for name, _ in FILE_ENCODINGS].index(codec)
            mark = FILE_ENCODINGS[encoding][1]
            text = data[len(mark):].decode(codec)
            self.assertEqual(whole_file("encode", data), expected_file("encode", text, encoding), data)

    def test_in_chunks_as_whole(self):
        generator = random.Random(23)
        alphabet = ["a", "Z", "q", '"', "\r", "\n", "\r\n", "\u00e9", "\u20ac", "\u00b5", "\U0001F600"]
        for encoding, (codec, mark) in enumerate(FILE_ENCODINGS):
            for _ in range(5):
                # Windows-1252 text starts with a byte that is not UTF-8, and holds no emoji.
                text = ("\u00e9Q" if codec == "cp1252" else "") + "".join(
                    generator.choice(alphabet[:-1] if codec == "cp1252" else alphabet) for _ in range(40))
                data = mark + text.encode(codec)
                for direction in ("encode", "decode"):
                    whole = whole_file(direction, data)
                    self.assertEqual(whole, expected_file(direction, text, encoding))
                    coded = utf8(f"{direction}_text", lines(text).encode())[1].decode() + "\r\n"
                    for size in (1, 2, 3, 5, 64):
                        self.assertEqual(chunked_file(direction, data, size), (whole, written_file(coded, encoding)[1]),
                                         (codec, direction, size))

    def test_bytes_that_changed_since_the_scan(self):
        # Told once the bytes show it: at once, or at the end for what may begin a character.
        # Fewer or more bytes than were scanned.
        for pieces in ([b"q\xffu"], [b"qu", b"\xff"], [b"qua"], [b"quay", b"s"]):
            state = lib.murmelot_file_state_new()
            self.assertEqual(lib.murmelot_file_scan(state, b"quay", 4), 0)
            statuses = []
            for piece in pieces:
                out, length = ctypes.c_char_p(), ctypes.c_size_t()
                statuses.append(lib.murmelot_encode_file_chunk(state, piece, len(piece), ctypes.byref(out),
                                                               ctypes.byref(length)))
                if statuses[-1] == 0:
                    take(out, length.value)
            out, length = ctypes.c_char_p(), ctypes.c_size_t()
            if statuses[-1] == 0:
                statuses.append(lib.murmelot_file_state_finish(state, ctypes.byref(out), ctypes.byref(length)))
            self.assertEqual(statuses[-1], FILE_CHANGED, pieces)
            self.assertEqual(statuses[:-1], [0] * (len(statuses) - 1), pieces)
            lib.murmelot_file_state_free(state)

if __name__ == "__main__":
    unittest.main()
