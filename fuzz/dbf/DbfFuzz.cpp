// fuzz/dbf/DbfFuzz.cpp - the attribute table reader on any bytes.
//
// A reading either fails with no fields, values or records, or gives record count x field count
// values, each zero-terminated within its (longest field + 1) bytes.
#include "FuzzHost.h"

#include "import/DbfReader.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_host::BindOnce();
    MV_List<DBFFieldData> fields;
    MV_List<DBFData> values;
    UInt32 records = 0;
    if (size > 0xFFFFFFF0u)
        return 0;
    const DbfReadError error = DbfReadBytes(data, UInt32(size), fields, values, &records, false);
    if (error != DbfReadOk) {
        if (fields.count != 0 || values.count != 0 || records != 0)
            fuzz_host::Fail("a failed reading with fields or values");
        return 0;
    }
    if (Int64(values.count) != Int64(records) * fields.count)
        fuzz_host::Fail("values differ from records x fields");
    Int32 longest = 0;
    for (Int32 f = 0; f < fields.count; ++f)
        longest = fields[f].length > longest ? fields[f].length : longest;
    for (Int32 i = 0; i < values.count; ++i)
        if (values[i].count != longest + 1 ||
            std::memchr(values[i].Records(), 0, size_t(values[i].count)) == nullptr)
            fuzz_host::Fail("a value without its end");
    return 0;
}
