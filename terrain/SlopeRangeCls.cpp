// terrain/SlopeRangeCls.cpp - the slope-range tool class and its object.
#include "SlopeRangeCls.h"

#include "ElementUtils.h"
#include "ModelData.h"

#include "common/ElementCreation.h"
#include "model/ArrayParams.h"
#include "model/ElemTag.h"
#include "model/ObjectParamExchange.h"
#include "model/ParamNames.h"
#include "model/SettingsHostDefaults.h"

#include "hostcalls/ElementCalls.h"

#include <cstring>

Int32 SlopeRangePartIndex = -1;

SlopeRangeCls::SlopeRangeCls()
{
    ResetSlopeRangeSettings(settings);
    settings.SetDefaults(GetDefaultTextFontName());
}

bool SlopeRangeCls::CreateSlopeRangeObject(const API_Element& mesh)
{
    API_Element element;
    API_ElementMemo memo;
    if (!GetPartObjectDefaults(SlopeRangePartIndex, element, memo))
        return false;
    element.header.typeID = API_ObjectID;
    element.header.layer = Int16(settings.layer);
    element.header.floorInd = mesh.header.floorInd;
    element.object.useObjPens = true;
    element.object.useObjLtypes = true;
    element.object.useObjMaterials = true;
    element.object.reflected = false;
    element.object.useObjSectAttrs = true;
    element.object.libInd = SlopeRangePartIndex;
    element.object.xRatio = 1.0;
    element.object.yRatio = 1.0;
    element.object.offset = API_Coord{0.0, 0.0};
    element.object.bottomOffset = 0.0;
    element.object.level = 0.0;
    element.object.pos = API_Coord{0.0, 0.0};

    // The model's polygons without the bottom, each closed, and their slopes.
    bool written = false;
    {
        ModelData data;
        if (CollectModelPolygons(data, mesh) != 0) {
            ComputePolygonSlopes(data);
            SlopeRangeLP lp;
            lp.params.Attach(memo.params);
            written = data.slopes.count == data.polygons.count &&
                      ExchangeSlopeRangeParams(lp, settings, LPWrite) &&
                      WriteSlopeRangeMask(lp, data.polygons) &&
                      WriteSlopeRangeIndices(lp, data.polygonSizes) &&
                      WriteSlopeRangeSlopes(lp, data.slopes);
            lp.params.Attach(nullptr);
        }
    }
    if (!written) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    if (CreateElementSafe(&element, &memo, true) != NoError)
        return false;
    ACAPI_Element_AttachObserver(element.header.guid);
    ElemInfo info;
    return WriteElemTag(info, ElemKindSlopeRange, element.header);
}
