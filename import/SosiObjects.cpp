// import/SosiObjects.cpp - reading, thinning and assembling SOSI objects.
#include "SosiObjects.h"

#include "PointFileReading.h"
#include "SosiReader.h"
#include "SurveyValues.h"

#include <cmath>
#include <functional>
#include <queue>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

namespace {

// Shared threshold of the whole assembly: two coordinates nearer than this count as equal, a point
// filter distance below it switches the point tests off, and a height at or below it counts as
// low.
constexpr double Eps = 1e-7;
constexpr Int16 ProgressInterpretationEntry = 167;

// Squared horizontal distance. Heights take no part, so (0, 0, 5) and (0, 0, 9) are at distance 0
// for every thinning. Callers compare it with d * d, which spares the square root.
double Dist2(const API_Coord3D& a, const API_Coord3D& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool SameXY(const API_Coord3D& a, const API_Coord3D& b)
{
    return std::fabs(a.x - b.x) < Eps && std::fabs(a.y - b.y) < Eps;
}

// Copies the text into a standard string so that names and numbers can serve as hash map keys. A
// null buffer gives the empty key. The comparison is exact, unit by unit, so case matters.
std::u16string Key(const MV_String& text)
{
    if (text.buffer == nullptr)
        return std::u16string();
    return std::u16string(reinterpret_cast<const char16_t*>(text.buffer), text.length);
}

std::u16string Key(const GS::UniChar* units, UInt32 length)
{
    return std::u16string(reinterpret_cast<const char16_t*>(units), length);
}

// Points of the plane found by cells of a fixed size, the size taken from the first distance
// asked for; a distance of many cells falls back to a scan over every point.
class PointGrid {
public:
    // Until the first usable query has fixed the cell size, points are just stored; AnyClose files
    // them into cells later. From then on each new point goes into its cell at once.
    void Add(const API_Coord3D& p)
    {
        points_.push_back(p);
        if (cell_ > 0.0)
            cells_[CellKey(p.x, p.y)].push_back(points_.size() - 1);
    }

    // Whether a point lies closer than d horizontally (squared distance below d squared).
    bool AnyClose(const API_Coord3D& p, double d)
    {
        // The negated comparison also turns away a NaN distance. With no points stored the method
        // leaves before the cell size is fixed, so the size comes from the first distance that has
        // something to search.
        if (!(d >= Eps) || points_.empty())
            return false;
        if (cell_ <= 0.0) {
            // The cell size is set once and stays. Later queries with another distance widen the
            // search instead of sorting the points again.
            cell_ = d;
            for (size_t i = 0; i < points_.size(); ++i)
                cells_[CellKey(points_[i].x, points_[i].y)].push_back(i);
        }
        const double d2 = d * d;
        const double reach = std::ceil(d / cell_);
        // A point closer than d lies at most reach cells away in each direction. With cells of 5,
        // a distance of 12 gives reach 3 and 49 cells to visit. A distance of 25 gives reach 5,
        // and the scan over the points replaces the cell lookup. The negated test sends a NaN
        // ratio to the scan as well.
        if (!(reach <= 4.0)) {
            for (const API_Coord3D& q : points_)
                if (Dist2(p, q) < d2)
                    return true;
            return false;
        }
        const Int64 r = Int64(reach);
        const Int64 cx = CellIndex(p.x);
        const Int64 cy = CellIndex(p.y);
        for (Int64 ix = cx - r; ix <= cx + r; ++ix)
            for (Int64 iy = cy - r; iy <= cy + r; ++iy) {
                // Uses find rather than the index operator, so that a query adds no empty cells to
                // the map.
                const auto found = cells_.find(Pack(ix, iy));
                if (found == cells_.end())
                    continue;
                // Sharing a neighbouring cell proves nothing about the distance, so each candidate
                // is still measured. The result is therefore the same as that of the full scan.
                for (size_t i : found->second)
                    if (Dist2(p, points_[i]) < d2)
                        return true;
            }
        return false;
    }

private:
    Int64 CellIndex(double v) const
    {
        // Rounds down, not towards zero, so that -0.5 and 0.5 cells fall into cells -1 and 0. The
        // limits keep the conversion to an integer defined for huge values and for NaN, which
        // takes the lower limit. Points beyond a limit share the edge cell and are told apart by
        // the distance test.
        const double c = std::floor(v / cell_);
        if (!(c > -1e9))
            return -1000000000;
        if (!(c < 1e9))
            return 1000000000;
        return Int64(c);
    }
    static UInt64 Pack(Int64 ix, Int64 iy)
    {
        // The shift by 2000000000 makes both indexes positive and smaller than 2 to the power of
        // 32, even at the limits of CellIndex plus four cells of reach. Each pair of indexes
        // therefore gets a key of its own.
        return (UInt64(ix + 2000000000) << 32) ^ UInt64(iy + 2000000000);
    }
    UInt64 CellKey(double x, double y) const { return Pack(CellIndex(x), CellIndex(y)); }

    double cell_ = 0.0;
    std::vector<API_Coord3D> points_;
    std::unordered_map<UInt64, std::vector<size_t>> cells_;
};

// What one assembly keeps between objects.
struct AssemblyState {
    std::unordered_map<std::u16string, Int32> types;  // name: first index in the type list
    PointGrid punkts;                                  // first points of the PUNKT records
};

const SOSIOType* OwnFilterType(const SOSIFileCls& importer, const AssemblyState& state,
                               const MV_String& name)
{
    // Returns the type only when it is in use and has its own tolerance; null tells the caller to
    // fall back to the importer's distance. The pointer leads into the importer's type list, so it
    // holds only while that list is left unchanged.
    const auto found = state.types.find(Key(name));
    if (found == state.types.end())
        return nullptr;
    const SOSIOType& type = importer.objectTypes[found->second];
    return type.use != 0 && type.ownTolerance != 0 ? &type : nullptr;
}

// Steps 4 and 5 of the line thinning on points (closed: the first and last points equal):
// while three points remain, the start of the shortest segment (the first on ties; on a closed
// line point 1 for segment 0) is removed until no segment is shorter than d. The segments wait
// in a queue by length and position; a removal replaces the two segments at the point by one.
void ThinByQueue(MV_List<API_Coord3D>& points, double d2, bool closed);

void ThinPoints(MV_List<API_Coord3D>& points, double d, bool closed)
{
    // A distance of 0 leaves the points as they are, since no squared length is below 0.
    const double d2 = d * d;
    if (points.count >= 3 && d2 > 0.0)
        ThinByQueue(points, d2, closed);
    // The queue stops at two points. On a closed line these are the start and its equal end, a
    // line without extent, so the end is dropped. The single point left makes SosiThinLine return
    // false and SosiThinClosedRing report no ring.
    if (closed && points.count == 2 && Dist2(points[0], points[1]) < d2)
        points.RemoveLast();
}

void ThinByQueue(MV_List<API_Coord3D>& points, double d2, bool closed)
{
    // Works on positions in the original list: next and prev link the points still present, with
    // -1 beyond either end. Removing a point is then a change of two links, not a shift of the
    // list.
    const Int32 n = points.count;
    std::vector<Int32> next(static_cast<size_t>(n)), prev(static_cast<size_t>(n));
    for (Int32 i = 0; i < n; ++i) {
        next[size_t(i)] = i + 1 < n ? i + 1 : -1;
        prev[size_t(i)] = i - 1;
    }
    std::vector<bool> alive(size_t(n), true);
    struct Segment {
        double length;
        Int32 from, to;
        bool operator>(const Segment& o) const
        {
            // Orders by length, then by position, so that equal lengths are handled from the start
            // of the line and the result does not depend on the queue's inner order. With
            // std::greater the shortest segment is on top.
            return length > o.length || (length == o.length && from > o.from);
        }
    };
    std::priority_queue<Segment, std::vector<Segment>, std::greater<Segment>> queue;
    for (Int32 i = 0; i + 1 < n; ++i)
        queue.push({Dist2(points[i], points[i + 1]), i, i + 1});
    Int32 count = n;
    // Takes one point out, ties its neighbours together and queues the segment that now joins
    // them. The two old segments stay in the queue, because a priority queue cannot delete from
    // its middle; the main loop discards them when they surface.
    auto join = [&](Int32 gone) {
        const Int32 before = prev[size_t(gone)];
        const Int32 after = next[size_t(gone)];
        alive[size_t(gone)] = false;
        --count;
        if (before >= 0)
            next[size_t(before)] = after;
        if (after >= 0)
            prev[size_t(after)] = before;
        if (before >= 0 && after >= 0)
            queue.push({Dist2(points[before], points[after]), before, after});
    };
    while (count >= 3 && !queue.empty()) {
        const Segment s = queue.top();
        // A segment is outdated when one of its ends is gone or its start now leads elsewhere.
        // Example with x = 0, 1, 1.5, 10 and d = 1.2: the segment from 1 to 1.5 (0.25) removes
        // point 1 and queues 0 to 1.5 (2.25). The old segment 0 to 1 then surfaces and is
        // discarded. As 2.25 is not below 1.44, the loop ends with 0, 1.5, 10.
        if (!alive[size_t(s.from)] || !alive[size_t(s.to)] || next[size_t(s.from)] != s.to) {
            queue.pop();
            continue;
        }
        // The top is the shortest segment still valid, so once it is long enough all the others
        // are too.
        if (!(s.length < d2))
            break;
        queue.pop();
        // On a closed line point 0 must stay, because the last point is its copy and removing it
        // would open the line. The far end of the segment goes instead.
        join(closed && s.from == 0 ? s.to : s.from);
    }
    MV_List<API_Coord3D> kept;
    kept.SetSize(count, false);
    Int32 k = 0;
    for (Int32 i = 0; i < n && k < kept.count; ++i)
        if (alive[size_t(i)])
            kept[k++] = points[i];
    points = kept;
}

double LineDistance(const SOSIFileCls& importer, const double* own)
{
    return own != nullptr ? *own : importer.lineFilterDistance;
}

double PointDistance(const SOSIFileCls& importer, const double* own)
{
    return own != nullptr ? *own : importer.filterDistance;
}

// The cluster's points thinned among themselves, then against the PUNKT records.
void ThinPointCluster(SOSIFileCls& importer, AssemblyState& state, const double* own)
{
    // Two passes. The first thins the cluster's own points, the second drops the survivors that
    // lie near a PUNKT record. A point dropped in the second pass has thus already removed its
    // close neighbours.
    const double d = PointDistance(importer, own);
    if (std::fabs(d) < Eps)
        return;
    MV_List<API_Coord3D> kept;
    PointGrid grid;
    for (Int32 i = 0; i < importer.coords.count; ++i) {
        const API_Coord3D p = importer.coords[i];
        // Each point is measured against the points kept so far, not against the dropped ones.
        // With x = 0, 3, 6 and d = 4, point 3 is dropped, and 6 stays because it is 6 away from 0.
        if (i > 0 && grid.AnyClose(p, d))
            continue;
        grid.Add(p);
        kept.Insert(p, -1);
    }
    MV_List<API_Coord3D> result;
    for (Int32 i = 0; i < kept.count; ++i)
        if (!state.punkts.AnyClose(kept[i], d))
            result.Insert(kept[i], -1);
    importer.coords = result;
}

bool EnoughPoints(UInt16 code, const MV_List<API_Coord3D>& points)
{
    // The least number of points for each kind of geometry. A line or curve of two points must
    // have distinct ends, since two equal points span nothing. Kinds not named here, surfaces
    // among them, pass without a test.
    const Int32 n = points.count;
    switch (code) {
    case SosiPunkt: case SosiSverm: case SosiSirkel: case SosiTekst: return n >= 1;
    case SosiLinje: case SosiKurve:
        return n >= 2 && (n >= 3 || !PointsEqual3D(points[0], points[n - 1], Eps));
    case SosiBue: return n >= 2;
    case SosiBueP: case SosiSirkelP: return n >= 3;
    case SosiBezier: return n >= 4;
    default: return true;
    }
}

void AssembleObject(SOSIFileCls& importer, AssemblyState& state, const SOSIPrim& prim,
                    Int32 fileIndex)
{
    // Reads one object, thins it and appends its record; each early return leaves the object out.
    // The caller must have reset the working fields first, because texts, references and radius
    // are taken over from them at the end. Reading itself empties just the coordinates.
    ++importer.pointsRead;
    SosiReadObjectLines(importer, prim, fileIndex, importer.coords);
    // Set by ReadReferences when the first reference group opens with a parenthesis.
    if (prim.code == SosiFlate && importer.workIslandFirst != 0)
        ++importer.islandsWithoutOuter;
    const SOSIOType* type = OwnFilterType(importer, state, prim.objectType);
    // Copied to a local because the thinning functions take a pointer, where null stands for the
    // importer's distance.
    const double ownValue = type != nullptr ? type->tolerance : 0.0;
    const double* own = type != nullptr ? &ownValue : nullptr;
    // Dropping low heights can leave an object with too few points for its kind, so the count is
    // checked here, before any thinning works on the remains.
    if (importer.skipLowHeights != 0 && prim.code <= SosiTekst &&
        !EnoughPoints(prim.code, importer.coords))
        return;
    switch (prim.code) {
    case SosiPunkt:
        // Compares with the PUNKT records kept before this one, so among close points the first in
        // file order wins.
        if (importer.coords.count > 0 &&
            state.punkts.AnyClose(importer.coords[0], PointDistance(importer, own)))
            return;
        break;
    case SosiSverm: ThinPointCluster(importer, state, own); break;
    case SosiLinje:
    case SosiKurve:
        if (!SosiThinLine(importer, own))
            return;
        break;
    case SosiBezier:
        if (!SosiThinBezier(importer, own))
            return;
        break;
    default: break;
    }
    // The record is built in place; the working coordinates move into it.
    const Int32 at = importer.objects.count;
    importer.objects.SetSize(at + 1, true);
    // If the list could not grow there is no record to fill, and the object is left out.
    if (importer.objects.count != at + 1)
        return;
    SOSIData& record = importer.objects[at];
    record.keyword = prim.keyword;
    record.number = prim.number;
    record.code = prim.code;
    record.objectType = prim.objectType;
    // Exchanges handles and counts instead of copying the points. The new record's empty list goes
    // back to the working coordinates. Both members must be swapped together, or a count would no
    // longer fit its storage.
    std::swap(record.points.handle, importer.coords.handle);
    std::swap(record.points.count, importer.coords.count);
    if (importer.texts.count > 0)
        record.texts = importer.texts;
    if (importer.references.count > 0)
        record.refs = importer.references;
    record.radius = importer.radius;
    record.fileIndex = fileIndex;
    // Done after the record is complete, so a point is not measured against itself. Points dropped
    // earlier do not reach the grid and so do not suppress others.
    if (prim.code == SosiPunkt && record.points.count > 0)
        state.punkts.Add(record.points[0]);
    ++importer.pointsKept;
}

// The reference lines from the current one on: each "(" starts a group, each ")" ends one.
void ReadReferences(SOSIFileCls& importer, const SOSIFileData& file,
                    std::vector<SosiToken>& tokens)
{
    // Trace of "..REF :1 :2 (:3 :-4)": 1 and 2 gather in the group, the parenthesis before 3
    // closes it as the first entry, and 3 and -4 form the second. The minus sign stays in the
    // text, where SosiBuildSurfaces reads it as a direction.
    MV_List<MV_String> group;
    bool first = true;
    // A reference to the importer's own line counter. On return it stands on the first line that
    // is not part of the references, where SosiReadObjectLines carries on.
    Int32& i = importer.currentLine;
    for (; i < file.lines.count; ++i) {
        const MV_String& line = file.lines[i];
        if (!first) {
            const bool colon = line.length >= 1 && line.buffer[0] == ':';
            const bool island =
                line.length >= 2 && line.buffer[0] == '(' && line.buffer[1] == ':';
            // A continuation line starts with ":" or "(:"; anything else belongs to the next
            // attribute and ends the list.
            if (!colon && !island)
                break;
        }
        SosiSplitTokens(line, tokens);
        size_t start = 0;
        if (first) {
            // The first token of the first line is the keyword itself; continuation lines hold
            // references from their first token on.
            start = 1;
            first = false;
        }
        for (size_t k = start; k < tokens.size(); ++k) {
            // A copy, because the marks are cut off by moving its start and length.
            SosiToken t = tokens[k];
            if (t.length > 0 && t.units[0] == '(') {
                // A parenthesis before any reference was read means that the surface names no
                // outer boundary ahead of its first island.
                if (group.count == 0 && importer.references.count == 0)
                    importer.workIslandFirst = 1;
                if (group.count > 0) {
                    importer.references.Insert(SOSIRefs{group}, -1);
                    group.Clear();
                }
                ++t.units;
                --t.length;
            }
            bool ends = false;
            if (t.length > 0 && t.units[t.length - 1] == ')') {
                --t.length;
                ends = true;
            }
            if (t.length > 0 && t.units[0] == ':') {
                ++t.units;
                --t.length;
            }
            group.Insert(t.Text(), -1);
            if (ends) {
                importer.references.Insert(SOSIRefs{group}, -1);
                group.Clear();
            }
        }
    }
    // References without parentheses have no closing mark, so the last group is stored here.
    if (group.count > 0)
        importer.references.Insert(SOSIRefs{group}, -1);
}

// The text of a "..STRENG" line without its quotes.
MV_String StrengText(const std::vector<SosiToken>& tokens)
{
    // The tokens after the keyword are joined with single spaces. A quote is taken off at either
    // end together with the blanks and tabs just inside it, while quotes within the text stay. The
    // tokens of "..STRENG " Oslo "" thus give Oslo. A lone quote gives the empty text, since the
    // second test needs something left after the first.
    MV_String text("");
    for (size_t k = 1; k < tokens.size(); ++k) {
        if (k > 1)
            text += " ";
        text.AppendChars(tokens[k].units, tokens[k].length);
    }
    UInt32 start = 0;
    UInt32 end = text.length;
    auto blankOrTab = [&text](UInt32 i) {
        return text.buffer[i] == ' ' || text.buffer[i] == '\t';
    };
    if (end > 0 && text.buffer[0] == '"') {
        ++start;
        while (start < end && blankOrTab(start))
            ++start;
    }
    if (end > start && text.buffer[end - 1] == '"') {
        --end;
        while (end > start && blankOrTab(end - 1))
            --end;
    }
    return text.Substring(start, end - start);
}

bool NumericTokens(const std::vector<SosiToken>& tokens, size_t from, size_t count)
{
    double v = 0.0;
    if (tokens.size() < from + count)
        return false;
    for (size_t k = from; k < from + count; ++k)
        if (!tokens[k].Number(&v))
            return false;
    return true;
}

// A coordinate from the tokens starting at from, in the file's layout; false when they do not
// give one or the height is dropped.
bool CoordinateFromTokens(SOSIFileCls& importer, const SOSIFileData& file,
                          const std::vector<SosiToken>& tokens, size_t from, bool objectUnit,
                          API_Coord3D* out)
{
    const bool withHeight = file.layout == SosiLayoutENH || file.layout == SosiLayoutNEH;
    const size_t needed = withHeight ? 3 : 2;
    if (file.layout == SosiLayoutNone || tokens.size() < from + needed)
        return false;
    // The file's objectUnit can still hold the value of an earlier object, so it counts only once
    // this object has given its own unit.
    const double scale = objectUnit ? file.objectUnit : file.unit;
    double v[3] = {0.0, 0.0, 0.0};
    for (size_t k = 0; k < needed; ++k)
        if (!tokens[from + k].Number(&v[k]))
            return false;
    const bool northFirst = file.layout == SosiLayoutNE || file.layout == SosiLayoutNEH;
    // Maps the file's order to x east and y north. With north first and unit 0.01, the numbers
    // 664321500 59812300 give x = 598123 and y = 6643215.
    out->x = (northFirst ? v[1] : v[0]) * scale;
    out->y = (northFirst ? v[0] : v[1]) * scale;
    out->z = withHeight ? v[2] * scale : importer.altitude;
    // Beyond any survey once the file's origin is added: refused and counted.
    const double* origin = file.origin;
    // The test is made on the position with the origin added, but the coordinate returned stays
    // without it; SosiApplyOrigin adds it at the end.
    if (!IsSurveyValue(out->x + origin[0]) || !IsSurveyValue(out->y + origin[1]) ||
        !IsSurveyValue(out->z)) {
        ++importer.refusedCoordinates;
        return false;
    }
    // When low heights are skipped, a coordinate at height zero or below is dropped without being
    // counted as refused. For two-dimensional layouts this is decided by the object's height line.
    return !(importer.skipLowHeights != 0 && out->z <= Eps);
}

// Appends points to a list sized once for at most one point per line of the object; the
// destructor cuts it to the points written.
class PointWriter {
public:
    PointWriter(MV_List<API_Coord3D>& points, Int32 lines)
        : points_(points), room_(lines > 0 ? lines : 0)
    {
        // If the list cannot take the full size, the room becomes 0 and Add writes nothing, so no
        // write goes past the storage.
        points_.SetSize(room_, false);
        if (points_.count != room_)
            room_ = 0;
    }
    // The list has its true length only after the writer is gone. Until then its count is the
    // reserved size, so it must not be read while the writer lives.
    ~PointWriter() { points_.SetSize(written_, true); }
    PointWriter(const PointWriter&) = delete;
    PointWriter& operator=(const PointWriter&) = delete;
    void Add(const API_Coord3D& p)
    {
        if (written_ < room_)
            points_[written_++] = p;
    }

private:
    MV_List<API_Coord3D>& points_;
    Int32 room_;
    Int32 written_ = 0;
};

bool IsCoordinateKeyword(const SosiToken& first)
{
    // The letter after N is not tested, so other short attributes pass too. The caller's number
    // test sorts them out: "..NAVN Storgata" has six units in its keyword but no two numbers after
    // it.
    return first.length <= 6 && first.StartsWith("..N");
}

}  // namespace

bool PointsEqual3D(const API_Coord3D& a, const API_Coord3D& b, double tolerance)
{
    return std::fabs(a.x - b.x) < std::fabs(tolerance) && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.z - b.z) < std::fabs(tolerance);
}

void SosiReadObjectLines(SOSIFileCls& importer, const SOSIPrim& prim, Int32& fileIndex,
                         MV_List<API_Coord3D>& points)
{
    // Walks the object's lines once, handling each as an attribute, a coordinate keyword or a
    // coordinate. The points are emptied here, but texts, references, radius and height add to or
    // replace what the importer holds, so they need a reset between objects.
    points.SetSize(0, false);
    if (fileIndex < 0 || fileIndex >= importer.files.count)
        return;

    SOSIFileData& file = importer.files[fileIndex];
    importer.currentLine = prim.firstLine < 0 ? 0 : prim.firstLine;
    // Line ranges reaching outside the file are cut to it. A range that ends up empty gives no
    // points, since the writer treats a negative size as 0.
    importer.lastLine = prim.lastLine < file.lines.count ? prim.lastLine : file.lines.count - 1;
    PointWriter out(points, importer.lastLine - importer.currentLine + 1);
    bool started = false;
    bool coordinateNow = false;
    bool unitSeen = false;
    // Kept between calls so that its storage is reused for each line. ReadReferences refills the
    // same vector, so its content must not be used after that call.
    thread_local std::vector<SosiToken> tokens;
    Int32& line = importer.currentLine;
    while (line <= importer.lastLine) {
        const MV_String& text = file.lines[line];
        SosiSplitTokens(text, tokens);
        bool offer = false;
        if (coordinateNow) {
            coordinateNow = false;
            offer = true;
        } else if (tokens.size() >= 2 && tokens[0].Is("..OBJTYPE")) {
            importer.workObjectType = tokens[1].Text();
            ++line;
            continue;
        } else if (!tokens.empty() && tokens[0].Is("..STRENG")) {
            importer.texts.Insert(StrengText(tokens), -1);
            ++line;
            continue;
        } else if (!tokens.empty() && tokens[0].StartsWith("..REF")) {
            ReadReferences(importer, file, tokens);
            // No step to the next line here: ReadReferences has already moved the counter past its
            // own lines, and another step would lose an attribute.
            continue;
        } else if (tokens.size() >= 2 && tokens[0].Is("..RADIUS")) {
            importer.radius = tokens[1].Value();
            ++line;
            continue;
        } else if (tokens.size() >= 2 && tokens[0].StartsWith("..H") &&
                   tokens[0].EndsWith("YDE") && tokens[0].length >= 6) {
            importer.altitude = tokens[1].Value();
            ++line;
            continue;
        } else if (tokens.size() >= 2 && tokens[0].Is("...ENHET")) {
            double unit = 0.0;
            // A unit must be a positive finite number. Any other value leaves the file's unit in
            // force for this object.
            if (tokens[1].Number(&unit) && unit > 0.0 && std::isfinite(unit)) {
                file.objectUnit = unit;
                unitSeen = true;
                ++line;
                continue;
            }
            offer = started;
        } else if (!tokens.empty() && IsCoordinateKeyword(tokens[0]) &&
                   (text.length <= 6 || NumericTokens(tokens, 1, 2))) {
            // The layout is stored with the file, and the coordinate lines that follow are read by
            // it. A keyword ending in H means that each coordinate has a height as its third
            // number.
            file.layout = tokens[0].EndsWith("H") ? SosiLayoutNEH : SosiLayoutNE;
            started = true;
            API_Coord3D p = {};
            // A line this short has no room for numbers beside the keyword, so the coordinates
            // follow on later lines. On a longer line they start at token 1, after the keyword.
            if (text.length <= 6)
                coordinateNow = true;
            else if (CoordinateFromTokens(importer, file, tokens, 1, unitSeen, &p))
                out.Add(p);
            ++line;
            continue;
        } else {
            // Numbers count as a coordinate only after a coordinate keyword; before it they belong
            // to something this reader passes over.
            offer = started;
        }
        // A line that starts with a dot is an attribute not handled above, and its numbers are not
        // a position.
        if (offer && !(text.length > 0 && text.buffer[0] == '.')) {
            API_Coord3D p = {};
            if (CoordinateFromTokens(importer, file, tokens, 0, unitSeen, &p))
                out.Add(p);
        }
        ++line;
    }
}

bool SosiIsDuplicatePoint(const SOSIFileCls& importer, const API_Coord3D& point,
                          const double* ownDistance)
{
    const double d = PointDistance(importer, ownDistance);
    // Below this distance the filter is off and no point is a duplicate.
    if (!(d >= Eps))
        return false;
    for (Int32 i = 0; i < importer.objects.count; ++i) {
        const SOSIData& record = importer.objects[i];
        // The comparison is strict: with d = 2, a point exactly 2 away gives 4 < 4 and is no
        // duplicate.
        if (record.code == SosiPunkt && record.points.count > 0 &&
            Dist2(record.points[0], point) < d * d)
            return true;
    }
    return false;
}

bool SosiThinLine(SOSIFileCls& importer, const double* ownDistance)
{
    MV_List<API_Coord3D>& points = importer.coords;
    if (points.count < 2)
        return false;
    // An open line has its last point set aside and put back after the thinning, so its end stays
    // in place whatever is removed before it. A closed line keeps its ends through the rule for
    // point 0. False means that fewer than two points are left, and the caller drops the object.
    const bool closed = PointsEqual3D(points[0], points[points.count - 1], Eps);
    API_Coord3D last = points[points.count - 1];
    if (!closed)
        points.RemoveLast();
    ThinPoints(points, LineDistance(importer, ownDistance), closed);
    if (!closed)
        points.Insert(last, -1);
    return points.count > 1;
}

bool SosiThinBezier(SOSIFileCls& importer, const double* ownDistance)
{
    MV_List<API_Coord3D>& points = importer.coords;
    if (points.count == 0)
        return false;
    const double d = LineDistance(importer, ownDistance);
    const API_Coord3D first = points[0];
    const API_Coord3D last = points[points.count - 1];
    // With a copy of the first point in front and of the last behind, the curve's own points start
    // at index 1, so the points the curve passes through lie at 1, 4, 7 and so on. Each segment
    // can then be handled by the same steps of three. Both copies are removed at the end.
    points.Insert(first, 0);
    points.Insert(last, -1);
    // A curve of seven points has 9 here and may lose a segment. One of four points has 6 and is
    // left alone, so thinning does not remove the last segment.
    while (points.count > 8) {
        Int32 best = -1;
        double shortest = 0.0;
        for (Int32 i = 1; i + 3 < points.count - 1; i += 3) {
            const double l = Dist2(points[i], points[i + 3]);
            if (best < 0 || l < shortest) {
                shortest = l;
                best = i;
            }
        }
        if (best < 0 || !(shortest < d * d))
            break;
        // Three points go at a time, to keep the pattern of one curve point and two control
        // points. For a segment starting at 4 these are 3, 4 and 5: the curve point with the
        // control points on both sides. At 1 there is none before it, so 1, 2 and 3 go. The index
        // stays the same because the list closes up after each deletion.
        const Int32 from = best == 1 ? 1 : best - 1;
        for (int k = 0; k < 3; ++k)
            points.Delete(from);
    }
    points.RemoveLast();
    points.RemoveFirst();
    return points.count > 3;
}

bool SosiThinClosedRing(SOSIFileCls& importer, MV_List<API_Coord3D>& ring,
                        const double* ownDistance)
{
    // A ring that is not closed in x, y and z is left unthinned.
    if (ring.count < 2 || !PointsEqual3D(ring[0], ring[ring.count - 1], Eps))
        return false;
    ThinPoints(ring, LineDistance(importer, ownDistance), true);
    // Four points are a triangle with its closing point, the smallest ring that encloses an area.
    return ring.count >= 4;
}

void SosiAssembleObjects(SOSIFileCls& importer)
{
    importer.refusedCoordinates = 0;
    importer.resultsNote.clear();
    AssemblyState state;
    std::unordered_map<std::u16string, bool> used;
    for (Int32 i = 0; i < importer.objectTypes.count; ++i) {
        const SOSIOType& type = importer.objectTypes[i];
        // emplace keeps the first entry of a name, so a type listed twice takes its tolerance from
        // the first. For the choice of objects it is enough that one of the entries is in use.
        state.types.emplace(Key(type.name), i);
        if (type.use != 0)
            used.emplace(Key(type.name), true);
    }
    Int32 count = 0;
    for (Int32 f = 0; f < importer.files.count; ++f) {
        MV_List<SOSIPrim>& prims = importer.files[f].objects;
        for (Int32 p = 0; p < prims.count; ++p) {
            // The mark is stored as 0 or 1, so that it can be added to the count for the progress
            // display. With nothing chosen, the function ends before records, surfaces or origins
            // are touched.
            prims[p].selected = used.count(Key(prims[p].objectType)) != 0 ? 1 : 0;
            count += prims[p].selected;
        }
    }
    if (count == 0)
        return;
    // PUNKT records already in the list take part in the duplicate test, as they do in the scan of
    // SosiIsDuplicatePoint.
    for (Int32 i = 0; i < importer.objects.count; ++i) {
        const SOSIData& record = importer.objects[i];
        if (record.code == SosiPunkt && record.points.count > 0)
            state.punkts.Add(record.points[0]);
    }
    ReadProgress progress;
    progress.Open(1);
    progress.Phase(ProgressInterpretationEntry, count, false, 0);
    Int32 step = 0;
    for (Int32 f = 0; f < importer.files.count; ++f) {
        for (Int32 p = 0; p < importer.files[f].objects.count; ++p) {
            if (importer.files[f].objects[p].selected == 0)
                continue;
            progress.Step(++step);
            // Without this, texts, references, radius and height of one object would carry over to
            // the next.
            importer.ResetObjectState();
            // The assembly appends to the object list only, so the prim stays in place.
            const SOSIPrim& prim = importer.files[f].objects[p];
            AssembleObject(importer, state, prim, f);
        }
    }
    progress.Close();
    // The rings are read from the files in file coordinates, so they must exist before the origin
    // is added. In the other order the rings would stay behind while the points move.
    SosiBuildSurfaces(importer);
    SosiApplyOrigin(importer);
    MV_TextBuffer note = SosiAssemblyNotes(importer).ToText(MV_EncodingSystem);
    if (note.bytes != nullptr) {
        importer.resultsNote = note.bytes;
        GS::MemoryManager::Free(note.bytes);
    }
}

void SosiBuildSurfaces(SOSIFileCls& importer)
{
    // Rings come from the file's lines, not from the assembled records. A boundary line therefore
    // serves its surface even when its own type is not in use or its record was thinned or
    // dropped.
    std::unordered_map<std::u16string, Int32> typeIndex;
    for (Int32 i = 0; i < importer.objectTypes.count; ++i)
        typeIndex.emplace(Key(importer.objectTypes[i].name), i);
    // Per file: the first prim of each number.
    std::vector<std::unordered_map<std::u16string, Int32>> numbers(size_t(importer.files.count));
    // A file's objects are indexed when its first surface needs them. Object numbers hold within
    // one file, so a reference is looked up in the surface's own file, and a repeated number means
    // its first object.
    std::vector<bool> indexed(size_t(importer.files.count), false);
    bool thinSet = false;
    double thin = 0.0;
    MV_List<API_Coord3D> segment;
    for (Int32 r = 0; r < importer.objects.count; ++r) {
        if (importer.objects[r].code != SosiFlate)
            continue;
        // Cleared so that building the surfaces again replaces the rings instead of doubling them.
        importer.objects[r].rings.Clear();
        Int32 fileIndex = importer.objects[r].fileIndex;
        if (fileIndex < 0 || fileIndex >= importer.files.count)
            continue;
        if (!indexed[size_t(fileIndex)]) {
            const MV_List<SOSIPrim>& prims = importer.files[fileIndex].objects;
            for (Int32 p = 0; p < prims.count; ++p)
                numbers[size_t(fileIndex)].emplace(Key(prims[p].number), p);
            indexed[size_t(fileIndex)] = true;
        }
        const MV_List<SOSIRefs> groups = importer.objects[r].refs;
        for (Int32 g = 0; g < groups.count; ++g) {
            MV_List<API_Coord3D> ring;
            const MV_List<MV_String>& refs = groups[g].refs;
            for (Int32 k = 0; k < refs.count; ++k) {
                const MV_String& text = refs[k];
                // A minus sign means that the line is followed from its end to its start: "-12"
                // looks up object 12 and reverses its points.
                const bool backwards = text.length > 0 && text.buffer[0] == '-';
                const UInt32 skip = backwards ? 1 : 0;
                const auto found = numbers[size_t(fileIndex)].find(
                    Key(text.buffer != nullptr ? text.buffer + skip : nullptr,
                        text.length - skip));
                if (found == numbers[size_t(fileIndex)].end()) {
                    ++importer.missingReferences;
                    continue;
                }
                const SOSIPrim prim = importer.files[fileIndex].objects[found->second];
                if (prim.code == SosiFlate)
                    ++importer.surfaceReferences;
                // This overwrites the importer's working fields, which is harmless here because
                // each record has already taken its own copy.
                SosiReadObjectLines(importer, prim, fileIndex, segment);
                if (backwards)
                    segment.Reverse();
                for (Int32 s = 0; s < segment.count; ++s) {
                    // Neighbouring lines share their joint, which should appear once. (0,0),
                    // (10,0) followed by (10,0), (10,10) gives three points. Heights are ignored,
                    // since two lines may meet at different heights.
                    if (s == 0 && ring.count > 0 && SameXY(segment[0], ring[ring.count - 1]))
                        continue;
                    ring.Insert(segment[s], -1);
                }
                const auto type = typeIndex.find(Key(prim.objectType));
                if (type != typeIndex.end()) {
                    const SOSIOType& t = importer.objectTypes[type->second];
                    // When the lines of one ring have different tolerances of their own, the last
                    // one read decides for the whole ring.
                    if (t.use != 0 && t.ownTolerance != 0) {
                        thin = t.tolerance;
                        thinSet = true;
                    }
                }
            }
            if (importer.skipLowHeights != 0 &&
                (ring.count < 2 ||
                 (PointsEqual3D(ring[0], ring[ring.count - 1], Eps) && ring.count < 4)))
                continue;
            // The result is not needed, because the next test decides about the ring. That test
            // compares x and y alone, so a ring whose ends differ in height is kept, though
            // unthinned.
            SosiThinClosedRing(importer, ring, thinSet ? &thin : nullptr);
            if (ring.count > 3 && SameXY(ring[0], ring[ring.count - 1]))
                importer.objects[r].rings.Insert(ring, -1);
        }
    }
}

void SosiApplyOrigin(SOSIFileCls& importer)
{
    // Moves points and rings together from file to world coordinates; heights stay. Each call adds
    // the origin again, so a record should pass through here once.
    for (Int32 r = 0; r < importer.objects.count; ++r) {
        SOSIData& record = importer.objects[r];
        if (record.fileIndex < 0 || record.fileIndex >= importer.files.count)
            continue;
        const double* origin = importer.files[record.fileIndex].origin;
        if (std::fabs(origin[0]) < Eps && std::fabs(origin[1]) < Eps)
            continue;
        for (Int32 i = 0; i < record.points.count; ++i) {
            record.points[i].x += origin[0];
            record.points[i].y += origin[1];
        }
        for (Int32 g = 0; g < record.rings.count; ++g) {
            SOSICos& ring = record.rings[g];
            for (Int32 i = 0; i < ring.count; ++i) {
                ring[i].x += origin[0];
                ring[i].y += origin[1];
            }
        }
    }
}

MV_String SosiAssemblyNotes(const SOSIFileCls& importer)
{
    MV_String text("");
    // A count of zero adds nothing, and the line break goes before each sentence but the first, so
    // the text has no empty line at either end. It is also what lets the caller take an empty text
    // as nothing to report.
    auto note = [&text](Int32 count, const char* what) {
        if (count == 0)
            return;
        if (text.length > 0)
            text += "\n";
        text += FormatInteger(count, 0);
        text += MV_String(what, MV_EncodingSystem);
    };
    note(importer.missingReferences, " references to objects that do not exist were skipped.");
    note(importer.surfaceReferences,
         " references name a surface instead of a line; they add no boundary.");
    note(importer.islandsWithoutOuter,
         " surfaces begin with an island: it was taken as the outer boundary.");
    note(importer.refusedCoordinates, " coordinates beyond any survey were refused.");
    // The last note counts files, not objects: each file whose end mark was not seen adds one.
    Int32 cut = 0;
    for (Int32 f = 0; f < importer.files.count; ++f)
        cut += importer.files[f].endSeen == 0 ? 1 : 0;
    note(cut, " files end without .SLUTT: they may be cut short.");
    return text;
}
