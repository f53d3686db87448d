#!/bin/sh
# bench/gdal-memory-timing.sh DIR BENCH FILE... - BENCH's reading of each FILE of DIR and GDAL's
# reading of it into an in-memory layer (ogr2ogr to the Memory driver), each as a whole process
# under /usr/bin/time, three runs; a file is named in the output by its name without extension.
# Needs Debian's gdal-bin. The reader scripts (gdal-dxf-, gdal-shp-, gdal-sosi-timing.sh) call it.
set -eu
dir=$1
bench=$2
shift 2
fmt='%e s wall, %U s user, %M KB peak'
for run in 1 2 3; do
  for file in "$@"; do
    name=${file%.*}
    /usr/bin/time -f "ours $name: $fmt" "$bench" --read "$dir/$file" >/dev/null
    /usr/bin/time -f "GDAL $name: $fmt" ogr2ogr -f Memory out "$dir/$file"
  done
done
