"""What the kill runs share: the headless game started on a data folder with a script on its
standard input, a run killed after a delay drawn from its index (so a run can be repeated), and
the start after it that finishes a save cut short."""

import random
import signal
import subprocess

# Times that differ from run to run (the device clock is real) and say nothing about the state.
CLOCK_MEMBERS = ("firstLaunchTime", "lastSpinTime", "lastWatchAdsShop")


def game(exe, data_dir, seed, scene=None):
    command = [exe, "--headless", "--data-dir", data_dir]
    if scene is not None:
        command += ["--scene", scene]
    command += ["--seed", str(seed), "--script", "-"]
    return subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)


def without_clock(profile):
    return {k: v for k, v in profile.items() if k not in CLOCK_MEMBERS}


def play_and_kill(exe, data_dir, seed, script, index, longest, scene=None):
    """Plays the script and sends SIGKILL after a delay of up to `longest` seconds; returns
    whether the run was killed (rather than ending first) and the delay."""
    delay = random.Random(index).uniform(0.0, longest)
    run = game(exe, data_dir, seed, scene)
    run.stdin.write(script)
    run.stdin.close()
    try:
        run.wait(timeout=delay)
        return False, delay
    except subprocess.TimeoutExpired:
        run.send_signal(signal.SIGKILL)
        run.wait()
        return True, delay


def restart(exe, data_dir, seed, script, scene=None):
    """Starts the game again on what the killed run left; the reason it failed, or None."""
    run = game(exe, data_dir, seed, scene)
    _, errors = run.communicate(script, timeout=60)
    if run.returncode != 0:
        return "the restart failed (%d): %s" % (run.returncode, errors[-400:])
    return None
