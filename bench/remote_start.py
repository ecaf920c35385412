#!/usr/bin/python3
"""A first start with the content on a web server, against a start from the disk.

Serves the content tree (tools/build_server_tree.py) from python3's file server
on loopback, points the loading settings at it through an asset folder laid over
the built-in ones, and times the real geoquiz binary from its start until the
loading cover is gone, for a returning player with an empty downloads folder,
in a window (its own Xvfb) and headless. Beside it: the same start with the
content on disk, and curl fetching the files the game fetched, one connection
after the other, as the transfer time.

  bench/remote_start.py                 # 7 starts of each
  bench/remote_start.py --runs 15 --only headless

Needs Xvfb for the window starts (scripts/install-deps --bench).
"""
import argparse
import json
import os
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from players import returning_player  # noqa: E402  (bench/ is the script's folder)
SCRIPT = 'wait-for "#main_canvas/MyLoadScreen" inactive timeout 60\nquit\n'


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def overlay(work, port):
    """An asset folder whose loading settings name the loopback server."""
    folder = os.path.join(work, "remote_assets")
    settings = os.path.join(folder, "details", "settings")
    os.makedirs(settings)
    with open(os.path.join(ROOT, "assets", "details", "settings", "Loading.json")) as f:
        s = json.load(f)
    s["isContentStoredOnWebServer"] = True
    s["httpStorageUrl"] = f"http://127.0.0.1:{port}"
    s["checkInternetConnectionUrl"] = f"http://127.0.0.1:{port}/Downloads/index.html"
    with open(os.path.join(settings, "Loading.json"), "w") as f:
        json.dump(s, f)
    return folder


def start_once(game, player, work, mode, display, assets):
    data = os.path.join(work, "run")
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(player, data)
    script = os.path.join(work, "start.txt")
    with open(script, "w") as f:
        f.write(SCRIPT)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env["GEOQUIZ_ASSETS"] = ":".join(filter(None, [assets, os.path.join(ROOT, "assets")]))
    cmd = [game, "--data-dir", data, "--script", script]
    if mode == "headless":
        cmd.insert(1, "--headless")
        env["SDL_VIDEODRIVER"] = "offscreen"
    else:
        env.pop("SDL_VIDEODRIVER", None)
        env["DISPLAY"] = display
    t0 = time.monotonic()
    r = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    took = time.monotonic() - t0
    if r.returncode != 0:
        sys.exit(f"remote_start: the {mode} start failed ({r.returncode})")
    return took


def show(what, times):
    print(f"  {what:22} {statistics.median(times):.3f} s (median of {len(times)}, spread "
          f"{min(times):.3f}-{max(times):.3f})", flush=True)
    return statistics.median(times)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "geoquiz"))
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--only", default="", help="window or headless")
    args = ap.parse_args()
    game = os.path.abspath(args.game)
    work = tempfile.mkdtemp(prefix="geoquiz_remote_")
    procs = []
    try:
        tree = os.path.join(work, "tree")
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "build_server_tree.py"), tree, "--max-levels", "2"],
                       check=True, stdout=subprocess.DEVNULL)
        port = free_port()
        log = open(os.path.join(work, "server.log"), "w")
        server = subprocess.Popen([sys.executable, "-m", "http.server", str(port), "--bind", "127.0.0.1",
                                   "--directory", tree], stdout=log, stderr=log)
        procs.append(server)
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), 0.1).close()
                break
            except OSError:
                time.sleep(0.05)
        player = returning_player(game, os.path.join(work, "player-prep"))
        remote = overlay(work, port)
        display = None
        modes = [m for m in ("window", "headless") if not args.only or m == args.only]
        if "window" in modes:
            n = 90 + os.getpid() % 50
            while os.path.exists(f"/tmp/.X{n}-lock"):
                n += 1
            display = f":{n}"
            procs.append(subprocess.Popen(["Xvfb", display, "-screen", "0", "600x1000x24", "-nolisten", "tcp"],
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            time.sleep(0.5)
        # The files a first start fetches, from the server's log of the first remote start.
        start_once(game, player, work, "headless", display, remote)
        with open(os.path.join(work, "server.log")) as f:
            paths = sorted(set(re.findall(r'"GET (\S+) HTTP', f.read())))
        urls = [f"http://127.0.0.1:{port}{p}" for p in paths]
        curl = []
        for _ in range(args.runs):
            t0 = time.monotonic()
            subprocess.run(["curl", "-s", "--fail"] + [a for u in urls for a in (u, "-o", "/dev/null")], check=True)
            curl.append(time.monotonic() - t0)
        print(f"geoquiz first start, {len(urls)} files from loopback")
        transfer = show("curl, the same files", curl)
        for mode in modes:
            print(f"{mode}:")
            local = show("content on disk", [start_once(game, player, work, mode, display, "") for _ in range(args.runs)])
            far = show("content from the server", [start_once(game, player, work, mode, display, remote)
                                                   for _ in range(args.runs)])
            print(f"  remote / (local + transfer) = {far / (local + transfer):.2f}")
    finally:
        for p in procs:
            p.send_signal(signal.SIGTERM)
            p.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
