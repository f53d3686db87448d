// host/src/dialogs/Units.cpp - the user's unit settings and the texts of lengths in them.
#include "Host.h"
#include "HostDialogs.h"
#include "StandInDialogs.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace StandIn {

namespace {

// Converts lengths from metres into the user's unit and writes them as text, using one table that
// ties a unit's short name to its code and factor. ParseLengthUnit reads the table by name and
// DGDoubleToStringUnit by code, while DGGetUnit supplies the settings that the conversion expects.
struct UnitName {
    const char* name;
    Int32 unit;
    double perMetre;
};

constexpr UnitName Units[] = {
    {"m", DG_UNIT_METER, 1.0},
    {"cm", DG_UNIT_CENTIMETER, 100.0},
    {"mm", DG_UNIT_MILLIMETER, 1000.0},
    {"ft", DG_UNIT_FOOT_DECIMAL, 1.0 / 0.3048},
    {"in", DG_UNIT_INCH_DECIMAL, 1.0 / 0.0254},
};

}  // namespace

// The match is exact and respects case; unit is left untouched when the name is unknown.
bool ParseLengthUnit(const std::string& name, Int32* unit)
{
    for (const UnitName& u : Units)
        if (name == u.name) {
            *unit = u.unit;
            return true;
        }
    return false;
}

}  // namespace StandIn

using namespace StandIn;

extern "C" {

void DGGetUnit(DGUnitData* unitData)
{
    if (unitData == nullptr)
        return;
    const Environment& env = Host().environment;
    // Clearing first leaves any field not set below at zero.
    std::memset(unitData, 0, sizeof(*unitData));
    unitData->lengthUnit = env.lengthUnit;
    unitData->lengthDecimals = env.lengthDecimals;
    unitData->decimalSeparator = GS::UniChar(static_cast<unsigned char>(env.decimalSeparator));
}

// Returns the full text length without the terminator, even if out was too small. With 1.5,
// centimetres and one decimal the text is "150.0" and the result 5; a capacity of 4 stores "150".
// A null unitData, an unknown unit or a value that is not finite gives empty text and 0.
Int32 DGDoubleToStringUnit(const DGUnitData* unitData, double value, Int32 decimals,
                           GS::UniChar* out, Int32 capacity)
{
    std::string text;
    const UnitName* unit = nullptr;
    if (unitData != nullptr)
        for (const UnitName& u : Units)
            if (u.unit == unitData->lengthUnit)
                unit = &u;
    if (unit != nullptr && std::isfinite(value)) {
        // A negative count asks for the decimals in the settings; either source is then limited to
        // the allowed range.
        if (decimals < 0)
            decimals = unitData->lengthDecimals;
        decimals = std::min(std::max(decimals, 0), MaxUnitDecimals);
        const double shown = value * unit->perMetre;
        char buffer[400];
        std::snprintf(buffer, sizeof(buffer), "%.*f", int(decimals), shown);
        text = buffer;
        // Must run before the separator is replaced, as it looks for a plain point: -0.0004 with
        // three decimals prints as "-0.000" and becomes "0.000".
        if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
            text.erase(0, 1);  // -0.000
        const size_t point = text.find('.');
        if (point != std::string::npos && unitData->decimalSeparator != 0 &&
            unitData->decimalSeparator < 128)
            text[point] = char(unitData->decimalSeparator);
    }
    if (out != nullptr && capacity > 0) {
        // One place is kept for the terminator, so a capacity of 1 stores only that.
        const size_t n = std::min(text.size(), size_t(capacity - 1));
        for (size_t i = 0; i < n; ++i)
            out[i] = GS::UniChar(static_cast<unsigned char>(text[i]));
        out[n] = 0;
    }
    return Int32(text.size());
}

}  // extern "C"
