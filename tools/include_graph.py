#!/usr/bin/env python3
"""The include graph of one source folder, in numbers.

A module is a header and its source (play/life_manager.h + .cpp); an arrow runs
from a module to every module of the same folder whose header it includes.
Modules that reach each other through arrows form a knot; each module's level
is one more than the highest level it points at (a knot shares one level), so
in a clean graph every arrow points down. Printed: modules, levels, arrows,
arrows that do not point down (they run inside a knot), and pairs of modules
that include each other, each named.

Usage: include_graph.py [FOLDER]      default: src/play
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_graph(folder):
    prefix = os.path.basename(os.path.normpath(folder)) + "/"
    modules = set()
    edges = defaultdict(set)
    for name in os.listdir(folder):
        stem, ext = os.path.splitext(name)
        if ext not in (".h", ".cpp"):
            continue
        modules.add(stem)
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            for line in f:
                m = INCLUDE.match(line)
                if not m or not m.group(1).startswith(prefix):
                    continue
                target = os.path.splitext(m.group(1)[len(prefix):])[0]
                if target != stem and "/" not in target:
                    edges[stem].add(target)
    for stem in list(edges):
        edges[stem] &= modules
    return modules, edges


def knots(modules, edges):
    """Strongly connected components (Tarjan), as a module -> knot id map."""
    index, low, on_stack, stack, comp = {}, {}, set(), [], {}
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            while True:
                w = stack.pop()
                on_stack.discard(w)
                comp[w] = v
                if w == v:
                    break

    sys.setrecursionlimit(10000)
    for v in sorted(modules):
        if v not in index:
            visit(v)
    return comp


def measure(folder):
    modules, edges = read_graph(folder)
    comp = knots(modules, edges)
    members = defaultdict(set)
    for m, c in comp.items():
        members[c].add(m)
    level = {}

    def level_of(c):
        if c in level:
            return level[c]
        level[c] = 0  # guards the recursion; knots have no arrows between them in a cycle
        below = [level_of(comp[w]) for m in members[c] for w in edges.get(m, ()) if comp[w] != c]
        level[c] = 1 + max(below, default=0)
        return level[c]

    for c in members:
        level_of(c)
    arrows = sum(len(t) for t in edges.values())
    back = sorted((a, b) for a in edges for b in edges[a] if comp[a] == comp[b])
    pairs = sorted((a, b) for a in edges for b in edges[a] if a < b and a in edges.get(b, ()))
    return {
        "modules": len(modules),
        "levels": max(level.values(), default=0),
        "arrows": arrows,
        "back": back,
        "pairs": pairs,
    }


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "src/play"
    r = measure(folder)
    print(f"{folder}: {r['modules']} modules on {r['levels']} levels, {r['arrows']} arrows, "
          f"{len(r['back'])} not pointing down, {len(r['pairs'])} pairs including each other")
    for a, b in r["pairs"]:
        print(f"  pair: {a} <-> {b}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
