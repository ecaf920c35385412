#!/usr/bin/env python3
"""Appends a version to the daily challenge's schedule (assets/details/daily/schedule.json).

The pool of a new version is every place of the six country lists that each
daily mode can ask: it has a capital, a look-alike set (countries4.json) and a
shape or marker on the world map. A version never changes once published; a new
one applies from --from-day on, which must lie after every day already played:

    python3 tools/build_daily_schedule.py --from-day 40 --seed 7
"""
import argparse
import json
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
SCHEDULE = os.path.join(ASSETS, "details", "daily", "schedule.json")
REGIONS = ["europe", "asia", "africa", "na", "sa", "oceania"]


def var(data, at):
    value, shift = 0, 0
    while True:
        b = data[at]
        at += 1
        value |= (b & 0x7F) << shift
        shift += 7
        if b < 0x80:
            return value, at


def map_ids(path):
    """Identifiers of world.bin (layout in src/content/world_map.h)."""
    data = open(path, "rb").read()
    assert data[:6] == b"GQMAP1"
    at = 6 + 2 + 16
    (regions,) = struct.unpack_from("<H", data, at)
    at += 2
    for _ in range(regions):
        at += 1 + data[at] + 16
    (places,) = struct.unpack_from("<H", data, at)
    at += 2
    ids = set()
    for _ in range(places):
        n = data[at]
        ids.add(data[at + 1:at + 1 + n].decode())
        at += 1 + n + 12
        rings, at = var(data, at)
        points = 0
        for _ in range(rings):
            length, at = var(data, at)
            points += length
        for _ in range(points * 2):
            _, at = var(data, at)
        triangles, at = var(data, at)
        for _ in range(triangles * 3):
            _, at = var(data, at)
    return ids


def pool():
    on_map = map_ids(os.path.join(ASSETS, "maps", "world.bin"))
    similar = {c["name"] for c in json.load(open(os.path.join(ASSETS, "countries4.json")))["countries"]}
    seen, places = set(), {}
    for region in REGIONS:
        countries = json.load(open(os.path.join(ASSETS, f"{region}_countries.json")))
        capitals = json.load(open(os.path.join(ASSETS, f"{region}_capitals.json")))
        keep = []
        for country, capital in zip(countries, capitals):
            if country in seen or not capital or country not in similar or country not in on_map:
                continue
            seen.add(country)
            keep.append(country)
        places[region] = sorted(keep)
    return places


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--from-day", type=int, required=True)
    ap.add_argument("--seed", type=int, required=True)
    args = ap.parse_args()
    schedule = json.load(open(SCHEDULE)) if os.path.exists(SCHEDULE) else {"versions": []}
    versions = schedule["versions"]
    if versions and args.from_day <= versions[-1]["fromDay"]:
        sys.exit(f"--from-day must come after day {versions[-1]['fromDay']}")
    if not versions and args.from_day != 1:
        sys.exit("the first version starts on day 1")
    versions.append({"version": len(versions) + 1, "fromDay": args.from_day, "seed": args.seed, "places": pool()})
    os.makedirs(os.path.dirname(SCHEDULE), exist_ok=True)
    with open(SCHEDULE, "w", encoding="utf-8") as f:
        json.dump(schedule, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print(f"version {len(versions)}: {sum(len(p) for p in versions[-1]['places'].values())} places from day {args.from_day}")


if __name__ == "__main__":
    main()
