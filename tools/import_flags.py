#!/usr/bin/env python3
"""Imports the country flags into assets/flags/ at the heights the screens draw them.

The flags come from the public-domain npm package svg-country-flags at a
pinned version; its SVGs keep each flag's true proportions. A flag whose
design in the package is out of date is replaced by a hand-made SVG from
tools/data/flag_fixes/<iso2>.svg (listed in assets/flags/PROVENANCE.md).
Each SVG is rasterised with rsvg-convert at each height of SIZES, so the
width follows the flag's own aspect ratio, then recompressed with optipng:
  assets/flags/small/flag_<identifier>.png  120 px: answer buttons and learn
                                            cards in a window of half the canvas
  assets/flags/flag_<identifier>.png        240 px: the same at the full canvas,
                                            the question card at half of it
  assets/flags/large/flag_<identifier>.png  480 px: the question card and the
                                            win popup at the 1080 x 1920 canvas
The game picks the smallest that covers the flag's height on screen.

Without --package-dir the package is fetched with `npm pack` into a temp
folder that is removed afterwards. A flag the source lacks is an error:
the tool names it and exits non-zero instead of writing a blank.
"""
import argparse
import csv
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile

PACKAGE = "svg-country-flags"
VERSION = "1.2.10"
# (sub-folder of --out, height in pixels), smallest first.
SIZES = [("small", 120), ("", 240), ("large", 480)]

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tools", "data")


def fetch_package(workdir):
    subprocess.run(["npm", "pack", "--silent", f"{PACKAGE}@{VERSION}"],
                   cwd=workdir, check=True, stdout=subprocess.DEVNULL)
    tarball = os.path.join(workdir, f"{PACKAGE}-{VERSION}.tgz")
    with tarfile.open(tarball) as tar:
        members = [m for m in tar.getmembers()
                   if m.name.startswith("package/svg/") and m.isfile()]
        tar.extractall(workdir, members=members)
    return os.path.join(workdir, "package")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--package-dir",
                        help="an unpacked copy of the package (skips npm pack)")
    parser.add_argument("--countries", default=os.path.join(DATA, "countries.csv"))
    parser.add_argument("--fixes", default=os.path.join(DATA, "flag_fixes"))
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "flags"))
    args = parser.parse_args()

    if shutil.which("rsvg-convert") is None:
        print("error: rsvg-convert not found (Debian package librsvg2-bin)",
              file=sys.stderr)
        return 1

    with open(args.countries, newline="", encoding="utf-8") as f:
        rows = [(r["identifier"], r["iso2"].lower()) for r in csv.DictReader(f)]

    tmp = tempfile.mkdtemp(prefix="flags-")
    try:
        pkg = args.package_dir or fetch_package(tmp)
        sources, missing = [], []
        for ident, iso2 in rows:
            fix = os.path.join(args.fixes, f"{iso2}.svg")
            svg = fix if os.path.exists(fix) else os.path.join(pkg, "svg", f"{iso2}.svg")
            if os.path.exists(svg):
                sources.append((ident, svg))
            else:
                missing.append(f"{ident} ({iso2})")
        if missing:
            print("error: no flag in the source for: " + ", ".join(missing),
                  file=sys.stderr)
            return 1

        written = []
        for sub, height in SIZES:
            out = os.path.join(args.out, sub)
            os.makedirs(out, exist_ok=True)
            wanted = set()
            for ident, svg in sources:
                name = f"flag_{ident}.png"
                wanted.add(name)
                subprocess.run(["rsvg-convert", "-h", str(height), "-o",
                                os.path.join(out, name), svg], check=True)
            written += [os.path.join(out, n) for n in sorted(wanted)]
            # Drop flags of identifiers that left the table.
            for name in os.listdir(out):
                if name.startswith("flag_") and name.endswith(".png") and name not in wanted:
                    os.remove(os.path.join(out, name))
        # Lossless recompression saves about a quarter of the size.
        if shutil.which("optipng"):
            subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all"] + written, check=True)
        else:
            print("warning: optipng not found, flags left uncompressed",
                  file=sys.stderr)
    finally:
        shutil.rmtree(tmp)
    for sub, height in SIZES:
        out = os.path.join(args.out, sub)
        names = [n for n in os.listdir(out) if n.startswith("flag_")]
        total = sum(os.path.getsize(os.path.join(out, n)) for n in names)
        print(f"{len(names)} flags {height} px high, {total // 1024} KiB in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
