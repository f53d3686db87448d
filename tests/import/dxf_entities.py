#!/usr/bin/python3
"""dxf_entities.py write|ezdxf|gdal ...: the DXF drawings of the differential test and the
entities that ezdxf and GDAL read from a drawing, as JSON on stdout.

write FOLDER: writes all.dxf (every entity kind the importer reads, with elevations, 3D flags,
      closed flags, extrusions, invisible entities, mixed-case layers, a spline of known curve
      points), plain.dxf (only entities that GDAL and the importer read alike), ocs.dxf
      (polylines in tilted and flipped planes, with bulges below and above a half circle in
      both senses) and ocs-gdal.dxf (the same less what GDAL reads otherwise) into FOLDER.
ezdxf FILE: {"ok": true, "entities": [{"kind", "layer", "closed", "xyz"}]} for the entities of
      the kinds POINT, LINE, LWPOLYLINE, POLYLINE, SPLINE and 3DFACE in the model space and the
      paper space, as the importer reads them: invisible ones (but faces) left out, an
      LWPOLYLINE's or 2D POLYLINE's vertices at its elevation in its object coordinates, each
      bulge's arc divided into 36 equal steps (the default segmentation), then in world
      coordinates (one of an extrusion of no length left out), a polyface mesh's face records left out and its polyline not
      closed, a spline's points on its curve at every knot and at seven more parameters in each
      knot span (its fit points when the curve cannot be made), a face's fourth corner left
      out when it repeats the third.
gdal FILE: {"ok": true, "vertices": [[x, y, z], ...]}: every vertex of every point, line string
      and polygon feature (a polygon's ring without its closing vertex).
gdal-lines FILE: {"ok": true, "lines": [[[x, y, z], ...], ...]}: the vertices of each line
      string and polygon ring (closing vertex kept) as GDAL gives them, arcs in its own steps.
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

    ocs_drawing(folder + "/ocs.dxf", False)
    ocs_drawing(folder + "/ocs-gdal.dxf", True)


def ocs_drawing(path, for_gdal):
    """Polylines in four planes with bulges below and above a half circle in both senses. For
    GDAL, without what GDAL 3.6 reads otherwise: a positive bulge above 1 becomes the other,
    smaller arc of the circle (its issue 1839), and a 2D POLYLINE's vertices lie at z 0
    whatever its elevation."""
    import ezdxf

    ocs = ezdxf.new("R2000")
    om = ocs.modelspace()
    normals = [(0, 0, -1), (0.3, -0.4, 0.8660254037844386), (1, 0, 0), (0.01, 0.005, 1)]
    bulges = [0.4, -0.4, 1.5, -1.5, 1.0, -1.0]
    for i, n in enumerate(normals):
        for j, b in enumerate(bulges):
            if for_gdal and b > 1:
                continue
            x0, y0 = 100.0 * i + 20.0 * j, 30.0 * i
            pts = [(x0, y0, 0, 0, b), (x0 + 10, y0, 0, 0, 0), (x0 + 10, y0 + 10, 0, 0, -b / 2)]
            lw = om.add_lwpolyline(pts, format="xyseb",
                                   dxfattribs={"layer": "Arcs", "extrusion": n,
                                               "elevation": 2.5 + i})
            lw.closed = j % 2 == 1
        p2 = om.add_polyline2d([(1000.0 + 20 * i, 0), (1010.0 + 20 * i, 0), (1010.0 + 20 * i, 10)],
                               format="xy",
                               dxfattribs={"layer": "Arcs", "extrusion": n,
                                           "elevation": (0, 0, 0 if for_gdal else 1.5)})
        for k, v in enumerate(p2.vertices):
            v.dxf.bulge = [0.7, -1.2, 0.0][k]
    om.add_point((5e5, 6.6e6, 12.0), dxfattribs={"layer": "Points", "extrusion": (0, 0.6, 0.8)})
    ocs.saveas(path)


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


def has_extrusion(entity):
    x, y, z = entity.dxf.get("extrusion", (0, 0, 1))
    return x * x + y * y + z * z > 0


def plane_points(entity, vertices, closed):
    """vertices: (x, y, z, bulge) in object coordinates; the world points with each bulge's arc
    divided into 36 equal steps."""
    import math

    from ezdxf.math import Vec2, bulge_to_arc

    ocs = entity.ocs()
    out = []
    n = len(vertices)
    for i, (x, y, z, b) in enumerate(vertices):
        out.append((x, y, z))
        if i + 1 == n and not closed:
            break
        q = vertices[(i + 1) % n]
        if b == 0 or (q[0] == x and q[1] == y):
            continue
        center, _, _, radius = bulge_to_arc(Vec2(x, y), Vec2(q[0], q[1]), b)
        a0 = math.atan2(y - center.y, x - center.x)
        sweep = 4.0 * math.atan(b)
        for k in range(1, 36):
            a = a0 + sweep * k / 36.0
            out.append((center.x + radius * math.cos(a), center.y + radius * math.sin(a), z))
    return [list(ocs.to_wcs(p)) for p in out]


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
                if not has_extrusion(entity):
                    continue
                z = entity.dxf.get("elevation", 0.0)
                closed = bool(entity.closed) or bool(entity.dxf.flags & 32)
                xyz = plane_points(entity, [(x, y, z, b) for x, y, b in entity.get_points("xyb")],
                                   closed)
            elif kind == "POLYLINE":
                if not has_extrusion(entity):
                    continue
                flags = entity.dxf.flags
                three_d = flags & 88
                mesh = flags & 80
                elevation = entity.dxf.get("elevation", (0, 0, 0))[2]
                closed = bool(flags & 33) and not mesh
                vertices = []
                for v in entity.vertices:
                    vf = v.dxf.get("flags", 0)
                    if vf & 128 and not vf & 64:
                        continue
                    x, y, z = v.dxf.location
                    vertices.append((x, y, z if three_d else elevation, v.dxf.get("bulge", 0.0)))
                if three_d:
                    xyz = [[x, y, z] for x, y, z, _ in vertices]
                else:
                    xyz = plane_points(entity, vertices, bool(flags & 33))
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


def read_gdal_lines(path):
    from osgeo import gdal, ogr

    gdal.UseExceptions()
    ds = ogr.Open(path)
    out = []

    def walk(g):
        if g.GetGeometryCount() > 0:
            for i in range(g.GetGeometryCount()):
                walk(g.GetGeometryRef(i))
        elif g.GetPointCount() > 1:
            out.append([list(g.GetPoint(i)) for i in range(g.GetPointCount())])

    layer = ds.GetLayer(0)
    for feature in layer:
        g = feature.GetGeometryRef()
        if g is not None:
            walk(g.GetLinearGeometry())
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
        elif mode == "gdal-lines":
            print(json.dumps({"ok": True, "lines": read_gdal_lines(sys.argv[2])}))
        else:
            print(json.dumps({"ok": True, "vertices": read_gdal(sys.argv[2])}))
    except Exception as error:  # noqa: BLE001 - any failure is the oracle's "cannot read"
        print(json.dumps({"ok": False, "error": str(error)}))


if __name__ == "__main__":
    main()
