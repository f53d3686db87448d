#!/bin/sh
# bench/gdal-shp-timing.sh DIR [BENCH] - our shapefile reading and GDAL's on the file that
# "shp-read-bench --dir DIR" wrote (10^6 PointZ records and a table of three fields), each as a
# whole process under /usr/bin/time: GDAL's reading into an in-memory layer (ogr2ogr to the
# Memory driver). Needs Debian's gdal-bin. BENCH defaults to build/bench/shp-read-bench.
set -eu
exec "$(dirname "$0")/gdal-memory-timing.sh" "$1" "${2:-build/bench/shp-read-bench}" points.shp
