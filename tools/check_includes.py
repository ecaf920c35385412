#!/usr/bin/env python3
"""Reads every #include under src/ and fails on an edge against the layer rule.

The rule (docs/architecture.md draws it):

    engine < core, content < popups (the popup framework) < loading
           < monetization, presentation < menus, play < app
    pairs: engine and core only; menus, play and app may include it

A folder includes its own files and the folders it lists below; siblings on
one level (core and content, monetization and presentation, menus and play)
never include each other. The engine includes nothing of the game.

Inside one folder the includes form no cycle either. A module is a header and
its source (play/life_manager.h + .cpp); an arrow runs from a module to every
module of the same folder whose header one of its files includes. Modules that
reach one another are a knot; KNOWN_KNOTS lists the knots not yet taken apart,
which may shrink but not grow, and a listed knot that is gone must leave the
table.

Usage: check_includes.py [SRC_DIR]      check a source tree (default: ./src)
       check_includes.py --self-test    show that back-edges and cycles are caught
"""
import os
import re
import sys
import tempfile
from collections import defaultdict

from include_graph import knots

# Which folders each folder may include (besides itself).
ALLOWED = {
    "engine": set(),
    "core": {"engine"},
    "content": {"engine"},
    "pairs": {"engine", "core"},
    "popups": {"engine", "core", "content"},
    "loading": {"engine", "core", "content", "popups"},
    "monetization": {"engine", "core", "content", "popups", "loading"},
    "presentation": {"engine", "core", "content", "popups", "loading"},
    "menus": {"engine", "core", "content", "popups", "loading", "monetization", "presentation", "pairs"},
    "play": {"engine", "core", "content", "popups", "loading", "monetization", "presentation", "pairs"},
    "app": {"engine", "core", "content", "popups", "loading", "monetization", "presentation", "pairs",
            "menus", "play"},
}

SIBLINGS = [
    ({"menus", "play"}, "menus and play never include each other (they meet through core)"),
    ({"core", "content"}, "core and content never include each other"),
    ({"monetization", "presentation"}, "monetization and presentation never include each other"),
]

# Knots of modules that include one another, by folder, left to take apart.
KNOWN_KNOTS = {
    "core": [{"game_controller", "sounds_controller"}],
    "loading": [{"error_popup", "game_startup", "loading_manager"}],
    "menus": [{"category_selection", "due_badge", "language_controller", "settings_controller", "start_contr"}],
    "monetization": [{"ads_mister", "rewarded_ad_button"}],
    "engine/assets": [{"builtin_types", "resources", "text_asset"}],
    "engine/core": [{"component", "component_registry", "fields", "game_object", "object_system", "transform"}],
    "engine/services": [{"ad_overlay", "ad_simulation"}, {"store", "store_sheet"}],
    "engine/storage": [{"file_writer", "files"}],
    "engine/ui": [{"event_system", "scroll_rect", "selectable", "ui_tree"}],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".inl")


def rule_broken(layer, target):
    """Why `layer` may not include `target`, or None when it may."""
    if target == layer or target in ALLOWED[layer]:
        return None
    if layer == "engine":
        return "the engine includes nothing of the game"
    for pair, why in SIBLINGS:
        if {layer, target} == pair:
            return why
    if layer == "pairs":
        return "pairs depends only on engine and core"
    allowed = ", ".join(sorted(ALLOWED[layer] | {layer}))
    return f"{target} is above {layer}: {layer} may include only {allowed}"


def module_arrows(src):
    """Per folder: the arrows between its modules, each with the includes that make it."""
    arrows = defaultdict(lambda: defaultdict(list))  # folder -> (from, to) -> ["file:line", ...]
    modules = defaultdict(set)
    for root, _dirs, files in os.walk(src):
        folder = os.path.relpath(root, src).replace(os.sep, "/")
        for name in sorted(files):
            stem, ext = os.path.splitext(name)
            if ext not in SOURCE_EXT:
                continue
            modules[folder].add(stem)
            with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target_folder, _, target_name = m.group(1).rpartition("/")
                    target = os.path.splitext(target_name)[0]
                    if target_folder == folder and target != stem:
                        arrows[folder][(stem, target)].append(f"{name}:{number}")
    return modules, arrows


def one_cycle(members, edges):
    """A cycle through `members` (a knot), as a list of modules ending where it starts."""
    start = min(members)
    path, seen = [start], {start}
    while True:
        nxt = sorted(w for w in edges[path[-1]] if w in members)
        back = [w for w in nxt if w in path]
        if back:
            return path[path.index(back[0]):] + [back[0]]
        fresh = [w for w in nxt if w not in seen]
        # Inside a knot every module has an arrow to another member; walking on
        # unseen ones must close a cycle.
        path.append(fresh[0])
        seen.add(fresh[0])


def cycle_problems(src, known):
    problems = []
    modules, arrows = module_arrows(src)
    for folder in sorted(modules):
        edges = defaultdict(set)
        for (a, b) in arrows[folder]:
            if b in modules[folder]:
                edges[a].add(b)
        comp = knots(modules[folder], edges)
        members = defaultdict(set)
        for m, c in comp.items():
            members[c].add(m)
        tangled = [ms for ms in members.values() if len(ms) > 1]
        allowed = known.get(folder, [])
        for ms in sorted(tangled, key=min):
            if any(ms <= knot for knot in allowed):
                continue
            cycle = one_cycle(ms, edges)
            steps = ", ".join(f"{arrows[folder][(a, b)][0]} includes {b}.h" for a, b in zip(cycle, cycle[1:]))
            problems.append(f"src/{folder}: include cycle {' -> '.join(cycle)} ({steps}); "
                            f"modules that include one another: {', '.join(sorted(ms))}")
        for knot in allowed:
            if not any(len(ms & knot) > 1 for ms in tangled):
                problems.append(f"src/{folder}: the knot of {', '.join(sorted(knot))} is gone: "
                                f"remove it from KNOWN_KNOTS")
    return problems


def check_tree(src, known=None):
    problems = []
    for root, _dirs, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_EXT):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            layer = rel.split(os.sep)[0]
            if layer not in ALLOWED:
                problems.append(f"src/{rel}: folder '{layer}' has no place in the layer rule "
                                f"(add it to tools/check_includes.py and docs/architecture.md)")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    included = m.group(1)
                    target = included.split("/")[0]
                    if "/" not in included or target not in ALLOWED:
                        problems.append(f"src/{rel}:{number}: \"{included}\" is not a path from the "
                                        f"include root src (write \"<folder>/<file>\")")
                        continue
                    why = rule_broken(layer, target)
                    if why:
                        problems.append(f"src/{rel}:{number}: includes \"{included}\": {why}")
    return problems + cycle_problems(src, KNOWN_KNOTS if known is None else known)


def self_test():
    cases = [
        # (file, its text, the words the report must hold; None: no report)
        ("core/a.h", '#include "engine/core/log.h"\n', None),
        ("play/b.cpp", '#include "loading/x.h"\n#include "pairs/p.h"\n', None),
        ("popups/c.cpp", '#include "core/a.h"\n\n#include "loading/game_startup.h"\n',
         ["src/popups/c.cpp:3", "loading is above popups"]),
        ("menus/d.cpp", '#include "play/level.h"\n', ["src/menus/d.cpp:1", "menus and play never"]),
        ("engine/e.cpp", '#include "core/game_controller.h"\n', ["src/engine/e.cpp:1", "the engine includes nothing"]),
        ("pairs/f.cpp", '#include "popups/x.h"\n', ["src/pairs/f.cpp:1", "only on engine and core"]),
        ("loading/g.cpp", '#include "local.h"\n', ["src/loading/g.cpp:1", "not a path from the include root"]),
        ("widgets/h.cpp", "", ["src/widgets/h.cpp", "no place in the layer rule"]),
    ]
    # Trees of a few files: (files, known knots, the words the one report must hold; None: no report).
    cycle_cases = [
        ({"play/a.h": '#include "play/b.h"\n', "play/b.h": "", "play/a.cpp": '#include "play/a.h"\n'}, {}, None),
        ({"play/a.cpp": '#include "play/b.h"\n', "play/b.h": "", "play/b.cpp": '\n#include "play/a.h"\n',
          "play/a.h": ""}, {}, ["src/play: include cycle a -> b -> a", "a.cpp:1 includes b.h", "b.cpp:2 includes a.h"]),
        ({"core/x.h": '#include "core/y.h"\n', "core/y.h": '#include "core/z.h"\n', "core/z.cpp": '#include "core/x.h"\n',
          "core/z.h": ""}, {}, ["include cycle x -> y -> z -> x", "modules that include one another: x, y, z"]),
        ({"engine/ui/p.h": '#include "engine/ui/q.h"\n', "engine/ui/q.h": '#include "engine/ui/p.h"\n'},
         {"engine/ui": [{"p", "q"}]}, None),
        ({"menus/p.h": '#include "menus/q.h"\n', "menus/q.h": '#include "menus/r.h"\n', "menus/r.h": '#include "menus/p.h"\n'},
         {"menus": [{"p", "q"}]}, ["src/menus: include cycle p -> q -> r -> p"]),
        ({"loading/p.h": '#include "loading/q.h"\n', "loading/q.h": ""}, {"loading": [{"p", "q"}]},
         ["src/loading: the knot of p, q is gone", "KNOWN_KNOTS"]),
    ]
    failures = 0
    for files, known, expected in cycle_cases:
        with tempfile.TemporaryDirectory() as tmp:
            for rel, text in files.items():
                path = os.path.join(tmp, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write(text)
            problems = check_tree(tmp, known)
        ok = not problems if expected is None else len(problems) == 1 and all(w in problems[0] for w in expected)
        if not ok:
            failures += 1
            print(f"self-test {sorted(files)}: expected {expected}, got {problems}")
    for rel, text, expected in cases:
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, rel)
            os.makedirs(os.path.dirname(path))
            with open(path, "w") as f:
                f.write(text)
            problems = check_tree(tmp, {})
        if expected is None:
            ok = not problems
        else:
            ok = len(problems) == 1 and all(word in problems[0] for word in expected)
        if not ok:
            failures += 1
            print(f"self-test {rel}: expected {expected}, got {problems}")
    print("check_includes self-test:", "failed" if failures else "passed")
    return 1 if failures else 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    src = argv[1] if len(argv) > 1 else "src"
    problems = check_tree(src)
    for p in problems:
        print(p)
    if problems:
        print(f"check_includes: {len(problems)} include(s) against the layer rule or in a cycle")
        return 1
    print("check_includes: every include follows the layer rule, and no folder's includes run in a new cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
