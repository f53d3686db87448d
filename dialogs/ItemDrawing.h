// dialogs/ItemDrawing.h - drawing colour samples, frames and attribute previews into dialog items.
//
// The draw context itself (made from the update message of a user item or a list cell), its
// rectangles and frames are the toolkit's (common/AttributeSamples.h). Colours here are three
// reals 0 to 1 (to 8 bits by the integer part of x 255.0) or three 8-bit components.
#pragma once

#include "common/AttributeSamples.h"

#include "HostElements.h"
#include "HostDialogs.h"

// The components as 8-bit values: the integer part of component x 255.0.
ColourRGB8 ColourFromReals(const double rgb[3]);

// Fills the rectangle (the whole item when null) opaquely, then frames it black, width 1.
void FillItemRect(const ItemDrawContext& draw, const double rgb[3], const ShortRect* rect);

// Previews of host attributes in a list cell: pens (1) as their colour, line types (3) as a
// black line sample, fills (4) as their pattern in black on white with a black frame; other
// types draw nothing. A failed read draws nothing and gives the host's error.
GSErrCode DrawAttributePreview(const DGListCellUpdateData* cell, Int16 index, Int16 type,
                               const ShortRect* rect);
void DrawColourPreview(const DGListCellUpdateData* cell, const double rgb[3],
                       const ShortRect* rect);
void DrawLineTypePreview(const DGListCellUpdateData* cell, const API_Attribute& lineType,
                         const ShortRect* rect);
void DrawFillPreview(const DGListCellUpdateData* cell, const API_Attribute& fill,
                     const ShortRect* rect);

// The centred 16 x 16 sample square of a preview cell, and the 16 x 40 fill sample.
ShortRect CentredSampleRect(Int16 cellWidth, Int16 cellHeight, Int16 halfWidth);
