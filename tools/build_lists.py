#!/usr/bin/env python3
"""Builds the country content files in assets/ from tools/data.

Reads tools/data/countries.csv and tools/data/similar_flags.csv and writes
assets/<region>_countries.json, assets/<region>_capitals.json (parallel lists)
assets/countries4.json and assets/capital_seats.json (the second seat of each
country whose capital has two recognised seats, from tools/data/second_seats.csv).
With --check it writes nothing and exits non-zero
if a committed file differs from what it would write.

Every problem found in the tables is printed and makes the tool exit with 1,
so a bad table never produces half-updated assets.
"""
import argparse
import csv
import json
import os
import re
import sys

REGIONS = ["asia", "europe", "africa", "sa", "na", "oceania"]
NAME_RE = re.compile(r"[a-z](?:[a-z' -]*[a-z])?")

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tools", "data")


def read_countries(path, errors):
    rows = []
    with open(path, newline="", encoding="utf-8") as f:
        for line, row in enumerate(csv.DictReader(f), start=2):
            ident = row["identifier"]
            capital = row["capital"]
            regions = row["regions"].split()
            where = f"{os.path.basename(path)}:{line}"
            for what, value in (("identifier", ident), ("capital", capital)):
                if not NAME_RE.fullmatch(value) or "  " in value:
                    errors.append(f"{where}: bad {what} {value!r}")
            if not re.fullmatch(r"[A-Z]{2}", row["iso2"]):
                errors.append(f"{where}: bad iso2 {row['iso2']!r}")
            if not regions or any(r not in REGIONS for r in regions) \
                    or len(set(regions)) != len(regions):
                errors.append(f"{where}: bad regions {row['regions']!r}")
            others = [o for o in (row.get("other_capitals") or "").split("|") if o]
            rows.append({"id": ident, "iso2": row["iso2"],
                         "regions": regions, "capital": capital, "others": others})
    for key in ("id", "iso2", "capital"):
        seen = {}
        for r in rows:
            if r[key] in seen:
                errors.append(f"duplicate {key} {r[key]!r} "
                              f"({seen[r[key]]} and {r['id']})")
            seen[r[key]] = r["id"]
    return rows


def read_similar(path, known, errors):
    table = {}
    with open(path, newline="", encoding="utf-8") as f:
        reader = csv.reader(f)
        header = next(reader, None)
        if header != ["identifier", "sim1", "sim2", "sim3"]:
            errors.append(f"{os.path.basename(path)}: unexpected header {header}")
        for line, row in enumerate(reader, start=2):
            where = f"{os.path.basename(path)}:{line}"
            if len(row) != 4:
                errors.append(f"{where}: expected 4 columns, got {len(row)}")
                continue
            ident, sims = row[0], row[1:]
            if ident not in known:
                errors.append(f"{where}: unknown identifier {ident!r}")
            if ident in table:
                errors.append(f"{where}: {ident!r} listed twice")
            for s in sims:
                if s not in known:
                    errors.append(f"{where}: {ident}: unknown similar {s!r}")
            if ident in sims or len(set(sims)) != 3:
                errors.append(f"{where}: {ident}: similars must be 3 distinct "
                              f"others, got {sims}")
            table[ident] = sims
    for ident in sorted(known - table.keys()):
        errors.append(f"{os.path.basename(path)}: no entry for {ident!r}")
    return table


def read_seats(path, rows, errors):
    """{country: second seat}. A second seat is one of the country's other
    capitals and nobody's capital, so a Capital question can never offer it as a
    wrong answer."""
    by_id = {r["id"]: r for r in rows}
    capitals = {r["capital"] for r in rows}
    seats = {}
    if not os.path.exists(path):
        return seats
    with open(path, newline="", encoding="utf-8") as f:
        for line, row in enumerate(csv.DictReader(f), start=2):
            where = f"{os.path.basename(path)}:{line}"
            ident, seat = row.get("identifier", ""), row.get("second_seat", "")
            if ident not in by_id:
                errors.append(f"{where}: unknown identifier {ident!r}")
                continue
            if seat not in by_id[ident]["others"]:
                errors.append(f"{where}: {seat!r} is not among the other capitals of {ident}")
            if seat in capitals:
                errors.append(f"{where}: {seat!r} is a country's capital")
            if ident in seats:
                errors.append(f"{where}: {ident!r} listed twice")
            seats[ident] = seat
    for r in rows:
        for other in r["others"]:
            if other in capitals:
                errors.append(f"{r['id']}: other capital {other!r} is a country's capital")
    return seats


def dump(value):
    return json.dumps(value, indent=2, ensure_ascii=False) + "\n"


def build(countries_csv, similar_csv, seats_csv):
    errors = []
    rows = read_countries(countries_csv, errors)
    similar = read_similar(similar_csv, {r["id"] for r in rows}, errors)
    seats = read_seats(seats_csv, rows, errors)
    if errors:
        return None, errors
    files = {}
    for region in REGIONS:
        members = sorted((r for r in rows if region in r["regions"]),
                         key=lambda r: r["id"])
        files[f"{region}_countries.json"] = dump([r["id"] for r in members])
        files[f"{region}_capitals.json"] = dump([r["capital"] for r in members])
    files["countries4.json"] = dump({"countries": [
        {"name": ident, "similarCountries": similar[ident]}
        for ident in sorted(similar)]})
    files["capital_seats.json"] = dump(dict(sorted(seats.items())))
    return files, []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--countries", default=os.path.join(DATA, "countries.csv"))
    parser.add_argument("--similar", default=os.path.join(DATA, "similar_flags.csv"))
    parser.add_argument("--seats", default=os.path.join(DATA, "second_seats.csv"))
    parser.add_argument("--out", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--check", action="store_true",
                        help="only verify that the files in --out are current")
    args = parser.parse_args()

    files, errors = build(args.countries, args.similar, args.seats)
    if errors:
        for e in errors:
            print("error:", e, file=sys.stderr)
        return 1
    stale = []
    for name, text in files.items():
        path = os.path.join(args.out, name)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
        else:
            os.makedirs(args.out, exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("out of date:", ", ".join(stale), "- run tools/build_lists.py",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
