// Triangulates polygons for tools/build_map.py with the pinned earcut package.
// Usage: node map_triangulate.js <path to earcut.js>
// stdin:  [{"coords": [x0, y0, x1, y1, ...], "holes": [start vertex of each hole]}, ...]
// stdout: [[i0, i1, i2, ...], ...]  vertex indices per polygon, 3 per triangle
'use strict';
const fs = require('fs');
const earcut = require(process.argv[2]);

const polygons = JSON.parse(fs.readFileSync(0, 'utf8'));
const out = polygons.map((p) => earcut(p.coords, p.holes.length ? p.holes : null, 2));
process.stdout.write(JSON.stringify(out));
