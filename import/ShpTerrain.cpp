// import/ShpTerrain.cpp - the preparing steps of the shapefile terrain import.
#include "ShpTerrain.h"

#include "PointFileReading.h"
#include "ShpEntities.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// Turns the entities of a shapefile into survey points and break lines, each step reading and
// changing the same import record. Points are thinned while they are still entities, then points
// and vertices are flattened into meshCoords, which can be thinned again, shifted and clipped.
// Break lines are built last: they refer to coordinates by index, and thinning or clipping
// afterwards would renumber these. Both the point thinning and the crossing search use a cell
// grid, so that only near neighbours are compared.
constexpr Int16 NoTitleEntry = 4;  // of the dialog texts

bool IsPoint(Int32 shapeType)
{
    return shapeType == 1 || shapeType == 11;
}

// Cells of a square grid, each with the indices put into it in order.
class CellGrid {
public:
    // The side divides every coordinate and so must not be zero; the origin only shifts the cell
    // numbers.
    CellGrid(double x0, double y0, double size) : x0_(x0), y0_(y0), size_(size) {}

    Int64 Column(double x) const { return Clamped((x - x0_) / size_); }
    Int64 Row(double y) const { return Clamped((y - y0_) / size_); }
    // Whether the cells of the box, each span bounded before they are multiplied, are at most n.
    static bool AtMost(Int64 c0, Int64 c1, Int64 r0, Int64 r1, Int64 n)
    {
        // With n = 64, 8 by 8 cells pass and 9 by 8 (72) do not. Spans can reach about 2e15, whose
        // product would overflow, hence the two tests before it.
        const Int64 w = c1 - c0 + 1, h = r1 - r0 + 1;
        return w <= n && h <= n && w * h <= n;
    }
    void Add(Int64 column, Int64 row, Int32 index) { cells_[Key(column, row)].push_back(index); }
    const std::vector<Int32>* Cell(Int64 column, Int64 row) const
    {
        const auto found = cells_.find(Key(column, row));
        return found == cells_.end() ? nullptr : &found->second;
    }

private:
    static Int64 Key(Int64 column, Int64 row)
    {
        // The unsigned product wraps without undefined behaviour, also for negative cells. Two
        // distant cells may get the same key; that only adds candidates, since the callers still
        // test the real distance or crossing.
        return Int64(UInt64(column) * 0x7FFFFFFFull + UInt64(row));
    }
    // Cells saturate far out (no cast of a real beyond the integers).
    static Int64 Clamped(double v)
    {
        constexpr double limit = 1e15;
        // Rounding down, not towards zero, keeps the cells left of the origin apart: with origin
        // 10 and side 5, x = 8 gives -0.4 and cell -1, not 0.
        const double c = std::floor(v);
        // The test c == c fails only for NaN, which goes to cell 0.
        return Int64(c > limit ? limit : c < -limit ? -limit : c == c ? c : 0.0);
    }

    double x0_, y0_, size_;
    std::unordered_map<Int64, std::vector<Int32>> cells_;
};

bool Same(const API_Coord& a, const API_Coord& b)
{
    return std::fabs(a.x - b.x) < 1e-7 && std::fabs(a.y - b.y) < 1e-7;
}

}  // namespace

// Keeps a point only when no point kept before it lies closer than d in plan; heights are not
// compared. The earlier point of a close pair wins. Entities that are not points all stay, but
// move ahead of the kept points, so the order of record.entities changes unless the method returns
// early.
void ShpThinPoints(ShpImportRec& record)
{
    ReadProgress window;
    const double d = StartThinning(record, window, 3);
    if (d == 0.0)
        return;
    MV_List<SHPEntityData> points;
    MV_List<SHPEntityData> others;
    for (Int32 e = 0; e < record.entities.count; ++e) {
        window.Step(e + 1);
        (IsPoint(record.entities[e].shapeType) ? points : others)
            .Insert(record.entities[e], -1);
    }
    if (points.count == 0)
        return;
    window.Phase(NoTitleEntry, points.count, false, 0);
    // A kept point closer than d lies in the same or a neighbouring cell of side d.
    CellGrid grid(points[0].x, points[0].y, d * (1.0 + 1e-9));
    std::vector<bool> keep(size_t(points.count), false);
    for (Int32 i = 0; i < points.count; ++i) {
        window.Step(i + 1);
        const SHPEntityData& p = points[i];
        const Int64 c = grid.Column(p.x);
        const Int64 r = grid.Row(p.y);
        bool near = false;
        // The side is at least d, so the nine cells around the point hold every kept point that
        // could be too close.
        for (Int64 dc = -1; dc <= 1 && !near; ++dc)
            for (Int64 dr = -1; dr <= 1 && !near; ++dr)
                if (const std::vector<Int32>* cell = grid.Cell(c + dc, r + dr))
                    for (Int32 k : *cell) {
                        const double dx = points[k].x - p.x;
                        const double dy = points[k].y - p.y;
                        // A point at exactly d stays; comparing squares saves the root.
                        if (dx * dx + dy * dy < d * d) {
                            near = true;
                            break;
                        }
                    }
        if (!near) {
            keep[size_t(i)] = true;
            // Only kept points enter the grid, so a dropped point drops no other. With d = 1 and
            // points at 0, 0.6 and 1.2 on a line, the second goes and the third stays, being 1.2
            // from the first.
            grid.Add(c, r, i);
        }
    }
    window.Phase(NoTitleEntry, points.count, false, 0);
    for (Int32 i = 0; i < points.count; ++i) {
        window.Step(i + 1);
        if (keep[size_t(i)])
            others.Insert(points[i], -1);
    }
    record.entities = others;
}

// Appends to meshCoords without clearing it, so a second call would double the coordinates. The
// order of entity, part and vertex matters: ShpBuildBreakLines joins neighbours in this list.
void ShpBuildMeshCoords(ShpImportRec& record)
{
    for (Int32 e = 0; e < record.entities.count; ++e) {
        const SHPEntityData& entity = record.entities[e];
        // Polygons marked for a part of almost zero area give no coordinates at all, not even from
        // their other parts.
        if (entity.state == 1)
            continue;
        if (IsPoint(entity.shapeType)) {
            // Part index and ring keep their defaults of 0.
            record.meshCoords.Insert(SHPMeshCoord{entity.x, entity.y, entity.z, 0, 0, e}, -1);
            continue;
        }
        const bool polygon = entity.shapeType == 5 || entity.shapeType == 15;
        for (Int32 j = 0; j < entity.parts.count; ++j) {
            const MV_List<API_Coord3D>& points = entity.parts[j].points;
            Int32 n = points.count;
            // A ring's closing vertex repeats its first: each ring's vertices are taken once.
            if (polygon && n > 1 && points[n - 1].x == points[0].x &&
                points[n - 1].y == points[0].y && points[n - 1].z == points[0].z)
                --n;
            // A closed square of five vertices leaves n = 4 and is a ring; A, B, A leaves two and
            // is treated as an open chain.
            const UInt8 ring = polygon && n >= 3 ? 1 : 0;
            for (Int32 i = 0; i < n; ++i) {
                const API_Coord3D& v = points[i];
                record.meshCoords.Insert(SHPMeshCoord{v.x, v.y, v.z, 0, 0, e, j, ring}, -1);
            }
        }
    }
}

// Thins by distance in space, so two coordinates at the same place in plan both stay when their
// heights differ by d or more. The first of a close group in list order is kept, and the survivors
// keep their order but get new indices.
void ShpThinMeshCoords(ShpImportRec& record)
{
    const double d = record.settings.minimumNodeDistance;
    MV_List<SHPMeshCoord>& coords = record.meshCoords;
    if (!record.settings.verticalThinning || d < 0.001 || coords.count == 0)
        return;
    double xMin = EmptyBoxMin, yMin = EmptyBoxMin, xMax = EmptyBoxMax, yMax = EmptyBoxMax;
    for (Int32 i = 0; i < coords.count; ++i) {
        xMin = std::min(xMin, coords[i].x);
        yMin = std::min(yMin, coords[i].y);
        xMax = std::max(xMax, coords[i].x);
        yMax = std::max(yMax, coords[i].y);
    }
    const double width = std::fabs(xMax - xMin);
    const double height = std::fabs(yMax - yMin);
    // Rounding the number of columns down makes each at least d wide: a width of 10 with d = 3
    // gives 3 columns of 3.33. Coordinates closer than d are therefore in the same or adjoining
    // cells. A width below d gives 0 columns and puts everything in column 0.
    const double columns = std::floor(width / d);
    const double rows = std::floor(height / d);
    // The cells in full (a grid wider than 16 bits must not wrap round); the records keep
    // their low 16 bits as scratch.
    std::vector<Int64> column(size_t(coords.count)), row(size_t(coords.count));
    std::unordered_map<Int64, std::vector<Int32>> cells;
    auto key = [](Int64 c, Int64 r) { return Int64(UInt64(c) * 0x7FFFFFFFull + UInt64(r)); };
    for (Int32 i = 0; i < coords.count; ++i) {
        SHPMeshCoord& p = coords[i];
        const Int64 c = width > 0.0 ? Int64((p.x - xMin) * columns / width) : 0;
        const Int64 r = height > 0.0 ? Int64((p.y - yMin) * rows / height) : 0;
        column[size_t(i)] = c;
        row[size_t(i)] = r;
        p.cellColumn = UInt16(c & 0xFFFF);
        p.cellRow = UInt16(r & 0xFFFF);
        cells[key(c, r)].push_back(i);
    }
    std::vector<bool> dropped(size_t(coords.count), false);
    for (Int32 i = 0; i < coords.count; ++i) {
        if (dropped[size_t(i)])
            continue;
        const SHPMeshCoord p = coords[i];
        for (Int64 dc = -1; dc <= 1; ++dc)
            for (Int64 dr = -1; dr <= 1; ++dr) {
                const auto found = cells.find(key(column[size_t(i)] + dc, row[size_t(i)] + dr));
                if (found == cells.end())
                    continue;
                for (Int32 j : found->second) {
                    // Earlier coordinates have already been compared with this one, so each pair
                    // is measured once and the earlier one wins.
                    if (j <= i || dropped[size_t(j)])
                        continue;
                    const double dx = coords[j].x - p.x;
                    const double dy = coords[j].y - p.y;
                    const double dz = coords[j].z - p.z;
                    if (std::sqrt(dx * dx + dy * dy + dz * dz) < d)
                        dropped[size_t(j)] = true;
                }
            }
    }
    // Closes the gaps in place; kept never passes i, so no coordinate is overwritten before it is
    // read.
    Int32 kept = 0;
    for (Int32 i = 0; i < coords.count; ++i)
        if (!dropped[size_t(i)])
            coords[kept++] = coords[i];
    coords.SetSize(kept, true);
}

// Moves the coordinates by the offset in plan, then drops those outside the import area. Each call
// subtracts the offset again, so it belongs once per import.
void ShpOffsetMeshCoords(ShpImportRec& record, const API_Coord& offset)
{
    MV_List<SHPMeshCoord>& coords = record.meshCoords;
    if (std::fabs(offset.x) >= 1e-7 || std::fabs(offset.y) >= 1e-7)
        for (Int32 i = 0; i < coords.count; ++i) {
            coords[i].x -= offset.x;
            coords[i].y -= offset.y;
        }
    if (!record.settings.limitedImport)
        return;
    // The area is in file coordinates while the points are already shifted, so its limits are
    // shifted too: x from 1000 to 2000 with an offset of 900 keeps 100 to 1100. The 1e-7 keeps
    // points on the edge despite rounding.
    const double* area = record.settings.importArea;
    Int32 kept = 0;
    for (Int32 i = 0; i < coords.count; ++i) {
        const SHPMeshCoord& p = coords[i];
        if (p.x >= area[0] - offset.x - 1e-7 && p.x <= area[2] - offset.x + 1e-7 &&
            p.y >= area[1] - offset.y - 1e-7 && p.y <= area[3] - offset.y + 1e-7)
            coords[kept++] = coords[i];
    }
    coords.SetSize(kept, true);
}

bool SegmentsCross(const API_Coord& p1, const API_Coord& p2, const API_Coord& q1,
                   const API_Coord& q2)
{
    // Lines that meet at a common end, as neighbours in a chain do, do not count as crossing.
    if (Same(q1, p1) || Same(q1, p2) || Same(q2, p1) || Same(q2, p2))
        return false;
    // D is the cross product of the two directions. Near zero they are parallel, so overlapping
    // lines on one straight line are not reported either.
    const double D = (q2.y - q1.y) * (p2.x - p1.x) - (q2.x - q1.x) * (p2.y - p1.y);
    if (std::fabs(D) < 1e-5)
        return false;
    // u is the place of the intersection along q and t along p, each 0 at the start and 1 at the
    // end. For (0,0)-(2,2) and (0,2)-(2,0), D = -8 and both are 0.5.
    const double u = ((p1.y - q1.y) * (p2.x - p1.x) + (q1.x - p1.x) * (p2.y - p1.y)) / D;
    // Taken from y when p is nearly vertical, where dividing by its x difference would fail.
    const double t = std::fabs(p2.x - p1.x) < 1e-5
                         ? (u * (q2.y - q1.y) + q1.y - p1.y) / (p2.y - p1.y)
                         : (u * (q2.x - q1.x) + q1.x - p1.x) / (p2.x - p1.x);
    // The ends count, so a line ending in the middle of another crosses it.
    return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
}

// Joins the coordinates of each part into lines, then drops every line that crosses an earlier
// kept one. Without contours or coordinates it returns before touching breakLines or
// breakLineCount.
void ShpBuildBreakLines(ShpImportRec& record)
{
    const MV_List<SHPMeshCoord>& coords = record.meshCoords;
    if (!record.settings.withContours || coords.count == 0)
        return;
    MV_List<SHPConstraintData>& lines = record.breakLines;
    lines.Clear();
    // Consecutive coordinates of one part; a ring's last back to its first.
    const auto samePart = [&](Int32 a, Int32 b) {
        return coords[a].entityIndex == coords[b].entityIndex &&
               coords[a].partIndex == coords[b].partIndex;
    };
    Int32 runStart = 0;
    for (Int32 k = 0; k < coords.count; ++k) {
        if (k + 1 < coords.count && samePart(k, k + 1)) {
            lines.Insert(SHPConstraintData{k, k + 1, 1}, -1);
            continue;
        }
        // A ring at indices 4 to 7 gets 4-5, 5-6, 6-7 and then 7-4. At least three coordinates
        // must be left after thinning and clipping; with two, the closing line would repeat the
        // first one backwards.
        if (coords[k].ring != 0 && k - runStart >= 2)
            lines.Insert(SHPConstraintData{k, runStart, 1}, -1);
        runStart = k + 1;
    }
    const Int32 n = lines.count;
    auto at = [&](Int32 i) { return API_Coord{coords[i].x, coords[i].y}; };
    struct Extent {
        double x0, y0, x1, y1;
    };
    std::vector<Extent> extents(static_cast<size_t>(n));
    double sum = 0.0;
    for (Int32 i = 0; i < n; ++i) {
        const API_Coord a = at(lines[i].start), b = at(lines[i].end);
        extents[size_t(i)] = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                              std::max(a.y, b.y)};
        // The mean of the longer sides sets the cell size, so a typical line covers few cells.
        sum += std::max(extents[size_t(i)].x1 - extents[size_t(i)].x0,
                        extents[size_t(i)].y1 - extents[size_t(i)].y0);
    }
    // Candidates: the lines whose extents (a little widened) share a cell; a line over many
    // cells is a candidate of every line.
    const double cell = n > 0 ? std::max(sum / n, 1e-3) : 1.0;
    // Widening lets lines that just touch at a cell border still share a cell.
    const double margin = 1e-6;
    CellGrid grid(n > 0 ? extents[0].x0 : 0.0, n > 0 ? extents[0].y0 : 0.0, cell);
    std::vector<Int32> wide;
    for (Int32 i = 0; i < n; ++i) {
        const Extent& e = extents[size_t(i)];
        const Int64 c0 = grid.Column(e.x0 - margin), c1 = grid.Column(e.x1 + margin);
        const Int64 r0 = grid.Row(e.y0 - margin), r1 = grid.Row(e.y1 + margin);
        // Over 64 cells a line goes to the separate list, as entering it everywhere would cost too
        // much memory and time.
        if (!CellGrid::AtMost(c0, c1, r0, r1, 64)) {
            wide.push_back(i);
            continue;
        }
        for (Int64 c = c0; c <= c1; ++c)
            for (Int64 r = r0; r <= r1; ++r)
                grid.Add(c, r, i);
    }
    // Holds the last line a for which b was collected, so a line met in several cells is tested
    // once without clearing the list between rounds.
    std::vector<Int32> seen(size_t(n), -1);
    std::vector<Int32> candidates;
    bool anyDropped = false;
    for (Int32 a = 0; a < n; ++a) {
        // A line already dropped must not drop others.
        if (lines[a].keep == 0)
            continue;
        const Extent& ea = extents[size_t(a)];
        candidates.clear();
        auto consider = [&](Int32 b) {
            // Looking only at later lines tests each pair once and lets the earlier line win.
            if (b > a && seen[size_t(b)] != a) {
                seen[size_t(b)] = a;
                candidates.push_back(b);
            }
        };
        const Int64 c0 = grid.Column(ea.x0 - margin), c1 = grid.Column(ea.x1 + margin);
        const Int64 r0 = grid.Row(ea.y0 - margin), r1 = grid.Row(ea.y1 + margin);
        if (!CellGrid::AtMost(c0, c1, r0, r1, 64)) {
            for (Int32 b = a + 1; b < n; ++b)
                consider(b);
        } else {
            for (Int64 c = c0; c <= c1; ++c)
                for (Int64 r = r0; r <= r1; ++r)
                    if (const std::vector<Int32>* in = grid.Cell(c, r))
                        for (Int32 b : *in)
                            consider(b);
            // Lines over many cells are not in the grid and would be missed without this pass.
            for (Int32 b : wide)
                consider(b);
        }
        for (Int32 b : candidates) {
            if (lines[b].keep == 0)
                continue;
            const Extent& eb = extents[size_t(b)];
            const bool xApart = ea.x1 <= eb.x0 || eb.x1 <= ea.x0;
            const bool yApart = ea.y1 <= eb.y0 || eb.y1 <= ea.y0;
            if (xApart && yApart)
                continue;
            if (SegmentsCross(at(lines[a].start), at(lines[a].end), at(lines[b].start),
                              at(lines[b].end))) {
                lines[b].keep = 0;
                anyDropped = true;
            }
        }
    }
    if (anyDropped) {
        Int32 kept = 0;
        for (Int32 i = 0; i < n; ++i)
            if (lines[i].keep != 0)
                lines[kept++] = lines[i];
        lines.SetSize(kept, true);
    }
    // Counts the lines left after the crossing test.
    record.breakLineCount = lines.count;
}
