"""A screen reader's view of The Murmelot through AT-SPI, for the accessibility test and the
reader benchmark: starting the program with Qt's accessibility bridge on, finding its windows
and controls by role and name, and hearing its events. Runs inside the session that
tests/a11y/run-a11y.sh sets up (a display, a private session bus)."""

import os
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

# Every wait ends with a failure after this many seconds; a loaded machine needs far less.
TIMEOUT = 60


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def pump(seconds=0.0):
    """Handles the events that have come, for at least the given time."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.005)


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls probe() until it gives a true value, which is returned; fails after the time-out."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except (GLib.Error, LookupError, RuntimeError):
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        pump(0.05)


def role(accessible):
    return accessible.getRoleName()


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def descendants(root):
    """Every accessible under root, depth first."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        for i in range(node.childCount - 1, -1, -1):
            child = node.getChildAtIndex(i)
            if child is not None:
                found.append(child)
                stack.append(child)
    return found


class Program:
    """The program, started with the accessibility bridge on, and its application object."""

    def __init__(self, *arguments, cwd=None):
        environment = dict(os.environ)
        for name in ("QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "LANGUAGE", "LC_ALL",
                     "LC_MESSAGES"):
            environment.pop(name, None)
        environment.update(LANG="C.UTF-8", QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.log = open(os.path.join(os.environ["MURMELOT_SCRATCH"], "murmelot.log"), "ab")
        self.process = subprocess.Popen([os.environ["MURMELOT_PROGRAM"], *arguments], cwd=cwd, env=environment,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.app = wait_for("the program on the accessibility bus", self._find_application)

    def _find_application(self):
        check(self.process.poll() is None, f"the program ended with status {self.process.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def window(self, title):
        """The showing window of the given title, waited for."""
        def find():
            self.app.clear_cache()
            for i in range(self.app.childCount):
                window = self.app.getChildAtIndex(i)
                if window is not None and window.name == title and showing(window):
                    return window
            return None
        return wait_for(f'the window "{title}"', find)

    def windows(self):
        self.app.clear_cache()
        return [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]

    def end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def control(window, role_name, name, must_show=True):
    """The control of the window with the role and name, waited for."""
    def find():
        window.clear_cache()
        for node in descendants(window):
            if role(node) == role_name and node.name == name and (showing(node) or not must_show):
                return node
        return None
    return wait_for(f'a {role_name} "{name}" in "{window.name}"', find)


def press(accessible, action_name=None):
    """Does the control's action (its first, or the named one) and returns how long the call took."""
    action = accessible.queryAction()
    index = 0
    if action_name is not None:
        names = [action.getName(i) for i in range(action.nActions)]
        check(action_name in names, f'"{accessible.name}" has no action {action_name} (it has {names})')
        index = names.index(action_name)
    started = time.monotonic()
    check(action.doAction(index), f'the action of "{accessible.name}" failed')
    return time.monotonic() - started


def focus(accessible, window_title):
    """Gives the control the keyboard focus, its window activated first, as a user's click would."""
    def focused():
        if accessible.getState().contains(pyatspi.STATE_FOCUSED):
            return True
        subprocess.run(["xdotool", "search", "--name", f"^{window_title}$", "windowactivate"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        accessible.queryComponent().grabFocus()
        pump(0.2)
        return accessible.getState().contains(pyatspi.STATE_FOCUSED)
    wait_for(f'"{accessible.name}" to have the focus', focused)


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


class Events:
    """Records the AT-SPI events of the given kinds while it is listening."""

    def __init__(self, *kinds):
        self.kinds = kinds
        self.events = []
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self._heard, kind)

    def _heard(self, event):
        self.events.append((time.monotonic(), event.type, event.source, event.detail1, event.detail2,
                            event.any_data))

    def close(self):
        for kind in self.kinds:
            pyatspi.Registry.deregisterEventListener(self._heard, kind)

    def clear(self):
        pump()
        self.events.clear()

    def of(self, source, prefix):
        return [e for e in self.events if e[1].startswith(prefix) and e[2] == source]


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def run(main):
    """Runs a test or benchmark, reporting a failure as the test scripts of this project do."""
    try:
        main()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        log = os.path.join(os.environ["MURMELOT_SCRATCH"], "murmelot.log")
        if os.path.exists(log) and os.path.getsize(log):
            print("   the program's output:", file=sys.stderr)
            with open(log, errors="replace") as output:
                for line in output.read().splitlines()[-40:]:
                    print(f"   | {line}", file=sys.stderr)
        sys.exit(1)
