#!/usr/bin/python3
"""gdal_points.py grid|csv|tsv FILE: the points GDAL reads from a survey file, as JSON on stdout.

grid: an ESRI ASCII grid read as 64-bit reals; one point per cell that is neither GDAL's
      no-data value nor NaN, at the cell's centre (half a cell east of its west edge and north
      of its south edge, as GDAL's geotransform gives the pixel centre), rows from the north,
      west first: {"ok": true, "points": [[x, y, z], ...]}.
csv:  a comma-separated point list P,N,E,Z,D read by GDAL's CSV driver from a copy named .csv,
      with E as x, N as y and Z as z, in the order of the features (features without a
      geometry left out).
tsv:  a headerless, tab-separated list x, y, z read by the same driver (which finds the tab)
      from a copy named .csv, the fields as the coordinates in their order.
When GDAL cannot read the file: {"ok": false, "error": TEXT}. Needs Debian's python3-gdal."""
import json
import math
import os
import shutil
import sys
import tempfile

from osgeo import gdal, ogr

gdal.UseExceptions()


def grid(path):
    ds = gdal.OpenEx(path, gdal.OF_RASTER, open_options=["DATATYPE=Float64"])
    band = ds.GetRasterBand(1)
    x0, dx, _, y0, _, dy = ds.GetGeoTransform()
    nodata = band.GetNoDataValue()
    rows = band.ReadAsArray().tolist()
    points = []
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            if math.isnan(v) or (nodata is not None and v == nodata):
                continue
            points.append([x0 + (c + 0.5) * dx, y0 + (r + 0.5) * dy, v])
    return points


def csv(path, options=None):
    folder = tempfile.mkdtemp()
    try:
        copy = os.path.join(folder, "points.csv")
        shutil.copyfile(path, copy)
        ds = gdal.OpenEx(copy, gdal.OF_VECTOR, open_options=options or [
            "HEADERS=NO", "X_POSSIBLE_NAMES=field_3", "Y_POSSIBLE_NAMES=field_2",
            "Z_POSSIBLE_NAMES=field_4", "AUTODETECT_TYPE=YES"])
        points = []
        for feature in ds.GetLayer(0):
            g = feature.GetGeometryRef()
            if g is not None:  # a line whose coordinate fields are empty has none
                points.append([g.GetX(), g.GetY(), g.GetZ()])
        return points
    finally:
        shutil.rmtree(folder)


def main():
    kind, path = sys.argv[1], sys.argv[2]
    try:
        if kind == "grid":
            points = grid(path)
        elif kind == "tsv":
            points = csv(path, ["HEADERS=NO", "X_POSSIBLE_NAMES=field_1",
                                "Y_POSSIBLE_NAMES=field_2", "Z_POSSIBLE_NAMES=field_3",
                                "AUTODETECT_TYPE=YES"])
        else:
            points = csv(path)
    except Exception as e:  # GDAL's own failures and files it opens as something else
        json.dump({"ok": False, "error": str(e)}, sys.stdout)
        return 0
    json.dump({"ok": True, "points": points}, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
