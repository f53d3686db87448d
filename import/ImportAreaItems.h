// import/ImportAreaItems.h - the data's extent and the import area on an import results page.
//
// Every coordinate item shows a value minus the import offset, and a value typed is stored plus
// it. Typing the data's lower-left corner moves the offset; the area is kept in order and inside
// the data's extent (as its items show it) at every change.
#pragma once

#include "GSRoot.h"

// The items and values of a page: item arrays and values are minimum x, y, maximum x, y; the
// offset is x, y. The values belong to the caller's record.
struct ImportAreaItems {
    Int16 dialId;
    const Int16* data;    // the data's edits
    const Int16* area;    // the import area's edits
    const double* extent;
    double* offset;
    double* importArea;
};

// The data and the import area relative to the offset.
void ShowImportAreaValues(const ImportAreaItems& items);

// With the import area on or off: either the area's edits in place of the data's (hidesData)
// or the area's edits enabled.
void ShowImportAreaEdits(const ImportAreaItems& items, bool hidesData, bool on);

// The import area from its items plus the offset.
void ReadImportAreaValues(const ImportAreaItems& items);

// A change of item: the data's minimum of an axis typed moves the offset and the other items
// follow; a bound of the area typed puts the axis's pair in order and inside the data, then
// stores the area.
void ImportAreaItemChanged(const ImportAreaItems& items, Int16 item);
