// import/ShpPlacement.cpp - the shapefile terrain import's placement.
#include "ShpPlacement.h"

#include "PointFileReading.h"
#include "PointPlacement.h"
#include "ShpTerrain.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "model/ElemTag.h"
#include "terrain/ElementUtils.h"
#include "terrain/TerrainServices.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Int16 PleaseWaitEntry = 4;  // of the dialog texts

// Holds the two element templates, which ShpPlaceTerrain fills before Body runs, and what the run
// brings back. lowest starts at EmptyValue, so the minimum works only while that lies above real
// heights.
struct ShpPlacement {
    ShpImportRec& record;
    API_Element hotspot{};
    API_Element line{};
    bool created = false;
    double lowest = EmptyValue;

    bool Point(const SHPMeshCoord& c)
    {
        if (!CreateSurveyPoint(hotspot, c.x, c.y, c.z, record.pointSettings, false, &created))
            return false;
        // Lowered only once the hotspot has been created.
        lowest = std::min(lowest, c.z);
        return true;
    }

    bool Line(const SHPConstraintData& b)
    {
        // start and end are indices into meshCoords, so that list must not be reordered or thinned
        // once the break lines are built.
        const SHPMeshCoord& s = record.meshCoords[b.start];
        const SHPMeshCoord& e = record.meshCoords[b.end];
        return CreateTemplateBreakLine(line, {s.x, s.y}, {e.x, e.y}, &created);
    }

    // The first element that fails ends the body with false, which RunPlacementStep takes as the
    // failure of the whole step.
    bool Body()
    {
        ReadProgress window;
        window.Open(2);
        window.Phase(PleaseWaitEntry, record.meshCoords.count, false, 0);
        for (Int32 i = 0; i < record.meshCoords.count; ++i) {
            window.Step(i + 1);
            if (!Point(record.meshCoords[i]))
                return false;
        }
        window.Phase(PleaseWaitEntry, record.breakLines.count, false, 0);
        for (Int32 i = 0; i < record.breakLines.count; ++i) {
            window.Step(i + 1);
            // A line with keep 0 is passed over without being a failure, but still counts as a
            // progress step.
            if (record.breakLines[i].keep != 0 && !Line(record.breakLines[i]))
                return false;
        }
        return true;
    }
};

}  // namespace

bool ShpPlaceTerrain(ShpImportRec& record, const API_Coord& offset, double* lowestHeight)
{
    // Emptied first, so that nothing from an earlier call is placed again.
    record.meshCoords.Clear();
    record.breakLines.Clear();
    ShpBuildMeshCoords(record);
    ShpThinMeshCoords(record);
    ShpOffsetMeshCoords(record, offset);
    // Built last, from the coordinates as they stand after thinning and offset.
    ShpBuildBreakLines(record);
    // Nothing to place (the results page said what was read): no undo step.
    if (record.meshCoords.count == 0)
        return true;

    ShpPlacement placement{record};
    if (!GetPlacementTemplates(&placement.hotspot, record.pointSettings, &placement.line,
                               record.lineSettings))
        return false;
    placement.hotspot.header.layer = Int16(record.pointSettings.layer);
    placement.line.header.layer = Int16(record.lineSettings.layer);
    const bool ok = RunPlacementStep(record.pointSettings, placement.created,
                                     [&] { return placement.Body(); });
    // After a failure the caller's height stays as it was, since none of the points remain.
    if (ok)
        *lowestHeight = std::min(*lowestHeight, placement.lowest);
    return ok;
}
