// host/src/engine/Quantities.cpp - the quantities call: what an element's body measures with its
// solid links applied.
#include "Engine.h"
#include "Host.h"
#include "Project.h"
#include "StandInModel.h"

#include <algorithm>
#include <cstring>

namespace StandIn {

namespace {

// Whether the mask asks for the field of `size` bytes at `field`: any of its bytes set.
bool Asked(const void* field, size_t size)
{
    const auto* bytes = static_cast<const UInt8*>(field);
    return std::any_of(bytes, bytes + size, [](UInt8 b) { return b != 0; });
}

// The volume of the body with its links applied (null params: no smallest opening; bodies here
// have no openings to leave out).
GSErrCode ElementGetQuantities(API_Token token, const API_Guid* element,
                               const API_QuantityPar* /*params*/, API_Quantities* quantities,
                               const API_QuantitiesMask* mask)
{
    if (!TokenIsValid(token))
        return APIERR_GENERAL;
    if (element == nullptr || quantities == nullptr || quantities->elements == nullptr ||
        mask == nullptr)
        return APIERR_BADPARS;
    if (FindElement(*element) == nullptr)
        return APIERR_BADID;
    const API_ElementQuantity& asked = mask->elements;
    if (!Asked(&asked.volume, sizeof(asked.volume)))
        return NoError;
    SharedBody body;
    if (const GSErrCode err = ElementBody(*element, true, &body); err != NoError)
        return err;
    quantities->elements->volume = body ? body->Volume() : 0.0;
    return NoError;
}

}  // namespace

GSErrCode ElementVolume(const API_Guid& guid, double* volume)
{
    API_ElementQuantity quantity{};
    API_Quantities quantities{&quantity};
    API_QuantitiesMask mask;
    std::memset(&mask, 0, sizeof(mask));
    std::memset(&mask.elements.volume, 0xFF, sizeof(mask.elements.volume));
    const API_QuantityPar params{1e-5, {}};
    const GSErrCode err =
        ElementGetQuantities(Host().token, &guid, &params, &quantities, &mask);
    if (err == NoError)
        *volume = quantity.volume;
    return err;
}

void FillQuantitySlots(std::vector<void*>& table)
{
    FillSlot(table, Slot_Element_GetQuantities, ElementGetQuantities);
}

}  // namespace StandIn
