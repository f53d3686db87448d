#!/bin/sh
# bench/gdal-dxf-timing.sh DIR [BENCH] - our DXF reader and GDAL's on the drawings that
# "dxf-read-bench --dir DIR" wrote, each as a whole process under /usr/bin/time: GDAL's reading
# into an in-memory layer (ogr2ogr to the Memory driver). Needs Debian's gdal-bin. BENCH
# defaults to build/bench/dxf-read-bench.
set -eu
exec "$(dirname "$0")/gdal-memory-timing.sh" "$1" "${2:-build/bench/dxf-read-bench}" \
  points.dxf polylines.dxf
