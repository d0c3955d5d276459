#!/usr/bin/env python3
"""Kills the headless game at random moments of scripted play and checks what it left on disk.

A reference run plays the script to its end, dumps the profile and the match after every turn and
records every save the game makes (record_saves): the files of each unit it hands to the disk,
with the profile and match it holds at that moment. Each killed run plays the same script with the
same seed from the same starting profile and gets SIGKILL after a random delay; the game is then
started again (which finishes a save that was cut short) and the stored profile and match file must
be exactly those of one whole turn of the reference, or of one of its saves between two turns (a
gift's offer ending saves the match again after the turn that offered it): nothing spent, won or
reached is lost or counted twice, and a save torn in two leaves a state no save of the reference
wrote.

    python3 tests/scenarios/kill_play.py --exe build/tundrel --kills 500
"""

import argparse
import concurrent.futures
import json
import os
import random
import shutil
import sys
import tempfile
import time

from kill_runs import game, play_and_kill, restart, without_clock

# Times that differ from run to run (the device clock is real) and say nothing about the turn.

START_PROFILE = {
    "isSingleTap": True,
    "powerupQuantities": {"ChangeColor": 3, "Shuffle": 3, "Rocket": 3, "Bomb": 3},
    "powerupUnlocked": {"ChangeColor": True, "Shuffle": True, "Rocket": True, "Bomb": True},
}


def start_match():
    """A saved match near the end of its first stage: three pairs and a single tile in row 0, so
    the first three turns pop them, the stage ends with its bonus and the next begins."""
    tiles = [[None] * 10 for _ in range(10)]
    for col, colour in enumerate([0, 0, 1, 1, 2, 2, 3]):
        tiles[col][0] = {"id": colour * 20 + col, "typeId": colour, "pos": {"col": col, "row": 0}}
    return {"stage": 0, "score": 900, "lastScore": 0, "isStageClear": False, "isShowRandomGift": False,
            "turn": 9, "tiles": tiles, "sprIndice": {"0": 0, "1": 1, "2": 2, "3": 3, "4": 4},
            "Version": 9, "GameState": 2}


def play_script(dump_dir, turns, record=None):
    """Ends the saved stage, then taps across the new board with the rocket, bomb and shuffle now
    and then, taking the random gift when one is offered; a dump after each turn, and every save
    recorded in `record` when given."""
    rng = random.Random(5)
    lines = ["record_saves " + record] if record else []
    lines.append("wait_idle")
    if dump_dir:  # the match as the screen set it up, before the first turn
        lines.append("dump %s" % os.path.join(dump_dir, "start.json"))
    powerups = {"powerupRocket": 3, "powerupBomb": 3, "powerupShuffle": 3}
    for turn in range(turns):
        if turn < 3:
            lines.append("tap_cell 0 0")
        elif turn % 7 == 3 and any(powerups.values()):
            name = [n for n, left in powerups.items() if left][turn % len([n for n, left in powerups.items() if left])]
            powerups[name] -= 1
            lines.append("press " + name)
            lines.append("tap_cell 0 0")
        else:
            # Tiles fall down and columns close to the left: the bottom-left holds the most tiles.
            lines.append("tap_cell %d %d" % (rng.randrange(5), rng.randrange(3)))
        if turn >= 3:
            # A random gift offered by the turn is taken while its button flies: a payment and the
            # end of the offer, which must reach the disk together.
            lines += ["wait 1", "press_if_shown buttonRandomGift", "wait 1.5", "press_if_shown gift1", "wait 0.6",
                      "press_if_shown buttonX1", "wait 0.3"]
        lines.append("wait_idle")
        if dump_dir:
            lines.append("dump %s" % os.path.join(dump_dir, "turn-%04d.json" % turn))
    lines.append("quit")
    return "\n".join(lines) + "\n"


def start_folder(path):
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, "settings.json"), "w") as out:
        json.dump({"TD_UserData": json.dumps(START_PROFILE, separators=(",", ":"))}, out)
    with open(os.path.join(path, "SaveGame.data"), "w") as out:
        json.dump(start_match(), out, separators=(",", ":"))


def stored_state(data_dir):
    """The profile and match a start finds, after the start has finished any cut-short save."""
    with open(os.path.join(data_dir, "settings.json")) as f:
        settings = json.load(f)
    profile = json.loads(settings["TD_UserData"]) if "TD_UserData" in settings else None
    match_path = os.path.join(data_dir, "SaveGame.data")
    match = None
    if os.path.exists(match_path):
        with open(match_path) as f:
            match = json.load(f)
    return profile, match


def saved_states(record):
    """The profile and match the disk holds after each save the reference recorded: a file the
    save wrote as it wrote it, any other as the game held it then (an ended match leaves no file)."""
    states = []
    with open(record) as f:
        for text in f:
            line = json.loads(text)
            files = line["files"]
            if "settings.json" in files:
                settings = json.loads(files["settings.json"]) if files["settings.json"] is not None else {}
                profile = json.loads(settings["TD_UserData"]) if "TD_UserData" in settings else None
            else:
                profile = line["profile"]
            if "SaveGame.data" in files:
                match = json.loads(files["SaveGame.data"]) if files["SaveGame.data"] is not None else None
            else:
                match = line["match"]
                if match is not None and match["GameState"] == 3:
                    match = None
            if profile is not None:
                states.append((without_clock(profile), match))
    return states


def reference_states(exe, work, script_turns, seed):
    data_dir = os.path.join(work, "reference")
    dumps = os.path.join(work, "dumps")
    record = os.path.join(work, "saves.jsonl")
    os.makedirs(dumps)
    start_folder(data_dir)
    started = time.monotonic()
    run = game(exe, data_dir, seed, "MainGame")
    run.communicate(play_script(dumps, script_turns, record))
    took = time.monotonic() - started
    states = [(None, start_match())]
    for name in ["start.json"] + sorted(n for n in os.listdir(dumps) if n.startswith("turn-")):
        with open(os.path.join(dumps, name)) as f:
            dump = json.load(f)
        match = dump["match"]
        if match is not None:
            # The file holds the match as it stood before the hub raised the version.
            match = dict(match, Version=match["Version"] - 1)
            if match["GameState"] == 3:
                match = None  # an ended match leaves no file
        states.append((without_clock(dump["profile"]), match))
    # Before any turn the disk holds the start, read with the profile as the screen set it up.
    states[0] = (states[1][0], start_match())
    # Leaving the screen at the end stores the playing record's score once more.
    profile, match = stored_state(data_dir)
    states.append((without_clock(profile), match))
    return states, saved_states(record), took


def whole_state(profile, match, states, saves):
    """The index of the reference turn whose stored state this is, "save" for the state one of the
    reference's saves left between two turns, or None."""
    if profile is None:
        return None
    # Until a turn saves it, the stored profile is the hand-written start, whose missing members
    # the game reads as their defaults: as the screen holds them when it is set up.
    profile = without_clock({**states[1][0], **profile})
    for index, (ref_profile, ref_match) in enumerate(states):
        if ref_match == match and ref_profile == profile:
            return index
    if (profile, match) in saves:
        return "save"
    return None


def one_kill(exe, work, index, script, seed, longest, states, saves):
    data_dir = os.path.join(work, "kill-%04d" % index)
    start_folder(data_dir)
    killed, delay = play_and_kill(exe, data_dir, seed, script, index, longest, "MainGame")
    # A start of the game (the main menu loads the profile) finishes a save that was cut short.
    problem = restart(exe, data_dir, seed, "wait_idle\nquit\n", "MainMenu")
    turn = None
    if problem is None:
        profile, match = stored_state(data_dir)
        turn = whole_state(profile, match, states, saves)
        if turn is None:
            problem = "the stored profile and match are not those of a whole turn"
    if problem is None:
        shutil.rmtree(data_dir)
    return killed, delay, problem, data_dir, turn


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--kills", type=int, default=500)
    parser.add_argument("--turns", type=int, default=200)
    parser.add_argument("--seed", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="tundrel-kill-")
    states, saves, took = reference_states(args.exe, work, args.turns, args.seed)
    # The start, the set-up, every turn and the stored state after leaving.
    if len(states) != args.turns + 3:
        print("the reference run played only %d of its %d turns" % (len(states) - 3, args.turns))
        return 1
    last_profile = states[-1][0]
    stages = sorted({m["stage"] for _, m in states if m is not None})
    print("reference: stages %s played, %d stages begun, powerups left %s"
          % (stages, last_profile.get("totalPlayedStage", 0), last_profile.get("powerupQuantities")))
    script = play_script(os.path.join(work, "scratch"), args.turns)
    os.makedirs(os.path.join(work, "scratch"))
    failures = []
    killed = 0
    turns_reached = []
    between_turns = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(one_kill, args.exe, work, i, script, args.seed, took * 1.1, states, saves)
                   for i in range(args.kills)]
        for future in futures:
            was_killed, delay, problem, data_dir, turn = future.result()
            killed += was_killed
            if turn == "save":
                between_turns += 1
            elif turn is not None:
                turns_reached.append(turn)
            if problem:
                failures.append("kill after %.3f s (%s): %s" % (delay, data_dir, problem))
    print("reference: %d turns in %.2f s, %d saves; %d runs, %d killed by SIGKILL, %d inconsistent"
          % (len(states) - 3, took, len(saves), args.kills, killed, len(failures)))
    if turns_reached:
        print("the stored state was that of turn %d to %d (%d different turns)"
              % (min(turns_reached), max(turns_reached), len(set(turns_reached))))
    if between_turns:
        print("%d stored states were those of a save between two turns" % between_turns)
    for failure in failures[:10]:
        print("  " + failure)
    if not failures:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
