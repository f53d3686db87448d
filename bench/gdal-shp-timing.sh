#!/bin/sh
# bench/gdal-shp-timing.sh DIR [BENCH] - our shapefile reading and GDAL's on the file that
# "shp-read-bench --dir DIR" wrote (10^6 PointZ records and a table of three fields), each as a
# whole process under /usr/bin/time: GDAL's reading into an in-memory layer (ogr2ogr to the
# Memory driver). Needs Debian's gdal-bin. BENCH defaults to build/bench/shp-read-bench.
set -eu
dir=$1
bench=${2:-build/bench/shp-read-bench}
fmt='%e s wall, %U s user, %M KB peak'
for run in 1 2 3; do
  /usr/bin/time -f "ours points: $fmt" "$bench" --read "$dir/points.shp" >/dev/null
  /usr/bin/time -f "GDAL points: $fmt" ogr2ogr -f Memory out "$dir/points.shp"
done
