#!/usr/bin/env python3
"""Reads every #include under src/ and fails on an edge against the layer rule.

The rule (docs/architecture.md draws it):

    engine < core, content < popups (the popup framework) < loading
           < monetization, presentation < menus, play < app
    pairs: engine and core only; menus, play and app may include it

A folder includes its own files and the folders it lists below; siblings on
one level (core and content, monetization and presentation, menus and play)
never include each other. The engine includes nothing of the game.

Usage: check_includes.py [SRC_DIR]      check a source tree (default: ./src)
       check_includes.py --self-test    show that a back-edge is caught
"""
import os
import re
import sys
import tempfile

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


def check_tree(src):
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
    return problems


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
    failures = 0
    for rel, text, expected in cases:
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, rel)
            os.makedirs(os.path.dirname(path))
            with open(path, "w") as f:
                f.write(text)
            problems = check_tree(tmp)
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
        print(f"check_includes: {len(problems)} include(s) against the layer rule")
        return 1
    print("check_includes: every include follows the layer rule")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
