// terrain/ContourLineClsFake.cpp - fakes of the operations of terrain/ContourLineCls.h: each
// records its call (common/FakeCalls.h) and answers the number set for it. The real contour-line
// tool replaces them and deletes this file.
#include "ContourLineCls.h"

#include "CurveChains.h"

#include "common/FakeCalls.h"

// A chain counts as one input, without a GUID (found by the list overload of FakeCalls.h).
static void AddFakeInput(FakeCall& call, const MV_Segment2D& /*segment*/)
{
    ++call.count;
}

Int32 ContourLineCls::DoContourLinesForTerrain(const API_Element& terrain)
{
    return RecordFake("DoContourLinesForTerrain", &terrain);
}

Int32 ContourLineCls::DoContourAltitudeEdit(const MV_List<API_Element>& points,
                                            const MV_List<API_Element>& lines)
{
    return RecordFake("DoContourAltitudeEdit", nullptr, points, lines);
}

Int32 ContourLineCls::DoContourAltitudeFromCurves(const MV_List<MV_Segment2D>& chains,
                                                  const MV_List<API_Elem_Head>& /*heads*/)
{
    return RecordFake("DoContourAltitudeFromCurves", nullptr, chains);
}

void ContourLineCls::EditDefaultContourSettings()
{
    RecordFake("EditDefaultContourSettings", nullptr);
}

// Logs the terrain the tool has loaded; exists := the number is not 0.
void ContourLineCls::FindContourObjects(bool* exists)
{
    const bool found = RecordFake("FindContourObjects", &terrainElement) != 0;
    if (exists != nullptr)
        *exists = found;
}

// Logs fromSettings as the value; fromObject and value := false and 0.
bool ContourLineCls::LoadContourSettings(bool& fromObject, bool fromSettings, Int16& value)
{
    fromObject = false;
    value = 0;
    const Int32 result = RecordFake("LoadContourSettings", nullptr);
    FakeCalls().back().value = fromSettings ? 1 : 0;
    return result == 0;
}

// Logs the existing object (if any) and mode * 10 + exists as the value.
Int32 ContourLineCls::ConvertModelToObject(Int32 mode, bool exists, Int16 /*value1*/,
                                           Int32 /*value2*/, const void* /*extra*/,
                                           const API_Element* existing)
{
    FakeCall call;
    call.operation = "ConvertModelToObject";
    if (existing != nullptr)
        AddFakeInput(call, *existing);
    call.value = mode * 10 + (exists ? 1 : 0);
    return RecordFakeCall(call);
}

void ContourLineCls::SetContourObjectLanguage()
{
    RecordFake("SetContourObjectLanguage", nullptr);
}

Int32 LoadTerrainForContours(ContourLineCls& /*tool*/, const API_Guid& /*terrain*/)
{
    return RecordFake("LoadTerrainForContours", nullptr);
}

Int32 AddGradientContourObject(ContourLineCls& /*tool*/)
{
    return RecordFake("AddGradientContourObject", nullptr);
}

Int32 UpdateContourObjectsAfterTerrainEdit(ContourLineCls& /*tool*/)
{
    return RecordFake("UpdateContourObjectsAfterTerrainEdit", nullptr);
}

Int32 AddContourLinesToNewTerrain(ContourLineCls& /*tool*/, const API_Guid& /*terrain*/)
{
    return RecordFake("AddContourLinesToNewTerrain", nullptr);
}
