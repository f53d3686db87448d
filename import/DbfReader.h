// import/DbfReader.h - the attribute table (.dbf) beside a shapefile: its field descriptors and
// every record's values as trimmed text.
//
// A dBase III table: record count, header length and record length in the first 12 bytes,
// 32-byte field descriptors from byte 32 up to the header length or a 0x0D byte, then the
// records (a deletion flag byte, not tested, and the fields in order). The table is held against
// its bytes: a file shorter than its header or its records, a field of length 0, descriptors
// whose lengths do not fit the record length, or more values than a list can hold are refused,
// never read past.
#pragma once

#include "ShpRecords.h"

// Why a table could not be read.
enum DbfReadError : Int32 {
    DbfReadOk = 0,
    DbfReadOpenFailed = 1,  // no file beside the .shp, or it cannot be read
    DbfReadShort = 2,       // the file ends inside its header or its records
    DbfReadBadFields = 3,   // the fields do not fit the record length
    DbfReadNoMemory = 4,
};

// The fields (emptied first) and values of the table's bytes; *recordCount the records read.
// On an error both lists are empty and *recordCount 0.
DbfReadError DbfReadBytes(const UInt8* data, UInt32 size, MV_List<DBFFieldData>& fields,
                          MV_List<DBFData>& values, UInt32* recordCount, bool progress);

// The .dbf path of a .shp path: its extension replaced by "dbf".
MV_String DbfPath(const MV_String& shpPath);

// The table beside the record's .shp file into its fields, values and attribute record count.
// False with *message 8 when it is missing or cannot be read.
bool DbfRead(ShpImportRec& record, Int32* message);
