#!/bin/sh
# bench/gdal-dxf-timing.sh DIR [BENCH] - our DXF reader and GDAL's on the drawings that
# "dxf-read-bench --dir DIR" wrote, each as a whole process under /usr/bin/time: GDAL's reading
# into an in-memory layer (ogr2ogr to the Memory driver). Needs Debian's gdal-bin. BENCH
# defaults to build/bench/dxf-read-bench.
set -eu
dir=$1
bench=${2:-build/bench/dxf-read-bench}
fmt='%e s wall, %U s user, %M KB peak'
for run in 1 2 3; do
  for name in points polylines; do
    /usr/bin/time -f "ours $name: $fmt" "$bench" --read "$dir/$name.dxf" >/dev/null
    /usr/bin/time -f "GDAL $name: $fmt" ogr2ogr -f Memory out "$dir/$name.dxf"
  done
done
