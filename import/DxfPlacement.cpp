// import/DxfPlacement.cpp - the DXF importer's points and constraints placed.
#include "DxfPlacement.h"

#include "ImportServices.h"
#include "PointPlacement.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "common/ElementCreation.h"
#include "common/HostWindows.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "model/ElemTag.h"
#include "terrain/ElementUtils.h"
#include "terrain/Layers.h"
#include "terrain/TerrainServices.h"

#include <cstring>
#include <map>
#include <vector>

namespace {

// Applied to the DXF layer whose key is "0"; MakeLayers then neither creates nor alters a host
// layer for it.
constexpr Int32 HostLayerOfZero = 1;

// The area is held as least x, least y, greatest x, greatest y in drawing coordinates, so test a
// point before ImportOffset is subtracted. With the area 0, 0, 100, 50 the point (100, 50) is
// inside and (100.1, 50) is not.
bool Inside(const BaseFileCls& importer, double x, double y)
{
    const double* area = importer.importArea;
    return importer.limitedImport == 0 ||
           (x >= area[0] && x <= area[2] && y >= area[1] && y <= area[3]);
}

// The hotspot and the line are templates filled once by GetPlacementTemplates and reused for each
// element; only the layer is set here, the rest is left to the creating calls.
struct DxfPlacement {
    DXFFileCls& importer;
    API_Element hotspot{};
    API_Element line{};
    bool created = false;

    // The host layers of the selected layers.
    bool MakeLayers()
    {
        for (Int32 i = 0; i < importer.layers.count; ++i) {
            DXFFileLayer& layer = importer.layers[i];
            // An unselected layer keeps its old index, which is not used: the reader takes
            // entities from selected layers only.
            if (layer.selected == 0)
                continue;
            // layerKeys runs parallel to layers, one key for each record, so one index serves
            // both.
            if (importer.layerKeys[size_t(i)] == "0") {
                layer.hostLayerIndex = HostLayerOfZero;
                continue;
            }
            Int16 index = 0;
            if (CreateOrUpdateLayer(layer.name, 0, 0, &index, nullptr) != NoError || index <= 0)
                return false;
            layer.hostLayerIndex = index;
        }
        return true;
    }

    Int16 HostLayer(Int32 layer) const
    {
        // Valid only after MakeLayers has run, and only for a selected layer.
        return Int16(importer.layers[layer].hostLayerIndex);
    }

    // A hotspot of the point; *placed false when it lies outside the area.
    bool Point(const DXFFilePoint& point, MV_List<API_Element>* group)
    {
        // A point outside is skipped, not failed: false would make Body give up the whole step.
        if (!Inside(importer, point.x, point.y))
            return true;
        hotspot.header.layer = HostLayer(point.layer);
        // Only the plan position is shifted; the height stays as read. With an offset of 5000, x =
        // 5012.5 is placed at 12.5.
        if (!CreateSurveyPoint(hotspot, point.x - ImportOffset.x, point.y - ImportOffset.y,
                               point.z, importer.pointSettings, true, &created))
            return false;
        // The element must enter the list before the next point reuses the same record.
        if (group != nullptr)
            group->Insert(hotspot, group->count);
        return true;
    }

    bool Line(const DXFFileConstraint& c, MV_List<API_Element>* group)
    {
        // Lines are not clipped. With an area from x = 0 to 100, a line from 50 to 150 is left out
        // whole, and so is one that crosses the area with both ends outside.
        if (!Inside(importer, c.x1, c.y1) || !Inside(importer, c.x2, c.y2))
            return true;
        line.header.layer = HostLayer(c.layer);
        if (!CreateTemplateBreakLine(line, {c.x1 - ImportOffset.x, c.y1 - ImportOffset.y},
                                     {c.x2 - ImportOffset.x, c.y2 - ImportOffset.y}, &created))
            return false;
        if (group != nullptr)
            group->Insert(line, group->count);
        return true;
    }

    // Whether anything would be placed: a survey point kept, a vertex point or a constraint,
    // inside the area.
    bool AnythingToPlace() const
    {
        // These tests must match the filters of Body, Point and Line; otherwise an empty undo step
        // could be opened or elements left unplaced.
        for (Int32 i = 0; i < importer.points.count; ++i)
            if (importer.points[i].entity != DxfDroppedPoint &&
                Inside(importer, importer.points[i].x, importer.points[i].y))
                return true;
        for (Int32 i = 0; i < importer.vertexPoints.count; ++i)
            if (Inside(importer, importer.vertexPoints[i].x, importer.vertexPoints[i].y))
                return true;
        for (Int32 i = 0; i < importer.constraints.count; ++i) {
            const DXFFileConstraint& c = importer.constraints[i];
            if (Inside(importer, c.x1, c.y1) && Inside(importer, c.x2, c.y2))
                return true;
        }
        return false;
    }

    bool Body()
    {
        // Layers come first because Point and Line read the host index stored here.
        if (!MakeLayers())
            return false;
        for (Int32 i = 0; i < importer.points.count; ++i)
            if (importer.points[i].entity != DxfDroppedPoint && !Point(importer.points[i], nullptr))
                return false;
        if (importer.linkConstraintPoints == 0) {
            for (Int32 i = 0; i < importer.vertexPoints.count; ++i)
                if (!Point(importer.vertexPoints[i], nullptr))
                    return false;
            for (Int32 i = 0; i < importer.constraints.count; ++i)
                if (!Line(importer.constraints[i], nullptr))
                    return false;
            return true;
        }
        // Per entity number, in increasing order; number 0 is placed but not grouped.
        std::map<UInt32, std::pair<std::vector<Int32>, std::vector<Int32>>> entities;
        // The reader gives touching entities one number: when entity 5 meets a stored vertex of
        // entity 3, 3 becomes 5, and both end up in one group.
        for (Int32 i = 0; i < importer.vertexPoints.count; ++i)
            entities[importer.vertexPoints[i].entity].first.push_back(i);
        for (Int32 i = 0; i < importer.constraints.count; ++i)
            entities[importer.constraints[i].entity].second.push_back(i);
        for (const auto& [number, members] : entities) {
            MV_List<API_Element> group;
            for (Int32 i : members.first)
                if (!Point(importer.vertexPoints[i], &group))
                    return false;
            for (Int32 i : members.second)
                if (!Line(importer.constraints[i], &group))
                    return false;
            // The area can leave an entity with one element or none, so the count is taken from
            // what was placed.
            if (number != 0 && group.count > 1 &&
                ApplyElementTool(&group, APICode("GRUP")) != NoError)
                return false;
        }
        return true;
    }
};

bool GroupsSuspended()
{
    bool suspended = false;
    // A failed query counts as not suspended.
    return ACAPI_Environment(APICode("ISSG"), &suspended) == NoError && suspended;
}

}  // namespace

bool PlaceDxfElements(DXFFileCls& importer, PointSettings& globalPoints,
                      ConstraintSettings& globalConstraints)
{
    DxfPlacement placement{importer};
    bool failed = false;
    // Nothing to place (the results' counts said so): no layer, no undo step.
    if (placement.AnythingToPlace()) {
        // Comes before the suspension, so this early return has no group state to restore.
        if (!GetPlacementTemplates(&placement.hotspot, importer.pointSettings, &placement.line,
                                   importer.constraintSettings))
            return false;
        // The same SUSP call switches the suspension on and off. If groups were already suspended,
        // calling it would turn that off, so the user's state is left alone.
        const bool suspend = importer.linkConstraintPoints != 0 && !GroupsSuspended();
        if (suspend && ACAPI_Element_Tool(nullptr, 0, APICode("SUSP"), nullptr) != NoError)
            return false;
        // A failure is only remembered here, because returning at once would leave the groups
        // suspended.
        failed = !RunPlacementStep(importer.pointSettings, placement.created,
                                   [&] { return placement.Body(); });
        if (suspend)
            ACAPI_Element_Tool(nullptr, 0, APICode("SUSP"), nullptr);
    }
    // From here on the code also runs after a failed step or when there was nothing to place.
    if (globalPoints.pen != importer.pointSettings.pen)
        globalPoints.pen = importer.pointSettings.pen;
    if (CompareText(globalPoints.code, 0, importer.pointSettings.code, 0, 0) != 0)
        globalPoints.code = importer.pointSettings.code;
    globalPoints.number = importer.pointSettings.number;
    if (globalConstraints.lineType != importer.constraintSettings.lineType)
        globalConstraints.lineType = importer.constraintSettings.lineType;
    if (globalConstraints.pen != importer.constraintSettings.pen)
        globalConstraints.pen = importer.constraintSettings.pen;
    ACAPI_Automate(APICode("ZOOM"));
    return !failed;
}
