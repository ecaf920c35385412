#!/usr/bin/env python3
"""Builds the phrase-translation term tables assets/i18n/<Language>.json.

Inputs:
  tools/data/countries.csv          identifier, iso2, capital identifier per country
  tools/data/second_seats.csv       (optional) identifier, second_seat: capitals with two seats
  tools/data/names/<Language>.json  {"ES": {"country": "...", "capital": "..."}, ...}
                                    plus "second_seat" for the countries of second_seats.csv
  tools/data/ui_terms/<Language>.json (optional) flat {"ui_flag": "Flag", ...}
  tools/data/ui_terms/<screen>/<Language>.json (optional) the same, one folder per
                                    screen or feature, so each keeps its own terms

Each table is one flat JSON object, identifier -> display text, sorted by key.
Any identifier without a usable translation fails the build (exit 1) and is
named, because the game would otherwise show a raw key to the player.

  python3 tools/build_i18n.py           write the tables
  python3 tools/build_i18n.py --check   only verify that the written tables are current
"""

import argparse
import csv
import json
import os
import sys

LANGUAGES = ["English", "Russian", "Spanish", "German", "French", "Portuguese"]
REQUIRED_COLUMNS = ["identifier", "iso2", "capital"]


class BuildError(Exception):
    pass


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except json.JSONDecodeError as e:
        raise BuildError(f"{path}: not valid JSON: {e}") from None


def read_countries(path):
    if not os.path.isfile(path):
        raise BuildError(f"{path}: country table not found")
    with open(path, encoding="utf-8", newline="") as f:
        reader = csv.DictReader(f)
        missing = [c for c in REQUIRED_COLUMNS if c not in (reader.fieldnames or [])]
        if missing:
            raise BuildError(f"{path}: missing column(s) {', '.join(missing)}")
        rows = []
        for line, row in enumerate(reader, start=2):
            entry = {c: (row[c] or "").strip() for c in REQUIRED_COLUMNS}
            for c in REQUIRED_COLUMNS:
                if not entry[c]:
                    raise BuildError(f"{path}:{line}: empty {c}")
            entry["line"] = line
            rows.append(entry)
    return rows


def read_second_seats(path, rows):
    """Adds "second_seat" to the rows of countries whose capital has two seats."""
    if not os.path.isfile(path):
        return
    by_id = {r["identifier"]: r for r in rows}
    with open(path, encoding="utf-8", newline="") as f:
        for line, row in enumerate(csv.DictReader(f), start=2):
            ident = (row.get("identifier") or "").strip()
            seat = (row.get("second_seat") or "").strip()
            if ident not in by_id or not seat:
                raise BuildError(f"{path}:{line}: unknown country or empty seat")
            by_id[ident]["second_seat"] = seat


def text_of(names, code, field):
    entry = names.get(code)
    if not isinstance(entry, dict):
        return None
    value = entry.get(field)
    if not isinstance(value, str) or not value.strip():
        return None
    return value


def read_ui_terms(folder, language, problems):
    """The language's interface terms: the top file, then every screen folder's file.
    A key written in two files is a mistake, whichever text it holds."""
    paths = [os.path.join(folder, f"{language}.json")]
    if os.path.isdir(folder):
        for sub in sorted(os.listdir(folder)):
            if os.path.isdir(os.path.join(folder, sub)):
                paths.append(os.path.join(folder, sub, f"{language}.json"))
    terms, origin = {}, {}
    for path in paths:
        if not os.path.isfile(path):
            continue
        part = read_json(path)
        if not isinstance(part, dict):
            raise BuildError(f"{path}: interface terms must be a JSON object")
        for key, value in part.items():
            if key in terms:
                problems.append(f"{language}: interface term '{key}' is in both "
                                f"{origin[key]} and {path}")
                continue
            terms[key] = value
            origin[key] = path
    return terms


def build_table(language, rows, names, ui_terms):
    """Returns (table, problems) for one language."""
    table = {}
    problems = []

    def put(key, value, origin):
        if key in table and table[key] != value:
            # One key can serve a country and a capital ("singapore"), but only
            # with one text; silently keeping either would hide a data mistake.
            problems.append(
                f"{language}: '{key}' translated twice, as '{table[key]}' and "
                f"'{value}' ({origin})")
            return
        table[key] = value

    for row in rows:
        code = row["iso2"]
        fields = [("country", row["identifier"]), ("capital", row["capital"])]
        if row.get("second_seat"):
            fields.append(("second_seat", row["second_seat"]))
        for field, key in fields:
            value = text_of(names, code, field)
            if value is None:
                problems.append(
                    f"{language}: no {field} name for '{key}' ({code}, "
                    f"countries.csv line {row['line']})")
            else:
                put(key, value, f"{field} of {code}")

    for key, value in ui_terms.items():
        if not isinstance(value, str) or not value.strip():
            problems.append(f"{language}: interface term '{key}' is empty")
        else:
            put(key, value, "interface term")
    return dict(sorted(table.items())), problems


def render(table):
    return json.dumps(table, ensure_ascii=False, indent=1) + "\n"


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here),
                        help="project root (default: the folder above tools/)")
    parser.add_argument("--check", action="store_true",
                        help="fail if a written table differs from what would be built")
    args = parser.parse_args(argv)

    data = os.path.join(args.root, "tools", "data")
    out_dir = os.path.join(args.root, "assets", "i18n")
    problems = []
    outputs = {}
    try:
        rows = read_countries(os.path.join(data, "countries.csv"))
        read_second_seats(os.path.join(data, "second_seats.csv"), rows)
        codes = {r["iso2"] for r in rows}
        for language in LANGUAGES:
            names_path = os.path.join(data, "names", f"{language}.json")
            if not os.path.isfile(names_path):
                problems.append(f"{language}: {names_path} not found")
                continue
            names = read_json(names_path)
            if not isinstance(names, dict):
                raise BuildError(f"{language}: names must be a JSON object")
            ui_terms = read_ui_terms(os.path.join(data, "ui_terms"), language, problems)
            for extra in sorted(set(names) - codes):
                print(f"warning: {language}: '{extra}' is not in the country table",
                      file=sys.stderr)
            table, found = build_table(language, rows, names, ui_terms)
            problems += found
            outputs[language] = render(table)
    except BuildError as e:
        problems.append(str(e))

    if problems:
        for p in problems:
            print(f"error: {p}", file=sys.stderr)
        return 1

    stale = []
    for language, text in outputs.items():
        path = os.path.join(out_dir, f"{language}.json")
        if args.check:
            current = None
            if os.path.isfile(path):
                with open(path, encoding="utf-8") as f:
                    current = f.read()
            if current != text:
                stale.append(path)
        else:
            os.makedirs(out_dir, exist_ok=True)
            tmp = path + ".tmp"
            with open(tmp, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
            os.replace(tmp, path)
    if stale:
        for path in stale:
            print(f"error: {path} is out of date; run tools/build_i18n.py", file=sys.stderr)
        return 1
    if not args.check:
        print(f"wrote {len(outputs)} term tables with {len(rows)} countries to {out_dir}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
