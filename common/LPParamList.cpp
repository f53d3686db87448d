// common/LPParamList.cpp - lookup, single values and array parameters of LPParamList.
//
// Text arrays hold their cells one after the other, each ending in a 0 unit; cell k starts after
// the k-th 0 unit. Cell positions are always bounded by the handle's size, so a damaged array
// (fewer cells or bytes than its dimensions say, or no final terminator) is read as far as it
// goes and never past its end.
#include "LPParamList.h"

#include "GSRoot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Units = std::vector<GS::UniChar>;

// The name field may be filled to its last byte without a terminator, so the length is bounded by
// the field's size. An empty name returns early as the empty text; FindParamIndex takes a null
// buffer from the conversion as lack of memory.
MV_String RecordName(const API_AddParType& record)
{
    const size_t n = strnlen(record.name, sizeof(record.name));
    if (n == 0)
        return MV_String("");
    return MV_String(record.name, UInt32(n), MV_EncodingSystem);
}

// Both dimensions must be non-zero, so a record with just one of them set is handled as a single
// value. A negative dimension still counts as an array, but DeclaredCells gives it no cells.
bool IsArray(const API_AddParType& record) { return record.dim1 != 0 && record.dim2 != 0; }
bool IsText(const API_AddParType& record) { return record.typeID == APIParT_CString; }

Int64 DeclaredCells(const API_AddParType& record)
{
    if (record.dim1 <= 0 || record.dim2 <= 0)
        return 0;
    // The factor is widened before multiplying: 100000 by 100000 is 10000000000 cells, which does
    // not fit 32 bits.
    return Int64(record.dim1) * record.dim2;
}

// Number cells that are both declared and backed by the handle.
Int64 NumberCells(const API_AddParType& record)
{
    const Int64 declared = DeclaredCells(record);
    const Int64 held = BMGetHandleSize(record.value.array) / Int64(sizeof(double));
    // A 3 by 4 array declares 12 cells; if its handle holds only 10 doubles, cells 0 to 9 can be
    // reached.
    return declared < held ? declared : held;
}

// n counts all units including the terminators, and a partial unit at the end is dropped by the
// division. The pointer leads into the handle itself, so it must not be used after ReplaceHandle
// has freed that handle.
const GS::UniChar* TextUnits(const API_AddParType& record, Int64& n)
{
    n = BMGetHandleSize(record.value.array) / Int64(sizeof(GS::UniChar));
    return n > 0 ? reinterpret_cast<const GS::UniChar*>(*record.value.array) : nullptr;
}

// The cells of a text array in order, in one pass over its units.
struct TextCellCursor {
    const GS::UniChar* units = nullptr;
    Int64 n = 0;
    // Index of the next cell's first unit. After a last cell without terminator it stands at n +
    // 1, which Next still takes as the end.
    Int64 at = 0;

    explicit TextCellCursor(const API_AddParType& record) { units = TextUnits(record, n); }
    // The next cell's start and length; false (from then on) when the units end before it.
    bool Next(Int64& start, Int64& length)
    {
        if (at >= n)
            return false;
        // For the units a b 0 0 c 0 successive calls give start 0 length 2, start 3 length 0 and
        // start 4 length 1, then false.
        start = at;
        while (at < n && units[at] != 0)
            ++at;
        length = at - start;
        ++at;
        return true;
    }
};

// Start and length of text cell k; false when the units end before the cell starts.
bool LocateTextCell(const API_AddParType& record, Int64 k, Int64& start, Int64& length)
{
    // Cells have no index of their own, so reaching cell k means walking over the k cells before
    // it. The cost grows with the position, which is why whole arrays use one cursor instead.
    TextCellCursor cells(record);
    for (Int64 i = 0; i < k; ++i)
        if (!cells.Next(start, length))
            return false;
    return cells.Next(start, length);
}

// Appends cells [from, to) of a text array, each with its terminator; missing cells are empty.
void AppendTextCells(Units& out, const API_AddParType& record, Int64 from, Int64 to)
{
    TextCellCursor cells(record);
    Int64 start = 0, length = 0;
    // The result can be ignored: once the units have run out the cursor stays at the end, and the
    // next loop writes empty cells.
    for (Int64 k = 0; k < from; ++k)
        cells.Next(start, length);
    for (Int64 k = from; k < to; ++k) {
        if (cells.Next(start, length))
            out.insert(out.end(), cells.units + start, cells.units + start + length);
        out.push_back(0);
    }
}

// Units of a text that go into a text cell: those before its first 0 unit, which would end the
// cell early and shift every later cell; none for the null string.
UInt32 CellTextLength(const MV_String& text)
{
    if (text.buffer == nullptr)
        return 0;
    const GS::UniChar* zero = std::find(text.buffer, text.buffer + text.length, GS::UniChar(0));
    return UInt32(zero - text.buffer);
}

// Copies size bytes into a new handle that the caller owns. Null means that the size exceeds the
// Int32 the allocator takes, or that memory ran out. With size 0 nothing is copied, so bytes may
// be null.
GSHandle HandleOf(const void* bytes, Int64 size)
{
    if (size > 0x7FFFFFFF)
        return nullptr;
    GSHandle h = BMAllocateHandle(Int32(size), 0, 0);
    if (h != nullptr && size > 0)
        std::memcpy(*h, bytes, size_t(size));
    return h;
}

// Zero bytes serve both kinds of array: a number cell reads as 0.0, and a text unit of 0 is the
// terminator of an empty cell.
GSHandle ZeroHandle(Int64 size)
{
    if (size > 0x7FFFFFFF)
        return nullptr;
    GSHandle h = BMAllocateHandle(Int32(size), 0, 0);
    if (h != nullptr && size > 0)
        std::memset(*h, 0, size_t(size));
    return h;
}

// The record takes over h and its former array is freed. Callers build h completely first, so a
// failed allocation leaves the old array in place. The dimensions are not touched; a caller that
// changes the cell count has to set them too.
void ReplaceHandle(API_AddParType& record, GSHandle h)
{
    BMKillHandle(&record.value.array);
    record.value.array = h;
}

// Writes a text into a record's text field, cut to the field.
void StoreText(API_AddParType& record, const MV_String& value)
{
    UInt32 n = value.length < LPParamTextMax ? value.length : LPParamTextMax;
    if (value.buffer == nullptr)
        n = 0;
    if (n > 0)
        std::memcpy(record.value.uStr, value.buffer, n * sizeof(GS::UniChar));
    // The terminator goes to position n, at most LPParamTextMax, so the field needs room for one
    // unit more than that limit.
    record.value.uStr[n] = 0;
}

MV_String LoadText(const API_AddParType& record)
{
    // The smaller of the field's length and the list's own limit bounds the reading.
    return TextOfUnits(record.value.uStr, std::min(UInt32(API_ParTextLen), UInt32(LPParamTextMax)));
}

// The flat cell index of (row, column) for dims d1 x d2, or -1.
Int64 FlatIndex(const API_AddParType& record, Int32 row, Int32 column)
{
    // A negative column makes row the flat index itself. In a 2 by 3 array (1, 2) gives 1 * 3 + 2
    // = 5, and (5, -1) gives 5 as well; (6, -1) and (2, 0) give -1.
    const Int64 cells = DeclaredCells(record);
    if (column < 0)
        return row >= 0 && row < cells ? row : -1;
    if (row < 0 || row >= record.dim1 || column >= record.dim2)
        return -1;
    return Int64(row) * record.dim2 + column;
}

// Runs f with the 8-bit name as an MV_String. A name that cannot be made (a null text, or no
// memory) fails here: as the null string it would name the current record.
template <typename R, typename F>
R ByName(LPParamList& list, const char* name, R fail, F f)
{
    const MV_String n(name, MV_EncodingSystem);
    if (n.buffer == nullptr)
        return list.Fail(name == nullptr ? LPErr_NoSuchName : LPErr_Memory, fail);
    return f(n);
}

}  // namespace

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. Converting NaN or a value outside the range
// directly would be undefined, so NaN becomes 0 and large values stop at the nearest limit: 3e9
// gives 2147483647.
Int32 TruncToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 0x7FFFFFFF;
    if (value <= -2147483648.0)
        return Int32(-0x7FFFFFFF - 1);
    return Int32(value);
}

// Keeps the low 16 bits instead of stopping at the limits: 70000 becomes 4464 and 40000 becomes
// -25536.
Int16 TruncToInt16(double value) { return Int16(UInt16(UInt32(TruncToInt32(value)) & 0xFFFF)); }

// The list only refers to the handle's records and makes no copy. An incomplete record at the end
// is not counted, a null handle gives an empty list, and no record is current until a lookup
// succeeds.
void LPParamList::Attach(API_AddParType** handle)
{
    params = handle;
    count = handle != nullptr ? BMGetHandleSize(GSHandle(handle)) / LPParamRecordSize : 0;
    currentIndex = -1;
    caseSensitive = 1;
    lastError = 0;
    clearErrorOnSuccess = 1;
}

API_AddParType* LPParamList::Record(Int32 index) const
{
    // The handle's size is asked again on each call, because count dates from Attach and the
    // handle may have shrunk since.
    if (params == nullptr || index < 0 || index >= count ||
        Int64(index + 1) * LPParamRecordSize > BMGetHandleSize(GSHandle(params)))
        return nullptr;
    return *params + index;
}

// The null string stands for the current record, which lets the exchange methods search once and
// then work by a null name. A successful search moves currentIndex; a failed one leaves it where
// it was. With duplicate names the first record wins.
Int32 LPParamList::FindParamIndex(const MV_String& name)
{
    if (count <= 0 || params == nullptr)
        return Fail(LPErr_Empty, -1);
    if (name.buffer == nullptr) {
        // This also catches the -1 set by Attach and an index that the handle no longer covers.
        if (Record(currentIndex) == nullptr)
            return Fail(LPErr_NoCurrent, -1);
        return currentIndex;
    }
    for (Int32 i = 0; i < count; ++i) {
        const API_AddParType* record = Record(i);
        if (record == nullptr)
            break;
        const MV_String recordName = RecordName(*record);
        if (recordName.buffer == nullptr)
            return Fail(LPErr_Memory, -1);
        const Int32 order = caseSensitive ? CompareText(recordName, 0, name, 0, 0)
                                          : CompareTextNoCase(recordName, 0, name, 0, 0);
        // Equal length is required as well as equal order, so a name that merely begins with the
        // other one cannot match.
        if (order == 0 && recordName.length == name.length) {
            currentIndex = i;
            return i;
        }
    }
    return Fail(LPErr_NoSuchName, -1);
}

// Returns 0.0 on failure too, so a caller that must tell this from a stored zero has to look at
// lastError.
double LPParamList::GetRealByName(const MV_String& name)
{
    const Int32 i = FindParamIndex(name);
    if (i < 0)
        return 0.0;
    // Record cannot give null here: FindParamIndex returns an index only after fetching that same
    // record. The other methods below rely on this too.
    const API_AddParType& r = *Record(i);
    if (IsText(r) || IsArray(r))
        return Fail(LPErr_WrongKind, 0.0);
    Succeeded();
    return r.value.real;
}

// Returns the record's index, so 0 is a success and only -1 a failure. Texts and arrays are
// refused because their value field holds something other than a double.
Int32 LPParamList::SetRealByName(const MV_String& name, double value)
{
    const Int32 i = FindParamIndex(name);
    if (i < 0)
        return -1;
    API_AddParType& r = *Record(i);
    if (IsText(r) || IsArray(r))
        return Fail(LPErr_WrongKind, -1);
    r.value.real = value;
    Succeeded();
    return i;
}

void LPParamList::GetString(MV_String& out, const MV_String& name)
{
    // Emptied before the lookup, so that after any failure out holds the empty text and not an
    // earlier value.
    out = "";
    const Int32 i = FindParamIndex(name);
    if (i < 0)
        return;
    const API_AddParType& r = *Record(i);
    if (!IsText(r) || IsArray(r)) {
        lastError = LPErr_WrongKind;
        return;
    }
    out = LoadText(r);
    Succeeded();
}

void LPParamList::GetStringByName(MV_String& out, const char* name)
{
    out = "";
    // ByName needs a result type, so the lambda returns a 0 that nobody uses; the outcome is in
    // out and lastError.
    ByName(*this, name, 0, [&](const MV_String& n) {
        GetString(out, n);
        return 0;
    });
}

Int32 LPParamList::SetStringByName(const MV_String& name, const MV_String& value)
{
    // A null text is refused before the lookup, so currentIndex stays unchanged in that case.
    if (value.buffer == nullptr)
        return Fail(LPErr_NullText, -1);
    const Int32 i = FindParamIndex(name);
    if (i < 0)
        return -1;
    API_AddParType& r = *Record(i);
    if (!IsText(r) || IsArray(r))
        return Fail(LPErr_WrongKind, -1);
    StoreText(r, value);
    Succeeded();
    return i;
}

// Unlike a plain FindParamIndex, a failed search here sets currentIndex to -1. A following call
// with the null name then fails with LPErr_NoCurrent instead of reaching the record of an earlier
// lookup.
bool LPParamList::LookUpCurrent(const MV_String& name)
{
    currentIndex = FindParamIndex(name);
    if (currentIndex < 0)
        return false;
    Succeeded();
    return true;
}

bool LPParamList::ExchangeRealByName(double& value, const MV_String& name, Int16 direction)
{
    if (!LookUpCurrent(name))
        return false;
    // Direction 1 writes value into the record; any other number reads. The null name passed on
    // means the record just found, so the search is not repeated.
    if (direction == 1)
        return SetRealByName(MV_String(), value) != -1;
    // For a record of the wrong kind value becomes 0.0 and the result is false.
    value = GetRealByName(MV_String());
    return lastError == 0;
}

bool LPParamList::ExchangeStringByName(MV_String& value, const MV_String& name, Int16 direction)
{
    if (!LookUpCurrent(name))
        return false;
    if (direction == 1)
        return SetStringByName(MV_String(), value) != -1;
    // GetString has no result of its own, so success is read from lastError. On failure value is
    // left empty.
    GetString(value, MV_String());
    return lastError == 0;
}

Int32 LPParamList::GetArrayDims(const MV_String& name, Int32& dim1, Int32& dim2)
{
    const Int32 i = FindParamIndex(name);
    if (i < 0)
        return -1;
    const API_AddParType& r = *Record(i);
    if (!IsArray(r))
        return Fail(LPErr_WrongKind, -1);
    // Set only once the record is known to be an array, so the caller's numbers survive a failure.
    dim1 = r.dim1;
    dim2 = r.dim2;
    Succeeded();
    const Int64 cells = DeclaredCells(r);
    // The count is returned as Int32, so a larger product is cut to the highest value instead of
    // wrapping to a negative one that would look like a failure.
    return cells > 0x7FFFFFFF ? 0x7FFFFFFF : Int32(cells);
}

Int32 LPParamList::GetArrayDims(const char* name, Int32& dim1, Int32& dim2)
{
    return ByName(*this, name, -1,
                  [&](const MV_String& n) { return GetArrayDims(n, dim1, dim2); });
}

// The common access path for reading and writing number cells. The pointer leads into the array's
// handle and holds only until that handle is replaced, for example by SetArraySize. index receives
// the record's index even if the cell is then refused.
double* LPParamList::NumberCell(const MV_String& name, Int32 row, Int32 column, Int32& index)
{
    index = FindParamIndex(name);
    if (index < 0)
        return nullptr;
    API_AddParType& r = *Record(index);
    if (!IsArray(r) || IsText(r))
        return Fail(LPErr_WrongKind, nullptr);
    const Int64 k = FlatIndex(r, row, column);
    // Testing against NumberCells rather than the declared size keeps the pointer inside the
    // handle when the handle is shorter than its dimensions say.
    if (k < 0 || k >= NumberCells(r))
        return Fail(LPErr_CellRange, nullptr);
    Succeeded();
    return reinterpret_cast<double*>(*r.value.array) + k;
}

double LPParamList::GetRealCell(const MV_String& name, Int32 row, Int32 column)
{
    Int32 index = -1;
    const double* cell = NumberCell(name, row, column, index);
    // A refused cell reads as 0.0; the reason is in lastError, which ExchangeNumberArray checks
    // after each cell.
    return cell != nullptr ? *cell : 0.0;
}

// The result is the index of the parameter record, not of the cell, or -1.
Int32 LPParamList::SetArrayParamCell(const MV_String& name, Int32 row, Int32 column, double value)
{
    Int32 index = -1;
    double* cell = NumberCell(name, row, column, index);
    if (cell == nullptr)
        return -1;
    *cell = value;
    return index;
}

Int32 LPParamList::SetArrayParamCell(const char* name, Int32 row, Int32 column, double value)
{
    return ByName(*this, name, -1,
                  [&](const MV_String& n) { return SetArrayParamCell(n, row, column, value); });
}

Int32 LPParamList::SetArrayParamCell(const char* name, Int32 row, Int32 column, Int32 value)
{
    return SetArrayParamCell(name, row, column, double(value));
}

// The null string marks a failure, while an empty cell gives a text of length 0; the two differ in
// their buffer.
MV_String LPParamList::GetStringCell(const MV_String& name, Int32 row, Int32 column)
{
    const Int32 i = FindParamIndex(name);
    if (i < 0)
        return MV_String();
    const API_AddParType& r = *Record(i);
    if (!IsArray(r) || !IsText(r))
        return Fail(LPErr_WrongKind, MV_String());
    const Int64 k = FlatIndex(r, row, column);
    Int64 start = 0, length = 0;
    if (k < 0 || !LocateTextCell(r, k, start, length))
        return Fail(LPErr_CellRange, MV_String());
    Int64 n = 0;
    const GS::UniChar* u = TextUnits(r, n);
    MV_String s("");
    if (length > 0 && !s.AppendChars(u + start, UInt32(length)))
        return Fail(LPErr_Memory, MV_String());
    Succeeded();
    return s;
}

// Reads by position and leaves currentIndex alone, so it can be used between calls that work on
// the current record.
MV_String GetParamNameAt(LPParamList& list, Int32 index)
{
    const API_AddParType* record = list.Record(index);
    if (record == nullptr)
        return list.Fail(LPErr_NoCurrent, MV_String(""));
    list.Succeeded();
    return RecordName(*record);
}

MV_String GetArrayParamText(LPParamList& list, const char* name, Int32 row, Int32 column)
{
    return ByName(list, name, MV_String(),
                  [&](const MV_String& n) { return list.GetStringCell(n, row, column); });
}

// The cells lie packed one after the other, so a text of another length moves every later cell and
// the array has to be rebuilt. The new text is cut at its first 0 unit.
Int32 LPParamList::SetStringCell(const MV_String& name, Int32 row, Int32 column,
                                 const MV_String& text)
{
    if (text.buffer == nullptr)
        return Fail(LPErr_NullText, -1);
    const Int32 i = FindParamIndex(name);
    if (i < 0)
        return -1;
    API_AddParType& r = *Record(i);
    if (!IsArray(r) || !IsText(r))
        return Fail(LPErr_WrongKind, -1);
    const Int64 k = FlatIndex(r, row, column);
    Int64 start = 0, length = 0;
    if (k < 0 || !LocateTextCell(r, k, start, length))
        return Fail(LPErr_CellRange, -1);
    Int64 n = 0;
    const GS::UniChar* u = TextUnits(r, n);
    const UInt32 textLength = CellTextLength(text);
    // With equal length the units are overwritten in place; the terminator and the later cells
    // stay where they are and no memory is needed.
    if (length == Int64(textLength)) {
        std::memcpy(reinterpret_cast<GS::UniChar*>(*r.value.array) + start, text.buffer,
                    size_t(length) * sizeof(GS::UniChar));
    } else {
        // Take the units a b 0 c 0 0 and put "xyz" into cell 1, which has start 3 and length 1.
        // The first three units are kept, x y z 0 follows, and the rest from unit 5 is appended,
        // giving a b 0 x y z 0 0.
        Units out(u, u + start);
        out.insert(out.end(), text.buffer, text.buffer + textLength);
        out.push_back(0);
        const Int64 after = start + length + 1;  // past the old cell's terminator
        // If the old cell was the last and had no terminator, after is n + 1 and there is nothing
        // to append; the rebuilt cell now has its terminator.
        if (after < n)
            out.insert(out.end(), u + after, u + n);
        GSHandle h = HandleOf(out.data(), Int64(out.size()) * Int64(sizeof(GS::UniChar)));
        if (h == nullptr)
            return Fail(LPErr_Memory, -1);
        // u points into the old handle, so the replacement comes only after all its units have
        // been copied.
        ReplaceHandle(r, h);
    }
    Succeeded();
    return i;
}

// Without reset the cells are kept in flat order, not by row and column. Going from 2 by 3 to 2 by
// 2 keeps cells 0 to 3, so the former (1, 0), flat index 3, is found at (1, 1).
Int32 LPParamList::SetArraySize(const MV_String& name, Int32 dim1, Int32 dim2, bool reset)
{
    if (dim1 < 1 || dim2 < 1)
        return Fail(LPErr_BadSize, -1);
    const Int32 i = FindParamIndex(name);
    if (i < 0)
        return -1;
    API_AddParType& r = *Record(i);
    if (!IsArray(r))
        return Fail(LPErr_WrongKind, -1);
    const Int64 cells = Int64(dim1) * dim2;
    const Int64 unit = IsText(r) ? Int64(sizeof(GS::UniChar)) : Int64(sizeof(double));
    if (cells * unit > 0x7FFFFFFF)
        return Fail(LPErr_Memory, -1);
    GSHandle h = nullptr;
    // Reset is tested before the dimensions are compared, so it clears the array even when its
    // size stays the same.
    if (reset) {
        h = ZeroHandle(cells * unit);
    } else if (r.dim1 == dim1 && r.dim2 == dim2) {
        Succeeded();
        return i;
    } else if (IsText(r)) {
        const Int64 old = DeclaredCells(r);
        Units out;
        // Only cells present in both sizes are copied, each with a terminator; cells missing from
        // a damaged array come out empty.
        AppendTextCells(out, r, 0, old < cells ? old : cells);
        // Each added cell is a single 0 unit: growing from 4 to 6 cells appends two.
        if (cells > old)
            out.insert(out.end(), size_t(cells - old), GS::UniChar(0));
        h = HandleOf(out.data(), Int64(out.size()) * unit);
    } else {
        // The copied amount is bounded by what the old handle really holds and by the new size;
        // the remaining cells keep the 0.0 of the fresh handle.
        const Int64 keep = NumberCells(r) < cells ? NumberCells(r) : cells;
        h = ZeroHandle(cells * unit);
        if (h != nullptr && keep > 0)
            std::memcpy(*h, *r.value.array, size_t(keep * unit));
    }
    if (h == nullptr)
        return Fail(LPErr_Memory, -1);
    // Handle and dimensions change together and only after the allocation succeeded, so a lack of
    // memory leaves the old array with its old size.
    ReplaceHandle(r, h);
    r.dim1 = dim1;
    r.dim2 = dim2;
    Succeeded();
    return i;
}

Int32 LPParamList::SetArraySize(const char* name, Int32 dim1, Int32 dim2, bool reset)
{
    return ByName(*this, name, -1,
                  [&](const MV_String& n) { return SetArraySize(n, dim1, dim2, reset); });
}

namespace {

// The array exchanges share their frame. read appends the array's cells to the list in flat
// order; write fills the array, already reset to its new size, from the list's first cells.
// Both see the record at currentIndex and report their failures through lastError.
template <typename T, typename Read, typename Write>
bool ExchangeArray(LPParamList& list, MV_List<T>& values, Int32& dim1, Int32& dim2,
                   const MV_String& name, Int16 direction, bool text, Read read, Write write)
{
    // Storing the index here is what lets read and write use the null name for this record. After
    // a failed search it is -1.
    list.currentIndex = list.FindParamIndex(name);
    if (list.currentIndex < 0 || (direction != 0 && direction != 1))
        return false;
    const API_AddParType& r = *list.Record(list.currentIndex);
    // text says which kind the caller handles; an array of the other kind is refused before
    // anything is changed.
    if (!IsArray(r) || IsText(r) != text)
        return list.Fail(LPErr_WrongKind, false);
    const MV_String current;
    if (direction == 0) {
        Int32 d1 = 0, d2 = 0;
        if (list.GetArrayDims(current, d1, d2) < 0 || list.lastError != 0)
            return false;
        // The caller's dimensions are replaced before the cells are read, so they are already the
        // array's own if a later cell fails.
        dim1 = d1;
        dim2 = d2;
        return read(Int64(d1) * d2);
    }
    if (values.count == 0) {
        // The reset array's one cell already holds 0 or the empty text.
        dim1 = 1;
        dim2 = 1;
        return list.SetArraySize(current, 1, 1, true) >= 0;
    }
    if (dim1 < 1 || dim2 < 1)
        return list.Fail(LPErr_BadSize, false);
    // The list may hold more values than the array has cells, and the surplus is ignored; too few
    // are refused before the array is resized.
    if (Int64(dim1) * dim2 > values.count)
        return list.Fail(LPErr_CellRange, false);
    // From here on the old contents are gone: if write fails later, the array keeps its new size
    // with the cells filled so far.
    if (list.SetArraySize(current, dim1, dim2, true) < 0)
        return false;
    return write(Int32(Int64(dim1) * dim2));
}

// Appends value to values; false with error 6 when the list could not grow.
template <typename T>
bool Append(LPParamList& list, MV_List<T>& values, const T& value)
{
    // Insert gives no result to test, so the count before and after shows whether the value was
    // really added.
    const Int32 before = values.count;
    values.Insert(value, -1);
    return values.count == before + 1 || list.Fail(LPErr_Memory, false);
}

// Serves double, Int32 and Int16 lists alike, since the array itself holds doubles. Values already
// in the list stay in front of those read, and if a cell fails the ones read before it remain.
template <typename T>
bool ExchangeNumberArray(LPParamList& list, MV_List<T>& values, Int32& dim1, Int32& dim2,
                         const MV_String& name, Int16 direction)
{
    const MV_String current;
    return ExchangeArray(
        list, values, dim1, dim2, name, direction, false,
        [&](Int64 cells) {
            for (Int64 k = 0; k < cells; ++k) {
                // Column -1 makes k the flat index, so the cells come row by row.
                const double v = list.GetRealCell(current, Int32(k), -1);
                // 0.0 is a valid cell value, so only lastError can show that the read failed.
                if (list.lastError != 0)
                    return false;
                T value{};
                // The conversion is chosen at compile time; Int32 values stop at the limits,
                // whereas Int16 values keep just their low 16 bits.
                if constexpr (std::is_same_v<T, double>)
                    value = v;
                else if constexpr (std::is_same_v<T, Int32>)
                    value = TruncToInt32(v);
                else
                    value = TruncToInt16(v);
                if (!Append(list, values, value))
                    return false;
            }
            return true;
        },
        [&](Int32 cells) {
            for (Int32 k = 0; k < cells; ++k)
                if (list.SetArrayParamCell(current, k, -1, double(values[k])) < 0)
                    return false;
            return true;
        });
}

}  // namespace

bool LPParamList::ExchangeRealArray(MV_List<double>& list, Int32& dim1, Int32& dim2,
                                    const MV_String& name, Int16 direction)
{
    return ExchangeNumberArray(*this, list, dim1, dim2, name, direction);
}

bool LPParamList::ExchangeIntArray(MV_List<Int32>& list, Int32& dim1, Int32& dim2,
                                   const char* name, Int16 direction)
{
    return ByName(*this, name, false, [&](const MV_String& n) {
        return ExchangeNumberArray(*this, list, dim1, dim2, n, direction);
    });
}

bool LPParamList::ExchangeShortArray(MV_List<Int16>& list, Int32& dim1, Int32& dim2,
                                     const char* name, Int16 direction)
{
    return ByName(*this, name, false, [&](const MV_String& n) {
        return ExchangeNumberArray(*this, list, dim1, dim2, n, direction);
    });
}

bool LPParamList::ExchangeStringArray(MV_List<MV_String>& list, Int32& dim1, Int32& dim2,
                                      const MV_String& name, Int16 direction)
{
    // Whole arrays in one pass: cell by cell, every read would scan the units from the start and
    // every write rebuild them, which is quadratic in the cell count.
    return ExchangeArray(
        *this, list, dim1, dim2, name, direction, true,
        [&](Int64 cells) {
            // The cursor points into the array's handle for the whole loop; the loop only adds to
            // the caller's list and leaves the handle alone.
            TextCellCursor cursor(*Record(currentIndex));
            for (Int64 k = 0; k < cells; ++k) {
                Int64 start = 0, length = 0;
                // Running out of units before the declared number of cells is an error here, not
                // an empty cell.
                if (!cursor.Next(start, length))
                    return Fail(LPErr_CellRange, false);
                MV_String s("");
                if (length > 0 && !s.AppendChars(cursor.units + start, UInt32(length)))
                    return Fail(LPErr_Memory, false);
                if (!Append(*this, list, s))
                    return false;
            }
            return true;
        },
        [&](Int32 cells) {
            // All cells are gathered first and stored with one replacement. The values "ab", ""
            // and "c" become the units a b 0 0 c 0.
            Units out;
            for (Int32 k = 0; k < cells; ++k) {
                const MV_String& v = list[k];
                out.insert(out.end(), v.buffer, v.buffer + CellTextLength(v));
                out.push_back(0);
            }
            GSHandle h = HandleOf(out.data(), Int64(out.size()) * Int64(sizeof(GS::UniChar)));
            if (h == nullptr)
                return Fail(LPErr_Memory, false);
            // SetArraySize has already set the dimensions, so only the handle is exchanged. Had
            // the allocation failed, the array would have kept its new size with empty cells.
            ReplaceHandle(*Record(currentIndex), h);
            Succeeded();
            return true;
        });
}

// Both records must agree in being an array or not and in their type. sameSize refuses arrays of
// different dimensions; partial keeps the destination's dimensions and overwrites only the cells
// that both have.
bool CopyParamBetweenLists(LPParamList& source, LPParamList& destination,
                           const MV_String& sourceName, const MV_String& destinationName,
                           bool sameSize, bool partial)
{
    const Int32 si = source.FindParamIndex(sourceName);
    const Int32 di = destination.FindParamIndex(destinationName);
    if (si < 0 || di < 0)
        return false;
    const API_AddParType& s = *source.Record(si);
    API_AddParType& d = *destination.Record(di);
    if (IsArray(s) != IsArray(d) || IsText(s) != IsText(d) || s.typeID != d.typeID)
        return false;
    if (!IsArray(s)) {
        // The text goes through a string of its own, so source and destination may be the same
        // record.
        if (IsText(s))
            StoreText(d, LoadText(s));
        else
            d.value.real = s.value.real;
    } else if (sameSize && (s.dim1 != d.dim1 || s.dim2 != d.dim2)) {
        return false;
    } else if (!partial) {
        // The copy is complete before the destination's handle is freed, which also holds when
        // both names lead to the same record.
        GSHandle h = HandleOf(s.value.array != nullptr ? *s.value.array : nullptr,
                              BMGetHandleSize(s.value.array));
        if (h == nullptr)
            return destination.Fail(LPErr_Memory, false);
        ReplaceHandle(d, h);
        d.dim1 = s.dim1;
        d.dim2 = s.dim2;
    } else if (!IsText(s)) {
        // Bounded by what both handles really hold. Destination cells beyond that keep their
        // values.
        const Int64 n = NumberCells(s) < NumberCells(d) ? NumberCells(s) : NumberCells(d);
        if (n > 0)
            std::memmove(*d.value.array, *s.value.array, size_t(n) * sizeof(double));
    } else {
        const Int64 sc = DeclaredCells(s), dc = DeclaredCells(d);
        const Int64 n = sc < dc ? sc : dc;
        Units out;
        // The first n cells come from the source and the others from the destination: with 2
        // source and 5 destination cells, cells 0 and 1 are replaced and 2 to 4 kept. If the
        // source has more cells, the second call adds nothing.
        AppendTextCells(out, s, 0, n);
        AppendTextCells(out, d, n, dc);
        GSHandle h = HandleOf(out.data(), Int64(out.size()) * Int64(sizeof(GS::UniChar)));
        if (h == nullptr)
            return destination.Fail(LPErr_Memory, false);
        ReplaceHandle(d, h);
    }
    destination.Succeeded();
    return true;
}
