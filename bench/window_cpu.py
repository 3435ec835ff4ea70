#!/usr/bin/env python3
"""What a windowed run of the desktop player costs: process CPU per frame (every thread counted)
and frames per second, for the GL renderer, SDL's software renderer, and SDL's software renderer
drawing into a window surface the CPU makes itself (SDL_FRAMEBUFFER_ACCELERATION=0, as on a
machine without usable GL: "pure").

Runs the player twice per renderer with the same options, once for a short and once for a long
run, and takes the difference, so start-up and shut-down drop out. Needs a display: with none it
starts Xvfb on a free display number itself.

    bench/window_cpu.py [--player build/desktop/coincascade] [--against OTHER_PLAYER] [--frames 600]
                        [--rounds 3] [--cases gl,software,pure] [-- player options]

With --against, the other player (an older build, say) runs the same cases interleaved with this
one, and each line gains the ratio of the two (this one over the other); each figure is the
median of --rounds runs.

Example: bench/window_cpu.py --against /tmp/old/coincascade -- --scene puzzle --mode 0 --seed 7
"""
import argparse
import os
import resource
import shutil
import statistics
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
    parser.add_argument("--against", help="another player to measure beside this one")
    parser.add_argument("--frames", type=int, default=600, help="frames of the long run (the short one is 60)")
    parser.add_argument("--rounds", type=int, default=1, help="runs per figure (the median is printed)")
    parser.add_argument("--cases", default="gl,software,pure", help="the renderers to measure, by name")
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

    def measure(player, case_env):
        """Median CPU ms per frame and frames per second of `player` over the rounds."""
        cpus, rates = [], []
        for _ in range(args.rounds):
            short_cpu, short_wall = run(player, 60, args.extra, case_env)
            long_cpu, long_wall = run(player, args.frames, args.extra, case_env)
            frames = args.frames - 60
            cpus.append((long_cpu - short_cpu) * 1000.0 / frames)
            wall = long_wall - short_wall
            rates.append(frames / wall if wall > 0 else float("inf"))
        return statistics.median(cpus), statistics.median(rates)

    cases = (("gl", {"SDL_RENDER_DRIVER": "opengl"}),
             ("software", {"SDL_RENDER_DRIVER": "software"}),
             ("pure", {"SDL_RENDER_DRIVER": "software", "SDL_FRAMEBUFFER_ACCELERATION": "0"}))
    try:
        header = "%-10s %12s %12s %8s" % ("renderer", "cpu_ms/frame", "frames/s", "cores")
        if args.against:
            header += " %12s %8s" % ("other cpu_ms", "ratio")
        print(header)
        for name, settings in cases:
            if name not in args.cases.split(","):
                continue
            case_env = dict(env)
            case_env.pop("SDL_FRAMEBUFFER_ACCELERATION", None)
            case_env.update(settings)
            cpu_ms, fps = measure(args.player, case_env)
            line = "%-10s %12.2f %12.1f %8.2f" % (name, cpu_ms, fps, cpu_ms * fps / 1000.0)
            if args.against:
                other_ms, _ = measure(args.against, case_env)
                line += " %12.2f %8.2f" % (other_ms, cpu_ms / other_ms if other_ms > 0 else float("inf"))
            print(line, flush=True)
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
