#!/usr/bin/python3
"""dxf_entities.py write|ezdxf|gdal ...: the DXF drawings of the differential test and the
entities that ezdxf and GDAL read from a drawing, as JSON on stdout.

write FOLDER: writes all.dxf (every entity kind the importer reads, with elevations, 3D flags,
      closed flags, extrusions, invisible entities, mixed-case layers, a spline of known curve
      points) and plain.dxf (only entities that GDAL and the importer read alike) into FOLDER.
ezdxf FILE: {"ok": true, "entities": [{"kind", "layer", "closed", "xyz"}]} for the entities of
      the kinds POINT, LINE, LWPOLYLINE, POLYLINE, SPLINE and 3DFACE in the model space and the
      paper space, as the importer reads them: invisible ones (but faces) left out, an
      LWPOLYLINE or POLYLINE of another extrusion than (0, 0, 1) left out, a 2D polyline's
      vertices at its elevation, a polyface mesh's face records left out and its polyline not
      closed, a spline's points on its curve at every knot and at seven more parameters in each
      knot span (its fit points when the curve cannot be made), a face's fourth corner left
      out when it repeats the third.
gdal FILE: {"ok": true, "vertices": [[x, y, z], ...]}: every vertex of every point, line string
      and polygon feature (a polygon's ring without its closing vertex).
When the file cannot be read: {"ok": false, "error": TEXT}."""
import json
import re
import sys


def write(folder):
    import ezdxf

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for name in ("Survey", "Breaks", "MiXeD", "faces"):
        doc.layers.add(name)
    e = 2.5e6  # projected coordinates
    msp.add_point((e + 1.25, e + 2.5, 101.75), dxfattribs={"layer": "Survey"})
    msp.add_point((e + 10, e + 20, 5), dxfattribs={"layer": "SURVEY"})
    msp.add_point((e + 30, e + 30, 1), dxfattribs={"layer": "Hidden"})
    msp.add_line((e, e, 1), (e + 15, e + 5, 2), dxfattribs={"layer": "Breaks"})
    msp.add_line((e + 15, e + 5, 2), (e + 25, e - 5, 3), dxfattribs={"layer": "breaks"})
    open_lw = msp.add_lwpolyline([(e, e + 40), (e + 10, e + 45), (e + 20, e + 40)],
                                 dxfattribs={"layer": "MiXeD", "elevation": 12.5})
    open_lw.closed = False
    closed_lw = msp.add_lwpolyline([(e + 50, e), (e + 60, e), (e + 60, e + 10), (e + 50, e + 10)],
                                   dxfattribs={"layer": "mixed", "elevation": 3.0})
    closed_lw.closed = True
    default_ocs = msp.add_lwpolyline([(e + 70, e), (e + 80, e), (e + 80, e + 10)],
                                     dxfattribs={"layer": "MiXeD", "extrusion": (0, 0, 1)})
    default_ocs.closed = True
    msp.add_lwpolyline([(1, 1), (5, 1), (5, 5)],
                       dxfattribs={"layer": "MiXeD", "extrusion": (0, 0, -1)})
    msp.add_polyline2d([(e + 100, e), (e + 110, e + 2), (e + 120, e)],
                       dxfattribs={"layer": "Breaks", "elevation": (0, 0, 7.25)})
    p3 = msp.add_polyline3d([(e + 130, e, 1), (e + 140, e, 2), (e + 140, e + 10, 3.5)],
                            dxfattribs={"layer": "Breaks"})
    p3.close(True)
    mesh = msp.add_polyface()
    mesh.dxf.layer = "faces"
    mesh.append_face([(e + 200, e, 1), (e + 210, e, 2), (e + 210, e + 10, 3)])
    mesh.append_face([(e + 200, e, 1), (e + 210, e + 10, 3), (e + 200, e + 10, 4)])
    msp.add_3dface([(e + 300, e, 1), (e + 310, e, 2), (e + 310, e + 10, 3), (e + 310, e + 10, 3)],
                   dxfattribs={"layer": "faces"})
    msp.add_3dface([(e + 320, e, 1), (e + 330, e, 2), (e + 330, e + 10, 3), (e + 320, e + 10, 4)],
                   dxfattribs={"layer": "FACES"})
    # A quadratic arc of control points (0,0), (10,20), (20,0): its middle lies at (10,10).
    spline = msp.add_open_spline([(e + 400, e, 0), (e + 410, e + 20, 0), (e + 420, e, 0)],
                                 degree=2, dxfattribs={"layer": "Breaks"})
    spline.dxf.flags = 8
    msp.add_spline(fit_points=[(e + 500, e, 0), (e + 510, e + 5, 1), (e + 520, e, 2),
                               (e + 530, e + 5, 3)], dxfattribs={"layer": "Breaks"})
    doc.saveas(folder + "/all.dxf")
    # This writer leaves group 60 out: the invisible point gets it by hand.
    with open(folder + "/all.dxf") as f:
        text = f.read()
    text = re.sub(r"(\n\s*8\nHidden\n)", r"\1 60\n1\n", text, count=1)
    with open(folder + "/all.dxf", "w") as f:
        f.write(text)

    plain = ezdxf.new("R2000")
    pm = plain.modelspace()
    for i in range(5):
        pm.add_point((e + i * 3.5, e - i * 1.25, i * 0.5), dxfattribs={"layer": "Survey"})
    pm.add_line((e, e, 1), (e + 15, e + 5, 2), dxfattribs={"layer": "Breaks"})
    lw = pm.add_lwpolyline([(e + 50, e), (e + 60, e), (e + 60, e + 10)],
                           dxfattribs={"layer": "MiXeD", "elevation": 3.0})
    lw.closed = True
    pm.add_polyline3d([(e + 130, e, 1), (e + 140, e, 2), (e + 140, e + 10, 3.5)],
                      dxfattribs={"layer": "Breaks"})
    pm.add_3dface([(e + 320, e, 1), (e + 330, e, 2), (e + 330, e + 10, 3), (e + 320, e + 10, 4)],
                  dxfattribs={"layer": "faces"})
    plain.saveas(folder + "/plain.dxf")


def spline_points(s):
    tool = None
    try:
        tool = s.construction_tool()
    except Exception:
        tool = None
    knots = list(s.knots)
    control = list(s.control_points)
    p = s.dxf.degree
    n = len(control)
    if tool is None or n < p + 1 or len(knots) != n + p + 1 or len(control) == 0:
        return [list(v) for v in s.fit_points]
    if s.fit_points and not s.control_points:
        return [list(v) for v in s.fit_points]
    ts = []
    for span in range(p, n):
        a, b = knots[span], knots[span + 1]
        if b > a:
            ts += [a + (b - a) * k / 8.0 for k in range(8)]
    ts.append(knots[n])
    pts = [list(tool.point(t)) for t in ts]
    if s.closed and len(pts) > 1:
        pts.pop()
    return pts


def default_extrusion(entity):
    x, y, z = entity.dxf.get("extrusion", (0, 0, 1))
    return abs(x) < 1e-12 and abs(y) < 1e-12 and z > 0


def read_ezdxf(path):
    import ezdxf
    from ezdxf import recover

    try:
        doc = ezdxf.readfile(path)
    except Exception:
        doc, _ = recover.readfile(path)
    out = []
    layouts = [doc.modelspace()]
    try:
        layouts.append(doc.layouts.active_layout())
    except Exception:
        pass
    for layout in layouts:
        for entity in layout:
            kind = entity.dxftype()
            if kind not in ("POINT", "LINE", "LWPOLYLINE", "POLYLINE", "SPLINE", "3DFACE"):
                continue
            if kind != "3DFACE" and entity.dxf.get("invisible", 0):
                continue
            closed = False
            if kind == "POINT":
                xyz = [list(entity.dxf.location)]
            elif kind == "LINE":
                xyz = [list(entity.dxf.start), list(entity.dxf.end)]
            elif kind == "LWPOLYLINE":
                if not default_extrusion(entity):
                    continue
                z = entity.dxf.get("elevation", 0.0)
                xyz = [[x, y, z] for x, y in entity.get_points("xy")]
                closed = bool(entity.closed) or bool(entity.dxf.flags & 32)
            elif kind == "POLYLINE":
                if not default_extrusion(entity):
                    continue
                flags = entity.dxf.flags
                three_d = flags & 88
                mesh = flags & 80
                elevation = entity.dxf.get("elevation", (0, 0, 0))[2]
                xyz = []
                for v in entity.vertices:
                    vf = v.dxf.get("flags", 0)
                    if vf & 128 and not vf & 64:
                        continue
                    x, y, z = v.dxf.location
                    xyz.append([x, y, z if three_d else elevation])
                closed = bool(flags & 33) and not mesh
            elif kind == "SPLINE":
                xyz = spline_points(entity)
                closed = bool(entity.dxf.flags & 33)
            else:
                c = [list(v) for v in (entity.dxf.vtx0, entity.dxf.vtx1, entity.dxf.vtx2,
                                       entity.dxf.vtx3)]
                if all(abs(c[2][i] - c[3][i]) < 1e-7 for i in range(3)):
                    c = c[:3]
                xyz = c
                closed = True
            out.append({"kind": kind, "layer": entity.dxf.layer, "closed": closed,
                        "xyz": [[float(a) for a in v] for v in xyz]})
    return out


def read_gdal(path):
    from osgeo import gdal, ogr

    gdal.UseExceptions()
    ds = ogr.Open(path)
    out = []

    def walk(g):
        t = ogr.GT_Flatten(g.GetGeometryType())
        if t in (ogr.wkbPoint, ogr.wkbLineString):
            pts = [list(g.GetPoint(i)) for i in range(g.GetPointCount())]
            if len(pts) > 2 and pts[0] == pts[-1]:
                pts.pop()
            out.extend(pts)
        elif t == ogr.wkbLinearRing or t == ogr.wkbPolygon or g.GetGeometryCount() > 0:
            if t == ogr.wkbPolygon:
                for r in range(g.GetGeometryCount()):
                    ring = g.GetGeometryRef(r)
                    pts = [list(ring.GetPoint(i)) for i in range(ring.GetPointCount())]
                    out.extend(pts[:-1] if len(pts) > 1 and pts[0] == pts[-1] else pts)
            else:
                for i in range(g.GetGeometryCount()):
                    walk(g.GetGeometryRef(i))

    layer = ds.GetLayer(0)
    for feature in layer:
        g = feature.GetGeometryRef()
        if g is not None:
            walk(g)
    return out


def main():
    mode = sys.argv[1]
    if mode == "write":
        write(sys.argv[2])
        print(json.dumps({"ok": True}))
        return
    try:
        if mode == "ezdxf":
            print(json.dumps({"ok": True, "entities": read_ezdxf(sys.argv[2])}))
        else:
            print(json.dumps({"ok": True, "vertices": read_gdal(sys.argv[2])}))
    except Exception as error:  # noqa: BLE001 - any failure is the oracle's "cannot read"
        print(json.dumps({"ok": False, "error": str(error)}))


if __name__ == "__main__":
    main()
