// host/testing/StandInLegacy.h - looking into the stand-in's project for the runner and tests.
//
// The model as text (to compare the project before and after a command, undo and redo), the
// user-data block of an element and its parameters by name. Project files of an earlier
// version are described in host/src/project/ProjectLegacy.cpp.
#pragma once

#include "HostElements.h"

#include <string>
#include <vector>

namespace StandIn {

// The elements (records, memos, user data, databases) and the attributes as JSON text.
std::string ModelText();
// The same for the project a file holds, read as OpenProjectFile would read it, without opening
// it; false with a message when the file cannot be read.
bool ModelTextOfFile(const std::string& path, std::string* text, std::string* error);
// The element's user-data bytes; false when it has none.
bool ElementUserData(const API_Guid& guid, std::vector<char>* data);
// The element's first contour as its memo holds it (from index 1, the closing repeat included);
// false when it has no coordinates.
bool ElementContour(const API_Guid& guid, std::vector<API_Coord>* contour);
// A mesh's corner heights and level points, as its memo holds them: "z z ... | x y z; x y z ..."
// (the heights from index 1, the closing repeat included; %.10g); false for an element that is
// no mesh.
bool MeshHeightsText(const API_Guid& guid, std::string* text);
// A fill's attributes: "layer L contour-pen P line-type T fill F fill-pen P background-pen P id
// TEXT" (the element ID text in UTF-8); false for an element that is no fill.
bool FillAttributesText(const API_Guid& guid, std::string* text);
// An object's record: "layer L pen P line-type T object-pens 0|1 object-line-types 0|1
// object-materials 0|1 owner STAMP[ observed] id TEXT" ("observed" when an add-on observes it);
// false for an element that is no object.
bool ObjectAttributesText(const API_Guid& guid, std::string* text);
// Inside a user action: the element's user data become the bytes (data version 2, the Windows
// platform sign), as an add-on writes its tag; false when there is no such element or no step.
bool SetElementUserData(const API_Guid& guid, const std::vector<char>& data);
// The value of the element's parameter of that name: numbers as %g, texts in UTF-8, "(array)"
// for arrays; false when it has no parameter of that name. With a row (from 1) of a number
// array: that row's cells (%.15g, space-separated); false for a row the array does not have.
bool ElementParamText(const API_Guid& guid, const std::string& name, std::string* text,
                      size_t row = 0);
// Inside a user action: the user types a value into the element's parameter, as in the
// object's settings (its cell row, column from 1 of a number array; row and column 0 for a
// number that is no array); the change reaches the add-on as a change event with its parent.
// False when there is no such element, parameter or cell, the value is not finite, or there
// is no step.
bool SetElementParamCell(const API_Guid& guid, const std::string& name, size_t row,
                         size_t column, double value);

}  // namespace StandIn
