// shell/ProjectData.h - values kept with the project as the add-on's module data.
//
// One block under the empty name (data version 1, platform 'WW'): 8-bit text of the system code
// page and a zero byte, "OFFSET DATA   X: x Y: y   SHAPE HEIGHT    H: h" with h "*****" when
// the shape height is not set. Projects without offset and shape height carry no block.
#pragma once

#include "common/Constants.h"
#include "common/MVString.h"
#include "import/ImportServices.h"

#include "HostApi.h"

// ImportOffset (import/ImportServices.h) is the import offset kept here.
// Height of placed shapefile objects; ShapeHeightNotSet means not set.
extern double ShapeHeight;
constexpr double ShapeHeightNotSet = EmptyValue;

// Sets both values from the block (project opened): 1 when a block was read, 0 when there is
// none (or it is not of data version 1). A block without the four markers resets both values.
// A block not read whole (another data version, a marker missing, a value that is no finite
// number) is kept as it was by the saves that follow while both values stay as it left them.
Int32 LoadProjectData();
// Writes the block from both values, or deletes it when neither is set (before saving). A value
// that is not finite, which no text reads back, leaves the stored block as it was.
void StoreProjectData();

// The module-data primitives over the empty name. Store replaces the block (an empty text only
// deletes it) and keeps the old block when the new one cannot be made; Read empties text first
// and is false on any host error; Delete counts "nothing stored" as success.
bool StoreModuleText(const MV_String& text);
// *foreign (may be null) tells a block that is there but of another data version.
bool ReadModuleText(MV_String* text, bool* foreign = nullptr);
bool DeleteModuleText();
