#!/usr/bin/python3
"""The game measured from outside, the way a player's machine sees it.

On a virtual X server of its own (Xvfb, no window manager) it starts the real
geoquiz binary in a window and reports:

  idle   for each screen (home, list, Flag and Map with their tutorial arrow,
         pairs, learn, shop): the CPU the game takes while the player does
         nothing (percent of one core, from /proc/PID/stat, all threads), the
         CPU the X server takes for it, the frames it shows a second (damage
         events on the root window) and its resident memory;
  drawn  for a returning player's start: seconds from the process start to the
         window's first picture and to its last change (the picture stays the
         same for `--quiet` seconds after it), median of `--runs` starts;

with Debian's kgeography beside it (its main window: start-up, idle CPU and
memory) when it is installed. Run from the worktree after a release build:

  bench/outside.py                      # 540x960
  bench/outside.py --size 1080x1920     # the full canvas
  bench/outside.py --only map,flag --seconds 10

Needs Xvfb and python3-xlib (scripts/install-deps --bench adds them, with
kgeography and perf).
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from players import returning_player  # noqa: E402
from Xlib import X, display as xdisplay
from Xlib.ext import damage

HOME = '"#main_canvas/HomeScreen/Region_europe"'
LOADED = 'wait-for "#main_canvas/MyLoadScreen" inactive timeout 30\n'


def usable(path):
    return f"wait-for {path} interactable timeout 30\n"


def tap(path):
    return usable(path) + f"tap {path}\n"


LIST = LOADED + tap(HOME) + usable('"#main_canvas/CategoryScreen/List/CategoryButton[3]"')


def question(index):
    # The tutorial arrow comes a second after the question is shown.
    return (LIST + tap(f'"#main_canvas/CategoryScreen/List/CategoryButton[{index}]"') +
            'wait-for "#main_canvas/TopBar/TaskLevel" timeout 10\nwait 2.5\n')


SCREENS = {
    "home": LOADED + usable(HOME) + "wait 1\n",
    "list": LIST + "wait 1\n",
    "flag": question(0),
    "map": question(4),
    "pairs": LOADED + usable(HOME) + tap('"#main_canvas/HomeScreen/MainButtons/Pairs"') + "wait 1\n" +
             tap('"#main_canvas/RegionPanel/Region_europe"') + tap('"#main_canvas/KindPanel/FlagsAndNames"') +
             "wait 1.5\n",
    "learn": LOADED + usable(HOME) + tap('"#main_canvas/TabBar/LearnTab"') + "wait 1.5\n",
    "shop": question(0) + tap('"#main_canvas/Popups/ShopPanel/HintBar/Shop"') + "wait 1.5\n",
}
READY = "# ready\n"  # the script prints a tree when the screen is up; the measurement starts then


class XServer:
    def __init__(self, size):
        w, h = size
        for n in range(90 + os.getpid() % 50, 300):
            if not os.path.exists(f"/tmp/.X{n}-lock"):
                break
        self.display = f":{n}"
        self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", f"{w + 40}x{h + 40}x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(300):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                break
            time.sleep(0.01)
        time.sleep(0.2)

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        self.proc.wait()


class Damage:
    """Every change of the picture on the X server, with the time it was seen."""

    def __init__(self, name):
        self.d = xdisplay.Display(name)
        if not self.d.has_extension("DAMAGE"):
            sys.exit("outside: the X server has no DAMAGE extension")
        self.d.damage_query_version()
        root = self.d.screen().root
        self.dmg = root.damage_create(damage.DamageReportNonEmpty)
        self.d.flush()
        self.times = []
        self.lock = threading.Lock()
        self.stopping = False
        self.thread = threading.Thread(target=self._listen, daemon=True)
        self.thread.start()

    def _listen(self):
        while not self.stopping:
            while self.d.pending_events():
                e = self.d.next_event()
                if e.type == self.d.extension_event.DamageNotify:
                    with self.lock:
                        self.times.append(time.monotonic())
                    self.d.damage_subtract(self.dmg)
                    self.d.flush()
            time.sleep(0.001)

    def reset(self):
        with self.lock:
            self.times = []

    def seen(self):
        with self.lock:
            return list(self.times)

    def stop(self):
        self.stopping = True
        self.thread.join()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def memory_parts(pid):
    """Resident memory by kind of mapping (MiB), from /proc/PID/smaps."""
    parts = {}
    name = ""
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            head = line.split()
            if not head:
                continue
            if not head[0].endswith(":") or "-" in head[0]:
                path = head[5] if len(head) > 5 else ""
                if not path or path == "[heap]" or path.startswith("[anon"):
                    name = "heap and anonymous"
                elif path.startswith("/SYSV") or path.startswith("/dev/shm") or path.startswith("/memfd"):
                    name = "shared with X"
                elif path.startswith("["):
                    name = "stack and kernel"
                elif ".so" in os.path.basename(path):
                    name = "libraries"
                elif os.path.basename(path) == "geoquiz":
                    name = "program"
                else:
                    name = "other files"
            elif head[0] == "Rss:":
                parts[name] = parts.get(name, 0) + int(head[1]) / 1024
    return parts


def drain(proc, ready):
    for line in proc.stdout:
        if line:
            ready.set()


def spawn(cmd, xs, env_extra=None, home=None):
    env = dict(os.environ, DISPLAY=xs.display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    if home:
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_DATA_HOME=os.path.join(home, ".local"))
    env.update(env_extra or {})
    return subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def measure_idle(proc, xs, dmg, seconds, settle):
    time.sleep(settle)
    dmg.reset()
    c0, x0, t0 = cpu_seconds(proc.pid), cpu_seconds(xs.proc.pid), time.monotonic()
    time.sleep(seconds)
    c1, x1, t1 = cpu_seconds(proc.pid), cpu_seconds(xs.proc.pid), time.monotonic()
    wall = t1 - t0
    return {"cpu": 100 * (c1 - c0) / wall, "xcpu": 100 * (x1 - x0) / wall, "fps": len(dmg.seen()) / wall,
            "rss": rss_mib(proc.pid), "parts": memory_parts(proc.pid)}


def fully_drawn(cmd, xs, dmg, quiet, home=None, timeout=20):
    """Seconds to the first and the last change of the picture after a start."""
    dmg.reset()
    start = time.monotonic()
    proc = spawn(cmd, xs, home=home)
    threading.Thread(target=drain, args=(proc, threading.Event()), daemon=True).start()
    while time.monotonic() - start < timeout:
        time.sleep(0.05)
        seen = dmg.seen()
        if seen and time.monotonic() - seen[-1] >= quiet:
            break
    seen = [t for t in dmg.seen() if t >= start]  # before the window goes with the process
    stop(proc)
    if not seen:
        return None
    return seen[0] - start, seen[-1] - start


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "release",
                                                   "geoquiz"))
    ap.add_argument("--size", default="540x960")
    ap.add_argument("--seconds", type=float, default=6, help="length of each idle measurement")
    ap.add_argument("--settle", type=float, default=1.5, help="wait before an idle measurement")
    ap.add_argument("--runs", type=int, default=7, help="starts for the fully-drawn time")
    # Short of a second: home shows a countdown that ticks once a second.
    ap.add_argument("--quiet", type=float, default=0.5, help="a picture unchanged this long is fully drawn")
    ap.add_argument("--memory", action="store_true", help="break each screen's resident memory down by mapping")
    ap.add_argument("--only", default="", help="comma-separated screens (and 'drawn', 'kgeography')")
    args = ap.parse_args()
    size = tuple(int(v) for v in args.size.split("x"))
    only = set(filter(None, args.only.split(",")))
    game = os.path.abspath(args.game)
    if not os.access(game, os.X_OK):
        sys.exit(f"outside: no game at {game}; build it first")
    work = tempfile.mkdtemp(prefix="geoquiz_outside_")
    xs = XServer(size)
    dmg = Damage(xs.display)
    try:
        data = returning_player(game, work)
        base = [game, "--data-dir", data, "--size", args.size]
        print(f"geoquiz at {args.size} on Xvfb {xs.display}")
        print(f"{'screen':10} {'cpu %':>7} {'Xvfb %':>7} {'frames/s':>9} {'RSS MiB':>8}")
        for name, nav in SCREENS.items():
            if only and name not in only:
                continue
            # Each screen from a fresh copy of the returning player, so prompts seen
            # on one screen still show on the next.
            run_data = os.path.join(work, f"data_{name}")
            shutil.copytree(data, run_data)
            script = os.path.join(work, f"{name}.txt")
            with open(script, "w") as f:
                f.write(nav + "dump-tree\nwait 100000\n")
            proc = spawn([game, "--data-dir", run_data, "--size", args.size, "--script", script], xs)
            ready = threading.Event()
            threading.Thread(target=drain, args=(proc, ready), daemon=True).start()
            if not ready.wait(60):
                stop(proc)
                print(f"{name:10} did not come up")
                continue
            r = measure_idle(proc, xs, dmg, args.seconds, args.settle)
            stop(proc)
            print(f"{name:10} {r['cpu']:7.2f} {r['xcpu']:7.2f} {r['fps']:9.1f} {r['rss']:8.1f}", flush=True)
            if args.memory:
                for part, mib in sorted(r["parts"].items(), key=lambda kv: -kv[1]):
                    print(f"{'':10}   {part:20} {mib:7.1f} MiB")

        kgeo = shutil.which("kgeography")
        kghome = os.path.join(work, "kghome")
        if kgeo and (not only or "kgeography" in only or "drawn" in only):
            # Its first start picks a map and writes its settings; the measured starts are returning ones.
            os.makedirs(kghome, exist_ok=True)
            fully_drawn([kgeo], xs, dmg, args.quiet, home=kghome)
            if not only or "kgeography" in only:
                proc = spawn([kgeo], xs, home=kghome)
                time.sleep(3)
                r = measure_idle(proc, xs, dmg, args.seconds, args.settle)
                stop(proc)
                print(f"{'kgeography':10} {r['cpu']:7.2f} {r['xcpu']:7.2f} {r['fps']:9.1f} {r['rss']:8.1f}"
                      "   (main window)", flush=True)

        if not only or "drawn" in only:
            # The two programs in turn, so both see the same machine.
            firsts, lasts, kfirsts, klasts = [], [], [], []
            for _ in range(args.runs):
                r = fully_drawn(base, xs, dmg, args.quiet)
                if r:
                    firsts.append(r[0])
                    lasts.append(r[1])
                if kgeo:
                    r = fully_drawn([kgeo], xs, dmg, args.quiet, home=kghome)
                    if r:
                        kfirsts.append(r[0])
                        klasts.append(r[1])

            def show(who, a, b):
                if a:
                    print(f"{who:10} first picture {statistics.median(a):.3f} s, fully drawn {statistics.median(b):.3f} s"
                          f" (median of {len(b)}, spread {min(b):.3f}-{max(b):.3f})")
            print("returning start, seen from outside:")
            show("geoquiz", firsts, lasts)
            show("kgeography", kfirsts, klasts)
    finally:
        dmg.stop()
        xs.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
