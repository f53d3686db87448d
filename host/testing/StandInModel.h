// host/testing/StandInModel.h - the 3D window and library parts, as the user works with them.
//
// What the user does through the host's own menus: show only the selection in the 3D window
// or everything again, save the model the 3D window shows as an object part, and place an
// object of a library part with some of its parameters set. The shape summary tells what an
// element's 2D shape streams. The solid links of an element, their time control and the
// quantities call's volume are for tests.
#pragma once

#include "HostElements.h"

#include <string>
#include <utility>
#include <vector>

namespace StandIn {

// As 'SS3D' (true) and 'SA3D' (false): APIERR_NOSEL when only the selection is to be shown and
// nothing is selected.
GSErrCode ShowIn3D(bool selectionOnly);
// The elements the 3D window shows, in the host's order (with or without a body).
std::vector<API_Guid> ShownIn3D();
// As 'SAVE' with the object-part file type and kind 3: the file (POSIX), the materials kept or
// not.
GSErrCode SaveShownModel(const std::string& posixFile, bool materials);

// Inside a user action: an object of the object part of that name from the object tool's
// defaults at the point (z is its level above the story), with the part's default parameters
// and the values given (numbers for number parameters, an array's first cell; texts for text
// ones; "R x C: n n ..." a number array of R rows and C columns, its cells row by row; A and B
// also give the object's size). APINULLGuid with *error when the part or a parameter is unknown or a
// value is not a number.
API_Guid PlaceObject(const std::u16string& part, const API_Coord3D& at,
                     const std::vector<std::pair<std::string, std::string>>& values,
                     std::string* error);

// The kinds of an element's shape primitives in stream order, runs of one kind as KIND*N:
// "symbol-begin polyline*19 symbol-end". Empty when the element draws nothing; "error 0x..."
// when the stream fails.
std::string ShapeSummary(const API_Guid& guid);
// The fill pens of its polygon primitives in stream order, runs as PEN*N ("80*3 104"); its
// texts in stream order joined by " | ". "error 0x..." when the stream fails.
std::string ShapeFillPens(const API_Guid& guid);
std::string ShapeTexts(const API_Guid& guid);
// Its k-th polyline (from 1) in stream order: "pen P: X Y; X Y; ..." (plan coordinates, %.10g);
// "no polyline k" when it has fewer.
// The line type of each line and polyline, in order, repeats as Runs gives them ("4*5 1*3").
std::string ShapeLineTypes(const API_Guid& guid);
std::string ShapePolyline(const API_Guid& guid, size_t k);
// Its k-th filled polygon (from 1): "fill F pens P/B: X Y; X Y; ... | X Y; ...", its fill, fill
// pen and background pen, then each contour's coordinates, closing repeat included (plan
// coordinates, %.10g); "no fill k" when it has fewer.
std::string ShapeFill(const API_Guid& guid, size_t k);

// While held, the solid links made get one time (the next one's) and sub-times rising from
// firstSubTime; released, links get a time of their own and sub-time 0 again. A new project
// releases it.
void HoldLinkTime(bool hold, UInt32 firstSubTime = 0);

// A link of a target as the host lists it to the add-on, in link order; dead: its operator
// element no longer exists.
struct SolidLinkEntry {
    API_Guid operatorGuid;
    Int32 operation;
    Int32 flags;
    UInt32 time;
    UInt32 subTime;
    bool dead;
};
// The links of an existing target, dead ones included (none for an element that does not exist).
std::vector<SolidLinkEntry> SolidLinkEntries(const API_Guid& target);
// The project's solid links as the project file holds them (JSON text), so that tests compare
// them byte for byte.
std::string SolidLinksFileText();

// The quantities call's volume of the element (m3, its solid links applied; 0 without a body).
GSErrCode ElementVolume(const API_Guid& guid, double* volume);

// The model engine's general booleans (solid links, part bodies) formed since start: tests and
// benchmarks count what an evaluation costs.
UInt64 BooleanCount();

}  // namespace StandIn
