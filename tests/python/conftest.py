"""The package under test is the tree's own (python/), over the build's C library, beside the
build's program: MURMELOT_LIBRARY and MURMELOT_PROGRAM name them."""
import os
import pathlib
import subprocess
import sys

import pytest

PACKAGE_ROOT = pathlib.Path(__file__).resolve().parents[2] / "python"
sys.path.insert(0, str(PACKAGE_ROOT))


@pytest.fixture(scope="session")
def program():
    path = os.environ.get("MURMELOT_PROGRAM")
    if not path:
        pytest.fail("MURMELOT_PROGRAM must name the built program")
    return path


@pytest.fixture(scope="session")
def cli(program):
    """The command line's output for these arguments and this standard input."""
    def run(args, stdin=b""):
        return subprocess.run([program, *args], input=stdin, capture_output=True, check=True,
                              env={**os.environ, "LANG": "C.UTF-8"}).stdout
    return run
