#!/usr/bin/python3
"""Starts the Orca screen reader with its debug file line-buffered, so that
each line Orca logs is in the file as soon as Orca has written it.

    orca-line-buffered.py DEBUG-FILE [ORCA-ARGUMENTS...]

runs "orca --debug-file DEBUG-FILE ORCA-ARGUMENTS..." in this process. Orca
opens its debug file with the default block buffering, which would hold back
the last lines a test waits for.

This Orca also sees no other Orca and is not seen by them: Orca looks for
other processes named orca of the same user on the whole machine and refuses
to start beside them, or with --replace kills them, although each test's Orca
has a display and a session bus of its own. Suites run at the same time on
one machine (another checkout, another release's root) would otherwise end
each other's Orca, so this one keeps the interpreter's process name.
"""

import builtins
import os
import runpy
import shutil
import sys


def main(argv):
    debug_file = os.path.abspath(argv[1])
    plain_open = builtins.open

    def open_debug_file_line_buffered(file, mode="r", *args, **kwargs):
        if isinstance(file, str) and os.path.abspath(file) == debug_file and "w" in mode:
            return plain_open(file, mode, buffering=1)
        return plain_open(file, mode, *args, **kwargs)

    builtins.open = open_debug_file_line_buffered
    orca = shutil.which("orca")
    if orca is None:
        raise SystemExit("orca is not installed")
    sys.argv = [orca, "--debug-file", debug_file] + argv[2:]
    launcher = runpy.run_path(orca, run_name="orca_launcher")
    # The functions' own globals, not the copy that run_path returns.
    launcher_globals = launcher["main"].__globals__
    launcher_globals["otherOrcas"] = lambda: []
    launcher_globals["setProcessName"] = lambda name: None
    sys.exit(launcher_globals["main"]())


if __name__ == "__main__":
    main(sys.argv)
