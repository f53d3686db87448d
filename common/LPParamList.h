// common/LPParamList.h - a library part's or element's parameter records, read and written by name.
//
// LPParamList is attached to a host handle of 1600-byte API_AddParType records that it does not
// own. It finds records by name (the null string names the record found last), reads and writes
// single numbers and texts, and reads, writes and resizes array parameters: number arrays of
// doubles and text arrays of terminated UTF-16 cells, both row by row. Every failure is returned
// (-1, false, 0.0 or the null string) with lastError telling why. Nothing reads or writes past the
// end of the handle, of a record's name or text field, or of an array's cell block; a text
// longer than a record's text field is cut to fit.
#pragma once

#include "HostElements.h"
#include "MVList.h"
#include "MVString.h"

enum LPParamError : Int32 {
    LPErr_None = 0,
    LPErr_NoSuchName = 1,
    LPErr_CellRange = 3,
    LPErr_WrongKind = 4,
    LPErr_NullText = 5,
    LPErr_Memory = 6,
    LPErr_NoCurrent = 7,
    LPErr_BadSize = 8,
    LPErr_Empty = 9,
};

constexpr Int32 LPParamRecordSize = Int32(sizeof(API_AddParType));
// Units of a text value before its terminator; longer texts are cut to this many.
constexpr UInt32 LPParamTextMax = UInt32(API_ParTextLen - 1);

struct LPParamList {
    API_AddParType** params = nullptr;  // not owned
    Int32 count = 0;
    Int32 currentIndex = -1;
    Int32 caseSensitive = 0;
    Int32 lastError = 0;
    Int32 clearErrorOnSuccess = 1;

    // Takes the records of handle (count from its size; none for a null handle), compares names
    // exactly and starts with no current record and no error.
    void Attach(API_AddParType** handle);

    // The record's index, or -1 with lastError set. A found name becomes currentIndex; the null
    // string answers currentIndex (error 7 when it is out of range).
    Int32 FindParamIndex(const MV_String& name);
    // The record at index (0 to count - 1, within the handle), or null.
    API_AddParType* Record(Int32 index) const;

    // Single values (not arrays).
    double GetRealByName(const MV_String& name);
    Int32 SetRealByName(const MV_String& name, double value);
    void GetString(MV_String& out, const MV_String& name);
    void GetStringByName(MV_String& out, const char* name);
    Int32 SetStringByName(const MV_String& name, const MV_String& value);
    bool ExchangeRealByName(double& value, const MV_String& name, Int16 direction);
    bool ExchangeStringByName(MV_String& value, const MV_String& name, Int16 direction);

    // Arrays. A negative column makes row a flat cell index.
    Int32 GetArrayDims(const MV_String& name, Int32& dim1, Int32& dim2);
    Int32 GetArrayDims(const char* name, Int32& dim1, Int32& dim2);
    double GetRealCell(const MV_String& name, Int32 row, Int32 column);
    Int32 SetArrayParamCell(const MV_String& name, Int32 row, Int32 column, double value);
    Int32 SetArrayParamCell(const char* name, Int32 row, Int32 column, double value);
    Int32 SetArrayParamCell(const char* name, Int32 row, Int32 column, Int32 value);
    MV_String GetStringCell(const MV_String& name, Int32 row, Int32 column);
    // A text holding a 0 unit is cut there (here and in ExchangeStringArray).
    Int32 SetStringCell(const MV_String& name, Int32 row, Int32 column, const MV_String& text);
    Int32 SetArraySize(const MV_String& name, Int32 dim1, Int32 dim2, bool reset);
    Int32 SetArraySize(const char* name, Int32 dim1, Int32 dim2, bool reset);

    // Direction 0 appends the cells to the list and gives the dimensions; 1 resizes the array
    // (with reset) to dim1 x dim2 and fills it from the list, which must hold that many values;
    // an empty list makes a 1 x 1 array holding 0 or the empty text.
    bool ExchangeRealArray(MV_List<double>& list, Int32& dim1, Int32& dim2, const MV_String& name,
                           Int16 direction);
    bool ExchangeIntArray(MV_List<Int32>& list, Int32& dim1, Int32& dim2, const char* name,
                          Int16 direction);
    bool ExchangeShortArray(MV_List<Int16>& list, Int32& dim1, Int32& dim2, const char* name,
                            Int16 direction);
    bool ExchangeStringArray(MV_List<MV_String>& list, Int32& dim1, Int32& dim2,
                             const MV_String& name, Int16 direction);

    // Looks the name up into currentIndex; false when it is missing.
    bool LookUpCurrent(const MV_String& name);
    // The number cell, or null with lastError set; index receives the record's index.
    double* NumberCell(const MV_String& name, Int32 row, Int32 column, Int32& index);

    // Sets lastError to code and returns fail.
    template <typename T>
    T Fail(Int32 code, T fail)
    {
        lastError = code;
        return fail;
    }
    void Succeeded()
    {
        if (clearErrorOnSuccess)
            lastError = 0;
    }
};

// The name of the record at index (0 to count - 1) as a text. An index outside the list sets
// error 7 and gives the empty text; a valid one clears the error when clearErrorOnSuccess is
// set.
MV_String GetParamNameAt(LPParamList& list, Int32 index);

// The text of a cell of a text array named by 8-bit text; the null string on failure.
MV_String GetArrayParamText(LPParamList& list, const char* name, Int32 row, Int32 column);

// Copies one parameter's value between lists. Both must exist with the same type and both be
// arrays or both single values (with sameSize, arrays of the same dimensions). Arrays are copied
// whole with their dimensions, or with partial only over the destination's first cells (the
// destination keeps its dimensions).
bool CopyParamBetweenLists(LPParamList& source, LPParamList& destination,
                           const MV_String& sourceName, const MV_String& destinationName,
                           bool sameSize, bool partial);

// A double truncated toward zero into Int32 (saturated; NaN gives 0), and its low 16 bits.
Int32 TruncToInt32(double value);
Int16 TruncToInt16(double value);
