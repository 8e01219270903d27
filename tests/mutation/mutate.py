#!/usr/bin/env python3
"""One-line slips made on purpose, to find behaviour no test guards.

Each slip (a "mutant") changes one line of a source file: a condition
negated, a comparison moved by one, a call dropped, two operands swapped, a
constant changed. For each, the file is rewritten, the tests that cover it
are rebuilt and run, and the file is put back. A slip that builds and
passes every test is listed: either a test is missing, or the slip changes
nothing a player or a file can see (say which in the note that goes with
it). See README.md beside this file.
"""

import argparse
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time

# Tests run for a file, by the folder it lies in (a regular expression for
# `ctest -R`, whose test names are also the executables' names).
DEFAULT_TESTS = {
    "control": r"^(control_|hostile_preset_test|hanging_notes_test|no_hanging_note_test|unplaceable_states_test)",
    "sound": r"^(synth_|preset_test|midi_test|sound_parameters_test|hostile_preset_test|facade_test)",
    "menu": r"^(menu_|presets_screen_test|keyboard_test|setcontrolmenu_test|widgets_test|slide_paging_test"
            r"|settings_refresh_test|facade_test)",
    "input": r"^(neck_test|touchpanel_test|reader_failures_test|control_|unplaceable_states_test"
             r"|no_hanging_note_test|sim_sync_test)",
    "display": r"^(graphics_test|display_test|lcd_driver_test|menu_mode_test|startup_test|sim_window_test"
               r"|control_alloc_test)",
    "board": r"^(board_test|display_test|lcd_driver_test|graphics_test|startup_test|main_test|mutex_setup_test"
             r"|sim_window_test|sim_run_end_test)",
    "main": r"^(main_test|startup_test|menu_screens_test|menu_mode_test|menu_system_test|presets_screen_test"
            r"|sim_scripted_run_test)",
}

SKIP_LINE = re.compile(r"^\s*(//|#|\*|/\*)")


def strip_strings(line):
    """The line with string and character literals blanked, so that no slip
    lands inside one (same length, so positions still match)."""
    out = []
    quote = None
    escaped = False
    for ch in line:
        if quote:
            out.append(" " if ch != quote or escaped else ch)
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == quote:
                quote = None
        else:
            if ch in "\"'":
                quote = ch
            out.append(ch)
    code = "".join(out)
    cut = code.find("//")
    return code if cut < 0 else code[:cut] + " " * (len(code) - cut)


def mutants_of(line):
    """(kind, new line) for every slip this line allows."""
    if SKIP_LINE.match(line) or not line.strip():
        return []
    code = strip_strings(line)
    found = []

    def at(m, new, group=0):
        return line[:m.start(group)] + new + line[m.end(group):]

    # A condition negated.
    for m in re.finditer(r"\b(if|while)\s*\(", code):
        start = m.end()
        depth, i = 1, start
        while i < len(code) and depth:
            depth += {"(": 1, ")": -1}.get(code[i], 0)
            i += 1
        if depth == 0:
            found.append(("negate", line[:start] + "!(" + line[start:i - 1] + ")" + line[i - 1:]))
    # A comparison moved by one, an equality turned round.
    # Binary operators stand between spaces here; angle brackets of
    # templates and casts do not.
    for m in re.finditer(r"(?<=\s)(<=|>=|<|>|==|!=)(?=\s)", code):
        op = m.group(1)
        new = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}[op]
        found.append(("comparison", at(m, new, 1)))
    # Logical operators and truth values swapped.
    for m in re.finditer(r"&&|\|\|", code):
        found.append(("logic", at(m, "||" if m.group(0) == "&&" else "&&")))
    for m in re.finditer(r"\b(true|false)\b", code):
        found.append(("constant", at(m, "false" if m.group(1) == "true" else "true", 1)))
    # A constant changed.
    for m in re.finditer(r"(?<![\w.])(\d+)(?![\w.])", code):
        value = int(m.group(1))
        found.append(("constant", at(m, str(value + 1 if value != 1 else 0), 1)))
    # Two operands swapped: of a subtraction or division of plain names, or
    # the two arguments of a call.
    for m in re.finditer(r"\b([A-Za-z_][\w.\[\]]*)\s*([-/])\s*([A-Za-z_][\w.\[\]]*)\b", code):
        if m.group(2) == "-" and code[m.end(2):m.end(2) + 1] in "->=":
            continue
        found.append(("swap", line[:m.start()] + m.group(3) + " " + m.group(2) + " " + m.group(1) + line[m.end():]))
    for m in re.finditer(r"\b\w+\(\s*([\w.\->\[\]]+)\s*,\s*([\w.\->\[\]]+)\s*\)", code):
        if m.group(1) != m.group(2):
            found.append(("swap", line[:m.start(1)] + m.group(2) + ", " + m.group(1) + line[m.end(2):]))
    # A call dropped: a whole statement that is one call.
    if re.match(r"^\s*[\w:.\->\[\]]+\s*\(.*\)\s*;\s*$", code) and not re.match(r"^\s*(return|delete|case)\b", code):
        indent = line[:len(line) - len(line.lstrip())]
        found.append(("drop call", indent + "{}  // dropped: " + line.strip() + "\n"))
    return [(k, n) for k, n in found if n != line]


def changed_lines(base, path):
    """Line numbers (1-based) that the branch changed in `path` since `base`."""
    out = subprocess.run(["git", "diff", "-U0", base, "--", path], capture_output=True, text=True, check=True).stdout
    lines = set()
    for m in re.finditer(r"^@@ -\S+ \+(\d+)(?:,(\d+))? @@", out, re.M):
        start, count = int(m.group(1)), int(m.group(2) or "1")
        lines.update(range(start, start + count))
    return lines


def tests_for(path, override):
    if override:
        return override
    top = path.split(os.sep)[0]
    return DEFAULT_TESTS.get(top, ".")


def run(cmd, timeout, log, env=None):
    with open(log, "a") as f:
        f.write("$ " + " ".join(cmd) + "\n")
        f.flush()
        try:
            return subprocess.run(cmd, stdout=f, stderr=subprocess.STDOUT, timeout=timeout,
                                  start_new_session=True, env=env).returncode
        except subprocess.TimeoutExpired:
            return None


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("paths", nargs="*", help="source files or folders (control/, sound/, menu/...)")
    p.add_argument("--diff", metavar="BASE", help="only lines this branch changed since BASE (e.g. main)")
    p.add_argument("--build", default="build", help="a configured build directory (default: build)")
    p.add_argument("--tests", help="ctest -R expression (default: by the file's folder)")
    p.add_argument("--sample", type=int, default=20, help="how many slips to try (default 20)")
    p.add_argument("--seed", type=int, default=1, help="which sample (default 1)")
    p.add_argument("--time-limit", type=int, default=1800, help="seconds for the whole run (default 1800)")
    p.add_argument("--timeout", type=int, default=600, help="seconds for one build or test run (default 600)")
    p.add_argument("--jobs", type=int, default=2, help="build and test jobs (default 2)")
    p.add_argument("--list", action="store_true", help="list the sample and stop")
    args = p.parse_args()

    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True, text=True,
                          check=True).stdout.strip()
    os.chdir(root)
    files = []
    for path in args.paths or ["control", "sound", "menu"]:
        if os.path.isdir(path):
            for d, _, names in os.walk(path):
                files += [os.path.join(d, n) for n in sorted(names) if n.endswith(".cpp")]
        else:
            files.append(path)

    candidates = []
    for path in sorted(files):
        with open(path) as f:
            lines = f.readlines()
        wanted = changed_lines(args.diff, path) if args.diff else None
        for number, line in enumerate(lines, 1):
            if wanted is not None and number not in wanted:
                continue
            for kind, new in mutants_of(line):
                candidates.append((path, number, kind, line, new))
    rng = random.Random(args.seed)
    sample = rng.sample(candidates, min(args.sample, len(candidates)))
    sample.sort(key=lambda c: (c[0], c[1]))
    print(f"{len(candidates)} slips possible in {len(files)} files; trying {len(sample)} (seed {args.seed})")
    if args.list:
        for path, number, kind, line, new in sample:
            print(f"{path}:{number}: {kind}\n  - {line.strip()}\n  + {new.strip()}")
        return 0

    build = os.path.abspath(args.build)
    log = os.path.join(build, "mutation.log")
    open(log, "w").close()
    print(f"build and test output: {log}")
    deadline = time.time() + args.time_limit
    results = {"killed": [], "survived": [], "not built": [], "timed out": [], "not tried": []}

    current = {}  # the file being changed and its original text, put back on any exit

    def restore(*_):
        for path, text in current.items():
            with open(path, "w") as f:
                f.write(text)
        current.clear()

    def interrupted(signum, _):
        restore()
        sys.exit(128 + signum)

    signal.signal(signal.SIGINT, interrupted)
    signal.signal(signal.SIGTERM, interrupted)
    try:
        for i, (path, number, kind, line, new) in enumerate(sample, 1):
            entry = (path, number, kind, line.strip(), new.strip())
            if time.time() > deadline:
                results["not tried"].append(entry)
                continue
            regex = tests_for(path, args.tests)
            names = subprocess.run(["ctest", "--test-dir", build, "-N", "-R", regex], capture_output=True,
                                   text=True).stdout
            targets = re.findall(r"Test\s+#\d+: (\S+)", names)
            with open(path) as f:
                text = f.read()
            lines = text.splitlines(keepends=True)
            current[path] = text
            lines[number - 1] = new
            with open(path, "w") as f:
                f.write("".join(lines))
            started = time.time()
            built = run(["cmake", "--build", build, f"-j{args.jobs}", "--target", *targets], args.timeout, log)
            if built is None:
                outcome = "timed out"
            elif built != 0:
                outcome = "not built"
            else:
                # The first failing test settles it. A test that a slip
                # makes fail or crash leaves its temporary folders behind:
                # they go into a folder of the run's own, removed after each
                # slip. (GoogleTest's captures of a stream always go to /tmp:
                # a test that dies while it captures leaves one there.)
                with tempfile.TemporaryDirectory(prefix="tirnel-mutation.") as scratch:
                    tested = run(["ctest", "--test-dir", build, f"-j{args.jobs}", "-R", regex, "--stop-on-failure",
                                  "--timeout", str(args.timeout)], args.timeout, log,
                                 env={**os.environ, "TMPDIR": scratch})
                outcome = "timed out" if tested is None else "killed" if tested != 0 else "survived"
            restore()
            results[outcome].append(entry)
            print(f"[{i}/{len(sample)}] {outcome:9} {path}:{number} {kind} ({time.time() - started:.0f} s)",
                  flush=True)
    finally:
        restore()
        # Leave the build as the sources are.
        run(["cmake", "--build", build, f"-j{args.jobs}"], args.timeout, log)

    print()
    for outcome in ("killed", "not built", "timed out", "not tried"):
        print(f"{outcome}: {len(results[outcome])}")
    print(f"survived: {len(results['survived'])}")
    for path, number, kind, old, new in results["survived"]:
        print(f"  {path}:{number}: {kind}\n    - {old}\n    + {new}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
