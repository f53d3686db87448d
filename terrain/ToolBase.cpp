// terrain/ToolBase.cpp - construction and release of the tool base classes.
#include "ToolBase.h"

#include <cstring>

BaseCls::BaseCls()
    : skirtMaterial(0), skirtDepth(0.0), lowestZ(0.0), highestZ(0.0), closed(false),
      libPartIndex(-1)
{
    std::memset(&terrainElement, 0, sizeof(terrainElement));
    std::memset(&inputHead, 0, sizeof(inputHead));
    std::memset(&ownElement, 0, sizeof(ownElement));
    for (Int32 i = 0; i < 3; ++i) {
        terrainBox[i] = EmptyBoxMin;
        terrainBox[i + 3] = EmptyBoxMax;
    }
    ResetElemInfo(terrainInfo);
}

BaseCls::~BaseCls()
{
    ResetBaseCls();
}

bool BaseCls::CreateObject(const MV_String&, Int16, Int16, const MV_List<CalculationVolume>*,
                           const API_Element*)
{
    return true;
}

void BaseCls::UpdateObject(bool, bool)
{
}

void BaseCls::ResetBaseCls()
{
    std::memset(&terrainElement, 0, sizeof(terrainElement));
    ResetElemInfo(terrainInfo);
    frameA.Clear();
    frameB.Clear();
    vertices.Clear();
    planVertices.Clear();
    edges.Clear();
    segments.Clear();
    prims.Clear();
    std::memset(&inputHead, 0, sizeof(inputHead));
}

BaseRSWCls::~BaseRSWCls()
{
    ResetBaseRSWCls();
}

void BaseRSWCls::ResetBaseRSWCls()
{
    firstSideEdges.Clear();
    secondSideEdges.Clear();
    firstSidePoints.Clear();
    secondSidePoints.Clear();
}
