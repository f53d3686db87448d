#!/bin/sh
# bench/gdal-sosi-timing.sh DIR [BENCH] - our SOSI reading and assembly and GDAL's reading of the
# file that "sosi-read-bench --dir DIR" wrote, each as a whole process under /usr/bin/time:
# GDAL's reading into an in-memory layer (ogr2ogr to the Memory driver). Needs Debian's gdal-bin.
# BENCH defaults to build/bench/sosi-read-bench.
set -eu
dir=$1
bench=${2:-build/bench/sosi-read-bench}
fmt='%e s wall, %U s user, %M KB peak'
for run in 1 2 3; do
  /usr/bin/time -f "ours survey: $fmt" "$bench" --read "$dir/survey.sos" >/dev/null
  /usr/bin/time -f "GDAL survey: $fmt" ogr2ogr -f Memory out "$dir/survey.sos"
done
