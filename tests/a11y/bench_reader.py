"""What a screen reader waits for in the text-file window: the program is started with a text
file of 80-character lines, its accessibility bridge on, and a client on the AT-SPI bus times
the calls a reader makes, through the bus as a reader makes them: the character count, the line
at an offset (start, middle, end), the caret offset, and a key typed at the end until its
insertion is heard and until the caret's move past it is heard. Each figure is the median of several calls, for each size of file, with its
ratio to the smallest size. Run through bench/bench_reader.sh."""

import math
import os
import statistics
import sys
import time

from reader import Events, Program, check, control, focus, pump, run, wait_for, xdotool
import pyatspi
from gi.repository import GLib

LINE = b"The letter came on a grey morning in early spring; nobody read the small print\r\n"
REPEATS = 25
KEYS = 10


def median_seconds(call, repeats=REPEATS):
    """The median time of the call; a call that gets no answer counts as taking for ever."""
    times = []
    for _ in range(repeats):
        started = time.perf_counter()
        try:
            call()
            times.append(time.perf_counter() - started)
        except GLib.Error:
            times.append(math.inf)
    return statistics.median(times)


def measure(scratch, mebibytes):
    name = os.path.join(scratch, f"reader-{mebibytes}.txt")
    lines = mebibytes * 1024 * 1024 // len(LINE)
    with open(name, "wb") as file:
        file.write(LINE * lines)
    count = lines * len(LINE)
    program = Program(name, cwd=scratch)
    try:
        form3 = program.window("Text File Murmelot")
        area = control(form3, "text", "Text file")
        text = area.queryText()
        wait_for("the file to be loaded", lambda: text.characterCount == count, timeout=300)
        focus(area, "Text File Murmelot")
        xdotool("key", "ctrl+End")
        wait_for("the caret at the end", lambda: text.caretOffset == count)
        pump(1.0)

        figures = {
            "character count": median_seconds(lambda: text.characterCount),
            "line at the start": median_seconds(lambda: text.getTextAtOffset(10, pyatspi.TEXT_BOUNDARY_LINE_START)),
            "line in the middle": median_seconds(
                lambda: text.getTextAtOffset(count // 2, pyatspi.TEXT_BOUNDARY_LINE_START)),
            "line at the end": median_seconds(
                lambda: text.getTextAtOffset(count - 10, pyatspi.TEXT_BOUNDARY_LINE_START)),
            "caret offset": median_seconds(lambda: text.caretOffset),
        }
        events = Events("object:text-changed:insert", "object:text-caret-moved")
        heard = []
        caret_heard = []
        sending = []
        for key in range(KEYS):
            events.clear()
            started = time.monotonic()  # the clock the events are heard by
            xdotool("key", "--delay", "0", "x")
            sending.append(time.monotonic() - started)
            inserted = wait_for("the typed key to be heard", lambda: events.of(area, "object:text-changed:insert"))
            heard.append(inserted[0][0] - started)
            check(inserted[0][3] == count + key, f"the key was heard at {inserted[0][3]}, not {count + key}")
            moved = wait_for("the caret's move to be heard", lambda: [
                e for e in events.of(area, "object:text-caret-moved") if e[3] == count + key + 1])
            caret_heard.append(moved[0][0] - started)
        events.close()
        figures["a key at the end, until heard"] = statistics.median(heard)
        figures["a key at the end, slowest"] = max(heard)
        figures["a key at the end, until the caret"] = statistics.median(caret_heard)
        # Of which starting xdotool and sending the key through the X server take this long.
        figures["  of which xdotool sending it"] = statistics.median(sending)
        # Orca 43 asks for the whole text after each typed key, and gives up after 0.8 s; its size
        # alone makes the answer take long. A call that gets no answer counts as infinite. Last,
        # since the program may still be sending an answer no one waits for.
        figures["the whole text"] = median_seconds(lambda: text.getText(0, -1), repeats=3)
        return count, figures
    finally:
        program.end()


def main():
    scratch = os.environ["MURMELOT_SCRATCH"]
    sizes = [int(size) for size in (sys.argv[1:] or ["1", "64"])]
    results = {size: measure(scratch, size) for size in sizes}
    smallest = results[sizes[0]][1]
    print(f"\n{'reader call (median)':34}" + "".join(f"{f'{size} MiB ms':>14}" for size in sizes) +
          (f"{'ratio':>8}" if len(sizes) > 1 else ""))
    for step in smallest:
        row = f"{step:34}" + "".join(f"{results[size][1][step] * 1000:14.3f}" for size in sizes)
        if len(sizes) > 1:
            row += f"{results[sizes[-1]][1][step] / smallest[step]:8.2f}"
        print(row)
    print("\n" + ", ".join(f"{size} MiB: {results[size][0]} characters" for size in sizes))


if __name__ == "__main__":
    run(main)
