"""The Python package against the golden vectors and, byte for byte, against the command line:
messages, texts, files in the six encodings, whole and streamed, and every error it raises."""
import concurrent.futures
import doctest
import importlib
import io
import os
import pathlib
import pydoc
import random
import subprocess
import sys

import pytest

import murmelot
from murmelot import _library
from conftest import PACKAGE_ROOT

# (lead, encoded message, encoded text, decoded) for the lead followed by every capital: every
# letter at every position of the cycle, as the golden tests of the cipher fix them.
GOLDEN = [
    ("", "VNWHAKLBHNOQBEBO^JGDPRFGFJV", "VNWHAKLBHNOQBEBO^GDPRFGFJV", "KHTSNXUDQYLJHBHIIUQOAACDNU"),
    ("1", "1LVRHMWJOPUZIYTUFIXMCGCSZI~S", "1LVRHMWJOPUZIYTUFIXMCGCSZI~", "1EOZRYVWILGFGSSPTLCXNOZCRMK"),
    ("\n", "\nUTWXQXDMQLAKAYTYSDNKZPESEC", "\nUTWXQXDMQLAKAYTYSDNKZPESEC", "\nMMVGWPRDYZTAEJKVEQWBJBFFPX"),
]
CAPITALS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"

# Characters that exercise the codecs and the file rules: both cases, the reserved marks, line
# breaks of every kind, letters whose upper case differs, one beyond the Basic Multilingual
# Plane, the byte-order mark, controls and NUL.
POOL = list("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,;:!?'\"|^~-") + [
    "\r", "\n", "\r\n", "\n\r", "é", "ß", "ÿ", "µ", "ı", "ǆ", "Ω", "ω", "ж", "€", "\U0001F600", "\ufeff", "\t", "\0"]

# A fixed seed, so that a failure comes back on the next run.
rand = random.Random(30)


def random_text(length):
    return "".join(rand.choice(POOL) for _ in range(length))


@pytest.mark.parametrize("lead, message, text, decoded", GOLDEN)
def test_golden_vectors(lead, message, text, decoded):
    # The text codec keeps a line break as given; the message codec holds it as CR LF.
    text_lead = lead.replace("\n", "\r\n")
    for alphabet in (CAPITALS, CAPITALS.lower()):
        assert murmelot.encode_message(lead + alphabet) == message
        assert murmelot.encode_text(text_lead + alphabet) == text.replace("\n", "\r\n")
        assert murmelot.decode_message(lead + alphabet) == decoded
    assert murmelot.decode_message(message) == lead + CAPITALS
    assert murmelot.decode_text(text.replace("\n", "\r\n")) == text_lead + CAPITALS


def test_reserved_characters():
    reserved = '"""|||^^^~~~'
    assert murmelot.encode_text(reserved) == "||||||^^^~~~"
    assert murmelot.decode_text(reserved) == '""""""^Q^~~Z'
    assert murmelot.encode_message(reserved) == reserved


@pytest.mark.parametrize("direction", ["encode", "decode"])
def test_messages_code_as_the_command_line(cli, direction):
    code = getattr(murmelot, f"{direction}_message")
    for _ in range(40):
        # Standard input loses one final line break and a leading byte-order mark.
        message = "x" + random_text(rand.randrange(200)).rstrip("\r\n") + "x"
        expected = cli([direction], (message + "\n").encode())
        assert (code(message) + "\n").encode() == expected, repr(message)


def test_long_messages_and_threads(cli):
    # Longer than any buffer kept between calls, then short again; and many threads at once,
    # each with buffers of its own.
    long = "x" + random_text(30000).rstrip("\r\n") + "x"
    assert (murmelot.encode_message(long) + "\n").encode() == cli(["encode"], (long + "\n").encode())
    assert murmelot.decode_message(murmelot.encode_message("Meet me")) == "MEET ME"
    messages = [random_text(rand.randrange(1, 3000)) for _ in range(64)]
    expected = [murmelot.encode_text(message) for message in messages]
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        for _ in range(5):
            assert list(pool.map(murmelot.encode_text, messages)) == expected


def test_line_breaks_of_every_kind_come_out_as_lf():
    for breaks in ("\n", "\r", "\r\n"):
        assert murmelot.encode_message(f"a{breaks}b") == murmelot.encode_message("a\nb")
    assert "\r" not in murmelot.decode_message("A\r\nB\rC")


def test_texts_keep_every_character():
    text = "a\0b\r\nc\rd\ufeff\U0001F600"
    encoded = murmelot.encode_text(text)
    assert len(encoded) == len(text) and "\0" in encoded and "\U0001F600" in encoded
    assert murmelot.decode_text(murmelot.encode_text("MEET ME\r\nAT NOON")) == "MEET ME\r\nAT NOON"
    assert murmelot.encode_message("") == "" == murmelot.decode_text("")


def file_bytes(text, encoding):
    """A text's file in one of the six encodings, as another program would write it."""
    if encoding is murmelot.Encoding.WINDOWS1252:
        # Every byte value, which is rarely valid UTF-8.
        return bytes(rand.randrange(256) for _ in text)
    mark = "\ufeff" if encoding is not murmelot.Encoding.UTF8 else ""
    return (mark + text).encode(encoding.codec)


@pytest.fixture
def files(tmp_path, cli):
    """Random files in every encoding, each with what the command line writes for it both ways."""
    cases = []
    for encoding in murmelot.Encoding:
        for length in (0, 1, 2, 5, 300, 4000):
            data = file_bytes(random_text(length), encoding)
            path = tmp_path / f"{encoding.name}-{length}.txt"
            path.write_bytes(data)
            cases.append((encoding, data, {d: cli([d, "--file", str(path)]) for d in ("encode", "decode")}))
    return cases


def test_files_code_as_the_command_line_in_every_encoding(files):
    for encoding, data, expected in files:
        # A few random bytes may be valid UTF-8 by chance.
        if len(data) > 100:
            assert murmelot.file_encoding(data) is encoding
        for direction in ("encode", "decode"):
            assert getattr(murmelot, f"{direction}_file")(data) == expected[direction], (encoding, len(data))
    assert murmelot.encode_file(bytearray(b"a\n")) == murmelot.encode_file(memoryview(b"a\n"))


class Pipe(io.RawIOBase):
    """A binary stream that can neither seek nor be read twice, as a pipe."""

    def __init__(self, data=b""):
        self.source, self.written = io.BytesIO(data), io.BytesIO()

    def readable(self):
        return True

    def writable(self):
        return True

    def readinto(self, buffer):
        return self.source.readinto(buffer)

    def write(self, data):
        return self.written.write(data)


@pytest.mark.parametrize("chunk_size", [1, 7, 4096, 1 << 20])
def test_streams_give_the_whole_files_bytes(files, chunk_size):
    for encoding, data, expected in files[:: 1 if chunk_size > 1 else 5]:
        for direction in ("encode", "decode"):
            stream = getattr(murmelot, f"{direction}_file_stream")
            target = io.BytesIO()
            written = stream(io.BytesIO(data), target, chunk_size=chunk_size)
            assert target.getvalue() == expected[direction], (direction, encoding, chunk_size)
            pipe = Pipe(data)
            assert stream(pipe, pipe, chunk_size=chunk_size) is written
            assert pipe.written.getvalue() == expected[direction]


def test_stream_starts_where_the_source_and_target_stand(cli, tmp_path):
    data = "Meet me at noon\r\n".encode() * 1000
    source, target = io.BytesIO(b"skipped" + data), io.BytesIO()
    source.seek(len(b"skipped"))
    target.write(b"kept")
    murmelot.encode_file_stream(source, target, chunk_size=100)
    assert target.getvalue() == b"kept" + murmelot.encode_file(data)


@pytest.mark.parametrize("target", [io.BytesIO, Pipe])
def test_windows1252_that_cannot_hold_the_result_streams_as_utf8(cli, tmp_path, target):
    # µ (0xB5) upper-cases to the Greek capital Mu, which Windows-1252 has not; the bytes before
    # it are long enough to have been written before that turns up.
    data = b"abc\r\n" * 50000 + b"\xb5\r\xff"
    path = tmp_path / "mu.txt"
    path.write_bytes(data)
    expected = cli(["decode", "--file", str(path)])
    assert murmelot.file_encoding(data) is murmelot.Encoding.WINDOWS1252
    assert murmelot.decode_file(data) == expected
    out = target()
    assert murmelot.decode_file_stream(Pipe(data), out, chunk_size=4096) is murmelot.Encoding.UTF8
    assert (out.getvalue() if isinstance(out, io.BytesIO) else out.written.getvalue()) == expected


@pytest.mark.parametrize("function", ["encode_message", "decode_message", "encode_text", "decode_text"])
def test_lone_surrogate_is_a_value_error(function):
    with pytest.raises(murmelot.LoneSurrogateError, match=r"lone surrogate U\+D800 at index 1") as raised:
        getattr(murmelot, function)("a\ud800b")
    assert isinstance(raised.value, ValueError)


@pytest.mark.parametrize("function, argument", [
    ("encode_message", b"bytes"), ("decode_text", None), ("encode_file", "text"), ("file_encoding", 5)])
def test_wrong_types_are_type_errors(function, argument):
    with pytest.raises(TypeError, match=rf"{function}\(\) takes"):
        getattr(murmelot, function)(argument)


def test_bad_stream_arguments():
    with pytest.raises(ValueError, match="chunk_size"):
        murmelot.encode_file_stream(io.BytesIO(b"a"), io.BytesIO(), chunk_size=0)
    with pytest.raises(TypeError, match="binary"):
        murmelot.encode_file_stream(io.StringIO("a"), io.BytesIO())


class FailingLibrary:
    """A C library whose every call fails as memory or an unwritable file would fail it, which
    no real input brings about on demand."""

    def __getattr__(self, name):
        status = _library.FILE_UNWRITABLE if name.endswith("_file") else _library.NO_MEMORY
        return lambda *_: None if name.endswith("_new") else status


@pytest.fixture
def failing_library(monkeypatch):
    # The package's functions bind the library on first use, so they are made afresh around it.
    monkeypatch.setattr(_library, "_loaded", FailingLibrary())
    yield importlib.reload(murmelot)
    monkeypatch.undo()
    importlib.reload(murmelot)


@pytest.mark.parametrize("call, error, message", [
    (lambda m: m.encode_message("a"), MemoryError, r"encode_message\(\): The Murmelot's C library ran out of memory"),
    (lambda m: m.decode_text("a"), MemoryError, r"decode_text\(\): .* ran out of memory"),
    (lambda m: m.encode_file(b"a"), "UnwritableFileError", r"encode_file\(\): the coded text holds a character"),
    (lambda m: m.decode_file(b"a"), ValueError, r"no encoding of the file can write"),
    (lambda m: m.encode_file_stream(io.BytesIO(b"a"), io.BytesIO()), MemoryError, r"encode_file_stream\(\): .* memory"),
    (lambda m: m.file_encoding(b"a"), MemoryError, r"file_encoding\(\): .* memory"),
])
def test_the_c_librarys_failures_are_exceptions(failing_library, call, error, message):
    # The package's own errors are those of the package as made afresh.
    if isinstance(error, str):
        error = getattr(failing_library, error)
    with pytest.raises(error, match=message):
        call(failing_library)


def run_python(code, **environment):
    env = {**os.environ, "PYTHONPATH": str(PACKAGE_ROOT), **environment}
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env)


@pytest.mark.parametrize("library, reason", [
    ("/nonexistent/libmurmelot-cipher.so.1", "tried MURMELOT_LIBRARY=/nonexistent/libmurmelot-cipher.so.1"),
    ("libc.so.6", "libc.so.6 is not The Murmelot's C library"),
])
def test_a_missing_library_is_named(library, reason):
    code = "import murmelot\ntry:\n murmelot.encode_message('a')\nexcept OSError as e: print(type(e).__name__, e)"
    result = run_python(code, MURMELOT_LIBRARY=library)
    assert result.stdout.startswith("LibraryNotFoundError") and reason in result.stdout, result


def test_without_the_variable_the_system_path_is_searched(tmp_path):
    code = "import murmelot\ntry:\n print(murmelot.encode_message('Meet me'))\nexcept OSError as e: print(e)"
    env = {k: v for k, v in os.environ.items() if k not in ("MURMELOT_LIBRARY", "LD_LIBRARY_PATH")}
    library = os.environ["MURMELOT_LIBRARY"]
    # Not in the system's path: the message names what was looked for.
    absent = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                            env={**env, "PYTHONPATH": str(PACKAGE_ROOT)})
    if "not found" in absent.stdout:
        assert "libmurmelot-cipher.so.1 in the system's library path" in absent.stdout
    # In it: found.
    found = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                           env={**env, "PYTHONPATH": str(PACKAGE_ROOT), "LD_LIBRARY_PATH": str(pathlib.Path(library).parent)})
    assert found.stdout == murmelot.encode_message("Meet me") + "\n"


def test_the_documented_example_runs():
    failed, tried = doctest.testmod(murmelot)
    assert tried > 0 and failed == 0


def test_help_shows_the_documentation():
    text = pydoc.render_doc(murmelot, renderer=pydoc.plaintext)
    for name in murmelot.__all__:
        assert name in text
    assert "not encryption" in text and "MURMELOT_LIBRARY" in text
    assert "what ``murmelot encode`` prints" in pydoc.render_doc(murmelot.encode_message, renderer=pydoc.plaintext).lower()
    assert (PACKAGE_ROOT / "murmelot" / "py.typed").exists()


@pytest.mark.parametrize("args, stdin", [
    (["encode", "Meet", "me", "at", "noon"], b""),
    (["decode", "BAMK AQ UK TUTT"], b""),
    (["encode"], b"Meet me\r\nat noon\n"),
    (["decode"], "Caf\u00e9 \U0001F600\n".encode()),
    (["encode"], b"caf\xe9"),
    (["encode", b"a\xff".decode("utf-8", "surrogateescape")], b""),
    (["encode"], b"\xef\xbb\xbfa\r\n\r"),
    (["sing"], b""),
])
def test_module_runs_as_the_command_line(program, args, stdin):
    ours = subprocess.run([sys.executable, "-m", "murmelot", *args], input=stdin, capture_output=True,
                          env={**os.environ, "PYTHONPATH": str(PACKAGE_ROOT), "LANG": "C.UTF-8"})
    theirs = subprocess.run([program, *args], input=stdin, capture_output=True, env={**os.environ, "LANG": "C.UTF-8"})
    assert ours.returncode == theirs.returncode, (ours, theirs)
    if theirs.returncode == 0:
        assert ours.stdout == theirs.stdout
    else:
        assert ours.stderr.startswith(b"murmelot: ") or ours.stderr.startswith(b"usage:")
