// model/ParamNames.h - the parameter classes of every site object and of the settings part.
//
// Each class numbers its own parameters from 39 (from 3 for those derived straight from BaseLP)
// and passes every other index to its base. SiteObjectParts lists every library part the model
// addresses, with the class that names its parameters, so that a part can be checked or made
// with exactly the parameters its class needs.
#pragma once

#include "LibPartParams.h"

#define GX_LP_CLASS(Name, Base)                                      \
    class Name : public Base {                                       \
    public:                                                          \
        using Base::Base;                                            \
        const LPParamDef* GetParamDef(Int32 index) const override;   \
    }

GX_LP_CLASS(BasinBuilderLP, BaseIDLP);
GX_LP_CLASS(BasinLP, BaseIDLP);
GX_LP_CLASS(BuildingLP, BaseIDLP);
GX_LP_CLASS(ContourLineLP, BaseIDLP);
GX_LP_CLASS(ObstacleLP, BaseIDLP);
GX_LP_CLASS(PaintLP, BaseIDLP);
GX_LP_CLASS(RoadLP, BaseIDLP);
GX_LP_CLASS(SideWalkLP, BaseIDLP);
GX_LP_CLASS(WallLP, BaseIDLP);
GX_LP_CLASS(LocalizatorLP, BaseLP);
GX_LP_CLASS(MarkerLP, BaseLP);
GX_LP_CLASS(MarkerPtLP, BaseLP);
GX_LP_CLASS(PrefsLP, BaseLP);
GX_LP_CLASS(SlopeRangeLP, BaseLP);

#undef GX_LP_CLASS

// Plateau bodies; sloped selects the names of the slope (42 to 45).
class DiggingLP : public BaseIDLP {
public:
    bool sloped = false;

    DiggingLP() = default;
    DiggingLP(Int32 objectKind, bool isSloped) : BaseIDLP(objectKind), sloped(isSloped) {}
    const LPParamDef* GetParamDef(Int32 index) const override;
};

// A library part and the class that names its parameters (indices 0 to lastIndex; an index the
// class does not name is not a parameter of the part).
struct SiteObjectPart {
    const char* partName;
    const BaseLP* names;
    Int32 lastIndex;
};

// Every part the model addresses by parameter class; count receives their number.
const SiteObjectPart* SiteObjectParts(Int32& count);
