// dialogs/ItemDrawing.h - drawing colour samples, frames and attribute previews into dialog items.
//
// A draw context is made from the update message of a user item or a list cell; it holds the
// item's rectangle (top and left 0) and an item-update record over the host's drawing context,
// which it owns. Rectangles are top, left, bottom, right; the host takes them as left, top,
// right, bottom. Colours are three reals 0 to 1 (to 8 bits by the integer part of x 255.0) or
// three 8-bit components.
#pragma once

#include "common/MVString.h"

#include "HostElements.h"
#include "HostDialogs.h"

#include <memory>

struct ShortRect {
    Int16 top;
    Int16 left;
    Int16 bottom;
    Int16 right;
};

struct ColourRGB8 {
    UInt16 red;
    UInt16 green;
    UInt16 blue;
};
constexpr ColourRGB8 kColourBlack = {0, 0, 0};
constexpr ColourRGB8 kColourWhite = {255, 255, 255};

enum ItemDrawKind : Int32 {
    ItemDraw_UserItem = 0,
    ItemDraw_ListBoxCell = 1,
    ItemDraw_ListViewCell = 2
};

// What the host's context classes are built over: the native context, scale 1.0, a zero word.
struct ItemUpdateRecord {
    void* nativeContext;
    double scale;
    Int32 reserved;
};

struct ItemDrawContext {
    void* nativeContext = nullptr;
    std::unique_ptr<ItemUpdateRecord> update;  // none: nothing is drawn
    ShortRect rect = {0, 0, 0, 0};
    MV_String fontName;
    Int32 fontSize = 12;
    UInt8 style = 0;
    Int32 kind = ItemDraw_UserItem;
};

// Font "Times new roman", size 12, style 0, the kind, then InitItemDrawArea. updateData is a
// DGUserUpdateData for kind 0, a DGListCellUpdateData for kinds 1 and 2.
void InitItemDrawContext(ItemDrawContext& draw, const void* updateData, Int32 kind);
void InitItemDrawArea(ItemDrawContext& draw, const void* updateData, Int32 kind);
// Rectangle bottom - top high and right - left wide at 0, 0; a new item-update record.
void InitUserItemDrawArea(ItemDrawContext& draw, void* context, Int16 left, Int16 top,
                          Int16 right, Int16 bottom);

// The whole item: 0, 0, |top - bottom|, |right - left|.
ShortRect ItemRectSize(const ItemDrawContext& draw);
// out := source; returns the four values packed (top in the low 16 bits).
UInt64 CopyShortRect(ShortRect& out, const ShortRect& source);

// The components as 8-bit values: the integer part of component x 255.0.
ColourRGB8 ColourFromReals(const double rgb[3]);

// Fills the rectangle (the whole item when null) opaquely, then frames it black, width 1.
void FillItemRect(const ItemDrawContext& draw, const double rgb[3], const ShortRect* rect);
void FrameItemRect(const ItemDrawContext& draw, Int16 left, Int16 top, Int16 right,
                   Int16 bottom, const ColourRGB8& colour, float lineWidth);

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
