// host/src/dialogs/DialogDrawing.cpp - the recording drawing context of user item updates.
//
// A context lives for one update message; every drawing call on it appends one text line to
// the item's record (syntax in StandInDialogs.h). Calls on a context that is not live are
// ignored, as a host ignores a context of an update that has ended.
#include "DialogState.h"
#include "Host.h"
#include "ImageCodec.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

namespace StandIn {

namespace {

// Turns drawing calls into text lines, so that what was drawn can be read back later.
// OpenDrawContext allocates a context, adds it to the live set and empties the record of its
// dialog, item and cell. The drawing calls look the pointer up with Live and append through
// Record, until CloseDrawContext ends the context. A context holds just the pen position and the
// polygon progress; the lines stay in Dialogs().drawings and outlive it. DrawnCellOperations finds
// them under the same three-part key.
struct DrawContext {
    Int16 dialogId = 0;
    Int16 item = 0;
    Int32 cell = 0;
    float x = 0.0f;
    float y = 0.0f;
    bool inPolygon = false;
    size_t polygonAt = 0;  // index of the "polygon N" line
    Int32 polygonPoints = 0;
};

std::set<DrawContext*>& LiveContexts()
{
    static std::set<DrawContext*> live;
    return live;
}

// The pointer is only compared with the registered addresses, not dereferenced, so a null or
// already closed context gives null here instead of a read of freed memory.
DrawContext* Live(void* context)
{
    auto* c = static_cast<DrawContext*>(context);
    return LiveContexts().count(c) != 0 ? c : nullptr;
}

// Six significant digits keep the records short: 0.5 gives "0.5", 100 gives "100" and 1234567
// gives "1.23457e+06".
std::string Num(double v)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.6g", v);
    return text;
}

void Record(DrawContext* c, const std::string& op)
{
    Dialogs().drawings[{c->dialogId, c->item, c->cell}].push_back(op);
}

std::string Rect(float l, float t, float r, float b)
{
    return Num(l) + " " + Num(t) + " " + Num(r) + " " + Num(b);
}

// std::to_string promotes the UInt8 components to int, so they come out as numbers and not
// characters, as in "fore 255 0 16".
std::string Color(const char* what, UInt8 r, UInt8 g, UInt8 b)
{
    return std::string(what) + " " + std::to_string(r) + " " + std::to_string(g) + " " +
           std::to_string(b);
}

}  // namespace

void* OpenDrawContext(Int16 dialId, Int16 item, Int32 cell)
{
    auto* c = new DrawContext;
    c->dialogId = dialId;
    c->item = item;
    c->cell = cell;
    LiveContexts().insert(c);
    // Each update starts with an empty record; without this, the lines of the previous update of
    // the same cell would stay in front of the new ones.
    Dialogs().drawings[{dialId, item, cell}].clear();
    return c;
}

// Removal from the live set comes with the delete, so a second close of the same pointer finds
// nothing and returns.
void CloseDrawContext(void* context)
{
    DrawContext* c = Live(context);
    if (c == nullptr)
        return;
    LiveContexts().erase(c);
    delete c;
}

// The context is valid only during the callback; a pointer kept by draw is no longer live once
// this returns.
void DrawIntoItem(Int16 dialId, Int16 item, const std::function<void(void* context)>& draw)
{
    void* context = OpenDrawContext(dialId, item);
    draw(context);
    CloseDrawContext(context);
}

std::vector<std::string> DrawnOperations(Int16 dialId, Int16 item)
{
    return DrawnCellOperations(dialId, item, 0, 0);
}

std::vector<std::string> DrawnCellOperations(Int16 dialId, Int16 item, Int16 row, Int16 field)
{
    const auto& drawings = Dialogs().drawings;
    // The row goes into the upper 16 bits and the field into the lower 16, so row 2, field 3 is
    // looked up as 131075. Row 0, field 0 gives cell 0, which DrawnOperations reads.
    const auto it = drawings.find({dialId, item, Int32(row) << 16 | UInt16(field)});
    return it == drawings.end() ? std::vector<std::string>() : it->second;
}

}  // namespace StandIn

using namespace StandIn;

extern "C" {

void DGDrawSetForeColor(void* context, UInt8 red, UInt8 green, UInt8 blue)
{
    if (DrawContext* c = Live(context))
        Record(c, Color("fore", red, green, blue));
}

void DGDrawSetBackColor(void* context, UInt8 red, UInt8 green, UInt8 blue)
{
    if (DrawContext* c = Live(context))
        Record(c, Color("back", red, green, blue));
}

void DGDrawSetLineWidth(void* context, float width)
{
    if (DrawContext* c = Live(context))
        Record(c, "pen " + Num(width));
}

void DGDrawSetFillPattern(void* context, const UInt8* pattern)
{
    DrawContext* c = Live(context);
    if (c == nullptr || pattern == nullptr)
        return;
    // Eight bytes give 16 hex digits plus the terminator. Each step writes two digits and a
    // terminator, which the next step overwrites.
    char hex[17];
    for (int i = 0; i < 8; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", pattern[i]);
    Record(c, std::string("pattern ") + hex);
}

void DGDrawFillRect(void* context, float left, float top, float right, float bottom)
{
    if (DrawContext* c = Live(context))
        Record(c, "fill " + Rect(left, top, right, bottom));
}

void DGDrawFrameRect(void* context, float left, float top, float right, float bottom)
{
    if (DrawContext* c = Live(context))
        Record(c, "frame " + Rect(left, top, right, bottom));
}

void DGDrawMoveTo(void* context, float x, float y)
{
    DrawContext* c = Live(context);
    if (c == nullptr)
        return;
    c->x = x;
    c->y = y;
    Record(c, "move " + Num(x) + " " + Num(y));
}

void DGDrawLineTo(void* context, float x, float y)
{
    DrawContext* c = Live(context);
    if (c == nullptr)
        return;
    // The line is recorded before the position moves, because its start is the old position.
    Record(c, "line " + Rect(c->x, c->y, x, y));
    c->x = x;
    c->y = y;
    if (c->inPolygon) {
        ++c->polygonPoints;
        // The polygon line is rewritten in place with the new count. Its index stays right because
        // later operations are appended behind it.
        Dialogs().drawings[{c->dialogId, c->item, c->cell}][c->polygonAt] =
            "polygon " + std::to_string(c->polygonPoints);
    }
}

void DGDrawGetCurrentPos(void* context, float* x, float* y)
{
    const DrawContext* c = Live(context);
    if (x != nullptr)
        *x = c ? c->x : 0.0f;
    if (y != nullptr)
        *y = c ? c->y : 0.0f;
}

// Writes a "polygon 0" line that DGDrawLineTo updates. A move to the start followed by three lines
// ends as "polygon 3", since moves are not counted. A begin inside an open polygon is ignored and
// keeps the running count.
void DGDrawBeginPolygon(void* context)
{
    DrawContext* c = Live(context);
    if (c == nullptr || c->inPolygon)
        return;
    c->inPolygon = true;
    c->polygonPoints = 0;
    c->polygonAt = Dialogs().drawings[{c->dialogId, c->item, c->cell}].size();
    Record(c, "polygon 0");
}

void DGDrawEndPolygon(void* context)
{
    if (DrawContext* c = Live(context))
        c->inPolygon = false;
}

void DGDrawArc(void* context, float centerX, float centerY, float radius, float startAngle,
               float endAngle)
{
    if (DrawContext* c = Live(context))
        Record(c, "arc " + Num(centerX) + " " + Num(centerY) + " " + Num(radius) + " " +
                      Num(startAngle) + " " + Num(endAngle));
}

void DGDrawText(void* context, float x, float y, const GS::UniChar* text)
{
    if (DrawContext* c = Live(context))
        Record(c, "text " + Num(x) + " " + Num(y) + " " + ToUtf8(TextFromUnits(text)));
}

Int32 SetStretchBltMode(void* context, Int32 /*mode*/)
{
    return Live(context) != nullptr ? 1 : 0;
}

// Records the target rectangle and the bitmap's full size; the source rectangle, usage and raster
// operation are ignored. Returns the number of bitmap rows, or 0 when nothing was recorded.
Int32 StretchDIBits(void* context, Int32 x, Int32 y, Int32 width, Int32 height, Int32 /*srcX*/,
                    Int32 /*srcY*/, Int32 /*srcWidth*/, Int32 /*srcHeight*/, const void* bits,
                    const void* info, UInt32 /*usage*/, UInt32 /*rop*/)
{
    DrawContext* c = Live(context);
    if (c == nullptr || bits == nullptr || info == nullptr)
        return 0;
    // The header's size, width, height and bit count; the pixel bytes follow from them.
    const auto* h = static_cast<const UInt8*>(info);
    auto get32 = [h](size_t at) {
        return Int32(UInt32(h[at]) | UInt32(h[at + 1]) << 8 | UInt32(h[at + 2]) << 16 |
                     UInt32(h[at + 3]) << 24);
    };
    const Int32 headerSize = get32(0);
    const Int32 bmpWidth = get32(4);
    const Int32 bmpHeight = get32(8);
    const UInt16 bitCount = UInt16(h[14] | h[15] << 8);
    // A negative height marks a bitmap stored top row first. Widening before the negation keeps
    // the smallest Int32 from overflowing.
    const Int64 absHeight = bmpHeight < 0 ? -Int64(bmpHeight) : Int64(bmpHeight);
    if (headerSize < 40 || bmpWidth <= 0 || absHeight == 0 || bmpWidth > 65535 ||
        absHeight > 65535 || (bitCount != 24 && bitCount != 32 && bitCount != 8 &&
                              bitCount != 4 && bitCount != 1)) {
        ReportScenarioFailure("StretchDIBits: unusable bitmap header");
        return 0;
    }
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 is 3,
    // so a row takes 12 bytes. bits must hold that many bytes for every row.
    const Int64 rowBytes = (Int64(bmpWidth) * bitCount + 31) / 32 * 4;
    const std::string name =
        ConvertedImageName(static_cast<const UInt8*>(bits), size_t(rowBytes * absHeight));
    Record(c, "bitmap " + std::to_string(x) + " " + std::to_string(y) + " " +
                  std::to_string(width) + " " + std::to_string(height) + " " +
                  std::to_string(bmpWidth) + " " + std::to_string(absHeight) +
                  (name.empty() ? "" : " " + name));
    return Int32(absHeight);
}

}  // extern "C"
