#!/usr/bin/env python3
"""Draws every country flag with its identifier and capital on contact sheets.

Builds one SVG per page (flags embedded as data URIs, so rsvg-convert needs
no file access) and rasterises it to PNG with rsvg-convert. Used to eyeball
the whole flag set for wrong or outdated designs and bad proportions: every
flag is drawn at the same height with a thin frame, so a flag forced to the
wrong aspect ratio stands out next to its neighbours.
"""
import argparse
import base64
import csv
import os
import struct
import subprocess
import sys
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tools", "data")

COLS = 7
CELL_W, CELL_H = 250, 160
FLAG_H = 90


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def page_svg(entries):
    rows = (len(entries) + COLS - 1) // COLS
    width, height = COLS * CELL_W, rows * CELL_H
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" '
           f'xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{width}" height="{height}">',
           f'<rect width="{width}" height="{height}" fill="#dddddd"/>']
    for i, (ident, capital, path) in enumerate(entries):
        x0, y0 = (i % COLS) * CELL_W, (i // COLS) * CELL_H
        w, h = png_size(path)
        fw = min(CELL_W - 10, w * FLAG_H / h)
        fh = fw * h / w
        fx, fy = x0 + (CELL_W - fw) / 2, y0 + 8 + (FLAG_H - fh) / 2
        data = base64.b64encode(open(path, "rb").read()).decode("ascii")
        out.append(f'<rect x="{fx - 1:.1f}" y="{fy - 1:.1f}" width="{fw + 2:.1f}" '
                   f'height="{fh + 2:.1f}" fill="#000"/>')
        out.append(f'<image x="{fx:.1f}" y="{fy:.1f}" width="{fw:.1f}" height="{fh:.1f}" '
                   f'preserveAspectRatio="none" xlink:href="data:image/png;base64,{data}"/>')
        for dy, text, size, weight in ((FLAG_H + 26, ident, 15, "bold"),
                                       (FLAG_H + 44, capital, 13, "normal")):
            out.append(f'<text x="{x0 + CELL_W / 2}" y="{y0 + dy}" font-family="DejaVu Sans" '
                       f'font-size="{size}" font-weight="{weight}" text-anchor="middle">'
                       f'{escape(text)}</text>')
        out.append(f'<text x="{x0 + CELL_W / 2}" y="{y0 + FLAG_H + 58}" font-family="DejaVu Sans" '
                   f'font-size="10" text-anchor="middle" fill="#555">{w}x{h}</text>')
    out.append("</svg>")
    return "\n".join(out)


def similar_entries(similar_csv, capitals, flags):
    """Each country followed by its three look-alikes, one row of four."""
    entries = []
    with open(similar_csv, newline="", encoding="utf-8") as f:
        for row in sorted(csv.DictReader(f), key=lambda r: r["identifier"]):
            for ident in (row["identifier"], row["sim1"], row["sim2"], row["sim3"]):
                entries.append((ident, capitals.get(ident, "?"),
                                os.path.join(flags, f"flag_{ident}.png")))
    return entries


def main():
    global COLS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--countries", default=os.path.join(DATA, "countries.csv"))
    parser.add_argument("--flags", default=os.path.join(ROOT, "assets", "flags"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "contact_sheet"))
    parser.add_argument("--per-page", type=int, default=56)
    parser.add_argument("--similar", nargs="?", const=os.path.join(DATA, "similar_flags.csv"),
                        help="draw each country followed by its three look-alikes")
    args = parser.parse_args()

    with open(args.countries, newline="", encoding="utf-8") as f:
        capitals = {r["identifier"]: r["capital"] for r in csv.DictReader(f)}
    if args.similar:
        COLS = 8  # two countries with their look-alikes per row
        entries = similar_entries(args.similar, capitals, args.flags)
        prefix = "similar"
    else:
        entries = [(ident, capitals[ident], os.path.join(args.flags, f"flag_{ident}.png"))
                   for ident in sorted(capitals)]
        prefix = "sheet"
    missing = sorted({ident for ident, _, path in entries if not os.path.exists(path)})
    if missing:
        print("error: no flag for: " + ", ".join(missing), file=sys.stderr)
        return 1

    os.makedirs(args.out, exist_ok=True)
    for page, start in enumerate(range(0, len(entries), args.per_page), start=1):
        svg = os.path.join(args.out, f"{prefix}_{page}.svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(page_svg(entries[start:start + args.per_page]))
        png = svg[:-4] + ".png"
        subprocess.run(["rsvg-convert", "-o", png, svg], check=True)
        print(png)
    return 0


if __name__ == "__main__":
    sys.exit(main())
