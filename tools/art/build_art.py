#!/usr/bin/env python3
"""Draws the game's sprites from vector sources.

Every sprite is an SVG written to tools/art/svg/<folder>/<name>.svg and then
rasterised with rsvg-convert to assets/<folder>/<name>.png. Sliced sprites
(buttons, panels, bars) also get assets/<folder>/<name>.meta.json with the
9-slice border [left, bottom, right, top] in pixels.

One look throughout: flat shapes, round corners, the game palette, a soft
darker "lip" under buttons, icons at 128 px (2x phone size).

Run: python3 tools/art/build_art.py   (needs rsvg-convert from librsvg2-bin)
"""
import json
import math
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SVG_DIR = os.path.join(HERE, "svg")
ASSETS = os.path.join(ROOT, "assets")

BLUE = "#3D8BF2"
BLUE_D = "#2A6FD1"
AMBER = "#FFB53D"
AMBER_D = "#E8932A"
AMBER_L = "#FFD98A"
SLATE = "#2B3447"
GREY = "#A9B3C4"
GREY_L = "#D5DBE5"
# A tab that is not selected: 3:1 and more on the white bar and on the night one.
GREY_TAB = "#6B778C"
LIGHT = "#F3F6FB"
GREEN = "#3CC47C"
GREEN_D = "#2A9E60"
RED = "#F25C5C"
RED_D = "#CC3F3F"
VIOLET = "#9A6CF0"
TEAL = "#26B5A6"
WOOD = "#C98A4B"
WOOD_D = "#9E6533"
WOOD_L = "#E0A766"
WHITE = "#FFFFFF"

FONT = "DejaVu Sans"

SPRITES = {}  # "folder/name" -> (svg text, width, height, meta or None)


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def add(path, w, h, body, border=None):
    meta = {"pivot": [0.5, 0.5], "border": border} if border else None
    SPRITES[path] = (svg(w, h, body), w, h, meta)


# ---- shapes --------------------------------------------------------------

def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return " ".join(pts)


def star(cx, cy, r, fill, stroke=None, sw=0):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return (f'<polygon points="{star_points(cx, cy, r, r * 0.5)}" fill="{fill}"{s} '
            f'stroke-linejoin="round"/>')


def badge(color, inner, shade=None):
    """Round coloured badge (128 px) with a darker lower half-ring."""
    shade = shade or color
    return (f'<circle cx="64" cy="66" r="60" fill="{shade}"/>'
            f'<circle cx="64" cy="62" r="60" fill="{color}"/>' + inner)


def stroke_path(d, color, width, cap="round"):
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}" '
            f'stroke-linecap="{cap}" stroke-linejoin="round"/>')


# ---- tab icons (home, settings, learn), on = primary, off = neutral -------

def house(c):
    return (f'<path d="M20 62 L64 24 L108 62" fill="none" stroke="{c}" stroke-width="12" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M32 58 V100 Q32 108 40 108 H54 V80 H74 V108 H88 Q96 108 96 100 V58 '
            f'L64 32 Z" fill="{c}"/>')


def gear(c):
    teeth = []
    for i in range(8):
        a = i * 45
        teeth.append(f'<rect x="54" y="10" width="20" height="26" rx="6" fill="{c}" '
                     f'transform="rotate({a} 64 64)"/>')
    return ("".join(teeth) + f'<circle cx="64" cy="64" r="38" fill="{c}"/>'
            f'<circle cx="64" cy="64" r="15" fill="{WHITE}"/>')


def book(c):
    return (f'<path d="M14 30 Q40 20 62 32 V108 Q40 96 14 106 Z" fill="{c}"/>'
            f'<path d="M114 30 Q88 20 66 32 V108 Q88 96 114 106 Z" fill="{c}"/>'
            f'<path d="M26 46 Q40 42 52 48 M26 62 Q40 58 52 64 M76 48 Q88 42 102 46 '
            f'M76 64 Q88 58 102 62" fill="none" stroke="{WHITE}" stroke-width="5" '
            f'stroke-linecap="round" opacity="0.8"/>')


def chart(c):
    return (f'<rect x="16" y="64" width="24" height="44" rx="6" fill="{c}"/>'
            f'<rect x="52" y="24" width="24" height="84" rx="6" fill="{c}"/>'
            f'<rect x="88" y="46" width="24" height="62" rx="6" fill="{c}"/>'
            f'<rect x="10" y="112" width="108" height="8" rx="4" fill="{c}"/>')


for name, fn in (("home", house), ("settings", gear), ("training", book), ("stats", chart)):
    add(f"_ui/{name}-on", 128, 128, fn(BLUE))
    add(f"_ui/{name}-off", 128, 128, fn(GREY_TAB))

# ---- stars ---------------------------------------------------------------

add("_mainmenu/star-on", 128, 128,
    star(64, 70, 58, AMBER_D) + star(64, 66, 58, AMBER) +
    f'<polygon points="{star_points(56, 56, 16, 8)}" fill="{AMBER_L}" opacity="0.7"/>')
add("_mainmenu/star-off", 128, 128,
    star(64, 70, 58, "#C3CAD6") + star(64, 66, 58, GREY_L))
add("_categories/star_on_light", 128, 128,
    star(64, 66, 56, AMBER, WHITE, 8))
add("_categories/star_off_light", 128, 128,
    star(64, 66, 56, "none", WHITE, 8))

# ---- mode icons ----------------------------------------------------------

flag_icon = badge(BLUE, (
    f'<rect x="34" y="28" width="9" height="72" rx="4.5" fill="{WHITE}"/>'
    f'<path d="M43 32 Q60 24 74 32 T100 32 V70 Q86 62 74 70 T43 70 Z" fill="{WHITE}"/>'
    f'<path d="M43 51 Q60 43 74 51 T100 51 V70 Q86 62 74 70 T43 70 Z" fill="{RED}"/>'), BLUE_D)
add("_categories/icon_mode_flag", 128, 128, flag_icon)

capital_icon = badge(AMBER, (
    f'<path d="M64 18 L69 30 H59 Z" fill="{WHITE}"/>'
    f'<path d="M38 56 Q38 31 64 30 Q90 31 90 56 Z" fill="{WHITE}"/>'
    f'<rect x="30" y="58" width="68" height="8" rx="3" fill="{WHITE}"/>'
    + "".join(f'<rect x="{x}" y="70" width="9" height="24" rx="3" fill="{WHITE}"/>'
              for x in (36, 52, 67, 83)) +
    f'<rect x="26" y="96" width="76" height="10" rx="4" fill="{WHITE}"/>'), AMBER_D)
add("_categories/icon_mode_capital", 128, 128, capital_icon)

globe = badge(GREEN, (
    f'<circle cx="64" cy="62" r="38" fill="{WHITE}"/>'
    f'<path d="M44 38 Q54 36 58 44 Q56 52 48 54 Q46 62 52 68 Q50 78 42 76 Q30 64 34 50 Z" '
    f'fill="{GREEN}"/>'
    f'<path d="M70 28 Q84 30 94 44 Q90 50 82 48 Q74 54 80 62 Q90 64 92 74 Q86 88 74 96 '
    f'Q70 86 72 78 Q64 72 66 62 Q60 52 68 46 Q64 36 70 28 Z" fill="{GREEN}"/>'), GREEN_D)
add("_categories/icon_mode_country", 128, 128, globe)

letters = badge(VIOLET, (
    f'<rect x="24" y="34" width="40" height="46" rx="10" fill="{WHITE}"/>'
    f'<rect x="66" y="48" width="40" height="46" rx="10" fill="{WHITE}" opacity="0.85"/>'
    f'<text x="44" y="69" font-family="{FONT}" font-weight="bold" font-size="34" '
    f'text-anchor="middle" fill="{VIOLET}">A</text>'
    f'<text x="86" y="83" font-family="{FONT}" font-weight="bold" font-size="34" '
    f'text-anchor="middle" fill="{VIOLET}">B</text>'), "#7C52D1")
add("_categories/icon_mode_letters", 128, 128, letters)

# A folded map of three panels with a pin on it.
map_icon = badge(TEAL, (
    f'<path d="M24 40 L48 30 L80 40 L104 30 V88 L80 98 L48 88 L24 98 Z" fill="{WHITE}"/>'
    f'<path d="M48 30 V88 M80 40 V98" fill="none" stroke="{TEAL}" stroke-width="3" opacity="0.45"/>'
    f'<path d="M30 74 Q40 62 50 70 T72 66 Q84 58 98 64" fill="none" stroke="{TEAL}" '
    f'stroke-width="4" stroke-linecap="round" opacity="0.6"/>'
    f'<path d="M64 82 Q50 62 50 52 A14 14 0 0 1 78 52 Q78 62 64 82 Z" fill="{RED}"/>'
    f'<circle cx="64" cy="52" r="5.5" fill="{WHITE}"/>'), "#1C8F83")
add("_categories/icon_mode_map", 128, 128, map_icon)

# Review: two arrows chasing each other round a circle, things coming back.
review_icon = badge(RED, (
    stroke_path("M36 56 A30 30 0 0 1 90 44", WHITE, 10) +
    f'<path d="M96 26 L98 54 L72 46 Z" fill="{WHITE}"/>' +
    stroke_path("M92 72 A30 30 0 0 1 38 84", WHITE, 10) +
    f'<path d="M32 102 L30 74 L56 82 Z" fill="{WHITE}"/>'), RED_D)
add("_categories/icon_review", 128, 128, review_icon)

# ---- sliced white shapes (tinted in the UI) -------------------------------

add("_ui/button", 256, 128,
    f'<rect x="0" y="8" width="256" height="120" rx="40" fill="{GREY_L}"/>'
    f'<rect x="0" y="0" width="256" height="116" rx="40" fill="{WHITE}"/>',
    border=[48, 48, 48, 48])
add("_ui/button_flat", 256, 128,
    f'<rect x="0" y="0" width="256" height="128" rx="40" fill="{WHITE}"/>',
    border=[48, 48, 48, 48])
add("_ui/panel", 256, 256,
    f'<rect x="0" y="0" width="256" height="256" rx="56" fill="{WHITE}"/>',
    border=[64, 64, 64, 64])
add("_ui/round_rect", 128, 128,
    f'<rect x="0" y="0" width="128" height="128" rx="24" fill="{WHITE}"/>',
    border=[32, 32, 32, 32])
add("_ui/circle", 128, 128, f'<circle cx="64" cy="64" r="64" fill="{WHITE}"/>')
add("_ui/white", 8, 8, f'<rect width="8" height="8" fill="{WHITE}"/>')
add("_ui/letter_tile", 128, 128,
    f'<rect x="0" y="8" width="128" height="120" rx="24" fill="{GREY_L}"/>'
    f'<rect x="0" y="0" width="128" height="118" rx="24" fill="{WHITE}"/>',
    border=[32, 32, 32, 32])
add("_ui/letter_field", 128, 128,
    f'<rect x="4" y="4" width="120" height="120" rx="22" fill="{WHITE}" fill-opacity="0.35" '
    f'stroke="{WHITE}" stroke-width="6"/>',
    border=[32, 32, 32, 32])
add("_ui/loading_frame", 512, 64,
    f'<rect x="2" y="2" width="508" height="60" rx="30" fill="{WHITE}" fill-opacity="0.25" '
    f'stroke="{WHITE}" stroke-width="4"/>',
    border=[32, 28, 32, 28])
add("_ui/loading_fill", 512, 64,
    f'<rect x="8" y="8" width="496" height="48" rx="24" fill="{WHITE}"/>'
    f'<rect x="20" y="14" width="472" height="10" rx="5" fill="{WHITE}" opacity="0.5"/>',
    border=[32, 28, 32, 28])
add("_ui/progress_back", 256, 32,
    f'<rect width="256" height="32" rx="16" fill="{WHITE}"/>', border=[16, 12, 16, 12])

# ---- coins ---------------------------------------------------------------


def coin(cx, cy, r):
    return (f'<circle cx="{cx}" cy="{cy + r * 0.08:.1f}" r="{r}" fill="{AMBER_D}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{AMBER}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.72:.1f}" fill="none" stroke="{AMBER_L}" '
            f'stroke-width="{r * 0.1:.1f}"/>'
            f'<polygon points="{star_points(cx, cy, r * 0.42, r * 0.2)}" fill="{AMBER_L}"/>')


add("_ui/coin", 128, 128, coin(64, 60, 56))
add("_ui/coins_small", 128, 128, coin(50, 76, 34) + coin(80, 56, 34))
add("_ui/coins_medium", 128, 128, coin(36, 84, 28) + coin(92, 84, 28) + coin(64, 52, 32))
add("_ui/coins_large", 128, 128,
    f'<rect x="14" y="60" width="100" height="56" rx="12" fill="{WOOD_D}"/>'
    f'<rect x="14" y="56" width="100" height="54" rx="12" fill="{WOOD}"/>'
    + coin(40, 48, 22) + coin(88, 48, 22) + coin(64, 36, 24) +
    f'<path d="M10 62 Q64 40 118 62 V76 H10 Z" fill="{WOOD_L}"/>'
    f'<rect x="56" y="70" width="16" height="22" rx="5" fill="{AMBER}"/>')

# ---- hint icons (round badges) -------------------------------------------


def option_bars(n_removed):
    rows = []
    for i in range(3):
        y = 36 + i * 22
        gone = i < n_removed
        op = "0.35" if gone else "1"
        rows.append(f'<rect x="30" y="{y}" width="68" height="14" rx="7" fill="{WHITE}" '
                    f'opacity="{op}"/>')
    cross = []
    for i in range(n_removed):
        y = 43 + i * 22
        cross.append(f'<path d="M24 {y} H104" stroke="{RED}" stroke-width="7" '
                     f'stroke-linecap="round"/>')
    return "".join(rows) + "".join(cross)


add("_ui/hint_one_option", 128, 128, badge(BLUE, option_bars(1), BLUE_D))
add("_ui/hint_two_options", 128, 128, badge(BLUE, option_bars(2), BLUE_D))
add("_ui/hint_chance", 128, 128, badge(RED, (
    f'<path d="M64 98 C30 76 24 58 30 46 C36 32 56 30 64 46 C72 30 92 32 98 46 '
    f'C104 58 98 76 64 98 Z" fill="{WHITE}"/>'
    f'<path d="M50 58 H78 M64 44 V72" stroke="{RED}" stroke-width="9" stroke-linecap="round"/>'),
    RED_D))
add("_ui/hint_bet", 128, 128, badge(VIOLET, (
    f'<rect x="30" y="30" width="68" height="68" rx="16" fill="{WHITE}"/>'
    + "".join(f'<circle cx="{x}" cy="{y}" r="7" fill="{VIOLET}"/>'
              for x, y in ((46, 46), (82, 46), (64, 64), (46, 82), (82, 82)))), "#7C52D1"))
add("_ui/hint_one_letter", 128, 128, badge(TEAL, (
    f'<rect x="36" y="30" width="56" height="62" rx="12" fill="{WHITE}"/>'
    f'<text x="64" y="76" font-family="{FONT}" font-weight="bold" font-size="44" '
    f'text-anchor="middle" fill="{TEAL}">A</text>'
    f'<circle cx="94" cy="32" r="12" fill="{AMBER}"/>'), "#1C9588"))
add("_ui/hint_excess", 128, 128, badge(AMBER, (
    f'<path d="M40 44 H88 L84 100 Q83 104 79 104 H49 Q45 104 44 100 Z" fill="{WHITE}"/>'
    f'<rect x="34" y="32" width="60" height="9" rx="4.5" fill="{WHITE}"/>'
    f'<rect x="54" y="24" width="20" height="9" rx="4.5" fill="{WHITE}"/>'
    f'<path d="M56 56 V92 M72 56 V92" stroke="{AMBER}" stroke-width="6" '
    f'stroke-linecap="round"/>'), AMBER_D))
add("_ui/hint_complete", 128, 128, badge(GREEN, (
    f'<path d="M64 22 L71 48 L98 48 L76 64 L84 92 L64 75 L44 92 L52 64 L30 48 L57 48 Z" '
    f'fill="{WHITE}" stroke="{WHITE}" stroke-width="6" stroke-linejoin="round"/>'
    f'<path d="M50 60 L60 70 L80 50" fill="none" stroke="{GREEN}" stroke-width="7" '
    f'stroke-linecap="round" stroke-linejoin="round"/>'), GREEN_D))

# ---- picture-mode action icons and props ---------------------------------

add("_ui/aim", 128, 128, badge(RED, (
    f'<circle cx="64" cy="62" r="32" fill="none" stroke="{WHITE}" stroke-width="8"/>'
    f'<circle cx="64" cy="62" r="9" fill="{WHITE}"/>'
    f'<path d="M64 18 V36 M64 88 V106 M20 62 H38 M90 62 H108" stroke="{WHITE}" '
    f'stroke-width="8" stroke-linecap="round"/>'), RED_D))
add("_ui/pixelate", 128, 128, badge(BLUE, "".join(
    f'<rect x="{30 + c * 18}" y="{28 + r * 18}" width="16" height="16" rx="3" fill="{WHITE}" '
    f'opacity="{0.45 + 0.55 * ((r * 4 + c) % 3 == 0)}"/>'
    for r in range(4) for c in range(4)), BLUE_D))
# The sight that moves over the planks.
add("_ui/aim_sight", 128, 128,
    f'<circle cx="64" cy="64" r="44" fill="none" stroke="{WHITE}" stroke-width="12"/>'
    f'<circle cx="64" cy="64" r="44" fill="none" stroke="{RED}" stroke-width="7"/>'
    f'<path d="M64 6 V34 M64 94 V122 M6 64 H34 M94 64 H122" stroke="{RED}" stroke-width="7" '
    f'stroke-linecap="round"/>'
    f'<circle cx="64" cy="64" r="7" fill="{RED}"/>')


def plank():
    rng = random.Random(7)
    grain = "".join(
        f'<path d="M{rng.randint(10, 60)} {y} Q{rng.randint(90, 160)} {y + rng.randint(-4, 4)} '
        f'{rng.randint(190, 246)} {y}" stroke="{WOOD_D}" stroke-width="2.5" fill="none" '
        f'opacity="0.55" stroke-linecap="round"/>'
        for y in (16, 28, 40, 50))
    return (f'<rect x="0" y="4" width="256" height="60" rx="10" fill="{WOOD_D}"/>'
            f'<rect x="0" y="0" width="256" height="58" rx="10" fill="{WOOD}"/>'
            f'<rect x="6" y="4" width="244" height="8" rx="4" fill="{WOOD_L}" opacity="0.7"/>'
            + grain +
            f'<circle cx="20" cy="30" r="5" fill="{SLATE}" opacity="0.6"/>'
            f'<circle cx="236" cy="30" r="5" fill="{SLATE}" opacity="0.6"/>')


add("_ui/plank", 256, 64, plank())
add("_ui/puff", 128, 128, "".join(
    f'<circle cx="{64 + 30 * math.cos(math.radians(a)):.1f}" '
    f'cy="{64 + 30 * math.sin(math.radians(a)):.1f}" r="{r}" fill="{WHITE}" opacity="0.85"/>'
    for a, r in ((0, 24), (72, 20), (144, 26), (216, 22), (288, 20))) +
    f'<circle cx="64" cy="64" r="26" fill="{WHITE}"/>')
add("_ui/spatula", 128, 256,
    f'<rect x="52" y="120" width="24" height="128" rx="12" fill="{WOOD}"/>'
    f'<rect x="56" y="126" width="6" height="112" rx="3" fill="{WOOD_L}"/>'
    f'<rect x="58" y="100" width="12" height="30" rx="4" fill="#8D97A8"/>'
    f'<path d="M20 16 Q20 8 28 8 H100 Q108 8 108 16 L96 96 Q94 104 86 104 H42 Q34 104 32 96 Z" '
    f'fill="#C9D1DC"/>'
    f'<path d="M30 18 H98 L96 30 H32 Z" fill="{WHITE}" opacity="0.6"/>')


def film():
    # Silver scratch-card film: diagonal sheen stripes over a soft grey.
    stripes = "".join(
        f'<rect x="{x}" y="-64" width="18" height="400" fill="{WHITE}" opacity="0.18" '
        f'transform="rotate(30 128 128)"/>' for x in range(-80, 360, 44))
    dots = "".join(
        f'<circle cx="{(i * 37) % 256}" cy="{(i * 61) % 256}" r="2" fill="{WHITE}" opacity="0.35"/>'
        for i in range(60))
    return (f'<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="#C7CED9"/><stop offset="1" stop-color="#9AA4B5"/>'
            f'</linearGradient></defs>'
            f'<rect width="256" height="256" fill="url(#g)"/>' + stripes + dots)


add("_ui/film", 256, 256, film())
add("_ui/husk", 64, 64,
    f'<path d="M10 20 L30 6 L54 14 L58 38 L40 58 L14 50 Z" fill="#B3BCC9"/>'
    f'<path d="M16 22 L30 12 L48 18" fill="none" stroke="{WHITE}" stroke-width="4" '
    f'opacity="0.5" stroke-linecap="round"/>')
# Round brush with a soft rim: the scratch mode stamps its alpha into the film
# mask, and only its fully opaque core counts as uncovered (and is paid for).
add("_ui/brush", 64, 64,
    '<defs><radialGradient id="b"><stop offset="0" stop-color="#fff" stop-opacity="1"/>'
    '<stop offset="0.7" stop-color="#fff" stop-opacity="1"/>'
    '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>'
    '<circle cx="32" cy="32" r="32" fill="url(#b)"/>')


def globe_lines(w, h, parallel_opacity, meridian_opacity):
    """The dotted parallels and meridians behind the menus, in both themes."""
    meridians = "".join(
        f'<ellipse cx="{w / 2}" cy="{h / 2}" rx="{rx}" ry="420" fill="none" stroke="{WHITE}" '
        f'stroke-width="3" stroke-dasharray="2 14" stroke-linecap="round" opacity="{meridian_opacity}"/>'
        for rx in (80, 170, 260, 350))
    parallels = "".join(
        f'<path d="M0 {y} H{w}" stroke="{WHITE}" stroke-width="3" stroke-dasharray="2 14" '
        f'stroke-linecap="round" opacity="{parallel_opacity}"/>' for y in range(120, h, 120))
    return parallels, meridians


def background():
    # Soft sky gradient with faint dotted meridians: calm behind any text.
    w, h = 540, 960
    rng = random.Random(3)
    def cloud(x, y, k):
        # Puffs inside one group so overlaps don't show as darker patches.
        return (f'<g opacity="0.22" fill="{WHITE}">'
                f'<rect x="{x - 60 * k}" y="{y}" width="{120 * k}" height="{28 * k}" rx="{14 * k}"/>'
                f'<circle cx="{x - 24 * k}" cy="{y + 6 * k}" r="{22 * k}"/>'
                f'<circle cx="{x + 12 * k}" cy="{y}" r="{30 * k}"/></g>')
    clouds = "".join(cloud(rng.randint(60, w - 60), y, rng.uniform(0.8, 1.3))
                     for y in (150, 420, 700, 880))
    parallels, meridians = globe_lines(w, h, 0.3, 0.35)
    return (f'<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#7DB9FA"/><stop offset="1" stop-color="#B9E0FF"/>'
            f'</linearGradient></defs>'
            f'<rect width="{w}" height="{h}" fill="url(#sky)"/>' + parallels + meridians + clouds)


add("_ui/background", 540, 960, background())


def background_dark():
    # The same sky at night for the dark theme: deep blue, faint meridians.
    w, h = 540, 960
    parallels, meridians = globe_lines(w, h, 0.1, 0.12)
    return (f'<defs><linearGradient id="night" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#0E1A33"/><stop offset="1" stop-color="#1B2B4A"/>'
            f'</linearGradient></defs>'
            f'<rect width="{w}" height="{h}" fill="url(#night)"/>' + parallels + meridians)


add("_ui/background_dark", 540, 960, background_dark())

# ---- navigation and small glyphs (white, tinted in the UI) ----------------

add("_ui/back", 128, 128, stroke_path("M78 24 L38 64 L78 104", WHITE, 16))
add("_ui/menu", 128, 128, stroke_path("M26 36 H102 M26 64 H102 M26 92 H102", WHITE, 14))
# A person with open arms in a ring: the accessibility settings.
add("_ui/accessibility", 128, 128,
    f'<circle cx="64" cy="64" r="54" fill="none" stroke="{WHITE}" stroke-width="10"/>'
    f'<circle cx="64" cy="36" r="10" fill="{WHITE}"/>'
    + stroke_path("M34 54 L94 54 M64 54 L64 78 L50 100 M64 78 L78 100", WHITE, 10))
add("_ui/close", 128, 128, stroke_path("M32 32 L96 96 M96 32 L32 96", WHITE, 16))
add("_ui/check", 128, 128, stroke_path("M26 66 L52 92 L102 38", WHITE, 16))
# Start over: a round arrow.
add("_ui/restart", 128, 128,
    f'<path d="M100 64 A36 36 0 1 1 80 32" fill="none" stroke="{WHITE}" stroke-width="12" '
    f'stroke-linecap="round"/>'
    f'<path d="M70 12 L104 28 L78 52 Z" fill="{WHITE}" stroke="{WHITE}" stroke-width="6" '
    f'stroke-linejoin="round"/>')
add("_ui/play", 128, 128,
    f'<path d="M40 24 L104 64 L40 104 Z" fill="{WHITE}" stroke="{WHITE}" stroke-width="10" '
    f'stroke-linejoin="round"/>')
# Marks on answered options, so right and wrong differ by shape as well as colour.
add("_ui/mark_right", 128, 128,
    f'<circle cx="64" cy="64" r="58" fill="{WHITE}"/>' + stroke_path("M34 66 L56 88 L96 42", GREEN_D, 16))
add("_ui/mark_wrong", 128, 128,
    f'<circle cx="64" cy="64" r="58" fill="{WHITE}"/>' + stroke_path("M42 42 L86 86 M86 42 L42 86", RED_D, 16))
# The daily streak's flame, drawn where the shared text has its emoji.
add("_ui/flame", 128, 128,
    f'<path d="M64 8 Q78 34 96 50 Q114 70 108 92 Q100 120 64 122 Q28 120 20 92 Q14 70 32 52 '
    f'Q36 72 48 76 Q40 40 64 8 Z" fill="{AMBER_D}"/>'
    f'<path d="M66 52 Q74 72 84 82 Q94 94 88 106 Q80 118 64 118 Q46 118 40 104 Q36 92 46 82 '
    f'Q50 92 58 94 Q54 72 66 52 Z" fill="{AMBER}"/>')
add("_ui/lock", 128, 128,
    f'<path d="M40 58 V42 Q40 18 64 18 Q88 18 88 42 V58" fill="none" stroke="{WHITE}" '
    f'stroke-width="12"/>'
    f'<rect x="26" y="54" width="76" height="60" rx="14" fill="{WHITE}"/>'
    f'<circle cx="64" cy="80" r="8" fill="{GREY}"/>'
    f'<rect x="60" y="82" width="8" height="16" rx="4" fill="{GREY}"/>')
# One white shape with the cross cut out, so the image's tint colours all of
# it and the theme can light it up on a dark key.
add("_ui/backspace", 128, 128,
    '<defs><mask id="x"><rect width="128" height="128" fill="white"/>'
    '<path d="M58 46 L90 82 M90 46 L58 82" stroke="black" stroke-width="10" stroke-linecap="round"/>'
    '</mask></defs>'
    f'<path d="M44 28 H104 Q114 28 114 38 V90 Q114 100 104 100 H44 L12 64 Z" fill="{WHITE}" mask="url(#x)"/>')
add("_ui/video", 128, 128,
    f'<rect x="12" y="30" width="82" height="68" rx="16" fill="{WHITE}"/>'
    f'<path d="M96 54 L118 40 V88 L96 74 Z" fill="{WHITE}" stroke="{WHITE}" stroke-width="4" '
    f'stroke-linejoin="round"/>'
    f'<path d="M44 48 L66 64 L44 80 Z" fill="{GREY}" stroke="{GREY}" stroke-width="4" '
    f'stroke-linejoin="round"/>')
# Ad removal: a banner under a prohibition sign (the video camera means "watch a video").
add("_ui/no_ads", 128, 128,
    f'<rect x="34" y="46" width="60" height="36" rx="6" fill="{WHITE}"/>'
    f'<circle cx="64" cy="64" r="50" fill="none" stroke="{WHITE}" stroke-width="12"/>'
    + stroke_path("M29 99 L99 29", WHITE, 12))
add("_ui/heart-on", 128, 128,
    f'<path d="M64 108 C20 80 10 56 18 40 C28 20 54 20 64 40 C74 20 100 20 110 40 '
    f'C118 56 108 80 64 108 Z" fill="{RED}"/>'
    f'<ellipse cx="40" cy="44" rx="10" ry="7" fill="{WHITE}" opacity="0.5"/>')
add("_ui/heart-off", 128, 128,
    f'<path d="M64 108 C20 80 10 56 18 40 C28 20 54 20 64 40 C74 20 100 20 110 40 '
    f'C118 56 108 80 64 108 Z" fill="{GREY_L}"/>')


def speaker(on):
    body = f'<path d="M18 50 H38 L66 26 V102 L38 78 H18 Z" fill="{WHITE}" stroke="{WHITE}" ' \
           f'stroke-width="6" stroke-linejoin="round"/>'
    if on:
        return body + stroke_path("M82 46 Q92 64 82 82 M94 34 Q112 64 94 94", WHITE, 9)
    return body + stroke_path("M82 48 L110 80 M110 48 L82 80", WHITE, 10)


def note(on):
    body = (f'<path d="M48 92 V30 L100 20 V80" fill="none" stroke="{WHITE}" stroke-width="10" '
            f'stroke-linejoin="round"/>'
            f'<ellipse cx="38" cy="94" rx="16" ry="13" fill="{WHITE}"/>'
            f'<ellipse cx="90" cy="82" rx="16" ry="13" fill="{WHITE}"/>')
    if on:
        return body
    return f'<g opacity="0.45">{body}</g>' + stroke_path("M20 20 L108 108", WHITE, 10)


add("_ui/sound-on", 128, 128, speaker(True))
add("_ui/sound-off", 128, 128, speaker(False))
add("_ui/music-on", 128, 128, note(True))
add("_ui/music-off", 128, 128, note(False))
add("_ui/share", 128, 128,
    stroke_path("M88 34 L40 62 L88 94", WHITE, 10) +
    f'<circle cx="90" cy="32" r="16" fill="{WHITE}"/><circle cx="38" cy="64" r="16" fill="{WHITE}"/>'
    f'<circle cx="90" cy="96" r="16" fill="{WHITE}"/>')
add("_ui/hint", 128, 128,
    f'<path d="M64 14 Q98 14 100 48 Q100 66 84 80 V92 H44 V80 Q28 66 28 48 Q30 14 64 14 Z" '
    f'fill="{WHITE}"/>'
    f'<rect x="46" y="98" width="36" height="10" rx="5" fill="{WHITE}"/>'
    f'<rect x="52" y="112" width="24" height="8" rx="4" fill="{WHITE}"/>')
# The badge on a picture that opens it full screen: a magnifier on a round chip.
add("_ui/zoom", 128, 128,
    f'<circle cx="64" cy="64" r="62" fill="{SLATE}" opacity="0.72"/>'
    f'<circle cx="56" cy="56" r="24" fill="none" stroke="{WHITE}" stroke-width="10"/>'
    + stroke_path("M74 74 L96 96", WHITE, 14))
# The map's zoom and pan buttons: a slate chip ringed in white with a white
# glyph, drawn as they are in both themes, so they read on a light map and a dark one.
def map_chip(glyph):
    return (f'<circle cx="64" cy="64" r="61" fill="{SLATE}" opacity="0.88"/>'
            f'<circle cx="64" cy="64" r="58" fill="none" stroke="{WHITE}" stroke-width="5" opacity="0.9"/>'
            + glyph)


for name, d, width in (("map_zoom_in", "M38 64 H90 M64 38 V90", 12),
                       ("map_zoom_out", "M38 64 H90", 12),
                       # Four corners of a frame: back to the whole view.
                       ("map_home", "M36 54 V36 H54 M74 36 H92 V54 M92 74 V92 H74 M54 92 H36 V74", 10),
                       ("map_pan_left", "M74 38 L48 64 L74 90", 13),
                       ("map_pan_right", "M54 38 L80 64 L54 90", 13),
                       ("map_pan_up", "M38 74 L64 48 L90 74", 13),
                       ("map_pan_down", "M38 54 L64 80 L90 54", 13)):
    add(f"_ui/{name}", 128, 128, map_chip(stroke_path(d, WHITE, width)))
# A stepping spinner: ten white dots fading round the circle (tinted by its
# image), turned a dot at a time.
add("_ui/spinner", 128, 128, "".join(
    f'<circle cx="{64 + 46 * math.sin(math.radians(36 * k)):.2f}" '
    f'cy="{64 - 46 * math.cos(math.radians(36 * k)):.2f}" r="{8 + k * 0.7:.2f}" '
    f'fill="{WHITE}" opacity="{0.3 + 0.0778 * k:.3f}"/>' for k in range(10)))
add("_ui/shop", 128, 128,
    f'<path d="M14 24 H30 L42 84 H100 L112 40 H36" fill="none" stroke="{WHITE}" '
    f'stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>'
    f'<circle cx="50" cy="104" r="10" fill="{WHITE}"/><circle cx="92" cy="104" r="10" fill="{WHITE}"/>')
# Day and night: a ring with one half filled, all in the image's tint.
add("_ui/theme", 128, 128,
    f'<circle cx="64" cy="64" r="40" fill="none" stroke="{WHITE}" stroke-width="10"/>'
    f'<path d="M64 24 A40 40 0 0 1 64 104 Z" fill="{WHITE}"/>')
add("_ui/arrow_education", 128, 128,
    f'<path d="M64 8 L112 64 H82 V120 H46 V64 H16 Z" fill="{AMBER}" stroke="{WHITE}" '
    f'stroke-width="6" stroke-linejoin="round"/>')
add("_ui/bubble", 256, 128,
    f'<rect x="0" y="0" width="256" height="128" rx="36" fill="{WHITE}"/>',
    border=[44, 44, 44, 44])
add("_ui/firework", 128, 128, "".join(
    f'<path d="M{64 + 18 * math.cos(math.radians(a)):.1f} {64 + 18 * math.sin(math.radians(a)):.1f} '
    f'L{64 + 56 * math.cos(math.radians(a)):.1f} {64 + 56 * math.sin(math.radians(a)):.1f}" '
    f'stroke="{WHITE}" stroke-width="8" stroke-linecap="round"/>' for a in range(0, 360, 30)) +
    f'<circle cx="64" cy="64" r="8" fill="{WHITE}"/>')
add("_ui/logo", 512, 256,
    f'<rect x="8" y="24" width="496" height="208" rx="64" fill="{BLUE_D}"/>'
    f'<rect x="8" y="16" width="496" height="204" rx="64" fill="{BLUE}"/>'
    f'<circle cx="112" cy="118" r="66" fill="{WHITE}"/>'
    f'<path d="M84 82 Q98 78 104 92 Q100 104 88 106 Q86 118 94 126 Q90 142 78 138 '
    f'Q62 120 68 98 Z" fill="{GREEN}"/>'
    f'<path d="M124 66 Q146 70 160 92 Q154 100 142 96 Q130 104 140 116 Q154 120 156 134 '
    f'Q146 158 128 170 Q122 154 126 142 Q112 132 116 118 Q106 102 120 94 Q114 78 124 66 Z" '
    f'fill="{GREEN}"/>'
    f'<text x="340" y="142" font-family="{FONT}" font-weight="bold" font-size="64" '
    f'text-anchor="middle" fill="{WHITE}">GeoQuiz</text>')


# ---- language flags (3:2, slightly rounded, for the language buttons) -----

def flag(body):
    # A thin neutral edge, so white stripes keep the flag's shape on white rows.
    return ('<defs><clipPath id="r"><rect width="192" height="128" rx="12"/></clipPath></defs>'
            f'<g clip-path="url(#r)">{body}</g>'
            '<rect x="1.5" y="1.5" width="189" height="125" rx="11" fill="none" stroke="#8A94A6" '
            'stroke-width="3"/>')


UK = ('<rect width="192" height="128" fill="#012169"/>'
      '<path d="M0 0 L192 128 M192 0 L0 128" stroke="#FFFFFF" stroke-width="26"/>'
      '<path d="M0 0 L192 128 M192 0 L0 128" stroke="#C8102E" stroke-width="9"/>'
      '<path d="M96 0 V128 M0 64 H192" stroke="#FFFFFF" stroke-width="40"/>'
      '<path d="M96 0 V128 M0 64 H192" stroke="#C8102E" stroke-width="24"/>')
RUSSIA = ('<rect width="192" height="43" fill="#FFFFFF"/>'
          '<rect y="43" width="192" height="43" fill="#0039A6"/>'
          '<rect y="86" width="192" height="42" fill="#D52B1E"/>')
# Simplified emblems: a plain shield keeps the flags recognisable at button size.
SPAIN = ('<rect width="192" height="128" fill="#AA151B"/>'
         '<rect y="32" width="192" height="64" fill="#F1BF00"/>'
         '<path d="M46 46 H74 V72 Q74 86 60 88 Q46 86 46 72 Z" fill="#AA151B" '
         'stroke="#AD8A2B" stroke-width="3"/>'
         '<rect x="54" y="38" width="12" height="8" rx="2" fill="#AD8A2B"/>')
GERMANY = ('<rect width="192" height="43" fill="#000000"/>'
           '<rect y="43" width="192" height="43" fill="#DD0000"/>'
           '<rect y="86" width="192" height="42" fill="#FFCE00"/>')
FRANCE = ('<rect width="64" height="128" fill="#002654"/>'
          '<rect x="64" width="64" height="128" fill="#FFFFFF"/>'
          '<rect x="128" width="64" height="128" fill="#CE1126"/>')
PORTUGAL = ('<rect width="192" height="128" fill="#DA291C"/>'
            '<rect width="77" height="128" fill="#046A38"/>'
            '<circle cx="77" cy="64" r="26" fill="none" stroke="#FFE900" stroke-width="6"/>'
            '<path d="M66 50 H88 V68 Q88 80 77 82 Q66 80 66 68 Z" fill="#FFFFFF" '
            'stroke="#DA291C" stroke-width="3"/>'
            '<circle cx="77" cy="64" r="5" fill="#002D72"/>')

for key, body in (("english", UK), ("russian", RUSSIA), ("spanish", SPAIN),
                  ("german", GERMANY), ("french", FRANCE), ("portuguese", PORTUGAL)):
    add(f"details/flags/{key}", 192, 128, flag(body))


def build():
    if subprocess.run(["which", "rsvg-convert"], capture_output=True).returncode != 0:
        sys.exit("rsvg-convert not found (Debian package librsvg2-bin)")
    for path, (text, w, h, meta) in sorted(SPRITES.items()):
        svg_path = os.path.join(SVG_DIR, path + ".svg")
        png_path = os.path.join(ASSETS, path + ".png")
        os.makedirs(os.path.dirname(svg_path), exist_ok=True)
        os.makedirs(os.path.dirname(png_path), exist_ok=True)
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(text)
        subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", png_path, svg_path],
                       check=True)
        meta_path = os.path.join(ASSETS, path + ".meta.json")
        if meta:
            with open(meta_path, "w", encoding="utf-8") as f:
                json.dump(meta, f)
                f.write("\n")
        elif os.path.exists(meta_path):
            os.remove(meta_path)
    print(f"drew {len(SPRITES)} sprites")


if __name__ == "__main__":
    build()
