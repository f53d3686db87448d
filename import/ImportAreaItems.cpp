// import/ImportAreaItems.cpp - the data's extent and the import area on an import results page.
#include "ImportAreaItems.h"

#include "HostDialogs.h"

#include <algorithm>

namespace {

// A value held inside lo and hi (left as it is when there is no data: lo above hi).
double HoldInside(double value, double lo, double hi)
{
    return lo <= hi ? std::min(std::max(value, lo), hi) : value;
}

// The offset becomes the file's minimum minus the typed value, so the typed corner stays as typed
// and the other items shift with it. With a minimum of 500000 and 100 typed, the offset is 499900:
// a maximum of 500250 then shows 350, and an area bound of 500050 shows 150. The stored extent and
// area do not change, only what the items show.
void DataMinimumTyped(const ImportAreaItems& items, int axis)
{
    const Int16 d = items.dialId;
    double& offset = items.offset[axis];
    // A reference into the caller's record: it must be set before the three items below are worked
    // out from it.
    offset = items.extent[axis] - DGGetItemValDouble(d, items.data[axis]);
    DGSetItemValDouble(d, items.data[axis + 2], items.extent[axis + 2] - offset);
    DGSetItemValDouble(d, items.area[axis], items.importArea[axis] - offset);
    DGSetItemValDouble(d, items.area[axis + 2], items.importArea[axis + 2] - offset);
}

// Works on shown values, so the offset plays no part until the area is stored. With data shown as
// 0 to 250 and bounds of 300 and 200, the swap gives 200 and 300, and the holding gives 200 and
// 250.
void AreaBoundTyped(const ImportAreaItems& items, int axis)
{
    const Int16 d = items.dialId;
    const double lo = DGGetItemValDouble(d, items.data[axis]);
    const double hi = DGGetItemValDouble(d, items.data[axis + 2]);
    double a = DGGetItemValDouble(d, items.area[axis]);
    double b = DGGetItemValDouble(d, items.area[axis + 2]);
    if (a > b)
        std::swap(a, b);
    DGSetItemValDouble(d, items.area[axis], HoldInside(a, lo, hi));
    DGSetItemValDouble(d, items.area[axis + 2], HoldInside(b, lo, hi));
    // Read back from the items after the correction, so the record gets the ordered and held
    // bounds, not the raw typing.
    ReadImportAreaValues(items);
}

}  // namespace

void ShowImportAreaValues(const ImportAreaItems& items)
{
    for (int i = 0; i < 4; ++i) {
        // Index 0 to 3 runs minimum x, y, maximum x, y, so i % 2 picks the axis.
        const double offset = items.offset[i % 2];
        DGSetItemValDouble(items.dialId, items.data[i], items.extent[i] - offset);
        DGSetItemValDouble(items.dialId, items.area[i], items.importArea[i] - offset);
    }
}

void ShowImportAreaEdits(const ImportAreaItems& items, bool hidesData, bool on)
{
    for (int i = 0; i < 4; ++i) {
        if (hidesData) {
            DGSetItemVisible(items.dialId, items.data[i], !on);
            DGSetItemVisible(items.dialId, items.area[i], on);
        } else {
            DGSetItemEnable(items.dialId, items.area[i], on);
        }
    }
}

void ReadImportAreaValues(const ImportAreaItems& items)
{
    for (int i = 0; i < 4; ++i)
        items.importArea[i] =
            DGGetItemValDouble(items.dialId, items.area[i]) + items.offset[i % 2];
}

void ImportAreaItemChanged(const ImportAreaItems& items, Int16 item)
{
    // The data's maximum items are not matched, so a change of them does nothing here.
    for (int axis = 0; axis < 2; ++axis) {
        if (item == items.data[axis])
            DataMinimumTyped(items, axis);
        else if (item == items.area[axis] || item == items.area[axis + 2])
            AreaBoundTyped(items, axis);
    }
}
