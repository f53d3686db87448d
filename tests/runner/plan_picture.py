#!/usr/bin/env python3
# tests/runner/plan_picture.py - the plan picture a scenario writes, read with an XML parser.
#
# Usage: plan_picture.py RUNNER ADDON WORKFOLDER. Writes a scenario into WORKFOLDER that draws a
# terrain at projected coordinates with its contour-lines object, a line, a hotspot and a fill,
# and writes the plan with the verb "plan"; runs it with --plan as well. Both pictures must
# parse, hold the same drawing, and show the contour lines where the plane's levels lie once
# their coordinates are moved back by the picture's origin. A section window's picture holds
# what was drawn there and nothing of the floor plan.
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"

SCENARIO = """# The plan picture of a terrain with its contour lines at projected coordinates.
load
library-folder add {addon-folder}/VEQ_Library
draw mesh 6600000,4600000,100 6600200,4600000,120 6600200,4600100,125 6600000,4600100,105
select 1
show-3d selection
save-3d-model embedded/CLplan.gsm
show-3d all
select none
place-object GX3_CONTOURLINES 0 0 macro_name=CLplan quota_minima=100 quota_massima=130 passo=1
draw line 6600000 4600000 6600200 4600100
draw hotspot 6600010 4600010
draw hatch 6600000,4600000 6600050,4600000 6600050,4600050
plan plan-verb.svg
draw section 6600000 4599900 6600200 4599900
window section
draw line 10 0 30 5
plan section-verb.svg
window floor-plan
"""


def fail(message):
    print("plan_picture: " + message)
    sys.exit(1)


def points(text):
    return [tuple(float(v) for v in p.split(",")) for p in text.split()]


def check(path):
    root = ET.parse(path).getroot()
    if root.tag != SVG + "svg":
        fail(path + ": the root is " + root.tag)
    x0 = float(root.get("data-origin-x"))
    y0 = float(root.get("data-origin-y"))
    width, height = (float(v) for v in root.get("viewBox").split()[2:])
    if not (200 < width < 300 and 100 < height < 200):
        fail("%s: a drawing of %g x %g for a terrain of 200 x 100" % (path, width, height))
    objects = [g for g in root.iter(SVG + "g") if g.get("data-part") == "GX3_CONTOURLINES"]
    if len(objects) != 1:
        fail("%s: %d contour objects" % (path, len(objects)))
    lines = objects[0].findall(SVG + "polyline")
    # Levels 101 to 124 cross z = 100 + 0.1 (x - x0) + 0.05 (y - y0); 100 and 125 are corners.
    if len(lines) != 24:
        fail("%s: %d contour lines, 24 expected" % (path, len(lines)))
    levels = []
    for line in lines:
        zs = [100 + 0.1 * (x0 + px - 6600000) + 0.05 * (y0 - py - 4600000)
              for px, py in points(line.get("points"))]
        level = round(zs[0])
        if any(abs(z - level) > 1e-5 for z in zs):
            fail("%s: a contour line is not at one level: %s" % (path, zs[:4]))
        levels.append(level)
    if sorted(levels) != list(range(101, 125)):
        fail("%s: contour levels %s" % (path, sorted(levels)))
    for kind in ("mesh", "line", "hotspot", "fill"):
        if not any(g.get("class") == kind for g in root.iter(SVG + "g")):
            fail("%s: no %s drawn" % (path, kind))
    bar = [g for g in root.iter(SVG + "g") if g.get("class") == "scale-bar"]
    if len(bar) != 1 or float(bar[0].get("data-length")) not in (20.0, 50.0, 100.0):
        fail("%s: the scale bar is missing or odd" % path)
    return ET.tostring(root)


def main():
    runner, addon, folder = sys.argv[1:4]
    os.makedirs(folder, exist_ok=True)
    script = os.path.join(folder, "plan-picture.scn")
    with open(script, "w") as f:
        f.write(SCENARIO)
    option = os.path.join(folder, "plan-option.svg")
    run = subprocess.run([runner, "--addon", addon, "--plan", option, script],
                         capture_output=True, text=True)
    if run.returncode != 0:
        fail("the runner failed:\n" + run.stdout + run.stderr)
    if check(os.path.join(folder, "plan-verb.svg")) != check(option):
        fail("the verb's and the option's pictures differ")
    section = ET.parse(os.path.join(folder, "section-verb.svg")).getroot()
    kinds = sorted(g.get("class") for g in section.iter(SVG + "g") if g.get("data-guid"))
    if kinds != ["line"]:
        fail("the section window's picture holds %s, one line expected" % kinds)
    x0 = float(section.get("data-origin-x"))
    y0 = float(section.get("data-origin-y"))
    line = section.find(".//" + SVG + "g[@class='line']/" + SVG + "polyline")
    ends = [(x0 + x, y0 - y) for x, y in points(line.get("points"))]
    if any(abs(a - b) > 1e-9 for p, q in zip(ends, [(10, 0), (30, 5)]) for a, b in zip(p, q)):
        fail("the section window's line lies at %s, drawn from (10, 0) to (30, 5)" % ends)
    print("plan_picture: both pictures hold the terrain and its 24 contour lines")


main()
