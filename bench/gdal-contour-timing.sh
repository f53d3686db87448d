#!/bin/sh
# bench/gdal-contour-timing.sh [BENCH] - contour lines of one surface by our routine and by GDAL.
#
# "contour-bench --grid" times our routine on the terrain's 999,698 triangles (and the host's
# path through a contour object) and writes the same surface as a grid of 1000 x 1000 cells
# with the 100 levels it used. GDAL then draws those levels on the grid: gdal_contour as a whole
# process (reading the grid, writing a shapefile), three runs, and the contour generator alone
# through GDAL's Python bindings into an in-memory layer (the grid read into memory first),
# best of three. Needs Debian's gdal-bin and python3-gdal (Debian's own python3). BENCH defaults to
# build/bench/contour-bench.
set -eu
bench=${1:-build/bench/contour-bench}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bench" --grid "$dir/grid.asc" >"$dir/ours.txt"
grep -v '^gdal-levels' "$dir/ours.txt"
levels=$(sed -n 's/^gdal-levels: //p' "$dir/ours.txt")
for run in 1 2 3; do
  rm -f "$dir"/lines.*
  /usr/bin/time -f "gdal_contour (whole process): %e s wall, %U s user" \
    gdal_contour -q -a elev -fl $levels "$dir/grid.asc" "$dir/lines.shp"
done
/usr/bin/python3 - "$dir/grid.asc" $levels <<'PY'
import sys, time
from osgeo import gdal, ogr
gdal.UseExceptions()
grid = gdal.Translate("", sys.argv[1], format="MEM")
band = grid.GetRasterBand(1)
levels = ",".join(sys.argv[2:])
best = None
for run in range(3):
    source = ogr.GetDriverByName("Memory").CreateDataSource("out")  # keeps the layer alive
    layer = source.CreateLayer("lines")
    t0 = time.perf_counter()
    gdal.ContourGenerateEx(band, layer, options=["FIXED_LEVELS=" + levels])
    ms = (time.perf_counter() - t0) * 1000
    best = ms if best is None else min(best, ms)
    count = layer.GetFeatureCount()
print("GDAL contour generator (in memory): %d lines; best %.1f ms" % (count, best))
PY
