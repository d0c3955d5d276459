#!/usr/bin/env python3
"""Kills the headless game at random moments of the main menu's paying flows and checks what it
left on disk.

A reference run, from a new profile, takes the welcome gift, spins the lucky wheel for a video,
watches the coin store's video and buys two coin packs, dumping the profile after each step.
Each killed run plays the same script with the same seed and gets SIGKILL after a random delay;
the game is then started again (which finishes a save cut short and credits a purchase approved
but not yet credited) and the stored profile must be exactly that of one whole step of the
reference, with no purchase left to credit: nothing paid for is lost, nothing is paid twice.

    python3 tests/scenarios/kill_meta.py --exe build/tundrel --kills 300
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import sys
import tempfile
import time

from kill_runs import game, play_and_kill, restart, without_clock

STEPS = [
    # The welcome gift is credited as it shows; the claim only plays its shower.
    ["wait 1"],
    ["press buttonClaim", "wait 4"],
    ["press buttonSpin", "wait 0.6", "press buttonSpinWheel", "ads complete", "wait 7", "press buttonCloseSpin",
     "wait 1"],
    ["press buttonShop", "wait 0.6", "press buttonWatchAds", "ads complete", "wait 3"],
    ["press iap0", "store approve", "wait 0.3"],
    ["press iap1", "store approve", "wait 0.3"],
    ["press buttonCloseStore", "wait 1"],
]


def play_script(dump_dir):
    lines = []
    for index, step in enumerate(STEPS):
        lines += step
        lines.append("dump %s" % os.path.join(dump_dir, "step-%02d.json" % index))
    lines.append("quit")
    return "\n".join(lines) + "\n"


def stored(data_dir):
    """The stored profile (none when nothing was stored) and the purchases left to credit."""
    path = os.path.join(data_dir, "settings.json")
    if not os.path.exists(path):
        return None, []
    with open(path) as f:
        settings = json.load(f)
    profile = json.loads(settings["TD_UserData"]) if "TD_UserData" in settings else None
    pending = json.loads(settings["TD_PendingPurchases"]) if settings.get("TD_PendingPurchases") else []
    return profile, pending


def reference_states(exe, work, seed):
    data_dir = os.path.join(work, "reference")
    dumps = os.path.join(work, "dumps")
    os.makedirs(data_dir)
    os.makedirs(dumps)
    started = time.monotonic()
    run = game(exe, data_dir, seed)
    _, errors = run.communicate(play_script(dumps))
    took = time.monotonic() - started
    if run.returncode != 0:
        raise SystemExit("the reference run failed: " + errors[-400:])
    states = []
    for name in sorted(os.listdir(dumps)):
        with open(os.path.join(dumps, name)) as f:
            states.append(without_clock(json.load(f)["profile"]))
    return states, took


def one_kill(exe, work, index, script, seed, longest, states):
    data_dir = os.path.join(work, "kill-%04d" % index)
    os.makedirs(data_dir)
    killed, delay = play_and_kill(exe, data_dir, seed, script, index, longest)
    # A start finishes a cut-short save and credits what was approved; the welcome gift that
    # may show then is itself a whole step.
    problem = restart(exe, data_dir, seed, "wait 1\nquit\n")
    step = None
    if problem is None:
        profile, pending = stored(data_dir)
        if pending:
            problem = "purchases left to credit after a start: %s" % pending
        elif profile is None:
            problem = "no profile stored after a start"
        elif without_clock(profile) not in states:
            problem = "the stored profile is not that of a whole step: %s" % without_clock(profile)
        else:
            step = states.index(without_clock(profile))
    if problem is None:
        shutil.rmtree(data_dir)
    return killed, delay, problem, data_dir, step


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--seed", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="tundrel-kill-meta-")
    states, took = reference_states(args.exe, work, args.seed)
    if len(states) != len(STEPS):
        print("the reference run dumped %d of its %d steps" % (len(states), len(STEPS)))
        return 1
    print("reference: coins after each step %s" % [s["coin"] for s in states])
    scratch = os.path.join(work, "scratch")
    os.makedirs(scratch)
    script = play_script(scratch)
    failures = []
    killed = 0
    steps = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(one_kill, args.exe, work, i, script, args.seed, took * 1.1, states)
                   for i in range(args.kills)]
        for future in futures:
            was_killed, delay, problem, data_dir, step = future.result()
            killed += was_killed
            if step is not None:
                steps.append(step)
            if problem:
                failures.append("kill after %.3f s (%s): %s" % (delay, data_dir, problem))
    print("reference: %d steps in %.2f s; %d runs, %d killed by SIGKILL, %d inconsistent"
          % (len(STEPS), took, args.kills, killed, len(failures)))
    if steps:
        print("the stored profile was that of step %d to %d (%d different steps)"
              % (min(steps), max(steps), len(set(steps))))
    for failure in failures[:10]:
        print("  " + failure)
    if not failures:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
