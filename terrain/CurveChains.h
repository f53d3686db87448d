// terrain/CurveChains.h - curves to point chains: the selected 2D curves (lines, polylines,
// circular arcs and circles, splines) replaced by straight chords, as plane segments with the
// heads of the elements they came from.
//
// Arcs and splines are divided by the installed curve segmentation (a count of equal parts, or
// chords of one length), asked for in its dialog first when a curved part is selected. A chord
// that would cross one made before, or has no length, is left out (a curve of no length or a
// spline of one point gives nothing); chords that meet at an end are kept.
#pragma once

#include "common/MVList.h"
#include "common/Poly.h"
#include "model/SettingsRecords.h"

#include "HostElements.h"

#include <map>
#include <unordered_map>
#include <vector>

// A piece of a 2D curve turned into a point chain.
struct MV_Segment2D {
    API_Coord begin;
    API_Coord end;
};

// The selection's curves (CollectElements with onlyEditable and switchDatabase) appended to
// segments and heads; true with nothing converted when the dialog is cancelled. False when the
// selection cannot be read or a polyline's or spline's memo cannot.
bool CurvesToPointChains(bool onlyEditable, bool switchDatabase, MV_List<MV_Segment2D>& segments,
                         MV_List<API_Elem_Head>& heads);

// The chords of one arc by the segmentation: by count, count equal angle steps (none outside 1
// to 100); by length, steps whose chord has the length and one shorter last chord to the end
// (none when the length is not positive or above the diameter, the first step reaches the
// end, or the arc would take more than 10^7 chords). Chords are kept as CurvesToPointChains
// keeps them: not when they cross one of the list.
void ArcToSegments(const MV_Arc& arc, const CurveSegmentationRec& segmentation,
                   MV_List<MV_Segment2D>& segments);
// The angles of the points where the segmentation divides an arc from begin to end (radians,
// either sense) of the radius, both ends included; false, with none, when it divides nothing
// (the rules of ArcToSegments).
bool ArcDivision(double begin, double end, double radius, const CurveSegmentationRec& segmentation,
                 std::vector<double>& angles);
// The installed curve segmentation (by count, 36, without one).
const CurveSegmentationRec& InstalledCurveSegmentation();
// The points of a spline (anchors and directions) divided by the segmentation: the first
// anchor, the division points and, open, the last anchor; closed, back to the first. A length
// that is not positive, or a count outside 1 to 100, divides nothing; fewer than two anchors
// give no points. False on a failed allocation.
bool SplineToPoints(const MV_List<API_Coord>& anchors, const MV_List<API_SplineDir>& dirs,
                    bool closed, const CurveSegmentationRec& segmentation,
                    MV_List<API_Coord>& points);
// Whether the segment crosses one of the list (sharing an end point within 1e-7 does not
// count; parallel segments do not cross).
bool SegmentCrossesAny(const MV_Segment2D& segment, const MV_List<MV_Segment2D>& segments);

// The crossing test of SegmentCrossesAny against a list that only grows at its end, with the
// same answers: the candidates come from grids of square cells, one grid per power of two of
// cell size; a segment sits in the grid whose cells are at least as large as its box (widened
// for rounding), in the cells its box touches, and a test visits the cells its box touches in
// every grid, or that grid's segments when they are fewer. The list must outlive the index.
struct SegmentBox {
    double x0, y0, x1, y1;
};
class SegmentCrossIndex {
public:
    explicit SegmentCrossIndex(const MV_List<MV_Segment2D>& segments);
    // Whether the segment crosses one of the list (the segments appended since the last call
    // join the index first).
    bool CrossesAny(const MV_Segment2D& segment);

private:
    struct Level {
        std::unordered_map<UInt64, std::vector<Int32>> cells;
        std::vector<Int32> members;
    };
    static Int64 Cell(double offset, double size);
    static UInt64 Key(Int64 ix, Int64 iy);
    void Sync();
    void Add(Int32 i);

    const MV_List<MV_Segment2D>& segments_;
    std::vector<SegmentBox> boxes_;
    std::vector<UInt32> seen_;  // the stamp of the last test that looked at each segment
    UInt32 stamp_ = 0;
    double originX_ = 0.0;
    double originY_ = 0.0;
    std::map<int, Level> levels_;
};

// Orders segments into chains (ends equal within 5e-5): the segments with a branching end
// (shared with two or more later ones) first, then runs each of whose segments ends where the
// next one starts; segments are reversed where that makes a run.
void ChainSegments(MV_List<MV_Segment2D>& segments);
