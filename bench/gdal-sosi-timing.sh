#!/bin/sh
# bench/gdal-sosi-timing.sh DIR [BENCH] - our SOSI reading and assembly and GDAL's reading of the
# file that "sosi-read-bench --dir DIR" wrote, each as a whole process under /usr/bin/time:
# GDAL's reading into an in-memory layer (ogr2ogr to the Memory driver). Needs Debian's gdal-bin.
# BENCH defaults to build/bench/sosi-read-bench.
set -eu
exec "$(dirname "$0")/gdal-memory-timing.sh" "$1" "${2:-build/bench/sosi-read-bench}" survey.sos
