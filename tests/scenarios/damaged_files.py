#!/usr/bin/env python3
"""Starts the headless game on damaged stored files and checks that each is handled soundly.

The stored settings, the profile inside them and the match file of a real run are damaged in many
ways (truncated, a byte flipped, overflowing numbers, nesting far too deep, values of the wrong
kind, special files, huge files), one at a time. For each, the game must start, play a turn and
quit on its own (no crash, no hang), warn naming the damaged file, and leave the damaged original
on disk (kept aside).

    python3 tests/scenarios/damaged_files.py --exe build/tundrel --cases 300
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import stat
import subprocess
import sys
import tempfile

TURN = "wait_idle\ntap_cell 0 0\ntap_cell 0 0\nwait_idle\nquit\n"
HUGE_BYTES = 64 * 1024 * 1024


def run_game(exe, data_dir, script, timeout=60):
    return subprocess.run([exe, "--headless", "--data-dir", data_dir, "--scene", "MainGame", "--seed", "1",
                           "--script", "-"], input=script, capture_output=True, text=True, timeout=timeout,
                          errors="replace")


def make_base(exe, work):
    """A data folder as a few turns of real play leave it: settings with a profile, a match file."""
    base = os.path.join(work, "base")
    os.makedirs(base)
    taps = "".join("tap_cell %d %d\ntap_cell %d %d\nwait_idle\n" % (c, r, c, r) for c in range(4) for r in range(2))
    result = run_game(exe, base, "wait_idle\n" + taps + "quit\n")
    if result.returncode != 0 or not os.path.exists(os.path.join(base, "SaveGame.data")):
        raise SystemExit("the base run failed: " + result.stderr[-400:])
    return base


def read(path):
    with open(path, "rb") as f:
        return f.read()


# Each damage takes the original bytes of a stored text and gives damaged bytes (or None when it
# makes a special file instead, through `special`).
def truncated(rng, data):
    return data[:rng.randrange(1, len(data))]


def byte_flipped(rng, data):
    at = rng.randrange(len(data))
    return data[:at] + bytes([data[at] ^ 0xFF]) + data[at + 1:]


def overflowing(rng, data):
    big = rng.choice([b"1e400", b"18446744073709551615", b"-9223372036854775809", b"99999999999999999999999"])
    # A number of the text itself, not one inside a string member (the settings hold the profile
    # as a string): there, a counter of its own.
    numbers = [m for m in re.finditer(rb"(?<![\"\w\\])-?\d+", data) if not data.startswith(b'{"TD_UserData"')]
    if not numbers:
        return data.replace(b"{", b'{"BombSignal":' + big + b",", 1)
    number = rng.choice(numbers)
    return data[:number.start()] + big + data[number.end():]


def deep(rng, data):
    depth = rng.choice([100, 1000, 100000])
    text = json.loads(data)
    key = rng.choice(sorted(text)) if isinstance(text, dict) and text else None
    nested = b"[" * depth + b"1" + b"]" * depth
    if key is None:
        return nested
    return data.replace(json.dumps(key).encode() + b":", json.dumps(key).encode() + b":" + nested + b",\"x\":", 1)


def wrong_kind(rng, data):
    text = json.loads(data)
    key = rng.choice(sorted(text))
    # Always of another kind than the value it replaces (a whole number for a flag, text for a number).
    text[key] = rng.choice([v for v in ["12", [1, 2], {"a": 1}, None, True, 2.5, -7] if type(v) is not type(text[key])])
    return json.dumps(text, separators=(",", ":")).encode()


TEXT_DAMAGE = [truncated, byte_flipped, overflowing, deep, wrong_kind]
SPECIAL = ["fifo", "zero", "folder", "huge"]


def damage_case(index, base, work, exe):
    rng = random.Random(index)
    data_dir = os.path.join(work, "case-%03d" % index)
    shutil.copytree(base, data_dir)
    settings_path = os.path.join(data_dir, "settings.json")
    match_path = os.path.join(data_dir, "SaveGame.data")
    # Every kind of damage in turn, each round on another of the three stored texts.
    kinds = TEXT_DAMAGE + SPECIAL
    target = ["settings", "match", "profile"][(index + index // len(kinds)) % 3]
    kind = kinds[index % len(kinds)]
    if target == "profile" and kind in SPECIAL:
        kind = TEXT_DAMAGE[index % len(TEXT_DAMAGE)]
    name = "%s/%s" % (target, kind if isinstance(kind, str) else kind.__name__)

    # What must still be on disk afterwards: bytes, or the kind of special file.
    expect = None
    if target == "profile":
        settings = json.loads(read(settings_path))
        damaged = kind(rng, settings["TD_UserData"].encode()).decode("utf-8", "surrogateescape")
        with open(settings_path, "w", encoding="utf-8", errors="surrogateescape") as f:
            json.dump({**settings, "TD_UserData": damaged}, f, ensure_ascii=False)
        expect = ("profile", damaged.encode("utf-8", "surrogateescape"))
        path = settings_path
    else:
        path = settings_path if target == "settings" else match_path
        if kind == "fifo":
            os.remove(path)
            os.mkfifo(path)
            expect = ("fifo", None)
        elif kind == "zero":
            os.remove(path)
            os.symlink("/dev/zero", path)
            expect = ("zero", None)
        elif kind == "folder":
            os.remove(path)
            os.mkdir(path)
            expect = ("folder", None)
        elif kind == "huge":
            with open(path, "ab") as f:
                f.truncate(HUGE_BYTES)
            expect = ("huge", None)
        else:
            damaged = kind(rng, read(path))
            with open(path, "wb") as f:
                f.write(damaged)
            expect = ("bytes", damaged)

    try:
        result = run_game(exe, data_dir, TURN)
    except subprocess.TimeoutExpired:
        return name, "hang", data_dir
    problems = []
    if result.returncode != 0:
        problems.append("exit %d: %s" % (result.returncode, result.stderr[-300:]))
    # A damaged profile text is named by the profile's warning, or by the settings' own when the
    # damage breaks the whole settings file; both name the file.
    warnings = [line for line in result.stderr.splitlines() if path in line]
    if not warnings:
        problems.append("no warning names " + path)
    if not still_on_disk(data_dir, os.path.basename(path), expect):
        problems.append("the damaged original is gone")
    if not problems:
        shutil.rmtree(data_dir)
    return name, "; ".join(problems), data_dir


def still_on_disk(data_dir, name, expect):
    what, contents = expect
    candidates = [os.path.join(data_dir, entry) for entry in os.listdir(data_dir)
                  if entry.startswith(name) or entry.startswith("TD_UserData")]
    for path in candidates:
        mode = os.lstat(path).st_mode
        if what == "fifo" and stat.S_ISFIFO(mode):
            return True
        if what == "zero" and stat.S_ISLNK(mode) and os.readlink(path) == "/dev/zero":
            return True
        if what == "folder" and stat.S_ISDIR(mode) and path.endswith(".corrupt"):
            return True
        if what == "huge" and stat.S_ISREG(mode) and os.path.getsize(path) == HUGE_BYTES:
            return True
        if what in ("bytes", "profile") and stat.S_ISREG(mode):
            data = read(path)
            if data == contents:
                return True
            if what == "profile" and os.path.basename(path).startswith("settings.json"):
                try:
                    stored = json.loads(data.decode("utf-8", "surrogateescape")).get("TD_UserData", "")
                    if stored.encode("utf-8", "surrogateescape") == contents:
                        return True
                except (ValueError, AttributeError):
                    pass
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--cases", type=int, default=300)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="tundrel-damaged-")
    base = make_base(args.exe, work)
    failures = []
    kinds = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for name, problem, data_dir in pool.map(lambda i: damage_case(i, base, work, args.exe), range(args.cases)):
            kinds[name] = kinds.get(name, 0) + 1
            if problem:
                failures.append("%s (%s): %s" % (name, data_dir, problem))
    hangs = sum(1 for f in failures if f.endswith(": hang"))
    crashes = sum(1 for f in failures if ": exit " in f)
    print("%d damaged files of %d kinds: %d handled soundly, %d crashes, %d hangs, %d other failures"
          % (args.cases, len(kinds), args.cases - len(failures), crashes, hangs, len(failures) - hangs - crashes))
    for failure in failures[:15]:
        print("  " + failure)
    if not failures:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
