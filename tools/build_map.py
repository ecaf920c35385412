#!/usr/bin/env python3
"""Builds the world map asset assets/maps/world.bin from Natural Earth's countries.

Source: Natural Earth's admin-0 countries (public domain) as redistributed in
TopoJSON by the npm package world-atlas at a pinned version, fetched with
`npm pack` into a temp folder that is removed afterwards (or read from
--package-dir). countries-50m.json gives the shapes; a numeric code the 50m
file lacks (Gibraltar, Tuvalu) is taken from countries-10m.json. Geometries
are matched to our identifiers through the "numeric" column of
tools/data/countries.csv (ISO 3166-1 numeric); Kosovo has no numeric code in
the source and is matched by its name there. Somaliland, Northern Cyprus and
Åland, which the source draws apart, are joined to Somalia, Cyprus and Finland.
Any identifier the tool cannot place is named and the tool exits non-zero.

Projection: Miller cylindrical, x = longitude, y = -1.25 ln tan(pi/4 + 0.4 lat)
(in degrees of arc at the equator; y grows downward like the screen). Its
meridians are straight and evenly spaced, so a region cut out of the world map
is still upright and undistorted in the east-west direction, and a place that
crosses the antimeridian can simply be moved by 360 degrees; shapes stay close
to the conformal look players know from web maps while the high north (Russia,
Greenland, Scandinavia) is much less inflated than in Mercator. Pseudo-
cylindrical projections that look nicer for the whole world shear the shapes
near their edges, which is where Alaska, Chukotka and the Pacific islands are
when a region is zoomed in.

Antimeridian: the source cuts shapes at 180 degrees. Every polygon of a place
is moved by a multiple of 360 degrees to lie within half a turn of the place's
largest polygon (Chukotka joins Russia, the western Aleutians join Alaska, Fiji
and New Zealand's Chatham Islands stay whole), and every Oceania place whose
largest polygon lies west of Greenwich is moved one turn east, so Oceania is
one piece from Australia to French Polynesia. The world is therefore a little
wider than 360 degrees.

Simplification: each topology arc is simplified once (Douglas-Peucker,
tolerance TOLERANCE map units: a quarter of a pixel when Europe fills a
1080-px-wide screen, still under a pixel zoomed in four times), so two
neighbours keep exactly the same border vertices. Rings smaller than
MIN_RING_AREA are dropped unless they are all a place has. Points are quantised
to a 65535-step grid over the world rect and stored as steps between points
(variable-length numbers), then every polygon is triangulated with the pinned
npm package earcut (tools/map_triangulate.js).

Markers: a place whose shape is smaller than MIN_VISIBLE_PX at the scale of the
widest of its regions' views (a 1080 x 1080 map area) gets a marker ring of
MARKER_PX at that scale, centred on the label point of its largest polygon (the
point farthest inside it). Every place has that label point.

Region views ("all", "europe", "asia", "africa", "na", "sa", "oceania") are fitted
to the members' largest polygons, widened by the members' other polygons that lie
close to them (so a far overseas part such as French Guiana, the Canaries or the
Galapagos does not stretch a region), Europe ending at the Urals (EUROPE_EAST),
then padded.

Places are written largest first, so drawing them in order paints a small place
over a bigger one it lies on.

Output: assets/maps/world.bin (layout in src/content/world_map.h) and
assets/maps/PROVENANCE.md. With --preview DIR, one SVG (and PNG when rsvg-convert
exists) per region view is written there for a look by eye.
"""
import argparse
import csv
import heapq
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile

PACKAGE, VERSION = "world-atlas", "2.0.2"
EARCUT, EARCUT_VERSION = "earcut", "2.2.4"

TOLERANCE = 0.02          # map units (degrees at the equator)
MIN_RING_AREA = 0.004     # square map units (about 50 km2 at the equator)
SCREEN_PX = 1080          # the map area a region view is fitted into, square
MIN_VISIBLE_PX = 7        # a shape smaller than this (square root of its area) gets a marker
MARKER_PX = 12            # marker ring radius at that scale
EUROPE_EAST = 60.0        # the Urals
VIEW_MARGIN = 0.03        # nearby polygons within this fraction of the view join it
VIEW_PADDING = 0.04       # each side, as a fraction of the view's size
REGIONS = ["all", "europe", "asia", "africa", "na", "sa", "oceania"]

BY_NAME = {"kosovo": "Kosovo"}                          # no numeric code in the source
# Drawn apart in the source, part of one of ours.
JOINED = {"Somaliland": "somalia", "N. Cyprus": "cyprus", "Åland": "finland"}

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tools", "data")
GRID = 65535


def fetch(workdir, name, version, wanted):
    subprocess.run(["npm", "pack", "--silent", f"{name}@{version}"],
                   cwd=workdir, check=True, stdout=subprocess.DEVNULL)
    target = os.path.join(workdir, name)
    os.makedirs(target)
    with tarfile.open(os.path.join(workdir, f"{name}-{version}.tgz")) as tar:
        members = [m for m in tar.getmembers() if m.isfile() and m.name in wanted]
        tar.extractall(target, members=members)
    return os.path.join(target, "package")


# --- projection ------------------------------------------------------------

def miller_y(lat):
    lat = max(-89.9, min(89.9, lat))
    return -math.degrees(1.25 * math.log(math.tan(math.pi / 4 + 0.4 * math.radians(lat))))


def decode_arcs(topo):
    (sx, sy), (tx, ty) = topo["transform"]["scale"], topo["transform"]["translate"]
    arcs = []
    for arc in topo["arcs"]:
        x = y = 0
        pts = []
        for dx, dy in arc:
            x += dx
            y += dy
            pts.append((x * sx + tx, miller_y(y * sy + ty)))
        arcs.append(pts)
    return arcs


# --- simplification --------------------------------------------------------

def seg_dist2(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    if dx == 0 and dy == 0:
        return (p[0] - a[0]) ** 2 + (p[1] - a[1]) ** 2
    t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / (dx * dx + dy * dy)))
    qx, qy = a[0] + t * dx, a[1] + t * dy
    return (p[0] - qx) ** 2 + (p[1] - qy) ** 2


def douglas_peucker(pts, tol):
    if len(pts) <= 2:
        return list(pts)
    keep = [False] * len(pts)
    keep[0] = keep[-1] = True
    stack = [(0, len(pts) - 1)]
    tol2 = tol * tol
    while stack:
        i, j = stack.pop()
        best, at = -1.0, -1
        for k in range(i + 1, j):
            d = seg_dist2(pts[k], pts[i], pts[j])
            if d > best:
                best, at = d, k
        if at >= 0 and best > tol2:
            keep[at] = True
            stack += [(i, at), (at, j)]
    return [p for p, k in zip(pts, keep) if k]


def simplify_arc(pts, tol):
    if len(pts) > 3 and pts[0] == pts[-1]:
        # A closed loop: split at the point farthest from its start, so both
        # halves have two distinct ends and a small island keeps a real outline.
        far = max(range(len(pts)), key=lambda k: (pts[k][0] - pts[0][0]) ** 2 + (pts[k][1] - pts[0][1]) ** 2)
        a = douglas_peucker(pts[:far + 1], tol)
        b = douglas_peucker(pts[far:], tol)
        out = a + b[1:]
        if len(out) < 4:
            # Keep a triangle: start, the farthest point, and the point farthest from that chord.
            mid = max(range(len(pts)), key=lambda k: seg_dist2(pts[k], pts[0], pts[far]))
            out = [pts[k] for k in sorted({0, far, mid})] + [pts[0]]
        return out
    return douglas_peucker(pts, tol)


# --- geometry helpers ------------------------------------------------------

def ring_area(r):
    s = 0.0
    for i in range(len(r)):
        x0, y0 = r[i - 1]
        x1, y1 = r[i]
        s += x0 * y1 - x1 * y0
    return abs(s) / 2


def bbox(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return [min(xs), min(ys), max(xs), max(ys)]


def bbox_union(a, b):
    if a is None:
        return list(b)
    return [min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3])]


def bbox_intersects(a, b):
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


def point_in_rings(x, y, rings):
    inside = False
    for r in rings:
        j = len(r) - 1
        for i in range(len(r)):
            (xi, yi), (xj, yj) = r[i], r[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
    return inside


def signed_distance(x, y, rings):
    d = min(math.sqrt(seg_dist2((x, y), r[i - 1], r[i])) for r in rings for i in range(len(r)))
    return d if point_in_rings(x, y, rings) else -d


def label_point(rings, precision):
    """The point inside the polygon farthest from its outline (quadtree search)."""
    x0, y0, x1, y1 = bbox(rings[0])
    size = min(x1 - x0, y1 - y0)
    if size <= 0:
        return ((x0 + x1) / 2, (y0 + y1) / 2)
    half = size / 2
    heap = []

    def push(cx, cy, h):
        d = signed_distance(cx, cy, rings)
        heapq.heappush(heap, (-(d + h * math.sqrt(2)), d, cx, cy, h))

    cx = x0
    while cx < x1:
        cy = y0
        while cy < y1:
            push(cx + half, cy + half, half)
            cy += size
        cx += size
    best = ((x0 + x1) / 2, (y0 + y1) / 2)
    best_d = signed_distance(best[0], best[1], rings)
    while heap:
        neg_max, d, cx, cy, h = heapq.heappop(heap)
        if d > best_d:
            best, best_d = (cx, cy), d
        if -neg_max - best_d <= precision:
            continue
        h /= 2
        for ox in (-h, h):
            for oy in (-h, h):
                push(cx + ox, cy + oy, h)
    return best


# --- reading the source ----------------------------------------------------

def rings_of(polygons, arcs, raw):
    """Arc references to rings of points, per polygon."""
    def ring(indices, source):
        pts = []
        for i in indices:
            a = source[i] if i >= 0 else source[~i][::-1]
            pts.extend(a if not pts else a[1:])
        if len(pts) > 1 and pts[0] == pts[-1]:
            pts.pop()
        # The source stitches shapes that cross the antimeridian into one ring that
        # jumps between +180 and -180; walk it on without the jump.
        offset, last, out = 0.0, None, []
        for x, y in pts:
            if last is not None and abs(x + offset - last) > 180:
                offset += 360 if last > x + offset else -360
            last = x + offset
            out.append((last, y))
        return out

    def best(indices):
        # A ring that the simplification flattened (a tiny island cut into
        # several arcs) keeps its full outline instead.
        r = ring(indices, arcs)
        full = ring(indices, raw)
        if len(r) < 3 or ring_area(r) < 0.5 * ring_area(full):
            return full
        return r

    return [[best(r) for r in poly] for poly in polygons]


def arc_polygons(geometry):
    if geometry["type"] == "Polygon":
        return [geometry["arcs"]]
    if geometry["type"] == "MultiPolygon":
        return list(geometry["arcs"])
    return []


def dissolve(polygons, arcs):
    """Joins the polygons of one place that share an arc (a border the source
    draws inside it, as between Somalia and Somaliland) and drops that arc."""
    def key(a):
        return a if a >= 0 else ~a

    def start(a):
        return arcs[a][0] if a >= 0 else arcs[~a][-1]

    def end(a):
        return arcs[a][-1] if a >= 0 else arcs[~a][0]

    count = {}
    for poly in polygons:
        for ring in poly:
            for a in ring:
                count[key(a)] = count.get(key(a), 0) + 1
    inner = {k for k, n in count.items() if n > 1}
    if not inner:
        return polygons
    touched = [p for p in polygons if any(key(a) in inner for r in p for a in r)]
    kept = [p for p in polygons if not any(key(a) in inner for r in p for a in r)]
    refs = [a for p in touched for r in p for a in r if key(a) not in inner]
    by_start = {}
    for k, a in enumerate(refs):
        by_start.setdefault(start(a), []).append(k)
    used, rings = set(), []
    for k, a in enumerate(refs):
        if k in used:
            continue
        ring = [a]
        used.add(k)
        while end(ring[-1]) != start(ring[0]):
            nxt = next(j for j in by_start[end(ring[-1])] if j not in used)
            used.add(nxt)
            ring.append(refs[nxt])
        rings.append(ring)

    def points(ring):
        pts = []
        for a in ring:
            seg = arcs[a] if a >= 0 else arcs[~a][::-1]
            pts.extend(seg if not pts else seg[1:])
        return pts

    rings.sort(key=lambda r: -ring_area(points(r)))
    outline = [points(rings[0])]
    merged, rest = [rings[0]], []
    for r in rings[1:]:
        x, y = points(r)[0]
        (merged if point_in_rings(x, y, outline) else rest).append(r)
    return kept + [merged] + [[r] for r in rest]


def load_source(pkg):
    """Per file: the geometries as (numeric code or None, name, geometry), the
    simplified arcs and the full ones."""
    sources = {}
    for name in ("countries-50m.json", "countries-10m.json"):
        with open(os.path.join(pkg, name), encoding="utf-8") as f:
            topo = json.load(f)
        raw = decode_arcs(topo)
        arcs = [simplify_arc(a, TOLERANCE) for a in raw]
        geoms = [(g.get("id"), g["properties"]["name"], g) for g in topo["objects"]["countries"]["geometries"]]
        sources[name] = (geoms, arcs, raw)
    return sources


def gather(rows, sources):
    """{identifier: polygons}, the identifiers not found, the 50m names left unused."""
    files = [sources["countries-50m.json"], sources["countries-10m.json"]]
    places, missing, used = {}, [], set()
    for row in rows:
        ident, code = row["identifier"], row["numeric"]
        for geoms, arcs, raw in files:
            if ident in BY_NAME:
                found = [g for g in geoms if g[1] == BY_NAME[ident]]
            else:
                found = [g for g in geoms if code and g[0] == code]
            if geoms is files[0][0]:
                found += [g for g in geoms if JOINED.get(g[1]) == ident]
            if found:
                break
        if not found:
            missing.append(f"{ident} ({code or 'no numeric code'})")
            continue
        polygons = dissolve([p for g in found for p in arc_polygons(g[2])], arcs)
        places[ident] = rings_of(polygons, arcs, raw)
        used.update(g[1] for g in found)
    unused = sorted(g[1] for g in files[0][0] if g[1] not in used)
    return places, missing, unused


# --- building --------------------------------------------------------------

def clean_polygons(polys):
    """Drops rings too small to matter, keeping at least the place's largest ones."""
    outs = []
    for poly in polys:
        outer = poly[0]
        if len(outer) < 3:
            continue
        holes = [h for h in poly[1:] if len(h) >= 3 and ring_area(h) >= MIN_RING_AREA]
        outs.append([outer] + holes)
    outs.sort(key=lambda p: -ring_area(p[0]))
    kept = [p for p in outs if ring_area(p[0]) >= MIN_RING_AREA]
    if not kept:
        kept = outs[:5]
    return kept


def shift_polygons(ident, polys, regions):
    main = polys[0]
    anchor = (min(x for x, _ in main[0]) + max(x for x, _ in main[0])) / 2
    if "oceania" in regions and anchor < 0:
        anchor += 360
    out = []
    for poly in polys:
        b = bbox(poly[0])
        k = round((anchor - (b[0] + b[2]) / 2) / 360)
        out.append([[(x + 360 * k, y) for x, y in r] for r in poly])
    return out


def core_bounds(polys, region):
    """Bounds of the largest polygon and of every polygon; for Europe only what lies
    west of the Urals counts (a Europe-and-Asia place is drawn whole but fitted by
    its European part)."""
    def box(ring):
        if region == "europe":
            ring = [(x, y) for x, y in ring if x <= EUROPE_EAST]
        return bbox(ring) if ring else None
    parts = [b for b in (box(p[0]) for p in polys) if b]
    return (parts[0] if parts else None), parts


def fit_views(places, regions_of):
    views = {}
    for region in REGIONS:
        members = [i for i in places if region == "all" or region in regions_of[i]]
        cores = [core_bounds(places[i], region) for i in members]
        r0 = None
        for main_b, _ in cores:
            if main_b:
                r0 = bbox_union(r0, main_b)
        m = VIEW_MARGIN * max(r0[2] - r0[0], r0[3] - r0[1])
        grown = [r0[0] - m, r0[1] - m, r0[2] + m, r0[3] + m]
        view = list(r0)
        for _, parts in cores:
            for b in parts:
                if bbox_intersects(b, grown):
                    view = bbox_union(view, b)
        if region == "europe":
            view[2] = min(view[2], EUROPE_EAST)
        pw = VIEW_PADDING * (view[2] - view[0])
        ph = VIEW_PADDING * (view[3] - view[1])
        views[region] = [view[0] - pw, view[1] - ph, view[2] + pw, view[3] + ph]
    return views


def scale_of(view):
    return min(SCREEN_PX / (view[2] - view[0]), SCREEN_PX / (view[3] - view[1]))


def triangulate(polygons_q, earcut_js):
    payload = []
    for poly in polygons_q:
        coords, holes = [], []
        for k, ring in enumerate(poly):
            if k:
                holes.append(len(coords) // 2)
            for x, y in ring:
                coords += [x, y]
        payload.append({"coords": coords, "holes": holes})
    script = os.path.join(ROOT, "tools", "map_triangulate.js")
    out = subprocess.run(["node", script, earcut_js], input=json.dumps(payload),
                         capture_output=True, text=True, check=True)
    return json.loads(out.stdout)


def quantise_ring(ring, world):
    wx, wy, ww, wh = world
    out = []
    for x, y in ring:
        q = (round((x - wx) / ww * GRID), round((y - wy) / wh * GRID))
        if not out or out[-1] != q:
            out.append(q)
    while len(out) > 1 and out[0] == out[-1]:
        out.pop()
    return out


def build(rows, places):
    regions_of = {r["identifier"]: r["regions"].split() for r in rows}
    shaped = {}
    for ident, polys in places.items():
        polys = clean_polygons(polys)
        shaped[ident] = shift_polygons(ident, polys, regions_of[ident])

    allb = None
    for polys in shaped.values():
        for poly in polys:
            allb = bbox_union(allb, bbox(poly[0]))
    # Whole numbers survive the file's 32-bit floats exactly.
    world = (math.floor(allb[0] - 2), math.floor(allb[1] - 2),
             math.ceil(allb[2] + 2) - math.floor(allb[0] - 2),
             math.ceil(allb[3] + 2) - math.floor(allb[1] - 2))
    views = fit_views(shaped, regions_of)
    for key, v in views.items():
        views[key] = [max(v[0], world[0]), max(v[1], world[1]),
                      min(v[2], world[0] + world[2]), min(v[3], world[1] + world[3])]

    out = []
    for row in rows:
        ident = row["identifier"]
        polys = shaped[ident]
        qpolys = []
        for poly in polys:
            qp = [quantise_ring(r, world) for r in poly]
            if len(qp[0]) < 3 or ring_area(qp[0]) == 0:
                continue  # an outline that collapsed on the grid
            qpolys.append([qp[0]] + [h for h in qp[1:] if len(h) >= 3 and ring_area(h) > 0])
        area = sum(ring_area(p[0]) - sum(ring_area(h) for h in p[1:]) for p in polys)
        lx, ly = label_point(polys[0], precision=max(TOLERANCE / 4, 1e-3))
        scale = min(scale_of(views[r]) for r in regions_of[ident])
        radius = MARKER_PX / scale if math.sqrt(area) * scale < MIN_VISIBLE_PX else 0.0
        out.append({"id": ident, "polys": qpolys, "marker": (lx, ly), "radius": radius, "area": area})

    # Largest first: drawing in file order paints a small place (Gibraltar from the
    # finer file, an enclave) over the bigger one it lies on.
    cell = world[2] / GRID * world[3] / GRID
    out.sort(key=lambda p: -sum(ring_area(q[0]) - sum(ring_area(h) for h in q[1:]) for q in p["polys"]) * cell)
    tris = triangulate([p for place in out for p in place["polys"]], EARCUT_JS[0])
    t = 0
    for place in out:
        base, place["triangles"] = 0, []
        for poly in place["polys"]:
            place["triangles"] += [base + i for i in tris[t]]
            base += sum(len(r) for r in poly)
            t += 1
    return world, views, out


def var(v):
    """Unsigned LEB128."""
    out = bytearray()
    while v >= 0x80:
        out.append((v & 0x7F) | 0x80)
        v >>= 7
    out.append(v)
    return out


def svar(v):
    return var(v * 2 if v >= 0 else -v * 2 - 1)


def write_asset(path, world, views, places):
    b = bytearray(b"GQMAP1")
    b += struct.pack("<H", 0)
    b += struct.pack("<4f", *world)
    b += struct.pack("<H", len(REGIONS))
    for key in REGIONS:
        v = views[key]
        b += struct.pack("<B", len(key)) + key.encode()
        b += struct.pack("<4f", v[0], v[1], v[2] - v[0], v[3] - v[1])
    b += struct.pack("<H", len(places))
    for p in places:
        ident = p["id"].encode()
        b += struct.pack("<B", len(ident)) + ident
        b += struct.pack("<3f", p["marker"][0], p["marker"][1], p["radius"])
        rings = [r for poly in p["polys"] for r in poly]
        b += var(len(rings))
        for r in rings:
            b += var(len(r))
        qx = qy = 0
        for r in rings:
            for x, y in r:
                b += svar(x - qx) + svar(y - qy)
                qx, qy = x, y
        b += var(len(p["triangles"]) // 3)
        last = 0
        for i in p["triangles"]:
            b += svar(i - last)
            last = i
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b)
    return len(b)


def check_triangles(world, places):
    """Triangle area must match the polygon area: earcut gives up silently on bad rings."""
    bad = []
    for p in places:
        pts = [pt for poly in p["polys"] for r in poly for pt in r]
        ring_total = sum(ring_area(poly[0]) - sum(ring_area(h) for h in poly[1:]) for poly in p["polys"])
        tri_total = 0.0
        tr = p["triangles"]
        for k in range(0, len(tr), 3):
            (ax, ay), (bx, by), (cx, cy) = pts[tr[k]], pts[tr[k + 1]], pts[tr[k + 2]]
            tri_total += abs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2
        if ring_total > 0 and abs(tri_total - ring_total) > 0.01 * ring_total:
            bad.append(f"{p['id']} ({tri_total / ring_total:.3f})")
    return bad


def write_preview(folder, world, views, places):
    os.makedirs(folder, exist_ok=True)
    wx, wy, ww, wh = world
    paths = []
    for p in places:
        d = []
        for poly in p["polys"]:
            for r in poly:
                d.append("M" + " L".join(f"{wx + x * ww / GRID:.3f},{wy + y * wh / GRID:.3f}" for x, y in r) + "Z")
        paths.append((p, " ".join(d)))
    for key, v in views.items():
        w, h = v[2] - v[0], v[3] - v[1]
        px = SCREEN_PX / w
        body = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{SCREEN_PX}" height="{int(h * px)}" '
                f'viewBox="{v[0]} {v[1]} {w} {h}"><rect x="{v[0]}" y="{v[1]}" width="{w}" height="{h}" fill="#9cc9e8"/>']
        for k, (p, d) in enumerate(paths):
            colour = ["#e8d8a0", "#c8e0a0", "#f0c0a0", "#d0c0e8", "#a8d8d0"][k % 5]
            body.append(f'<path d="{d}" fill="{colour}" fill-rule="evenodd" stroke="#555" stroke-width="{0.7 / px}"/>')
        for p, _ in paths:
            if p["radius"] > 0:
                body.append(f'<circle cx="{p["marker"][0]}" cy="{p["marker"][1]}" r="{p["radius"]}" '
                            f'fill="none" stroke="#c00" stroke-width="{1.5 / px}"/>')
        body.append("</svg>")
        svg = os.path.join(folder, f"map_{key}.svg")
        with open(svg, "w") as f:
            f.write("\n".join(body))
        if shutil.which("rsvg-convert"):
            subprocess.run(["rsvg-convert", "-o", svg[:-4] + ".png", svg], check=True)


PROVENANCE = """# World map

`world.bin` is built by `tools/build_map.py` (run by hand; the game only reads
the result, layout in `src/content/world_map.h`).

- Source: Natural Earth admin-0 countries, 1:50m (1:10m for Gibraltar and
  Tuvalu, which the 50m file lacks), as redistributed in TopoJSON by the npm
  package `{package}@{version}` (files `countries-50m.json`,
  `countries-10m.json`).
- Licence: Natural Earth data is in the public domain. The package's own files
  are under the ISC licence; no code of it is used.
- Triangulation: npm package `{earcut}@{earcut_version}` (ISC licence), used by the tool only.
- What was done: geometries matched to our identifiers through the ISO 3166-1
  numeric column of `tools/data/countries.csv` (Kosovo by name; Somaliland joined
  to Somalia, Northern Cyprus to Cyprus, Åland to Finland); projected with the Miller cylindrical
  projection; polygons moved across the antimeridian to keep each place whole
  and Oceania in one piece; each shared border simplified once (Douglas-Peucker,
  {tolerance} map units) so neighbours keep identical vertices; rings under
  {min_area} square map units dropped; quantised to a 65535-step grid and
  stored as steps between points;
  triangulated; region views fitted; markers given to the {markers} places too
  small to see at their region's scale.
- Not drawn (no identifier of ours): {unused}.
- Size: {size} bytes, {places} places, {points} points, {triangles} triangles.
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--package-dir", help="an unpacked copy of world-atlas (skips npm pack)")
    parser.add_argument("--earcut", help="path to earcut.js (skips npm pack)")
    parser.add_argument("--countries", default=os.path.join(DATA, "countries.csv"))
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "maps"))
    parser.add_argument("--preview", help="folder for one picture per region view")
    args = parser.parse_args()
    if shutil.which("node") is None or (not (args.package_dir and args.earcut) and shutil.which("npm") is None):
        print("error: node and npm are needed (Debian packages nodejs, npm)", file=sys.stderr)
        return 1

    with open(args.countries, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))

    tmp = tempfile.mkdtemp(prefix="map-")
    try:
        pkg = args.package_dir or fetch(tmp, PACKAGE, VERSION,
                                        {"package/countries-50m.json", "package/countries-10m.json"})
        EARCUT_JS[0] = args.earcut or os.path.join(
            fetch(tmp, EARCUT, EARCUT_VERSION, {"package/src/earcut.js"}), "src", "earcut.js")
        sources = load_source(pkg)
        places, missing, unused = gather(rows, sources)
        if missing:
            print("error: no shape in the source for: " + ", ".join(missing), file=sys.stderr)
            return 1
        world, views, out = build(rows, places)
    finally:
        shutil.rmtree(tmp)

    unplaced = [p["id"] for p in out if not p["polys"] and p["radius"] <= 0]
    if unplaced:
        print("error: neither a visible shape nor a marker for: " + ", ".join(unplaced), file=sys.stderr)
        return 1
    bad = check_triangles(world, out)
    if bad:
        print("error: triangulation does not cover the shape of: " + ", ".join(bad), file=sys.stderr)
        return 1

    size = write_asset(os.path.join(args.out, "world.bin"), world, views, out)
    points = sum(len(r) for p in out for poly in p["polys"] for r in poly)
    triangles = sum(len(p["triangles"]) // 3 for p in out)
    markers = sorted(p["id"] for p in out if p["radius"] > 0)
    with open(os.path.join(args.out, "PROVENANCE.md"), "w", encoding="utf-8") as f:
        f.write(PROVENANCE.format(package=PACKAGE, version=VERSION, earcut=EARCUT,
                                  earcut_version=EARCUT_VERSION, tolerance=TOLERANCE,
                                  min_area=MIN_RING_AREA, markers=len(markers),
                                  unused=", ".join(unused), size=size, places=len(out),
                                  points=points, triangles=triangles))
    if args.preview:
        write_preview(args.preview, world, views, out)
    print(f"{len(out)} places ({len(markers)} with a marker), {points} points, {triangles} triangles, "
          f"{size} bytes in {os.path.join(args.out, 'world.bin')}")
    print("world " + " ".join(f"{v:g}" for v in world))
    for key in REGIONS:
        v = views[key]
        print(f"view {key}: x {v[0]:.1f}..{v[2]:.1f} y {v[1]:.1f}..{v[3]:.1f}")
    print("markers: " + ", ".join(markers))
    return 0


EARCUT_JS = [None]


if __name__ == "__main__":
    sys.exit(main())
