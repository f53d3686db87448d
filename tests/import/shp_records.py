#!/usr/bin/python3
"""shp_records.py FILE: GDAL's reading of a shapefile, record by record, as JSON on stdout.

The file and its companions (same base name) are copied into a scratch folder, where a missing
.shx is rebuilt (SHAPE_RESTORE_SHX). Every feature: {"fid", "type": the geometry's WKB type with
its Z and M flags ({"name", "z", "m"}), "parts": [[[x, y, z, m], ...], ...] (z and m null when the
geometry lacks them; a point is one part of one point, multi geometries their members' rings in
order), "holes": for each part whether it is an inner ring of a polygon, "values": {field name: text as GDAL gives it, or null when unset}, "types": {field name:
GDAL's field type name}}. {"ok": false, "error": TEXT} when GDAL cannot read the file. Needs
Debian's python3-gdal."""
import glob
import json
import os
import shutil
import sys
import tempfile

from osgeo import gdal, ogr

gdal.UseExceptions()


def parts(geom):
    if geom is None:
        return []
    n = geom.GetGeometryCount()
    if n > 0:
        out = []
        for i in range(n):
            out.extend(parts(geom.GetGeometryRef(i)))
        return out
    z, m = geom.Is3D(), geom.IsMeasured()
    out = []
    for i in range(geom.GetPointCount()):
        p = geom.GetPointZM(i)
        out.append([p[0], p[1], p[2] if z else None, p[3] if m else None])
    return [out]


def holes(geom):
    if geom is None:
        return []
    flat = ogr.GT_Flatten(geom.GetGeometryType())
    if flat == ogr.wkbPolygon:
        return [i > 0 for i in range(geom.GetGeometryCount())]
    n = geom.GetGeometryCount()
    if n > 0:
        out = []
        for i in range(n):
            out.extend(holes(geom.GetGeometryRef(i)))
        return out
    return [False]


def text(s):
    """A field's text as valid UTF-8 (bytes GDAL could not decode become U+FFFD)."""
    return s.encode("utf-8", "surrogateescape").decode("utf-8", "replace")


def main():
    src = sys.argv[1]
    base = os.path.splitext(src)[0]
    tmp = tempfile.mkdtemp()
    try:
        for f in glob.glob(glob.escape(base) + ".*"):
            shutil.copy(f, tmp)
        path = os.path.join(tmp, os.path.basename(src))
        gdal.SetConfigOption("SHAPE_RESTORE_SHX", "YES")
        ds = gdal.OpenEx(path, gdal.OF_VECTOR)
        layer = ds.GetLayer(0)
        defn = layer.GetLayerDefn()
        names = [defn.GetFieldDefn(i).GetName() for i in range(defn.GetFieldCount())]
        types = {defn.GetFieldDefn(i).GetName(): defn.GetFieldDefn(i).GetTypeName()
                 for i in range(defn.GetFieldCount())}
        feats = []
        for f in layer:
            g = f.GetGeometryRef()
            t = None
            if g is not None:
                t = {"name": ogr.GeometryTypeToName(ogr.GT_Flatten(g.GetGeometryType())),
                     "z": bool(g.Is3D()), "m": bool(g.IsMeasured())}
            feats.append({"fid": f.GetFID(), "type": t, "parts": parts(g), "holes": holes(g),
                          "values": {n: (text(f.GetFieldAsString(i)) if f.IsFieldSet(i) and not f.IsFieldNull(i) else None)
                                     for i, n in enumerate(names)}})
        print(json.dumps({"ok": True, "fields": names, "types": types, "features": feats}))
    except Exception as e:  # GDAL's refusal
        print(json.dumps({"ok": False, "error": str(e)}))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


main()
