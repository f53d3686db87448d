#!/usr/bin/env python3
# tests/terrain/stretched_contours.py - a terrain's contour lines after the user stretches or
# resizes the terrain with the host's tools, read from the plan picture with an XML parser.
#
# Usage: stretched_contours.py RUNNER ADDON WORKFOLDER. Writes a scenario into WORKFOLDER: a
# plane z = 100 + 0.1 (y - 6600000) over 600 m x 450 m at projected coordinates gets its
# contour lines every 5 m from the contour command; its west border is stretched 20 m west, the
# plan written; undone, the terrain is resized to twice its size around its south-west corner,
# the plan written again. In each picture every contour line must lie at one level of the
# plane, the levels 104 to 144, and run from the edited terrain's west border to its east
# border, as the surface does.
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"

SCENARIO = """# Contour lines of a stretched and of a resized terrain.
load
draw mesh 512000,6600000,100 512600,6600000,100 512600,6600450,145 512000,6600450,145
tag 1 0 5 53 SITE_001
save-reopen
menu "Glebixon" "Show Glebixon Palette"
palette-click 32400 2
select 1
answer dialog 32549: value 14 5; click 1
click-button "Contour lines"
select none
select 1
stretch 511990 6599990 512010 6600460 -20 0
plan stretched.svg
undo
select 1
resize 512000 6600000 2
plan resized.svg
"""

# West and east border of the edited terrain, and its heights: (x0, x1, z(y)).
CASES = {
    "stretched.svg": (511980.0, 512600.0, lambda y: 100 + 0.1 * (y - 6600000)),
    "resized.svg": (512000.0, 513200.0, lambda y: 100 + 0.05 * (y - 6600000)),
}


def fail(message):
    print("stretched_contours: " + message)
    sys.exit(1)


def points(text):
    return [tuple(float(v) for v in p.split(",")) for p in text.split()]


def check(path, west, east, height):
    root = ET.parse(path).getroot()
    ox = float(root.get("data-origin-x"))
    oy = float(root.get("data-origin-y"))
    objects = [g for g in root.iter(SVG + "g") if g.get("data-part") == "GX3_CONTOURLINES"]
    if len(objects) != 1:
        fail("%s: %d contour objects" % (path, len(objects)))
    lines = objects[0].findall(SVG + "polyline")
    levels = []
    for line in lines:
        world = [(ox + px, oy - py) for px, py in points(line.get("points"))]
        zs = [height(y) for _, y in world]
        level = round(zs[0])
        if any(abs(z - level) > 1e-5 for z in zs):
            fail("%s: a contour line is not at one level: %s" % (path, zs[:4]))
        xs = [x for x, _ in world]
        if abs(min(xs) - west) > 1e-5 or abs(max(xs) - east) > 1e-5:
            fail("%s: the line at %d runs from x %.6f to %.6f, the terrain from %.6f to %.6f"
                 % (path, level, min(xs), max(xs), west, east))
        levels.append(level)
    if sorted(levels) != list(range(104, 145, 5)):
        fail("%s: contour levels %s" % (path, sorted(levels)))


def main():
    runner, addon, folder = sys.argv[1:4]
    os.makedirs(folder, exist_ok=True)
    script = os.path.join(folder, "stretched-contours.scn")
    with open(script, "w") as f:
        f.write(SCENARIO)
    run = subprocess.run([runner, "--addon", addon, script], capture_output=True, text=True)
    if run.returncode != 0:
        fail("the runner failed:\n" + run.stdout + run.stderr)
    for name, (west, east, height) in CASES.items():
        check(os.path.join(folder, name), west, east, height)
    print("stretched_contours: the contour lines span the stretched and the resized terrain")


main()
