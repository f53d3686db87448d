#!/bin/sh
# bench/gdal-read-timing.sh DIR [BENCH] - our readers and GDAL's tools on the files that
# "import-read-bench --dir DIR" wrote, each as a whole process under /usr/bin/time: the grid
# read into memory as 64-bit reals (gdal_translate to the MEM driver) and the text points into
# an in-memory layer (ogr2ogr to the Memory driver, tab-separated fields as x, y, z). Needs
# Debian's gdal-bin. BENCH defaults to build/bench/import-read-bench.
set -eu
dir=$1
bench=${2:-build/bench/import-read-bench}
fmt='%e s wall, %U s user, %M KB peak'
for run in 1 2 3; do
  /usr/bin/time -f "ours grid: $fmt" "$bench" --read-grid "$dir/grid.asc" >/dev/null
  /usr/bin/time -f "GDAL grid: $fmt" gdal_translate -q -of MEM -oo DATATYPE=Float64 \
    "$dir/grid.asc" mem
  /usr/bin/time -f "ours text: $fmt" "$bench" --read-text "$dir/points.csv" >/dev/null
  /usr/bin/time -f "GDAL text: $fmt" ogr2ogr -f Memory out "$dir/points.csv" -oo HEADERS=NO \
    -oo X_POSSIBLE_NAMES=field_1 -oo Y_POSSIBLE_NAMES=field_2 -oo Z_POSSIBLE_NAMES=field_3 \
    -oo AUTODETECT_TYPE=YES
done
