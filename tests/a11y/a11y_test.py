"""The program driven through AT-SPI as a screen reader drives it (run by run-a11y.sh):
- every window's controls have the roles and names a reader announces;
- Encode and Decode work through their actions, and the result box tells of the result;
- a menu item or button that opens a dialog returns from its action at once, the dialog open;
- a key typed into the help text changes nothing: no text change is heard, the caret stays;
- on a 64 MiB text the text area answers the reader's calls (character count, text and lines at
  an offset, caret, selection, character extents) rightly, and a typed key at the end is heard
  as one insertion there, then the caret's move past it."""

import os
import subprocess

from reader import (Events, Failure, Program, check, control, descendants, focus, pump, press, role, run, showing,
                    text_of, wait_for, xdotool)
import pyatspi

MAIN = "The Murmelot(Normal Encode/Decode)"
LOG = "Encoded/Decoded Messages"
TEXT_FILE = "Text File Murmelot"
HELP = "Murmelot Help"
NOTICE = "The Murmelot"

# What a reader finds in each window: role and name of the controls, menus and their items.
EXPECTED = {
    MAIN: [("push button", "Encode"), ("push button", "Decode"), ("text", "Message to encode or decode"),
           ("text", "Result"), ("label", "Type the message you want to encode/decode here"),
           ("label", "Copy the new message from here and paste it where you want it."),
           ("menu bar", None), ("menu item", "File"), ("menu item", "Tools"), ("menu item", "View"),
           ("menu item", "Help")],
    LOG: [("push button", "Back to Murmelot"), ("list", "Decoded messages"), ("list", "Encoded messages"),
          ("label", "Decoded Messages"), ("label", "Encoded Messages")],
    TEXT_FILE: [("text", "Text file"), ("push button", "Encode"), ("push button", "Decode"),
                ("push button", "Back to Normal Messages"), ("menu item", "File")],
    HELP: [("text", "Help")],
}
# Roles of controls a user reaches; each must have a name to be announced by.
NAMED_ROLES = {"push button", "text", "list", "menu item", "check box", "combo box"}

MESSAGE = 'Meet me at NOON, "Zoe"'
LARGE_SIZE = 64 * 1024 * 1024
LARGE_LINE = b"The letter came on a grey morning in early spring; nobody read the small print\r\n"


def encoded(kind, text):
    return subprocess.run([os.environ["MURMELOT_ENCODER"], kind], input=text.encode(), capture_output=True,
                          check=True).stdout.decode()


def menu_item(window, menu, item):
    """The item of a menu of the window's menu bar, as a reader finds it without opening the menu."""
    title = control(window, "menu item", menu)
    for node in descendants(title):
        if role(node) == "menu item" and node.name.replace("&", "") == item:
            return node
    raise Failure(f'no item "{item}" in the menu "{menu}" of "{window.name}"')


def check_names_and_roles(window):
    window.clear_cache()
    found = [(role(node), node.name) for node in descendants(window) if showing(node)]
    for wanted_role, wanted_name in EXPECTED[window.name]:
        check(any(r == wanted_role and (wanted_name is None or n == wanted_name) for r, n in found),
              f'"{window.name}" has no {wanted_role} "{wanted_name}"; it has {sorted(set(found))}')
    unnamed = [r for r, n in found if r in NAMED_ROLES and not n]
    check(not unnamed, f'"{window.name}" has controls without a name: {unnamed}')
    print(f'   "{window.name}": {len(found)} accessible objects, every control named')


def check_message_window(program):
    print("-- the main window: names and roles; Encode and Decode through their actions")
    main = program.window(MAIN)
    encode = wait_for("the working layout", lambda: control(main, "push button", "Encode"))
    check_names_and_roles(main)
    sentence = control(main, "text", "Message to encode or decode")
    result = control(main, "text", "Result")
    events = Events("object:text-changed")
    # Encode, then Decode of what it gave: the message comes back in capitals.
    secret = encoded("message", MESSAGE)
    for button, typed, wanted in (("Encode", MESSAGE, secret), ("Decode", secret, MESSAGE.upper())):
        sentence.queryEditableText().setTextContents(typed)
        wait_for("the message to be typed", lambda: text_of(sentence) == typed)
        events.clear()
        press(control(main, "push button", button))
        wait_for(f"the result of {button}", lambda: text_of(result) == wanted)
        inserted = wait_for(f"the result box to tell of the result of {button}",
                            lambda: [e for e in events.of(result, "object:text-changed:insert") if e[5]])
        check(inserted[-1][5] == wanted, f"the result box told of {inserted[-1][5]!r}")
        print(f"   {button}: the result box has the result and told of it")
    events.close()


def check_log_window(program):
    print("-- the message log")
    main = program.window(MAIN)
    press(menu_item(main, "View", "Message Log"))
    log = program.window(LOG)
    check_names_and_roles(log)
    press(control(log, "push button", "Back to Murmelot"))


def close_dialog(program, title=None):
    """Closes the modal dialog that is open by its Cancel or OK button."""
    def find():
        for window in program.windows():
            if window is not None and role(window) in ("dialog", "file chooser", "alert") and showing(window):
                return window
        return None
    dialog = wait_for("a dialog", find)
    check(title is None or dialog.name == title, f'the dialog is "{dialog.name}", not "{title}"')
    for node in descendants(dialog):
        if role(node) == "push button" and node.name.replace("&", "") in ("Cancel", "OK") and showing(node):
            press(node)
            wait_for("the dialog to close", lambda: not showing(dialog) or dialog not in program.windows())
            return
    raise Failure(f'the dialog "{dialog.name}" has no Cancel or OK button')


def check_text_file_window(program):
    print("-- the text-file window: names and roles; items and buttons that open a dialog return at once")
    main = program.window(MAIN)
    press(menu_item(main, "Tools", "Encode .txt Files"))
    form3 = program.window(TEXT_FILE)
    check_names_and_roles(form3)
    # The text is empty: Encode and Decode open a notice.
    opening = [(menu_item(form3, "File", "Load"), None), (menu_item(form3, "File", "Save"), NOTICE),
               (control(form3, "push button", "Encode"), NOTICE), (control(form3, "push button", "Decode"), NOTICE)]
    for item, title in opening:
        name = item.name.replace("&", "")
        press(item)
        # The call has returned, and the dialog opens.
        close_dialog(program, title)
        print(f'   "{name}" returned from its action, then its dialog opened')
    press(control(form3, "push button", "Back to Normal Messages"))


def check_help(program):
    print("-- the help text: a typed key changes nothing, the caret stays")
    main = program.window(MAIN)
    press(menu_item(main, "Help", "How to use Murmelot"))
    help_window = program.window(HELP)
    check_names_and_roles(help_window)
    text = control(help_window, "text", "Help")
    before = text_of(text)
    check(len(before) > 700, "the help text is missing")
    events = Events("object:text-changed")
    focus(text, HELP)
    check(text.queryText().setCaretOffset(100), "the caret cannot be set")
    wait_for("the caret to move", lambda: text.queryText().caretOffset == 100)
    events.clear()
    xdotool("type", "--delay", "30", "xy")
    xdotool("key", "BackSpace", "Return")
    pump(1.0)
    check(text_of(text) == before, "the help text changed")
    check(text.queryText().caretOffset == 100, f"the caret moved to {text.queryText().caretOffset}")
    check(not events.of(text, "object:text-changed"), f"text changes were told: {events.events}")
    check(text.getState().contains(pyatspi.STATE_READ_ONLY) or not text.getState().contains(pyatspi.STATE_EDITABLE),
          "the help text is told as editable")
    events.close()
    xdotool("key", "Escape")


def check_large_text(scratch):
    print("-- a 64 MiB text file: the text area answers a reader's calls")
    name = os.path.join(scratch, "large.txt")
    with open(name, "wb") as file:
        lines = LARGE_SIZE // len(LARGE_LINE)
        file.write(LARGE_LINE * lines + "café \U0001F600 end\r\n".encode())
    count = lines * len(LARGE_LINE) + len("café \U0001F600 end\r\n".encode("utf-16-le")) // 2
    program = Program(name, cwd=scratch)
    try:
        form3 = program.window(TEXT_FILE)
        area = control(form3, "text", "Text file")
        text = area.queryText()
        wait_for("the file to be loaded", lambda: text.characterCount == count, timeout=180)
        last_line = "café \U0001F600 end\r\n"
        last_start = count - len(last_line.encode("utf-16-le")) // 2
        got = text.getTextAtOffset(count - 3, pyatspi.TEXT_BOUNDARY_LINE_START)
        check(tuple(got) == (last_line, last_start, count), f"the last line is {got}")
        middle = (lines // 2) * len(LARGE_LINE) + 4
        got = text.getTextAtOffset(middle, pyatspi.TEXT_BOUNDARY_WORD_START)
        check(got[0].startswith("letter"), f"the word in the middle is {got}")
        end = text.getText(count - 8, count - 2)
        check(end == "\U0001F600 end", f"the end reads {end!r}")

        events = Events("object:text-changed", "object:text-caret-moved")
        focus(area, TEXT_FILE)
        xdotool("key", "ctrl+End")
        wait_for("the caret at the end", lambda: text.caretOffset == count)
        events.clear()
        xdotool("type", "x")
        inserted = wait_for("the typed key to be told",
                            lambda: events.of(area, "object:text-changed:insert"))
        check([(e[3], e[4], e[5]) for e in inserted] == [(count, 1, "x")], f"the key was told as {inserted}")
        check(text.characterCount == count + 1, "the typed key is not in the text")
        wait_for("the caret after the key", lambda: text.caretOffset == count + 1)
        # A reader keeps its place, and a braille display, where the caret is told to be.
        moved = wait_for("the caret's move to be told after the key", lambda: [
            e for e in events.events[events.events.index(inserted[-1]) + 1:]
            if e[1].startswith("object:text-caret-moved") and e[2] == area])
        check(moved[-1][3] == count + 1, f"the caret was told at {moved[-1][3]}, not {count + 1}")

        check(text.setSelection(0, count - 3, count + 1) if text.getNSelections() else
              text.addSelection(count - 3, count + 1), "the selection cannot be set")
        got = text.getSelection(0)
        check((got[0], got[1]) == (count - 3, count + 1), f"the selection is {got}")
        x, y, width, height = text.getCharacterExtents(count - 2, pyatspi.DESKTOP_COORDS)
        check(width > 0 and height > 0, f"the last character has no extents: {(x, y, width, height)}")
        at = text.getOffsetAtPoint(x + width // 2, y + height // 2, pyatspi.DESKTOP_COORDS)
        check(at == count - 2, f"the point of the last character leads to {at}, not {count - 2}")
        events.close()
        print(f"   {count} characters: count, lines, words, text, caret, selection and extents as they should be;"
              " a typed key told as one insertion and the caret's move")
    finally:
        program.end()


# The UI tests' cases that need accessibility on, which Qt's offscreen platform cannot turn on:
# run here on the display, with the bridge on; they hear the events themselves.
UI_CASES = [("largetextbox_test", "screenReadersHearOfEachEdit"),
            ("largetextbox_test", "screenReadersHearWhereAnEditLeftTheCaret"),
            ("form1_test", "screenReaderIsToldOfTheResult"), ("form4_test", "editsChangeNothing")]


def run_ui_cases():
    # Qt's bridge waits for the accessibility bus, which a reader's first call starts.
    pyatspi.Registry.getDesktop(0)
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    for binary, function in UI_CASES:
        print(f"-- {binary} {function}, with accessibility on")
        done = subprocess.run([os.path.join(os.environ["MURMELOT_BUILD"], "tests", "ui", binary), function],
                              env=environment, capture_output=True, text=True)
        lines = done.stdout.splitlines()
        skipped = [line for line in lines if line.startswith("SKIP")]
        if done.returncode != 0 or skipped:
            print(done.stdout + done.stderr)
            raise Failure(f"{binary} {function} " + ("was skipped" if skipped else "failed"))
        print("   " + next(line for line in lines if line.startswith("Totals")))


def main():
    scratch = os.environ["MURMELOT_SCRATCH"]
    run_ui_cases()
    program = Program(cwd=scratch)
    try:
        check_message_window(program)
        check_log_window(program)
        check_text_file_window(program)
        check_help(program)
    finally:
        program.end()
    check_large_text(scratch)
    print("== accessibility test passed")


if __name__ == "__main__":
    run(main)
