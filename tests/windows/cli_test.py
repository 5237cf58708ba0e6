#!/usr/bin/env python3
"""The Windows command line under Wine, held against the Linux program byte for byte.

Each case runs both programs in the same folder with the same arguments and standard input and
compares their exit statuses, their standard output and the files they write. Failures are
told as one line each; the last line is the count, "N passed, N failed".

Usage: cli_test.py LINUX_PROGRAM WINDOWS_PROGRAM WORK_FOLDER
  Wine runs WINDOWS_PROGRAM as its environment sets it up (WINEPREFIX, DISPLAY).
"""

import os
import random
import re
import stat
import subprocess
import sys
from pathlib import Path

linux, windows, work = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve(), Path(sys.argv[3]).resolve()
root = Path(__file__).resolve().parents[2]
rand = random.Random(24)
passed, failures = 0, []


def run_linux(args, stdin=b""):
    return subprocess.run([str(linux), *args], input=stdin, capture_output=True, cwd=work, timeout=120,
                          env={**os.environ, "LANG": "C.UTF-8", "QT_QPA_PLATFORM": "offscreen"})


def run_windows(args, stdin=b""):
    return subprocess.run(["wine", str(windows), *args], input=stdin, capture_output=True, cwd=work, timeout=120,
                          env={**os.environ, "LANG": "C.UTF-8"})


def check(what, condition, detail=""):
    global passed
    if condition:
        passed += 1
    else:
        failures.append(f"{what}{': ' + detail if detail else ''}")
        print(f"FAIL: {what}{': ' + detail if detail else ''}", flush=True)


def short(data):
    return repr(data[:120]) + ("..." if len(data) > 120 else "")


def same_run(what, args, stdin=b"", out_files=()):
    """Runs both programs; each writes the named output files under a name of its own."""
    results = {}
    for side, run in (("linux", run_linux), ("windows", run_windows)):
        for name in out_files:
            (work / name).unlink(missing_ok=True)
        result = run(args, stdin)
        written = {name: (work / name).read_bytes() if (work / name).exists() else None for name in out_files}
        results[side] = (result, written)
    (lin, lin_files), (win, win_files) = results["linux"], results["windows"]
    check(f"{what}: exit status", lin.returncode == win.returncode, f"Linux {lin.returncode}, Windows {win.returncode}"
          f" ({win.stderr.decode(errors='replace').strip()})")
    check(f"{what}: standard output", lin.stdout == win.stdout, f"Linux {short(lin.stdout)}, Windows {short(win.stdout)}")
    for name in out_files:
        check(f"{what}: {name}", lin_files[name] == win_files[name],
              f"Linux {short(lin_files[name] or b'<none>')}, Windows {short(win_files[name] or b'<none>')}")
    # A failure is told in one line on standard error, as on Linux.
    if lin.returncode != 0:
        lines = win.stderr.decode(errors="replace").splitlines()
        check(f"{what}: one line on standard error", len(lines) == 1 and lines[0].startswith("murmelot: "),
              repr(win.stderr))
    return lin, win


def leftovers(folder, expected):
    return sorted(set(p.name for p in folder.iterdir()) - set(expected))


def random_text(length, alphabet=None):
    pool = alphabet or ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:!?'\"-()[]{}^~"
                        "\r\n\t" "éüßçÆœ€ЖжΩ日本語😀")
    return "".join(rand.choice(pool) for _ in range(length))


def golden_rows():
    """The alphabet rows of tests/cipher/golden_test.cpp: lead, encoded message, ..."""
    source = (root / "tests/cipher/golden_test.cpp").read_text()
    literal = r'(?:QString\(\)|u"(?:[^"\\]|\\.)*"|QStringLiteral\("(?:[^"\\]|\\.)*"\))'
    rows = re.findall(r"\{\s*(%s),\s*(%s),\s*(%s),\s*(%s)\s*\}" % ((literal,) * 4), source)

    def value(text):
        match = re.search(r'"((?:[^"\\]|\\.)*)"', text)
        return match.group(1).encode().decode("unicode_escape") if match else ""

    return [[value(cell) for cell in row] for row in rows]


def file_bytes(text, encoding):
    if encoding == "windows-1252":
        return bytes(rand.randrange(256) for _ in range(len(text)))
    if encoding == "utf-8":
        return text.encode("utf-8")
    codec = {"utf-16le": "utf-16-le", "utf-16be": "utf-16-be", "utf-32le": "utf-32-le", "utf-32be": "utf-32-be"}
    return ("\ufeff" + text).encode(codec[encoding], "surrogatepass")


work.mkdir(parents=True, exist_ok=True)

# The golden vectors: every letter at every cycle position, both ways.
rows = golden_rows()
check("the golden test's three alphabet rows are found", len(rows) == 3, str(len(rows)))
capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
for lead, message, _, _ in rows:
    expected = message.replace("\r\n", "\n").encode() + b"\n"
    for alphabet in (lead + capitals, lead + capitals.lower()):
        if "\r" in alphabet or "\n" in alphabet:
            lin, win = same_run(f"golden encode from standard input {alphabet!r}", ["encode"], alphabet.encode() + b"\n")
        else:
            lin, win = same_run(f"golden encode {alphabet!r}", ["encode", alphabet])
        check(f"golden encode {alphabet!r} gives the golden message", win.stdout == expected, short(win.stdout))
    same_run(f"golden decode {message!r}", ["decode"], message.replace("\r\n", "\n").encode() + b"\n")

# Random messages, as arguments and on standard input.
for n in range(12):
    words = [random_text(rand.randrange(1, 12), alphabet="abcXYZ.,!?éЖ日😀'\"") for _ in range(rand.randrange(1, 5))]
    for direction in ("encode", "decode"):
        same_run(f"{direction} of random words {words!r}", [direction, *words])
for n in range(12):
    data = random_text(rand.randrange(0, 400)).encode()
    for direction in ("encode", "decode"):
        same_run(f"{direction} of random standard input {short(data)}", [direction], data)
same_run("standard input that is not UTF-8", ["encode"], b"ab\xff\xfecd\n")

# Files in all six encodings, with -o and to standard output, and from standard input.
encodings = ["utf-8", "windows-1252", "utf-16le", "utf-16be", "utf-32le", "utf-32be"]
for encoding in encodings:
    for length in (0, 1, 7, 300, 5000):
        data = file_bytes(random_text(length), encoding)
        (work / "in.txt").write_bytes(data)
        for direction in ("encode", "decode"):
            what = f"{direction} --file of {length} characters in {encoding}"
            same_run(what, [direction, "--file", "in.txt"])
            same_run(what + " -o", [direction, "--file", "in.txt", "-o", "out.txt"], out_files=["out.txt"])
        same_run(f"encode --file - of {length} characters in {encoding}", ["encode", "--file", "-"], data)

# Unicode folder and file names, with spaces.
folder = work / "Ordner ü Жж 日本"
folder.mkdir(exist_ok=True)
name = "Brief é 😀.txt"
(folder / name).write_bytes("Grüße aus Köln\r\nЖ и 日本\r\n".encode())
relative = f"{folder.name}/{name}"
windows_relative = f"{folder.name}\\{name}"
for direction in ("encode", "decode"):
    lin = run_linux([direction, "--file", relative])
    win = run_windows([direction, "--file", windows_relative])
    check(f"{direction} --file of a Unicode name", lin.returncode == win.returncode == 0 and lin.stdout == win.stdout,
          f"{lin.returncode} {win.returncode} {win.stderr!r}")
target = folder / "Ausgabe ß.txt"
run_linux(["encode", "--file", relative, "-o", f"{folder.name}/{target.name}"])
expected = target.read_bytes()
target.unlink()
win = run_windows(["encode", "--file", windows_relative, "-o", f"{folder.name}\\{target.name}"])
check("-o onto a Unicode name", win.returncode == 0 and target.exists() and target.read_bytes() == expected,
      win.stderr.decode(errors="replace"))
check("-o leaves no other file in the folder", leftovers(folder, [name, target.name]) == [],
      str(leftovers(folder, [name, target.name])))

# Failures: a missing file, wrong usage, a read-only target, -o onto its own input.
same_run("a missing file", ["encode", "--file", "no such file.txt"])
same_run("an unknown option", ["encode", "--frobnicate"])
same_run("--file without a name", ["encode", "--file"])
same_run("-o without --file", ["encode", "-o", "out.txt", "words"])
(work / "in.txt").write_bytes(b"Read-only targets stay as they are\r\n")
for side, run in (("Linux", run_linux), ("Windows", run_windows)):
    locked = work / "locked.txt"
    if locked.exists():
        locked.chmod(0o644)
    locked.write_bytes(b"keep me")
    locked.chmod(stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
    before = leftovers(work, [])
    result = run(["encode", "--file", "in.txt", "-o", "locked.txt"])
    if side == "Linux" and result.returncode == 0:
        # root writes where it likes on Linux; the Windows side is still checked.
        continue
    check(f"{side}: a read-only target is refused", result.returncode == 1, f"{result.returncode} {result.stderr!r}")
    check(f"{side}: a read-only target stays as it was", locked.read_bytes() == b"keep me")
    check(f"{side}: a refused write leaves nothing behind", leftovers(work, before) == [], str(leftovers(work, before)))
    locked.chmod(0o644)
own_input = "Its own input\r\nÄ\r\n".encode()
(work / "self.txt").write_bytes(own_input)
result = run_linux(["encode", "--file", "self.txt", "-o", "self.txt"])
check("Linux: -o onto its own input", result.returncode == 0, result.stderr.decode(errors="replace"))
self_expected = (work / "self.txt").read_bytes()
(work / "self.txt").write_bytes(own_input)
before = leftovers(work, [])
result = run_windows(["encode", "--file", "self.txt", "-o", "self.txt"])
# The input is open, shared for deleting, while its file is replaced.
check("Windows: -o onto its own input", result.returncode == 0, result.stderr.decode(errors="replace"))
check("Windows: -o onto its own input gives the Linux bytes", (work / "self.txt").read_bytes() == self_expected)
check("Windows: -o onto its own input leaves nothing behind", leftovers(work, before) == [],
      str(leftovers(work, before)))

# Standard input that is not a file is copied to a scratch file in the temporary folder, which
# goes with its last handle, however the program ended.
windows_temp = subprocess.run(["wine", "cmd", "/c", "echo", "%TEMP%"], capture_output=True, text=True).stdout.strip()
wine_temp = Path(subprocess.run(["winepath", "-u", windows_temp], capture_output=True, text=True).stdout.strip())
check("Wine's temporary folder is found", wine_temp.is_dir(), f"{windows_temp} {wine_temp}")
scratch_left = [p.name for p in wine_temp.glob("murmelot*")]
check("no scratch file is left in the temporary folder", scratch_left == [], str(scratch_left))

print(f"windows command line: {passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
