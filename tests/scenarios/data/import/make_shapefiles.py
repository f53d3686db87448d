#!/usr/bin/env python3
"""Writes the small shapefiles of tests/scenarios/shp-terrain.scn beside this script.

survey-points: three PointZ at projected coordinates with a table of a text field CODE, a real
field H (two decimals) and a whole-number field NR; breaks: one PolyLineZ of three vertices and
a second one of two that crosses its first edge; cut.shp: the first 60 bytes of breaks.shp (its
header cut), with a table; nodbf.shp: survey-points.shp without a table; parcels (for
shp-objects.scn): two Polygon shapes of one ring each, a square and a ring whose edges cross,
with a table of a text field NAME, a real field AREA (two decimals) and a whole-number field ID;
holes: one Polygon of an outer ring (clockwise) and its hole; multipoints: one MultiPointZ of
three points, one of them with an x that is not a number; cut-record.shp: breaks.shp cut after
its first record, its header still declaring both.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def shp(shape_type, contents, boxes):
    records = b""
    for number, content in enumerate(contents, 1):
        records += struct.pack(">ii", number, len(content) // 2) + content
    xs = [b[0] for b in boxes] + [b[2] for b in boxes]
    ys = [b[1] for b in boxes] + [b[3] for b in boxes]
    zs = [b[4] for b in boxes] + [b[5] for b in boxes]
    header = struct.pack(">7i", 9994, 0, 0, 0, 0, 0, (100 + len(records)) // 2)
    header += struct.pack("<2i8d", 1000, shape_type, min(xs), min(ys), max(xs), max(ys),
                          min(zs), max(zs), 0.0, 0.0)
    return header + records


def point_z(x, y, z):
    return struct.pack("<i4d", 11, x, y, z, 0.0), (x, y, x, y, z, z)


def polyline_z(points):
    xs, ys, zs = zip(*points)
    box = (min(xs), min(ys), max(xs), max(ys))
    content = struct.pack("<i4d2ii", 13, *box, 1, len(points), 0)
    content += b"".join(struct.pack("<2d", x, y) for x, y, _ in points)
    content += struct.pack("<2d", min(zs), max(zs)) + struct.pack(f"<{len(zs)}d", *zs)
    return content, box + (min(zs), max(zs))


def polygon(ring):
    xs, ys = zip(*ring)
    box = (min(xs), min(ys), max(xs), max(ys))
    content = struct.pack("<i4d2ii", 5, *box, 1, len(ring), 0)
    content += b"".join(struct.pack("<2d", x, y) for x, y in ring)
    return content, box + (0.0, 0.0)


def dbf(fields, rows):
    record_size = 1 + sum(length for _, _, length, _ in fields)
    header_size = 32 + 32 * len(fields) + 1
    out = struct.pack("<4BIHH20x", 3, 126, 12, 27, len(rows), header_size, record_size)
    for name, kind, length, decimals in fields:
        out += name.encode().ljust(11, b"\0") + kind.encode() + b"\0" * 4
        out += struct.pack("<BB14x", length, decimals)
    out += b"\r"
    for row in rows:
        out += b" "
        for (_, kind, length, _), value in zip(fields, row):
            text = str(value).encode()
            out += text.ljust(length) if kind == "C" else text.rjust(length)
    return out + b"\x1a"


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


points = [point_z(512000.0, 6600000.0, 101.5), point_z(512040.0, 6600000.0, 102.25),
          point_z(512000.0, 6600040.0, 103.0)]
survey = shp(11, [c for c, _ in points], [b for _, b in points])
write("survey-points.shp", survey)
write("survey-points.dbf", dbf([("CODE", "C", 8, 0), ("H", "N", 10, 2), ("NR", "N", 4, 0)],
                               [("A1", "10.50", 1), ("A2", "11.25", 2), ("A3", "12.00", 3)]))
write("nodbf.shp", survey)

lines = [polyline_z([(512000.0, 6600100.0, 50.0), (512030.0, 6600100.0, 51.0),
                     (512060.0, 6600130.0, 52.0)]),
         polyline_z([(512015.0, 6600080.0, 49.0), (512015.0, 6600120.0, 49.5)])]
breaks = shp(13, [c for c, _ in lines], [b for _, b in lines])
breaks_table = dbf([("NAME", "C", 6, 0)], [("edge",), ("cross",)])
write("breaks.shp", breaks)
write("breaks.dbf", breaks_table)
write("cut.shp", breaks[:60])
write("cut.dbf", breaks_table)

E, N = 512000.0, 6600000.0
rings = [polygon([(E, N), (E + 10, N), (E + 10, N + 10), (E, N + 10), (E, N)]),
         polygon([(E + 20, N), (E + 40, N + 10), (E + 40, N), (E + 20, N + 5), (E + 20, N)])]
write("parcels.shp", shp(5, [c for c, _ in rings], [b for _, b in rings]))
write("parcels.dbf", dbf([("NAME", "C", 10, 0), ("AREA", "N", 8, 2), ("ID", "N", 4, 0)],
                         [("Pine", "12.75", 3), ("Oak", "1.50", 12)]))


def rings_polygon(rings):
    points = [p for ring in rings for p in ring]
    xs, ys = zip(*points)
    box = (min(xs), min(ys), max(xs), max(ys))
    starts, at = [], 0
    for ring in rings:
        starts.append(at)
        at += len(ring)
    content = struct.pack("<i4d2i", 5, *box, len(rings), len(points))
    content += struct.pack(f"<{len(starts)}i", *starts)
    content += b"".join(struct.pack("<2d", x, y) for x, y in points)
    return content, box + (0.0, 0.0)


def multipoint_z(points):
    finite = [p for p in points if p[0] == p[0]]
    xs, ys, zs = zip(*finite)
    box = (min(xs), min(ys), max(xs), max(ys))
    content = struct.pack("<i4di", 18, *box, len(points))
    content += b"".join(struct.pack("<2d", x, y) for x, y, _ in points)
    content += struct.pack("<2d", min(zs), max(zs))
    content += struct.pack(f"<{len(points)}d", *[z for _, _, z in points])
    return content, box + (min(zs), max(zs))


holed = [rings_polygon([[(E, N), (E, N + 10), (E + 10, N + 10), (E + 10, N), (E, N)],
                        [(E + 2, N + 2), (E + 4, N + 2), (E + 4, N + 4), (E + 2, N + 4),
                         (E + 2, N + 2)]])]
write("holes.shp", shp(5, [c for c, _ in holed], [b for _, b in holed]))
write("holes.dbf", dbf([("NAME", "C", 10, 0)], [("Yard",)]))
many = [multipoint_z([(E, N, 10.5), (float("nan"), N + 5, 11.0), (E + 5, N + 5, 12.25)])]
write("multipoints.shp", shp(18, [c for c, _ in many], [b for _, b in many]))
write("multipoints.dbf", dbf([("NAME", "C", 10, 0)], [("Spots",)]))
first_record = 100 + 8 + len(lines[0][0])
write("cut-record.shp", breaks[:first_record])
write("cut-record.dbf", breaks_table)
