#!/usr/bin/env python3
"""What a windowed run of the desktop player costs: process CPU per frame (every thread counted)
and frames per second, for the GL renderer and SDL's software renderer.

Runs the player twice per renderer with the same options, once for a short and once for a long
run, and takes the difference, so start-up and shut-down drop out. Needs a display: with none it
starts Xvfb on a free display number itself.

    bench/window_cpu.py [--player build/desktop/coincascade] [--frames 600] [-- player options]

Example: bench/window_cpu.py -- --scene puzzle --mode 0 --seed 7
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time


def run(player, frames, extra, env):
    """Runs the player for `frames` frames; returns (CPU seconds, wall seconds) of the child."""
    data = tempfile.mkdtemp(prefix="window-cpu-")
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run([player, "--size", "540x960", "--frames", str(frames), "--data-dir", data] + extra,
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    shutil.rmtree(data, ignore_errors=True)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu, wall


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--player", default=os.path.join(root, "build", "desktop", "coincascade"))
    parser.add_argument("--frames", type=int, default=600, help="frames of the long run (the short one is 60)")
    parser.add_argument("extra", nargs="*", help="options passed to the player")
    args = parser.parse_args()

    env = dict(os.environ)
    xvfb = None
    if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        display = ":%d" % (90 + os.getpid() % 100)
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        env["DISPLAY"] = display
    try:
        print("%-10s %12s %12s %8s" % ("renderer", "cpu_ms/frame", "frames/s", "cores"))
        for name, driver in (("gl", "opengl"), ("software", "software")):
            env["SDL_RENDER_DRIVER"] = driver
            short_cpu, short_wall = run(args.player, 60, args.extra, env)
            long_cpu, long_wall = run(args.player, args.frames, args.extra, env)
            frames = args.frames - 60
            cpu_ms = (long_cpu - short_cpu) * 1000.0 / frames
            wall = long_wall - short_wall
            fps = frames / wall if wall > 0 else float("inf")
            print("%-10s %12.2f %12.1f %8.2f" % (name, cpu_ms, fps, cpu_ms * fps / 1000.0))
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
