#!/usr/bin/env python3
"""Builds the folder a content web server serves when the loading settings say
content is stored on a web server.

    OUT/Downloads/index.html                         answered to the host check
    OUT/Downloads/Android/details/settings           bundle: Game.json
    OUT/Downloads/Android/details/localizations      bundle: <language>.json, one per language
    OUT/Downloads/Android/details/flags              bundle: <language>.png, one per language
    OUT/Downloads/content/[<group>/]<category>/<level>.png   level pictures
    OUT/Downloads/content/[<group>/]<category>/icon.png      category icons
    OUT/Downloads/content/<group>/icon.png                   group icons

Bundles are plain zip archives without folders; the game opens them by path and
reads the assets by name. Level pictures are the country flag of the level's
answer where there is one, otherwise the category's mode icon.

Run: python3 tools/build_server_tree.py OUT [--assets DIR] [--max-levels N] [--ext png]
Serve: python3 -m http.server 8000 --directory OUT
"""
import argparse
import json
import os
import shutil
import sys
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLATFORM = "Android"
# Fixed entry times keep the bundles byte-identical from run to run.
ZIP_TIME = (2024, 1, 1, 0, 0, 0)
MODE_ICONS = {"Flag": "icon_mode_flag", "Capital": "icon_mode_capital",
              "Country": "icon_mode_country", "Letters": "icon_mode_letters"}


def write_bundle(path, entries):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, ZIP_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def safe(name):
    if not name or name in (".", "..") or any(c in name for c in "/\\:?#%"):
        raise SystemExit("refusing unsafe name in content: %r" % name)
    return name


def copy(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copyfile(src, dst)


def mode_icon(assets, folder_name):
    mode = folder_name.rsplit("_", 1)[-1]
    path = os.path.join(assets, "_categories", MODE_ICONS.get(mode, "icon_mode_flag") + ".png")
    return path if os.path.exists(path) else None


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--max-levels", type=int, default=0, help="pictures for the first N levels only (0: all)")
    ap.add_argument("--ext", default="png")
    args = ap.parse_args(argv)

    assets = args.assets
    details = os.path.join(assets, "details")
    downloads = os.path.join(args.out, "Downloads")
    os.makedirs(downloads, exist_ok=True)
    with open(os.path.join(downloads, "index.html"), "w") as f:
        f.write("<!doctype html><title>GeoQuiz content</title><p>GeoQuiz content server.</p>\n")

    loading = json.loads(read(os.path.join(details, "settings", "Loading.json")))
    languages = [safe(l["filename"]) for l in loading["localizations"]]
    game = json.loads(read(os.path.join(details, "settings", "Game.json")))

    remote_details = os.path.join(downloads, PLATFORM, "details")
    write_bundle(os.path.join(remote_details, "settings"),
                 [("Game.json", read(os.path.join(details, "settings", "Game.json")))])
    write_bundle(os.path.join(remote_details, "localizations"),
                 [(l + ".json", read(os.path.join(details, "localizations", l + ".json"))) for l in languages])
    write_bundle(os.path.join(remote_details, "flags"),
                 [(l + ".png", read(os.path.join(details, "flags", l + ".png"))) for l in languages])

    pictures = 0
    written = set()
    for lang in languages:
        content = json.loads(read(os.path.join(details, "localizations", lang + ".json")))
        groups = {}
        if game.get("enableSubcategories", False):
            for sub in content.get("subCategories", []):
                key = safe(sub.get("name") or sub.get("iconName"))
                for member in sub.get("subcategories", []):
                    groups[member] = key
                icon = mode_icon(assets, key)
                target = os.path.join(downloads, "content", key, "icon." + args.ext)
                if icon and target not in written:
                    copy(icon, target)
                    written.add(target)
        for cat in content["tasksData"]:
            folder = safe(cat["folderName"])
            base = [downloads, "content"] + ([groups[folder]] if folder in groups else []) + [folder]
            icon = mode_icon(assets, folder)
            target = os.path.join(*base, "icon." + args.ext)
            if icon and target not in written:
                copy(icon, target)
                written.add(target)
            levels = cat.get("Levels", [])
            if args.max_levels:
                levels = levels[:args.max_levels]
            for level in levels:
                if level.get("noImage") or cat.get("forceNoImage"):
                    continue
                flag = os.path.join(assets, "flags", "flag_" + level.get("rightAnswer", "") + ".png")
                src = flag if os.path.exists(flag) else icon
                if not src:
                    continue
                n = str(int(level["index"]))
                names = [n, n + "_2", n + "_3", n + "_4"] if level.get("gameType") == 4 else [n]
                for name in names:
                    target = os.path.join(*base, name + "." + args.ext)
                    if target in written:
                        continue
                    copy(src, target)
                    written.add(target)
                    pictures += 1
    print("server tree in %s: %d languages, %d level pictures" % (downloads, len(languages), pictures))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
