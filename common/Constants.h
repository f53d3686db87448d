// common/Constants.h - numbers every layer shares: pi, the tolerances, the empty value and box,
// library-part types and the codes of coded point lists.
#pragma once

#include "HostTypes.h"

#include <numbers>

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2.0 * std::numbers::pi;

// Coordinates (and the settings dialogs' reals) are compared within 1e-7.
constexpr double CoordTolerance = 1e-7;
// Arcs, angles and the tools' point and segment matching use 1e-5.
constexpr double GeometryTolerance = 1e-5;

// The real that stands for "not set": bit pattern 0x7FEFFFFFFFFFFFE2, slightly inside the
// largest double. The empty box (x, y, z minima, then maxima) has minima EmptyBoxMin and maxima
// EmptyBoxMax, so that any point widens it.
constexpr double EmptyValue = 1.79769313486231e308;
constexpr double EmptyBoxMin = EmptyValue;
constexpr double EmptyBoxMax = -EmptyValue;
// Makes the six reals at box the empty box.
inline void SetEmptyBox(double* box)
{
    for (int i = 0; i < 3; ++i) {
        box[i] = EmptyBoxMin;
        box[i + 3] = EmptyBoxMax;
    }
}

// Library types of the library-part lookups.
constexpr Int32 ObjectLibPartType = 4;
constexpr Int32 PictureLibPartType = 11;

// Codes of coded point lists (common/PolyConvert.h gives their meaning by mode).
namespace PolyCode {
constexpr Int32 ContourEnd = -1;
constexpr Int32 Vertex1 = 0;
constexpr Int32 ArcPoint1 = 2;
constexpr Int32 Vertex = 15;
constexpr Int32 ArcStart0 = 15 + 64;
constexpr Int32 ArcMarker = 900;
constexpr Int32 ArcEnd = 3015;
constexpr Int32 HostArcMarker = 1;
}  // namespace PolyCode
