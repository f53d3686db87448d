// import/DbfReader.cpp - the attribute table reader.
#include "DbfReader.h"

#include "PointFileReading.h"
#include "ShpReader.h"

#include "common/PathText.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "hostcalls/HostCalls.h"

#include <cstring>

namespace {

// Reads a dBase table held in memory into a list of field descriptors and one flat list of trimmed
// values. DbfRead loads the file beside the shapefile and passes its bytes to DbfReadBytes, which
// checks the lengths in the header against the real size before it touches a record. Errors found
// after the descriptors are read leave through Fail, so that no half-filled list remains.
constexpr UInt32 TableHeaderSize = 32;
constexpr UInt32 DescriptorSize = 32;
constexpr Int16 PleaseWaitEntry = 4;  // of the dialog titles

// Puts the bytes together from the last to the first, least significant byte first in the table:
// 0x21 0x01 gives 0x0121 = 289.
UInt32 Little(const UInt8* p, int bytes)
{
    UInt32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

DbfReadError Fail(DbfReadError error, MV_List<DBFFieldData>& fields, MV_List<DBFData>& values,
                  UInt32* recordCount)
{
    fields.Clear();
    values.Clear();
    *recordCount = 0;
    return error;
}

}  // namespace

DbfReadError DbfReadBytes(const UInt8* data, UInt32 size, MV_List<DBFFieldData>& fields,
                          MV_List<DBFData>& values, UInt32* recordCount, bool progress)
{
    fields.Clear();
    values.Clear();
    *recordCount = 0;
    if (size < TableHeaderSize)
        return DbfReadShort;
    const UInt32 records = Little(data + 4, 4);
    const UInt32 headerLength = Little(data + 8, 2);
    const UInt32 recordLength = Little(data + 10, 2);
    if (headerLength > size)
        return DbfReadShort;

    UInt32 fieldBytes = 1;  // the deletion flag
    UInt32 longest = 0;
    // A descriptor is read only when all of its 32 bytes lie within the header, which was found
    // above to lie within the data.
    for (UInt32 offset = TableHeaderSize;
         offset + DescriptorSize <= headerLength && data[offset] != 0x0D;
         offset += DescriptorSize) {
        const UInt8* d = data + offset;
        DBFFieldData field;
        // Numeric fields carry their decimal count negated, so 'N' with 2 decimals gives -2 and
        // with none 0; every other type gives 1.
        field.kind = d[11] == 'N' ? Int16(-Int16(d[17])) : Int16(1);
        field.length = d[16];
        UInt32 nameLength = 0;
        while (nameLength < 11 && d[nameLength] != 0)
            ++nameLength;
        field.name = MV_String(reinterpret_cast<const char*>(d), nameLength, MV_EncodingSystem);
        fieldBytes += d[16];
        if (d[16] > longest)
            longest = d[16];
        fields.Insert(field, -1);
    }
    const UInt32 fieldCount = UInt32(fields.count);
    // A field holds at least one byte of every record, so the values never outnumber the bytes.
    for (Int32 f = 0; f < fields.count; ++f)
        if (fields[f].length == 0)
            return Fail(DbfReadBadFields, fields, values, recordCount);
    if (fieldCount != 0 && fieldBytes > recordLength)
        return Fail(DbfReadBadFields, fields, values, recordCount);
    // Every record must be there; the values are only sized once they are.
    if (UInt64(records) * recordLength > size - headerLength)
        return Fail(DbfReadShort, fields, values, recordCount);
    // The product is formed in 64 bits and held against the largest Int32, because the list is
    // sized and indexed with Int32.
    const UInt64 valueCount = UInt64(records) * fieldCount;
    if (valueCount > 0x7FFFFFFF)
        return Fail(DbfReadNoMemory, fields, values, recordCount);
    values.SetSize(Int32(valueCount), false);
    if (UInt64(values.count) != valueCount)
        return Fail(DbfReadNoMemory, fields, values, recordCount);

    ReadProgress window;
    if (progress) {
        window.Open(1);
        const MV_String text = LocalString(StringList::DialogTitles, PleaseWaitEntry);
        Int32 steps = Int32(records);
        ACAPI_Interface(APICode("SPRP"), const_cast<GS::UniChar*>(TextUnits(text)), &steps);
    }
    Int32 entry = 0;
    for (UInt32 r = 0; fieldCount != 0 && r < records; ++r) {
        window.Step(Int32(r + 1));
        const UInt8* record = data + headerLength + UInt64(r) * recordLength;
        UInt32 offset = 1;
        // entry runs on across the records, so field f of record r stands at r x fieldCount + f:
        // with 5 fields, field 1 of record 2 is value 11.
        for (UInt32 f = 0; f < fieldCount; ++f, ++entry) {
            const UInt32 length = UInt32(fields[Int32(f)].length);
            const UInt8* text = record + offset;
            offset += length;
            UInt32 first = 0;
            UInt32 end = length;
            while (first < end && text[first] == ' ')
                ++first;
            while (end > first && text[end - 1] == ' ')
                --end;
            DBFData& value = values[entry];
            // Every value gets the room of the table's longest field plus one byte, whatever its
            // own length: fields of 10 and 4 bytes both give 11. A count that differs afterwards
            // means that the memory was not there.
            value.SetSize(Int32(longest + 1), false);
            if (value.count != Int32(longest + 1))
                return Fail(DbfReadNoMemory, fields, values, recordCount);
            std::memcpy(value.Records(), text + first, end - first);
        }
    }
    *recordCount = records;
    return DbfReadOk;
}

MV_String DbfPath(const MV_String& shpPath)
{
    MV_String path = shpPath;
    ReplaceFileExtension(path, MV_String("dbf"));
    return path;
}

bool DbfRead(ShpImportRec& record, Int32* message)
{
    *message = 0;
    ShpFileBytes bytes;
    ShpReadError error = ShpReadOk;
    // When the file cannot be read, DbfReadBytes does not run and the record keeps the fields and
    // values it had; a table that is refused leaves them empty.
    if (!bytes.Read(DbfPath(record.reader.path), &error) ||
        DbfReadBytes(bytes.Data(), bytes.Size(), record.fields, record.values,
                     &record.dbfRecordCount, true) != DbfReadOk) {
        *message = ShpReadErrorMessage;
        return false;
    }
    return true;
}
