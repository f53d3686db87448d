// tests/import/ShpReaderTest.cpp - the .shp and .dbf readers on small files built here: every
// list of a mixed file, the optional measures, Null shapes and padding, and bad input of every
// kind (cut, negative, oversized) refused or dropped as the readers say, never read past.
#include "PointFileTesting.h"

#include "import/DbfReader.h"
#include "import/ShpReader.h"

#include "tests/testing/HostLeaks.h"
#include "tests/testing/StrTesting.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Little-endian and big-endian writers of the bytes of a file.
struct Bytes {
    std::string b;
    Bytes& I(Int32 v)
    {
        for (int i = 0; i < 4; ++i)
            b += char((UInt32(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& BigI(Int32 v)
    {
        for (int i = 3; i >= 0; --i)
            b += char((UInt32(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& D(double v)
    {
        char c[8];
        std::memcpy(c, &v, 8);
        b.append(c, 8);
        return *this;
    }
    Bytes& Ds(std::initializer_list<double> vs)
    {
        for (double v : vs)
            D(v);
        return *this;
    }
};

// A .shp file of the records' contents (shape type first), numbered from 1.
std::string ShpFile(const std::vector<std::string>& contents)
{
    Bytes f;
    f.BigI(9994);
    for (int i = 0; i < 5; ++i)
        f.BigI(0);
    f.BigI(0).I(1000).I(11);
    for (int i = 0; i < 8; ++i)
        f.D(0.0);
    int n = 1;
    for (const std::string& c : contents) {
        f.BigI(n++).BigI(Int32(c.size() / 2));
        f.b += c;
    }
    return f.b;
}

constexpr double X0 = 2500000.0;
constexpr double Y0 = 6700000.0;

std::string PointZ(double x, double y, double z, bool withM, double m = 0.0)
{
    Bytes c;
    c.I(11).Ds({x, y, z});
    if (withM)
        c.D(m);
    return c.b;
}

// A PolyLineZ (13) or PolygonZ (15) of parts; z = 100 + index, m = index when withM.
std::string PolyZ(Int32 type, const std::vector<Int32>& starts,
                  const std::vector<std::pair<double, double>>& xy, bool withM)
{
    Bytes c;
    c.I(type).Ds({X0, Y0, X0 + 10, Y0 + 10}).I(Int32(starts.size())).I(Int32(xy.size()));
    for (Int32 s : starts)
        c.I(s);
    for (const auto& p : xy)
        c.Ds({p.first, p.second});
    c.Ds({100.0, 100.0 + double(xy.size())});
    for (size_t i = 0; i < xy.size(); ++i)
        c.D(100.0 + double(i));
    if (withM) {
        c.Ds({0.0, double(xy.size())});
        for (size_t i = 0; i < xy.size(); ++i)
            c.D(double(i));
    }
    return c.b;
}

std::string Null()
{
    return Bytes().I(0).b;
}

// A dBase table of fields (name, type, length, decimals) and records of raw field bytes.
struct DbfField {
    std::string name;
    char type;
    int length;
    int decimals;
};

std::string DbfFile(const std::vector<DbfField>& fields,
                    const std::vector<std::string>& records, bool terminator = true)
{
    int recordLength = 1;
    for (const DbfField& f : fields)
        recordLength += f.length;
    const int headerLength = 32 + 32 * int(fields.size()) + (terminator ? 1 : 0);
    std::string b(32, '\0');
    b[0] = 3;
    const UInt32 count = UInt32(records.size());
    std::memcpy(&b[4], &count, 4);
    b[8] = char(headerLength & 0xFF);
    b[9] = char(headerLength >> 8);
    b[10] = char(recordLength & 0xFF);
    b[11] = char(recordLength >> 8);
    for (const DbfField& f : fields) {
        std::string d(32, '\0');
        std::memcpy(&d[0], f.name.data(), std::min<size_t>(f.name.size(), 11));
        d[11] = f.type;
        d[16] = char(f.length);
        d[17] = char(f.decimals);
        b += d;
    }
    if (terminator)
        b += '\x0D';
    for (const std::string& r : records)
        b += r;
    b += '\x1A';
    return b;
}

class ShpReaderTest : public PointFileTest {
protected:
    bool Read(ShpReaderRec& reader, const std::string& bytes, Int32* message)
    {
        reader.path = Write("survey.shp", bytes);
        return ShpReadFile(reader, message);
    }
};

TEST_F(ShpReaderTest, AMixedFileFillsOneListPerTypeInFileOrderPastNullShapesAndPadding)
{
    const std::vector<std::pair<double, double>> line = {
        {X0, Y0}, {X0 + 1, Y0 + 2}, {X0 + 3, Y0 + 1}, {X0 + 5, Y0 + 5}};
    const std::string pointPadded = PointZ(X0 + 0.125, Y0 + 0.25, 101.5, true, 7.0) +
                                    std::string(6, '\x55');  // bytes the reader does not take
    const host_leaks::Balanced balanced;
    ShpReaderRec reader;
    Int32 message = -1;
    ASSERT_TRUE(Read(reader,
                     ShpFile({pointPadded, Null(), PolyZ(13, {0, 2}, line, true),
                              PolyZ(15, {0}, line, false), Bytes().I(1).Ds({X0, Y0}).b,
                              Bytes().I(77).Ds({1, 2}).b,  // an unknown type, passed over
                              PointZ(X0 + 9, Y0 + 9, 99.0, false)}),
                     &message));
    EXPECT_EQ(message, 0);
    EXPECT_EQ(reader.recordCount, 7u);
    ASSERT_EQ(reader.pointsZ.count, 2);
    EXPECT_DOUBLE_EQ(reader.pointsZ[0].x, X0 + 0.125);
    EXPECT_DOUBLE_EQ(reader.pointsZ[0].y, Y0 + 0.25);
    EXPECT_DOUBLE_EQ(reader.pointsZ[0].z, 101.5);
    EXPECT_DOUBLE_EQ(reader.pointsZ[0].m, 7.0);
    EXPECT_DOUBLE_EQ(reader.pointsZ[1].m, 0.0);  // no measure in the record
    // The attribute row of each shape: its place among the records, Null shapes counted.
    EXPECT_EQ(reader.pointsZ[0].recordIndex, 0);
    EXPECT_EQ(reader.pointsZ[1].recordIndex, 6);

    ASSERT_EQ(reader.polylinesZ.count, 1);
    const GISPolyZ& pl = reader.polylinesZ[0];
    EXPECT_EQ(pl.recordIndex, 2);
    EXPECT_EQ(pl.partCount, 2);
    ASSERT_EQ(pl.partStarts.count, 2);
    EXPECT_EQ(pl.partStarts[1], 2);
    ASSERT_EQ(pl.points.count, 4);
    EXPECT_DOUBLE_EQ(pl.points[3].x, X0 + 5);
    EXPECT_DOUBLE_EQ(pl.points[2].y, Y0 + 1);
    ASSERT_EQ(pl.zValues.count, 4);
    EXPECT_DOUBLE_EQ(pl.zValues[3], 103.0);
    EXPECT_DOUBLE_EQ(pl.zRange.max, 104.0);
    ASSERT_EQ(pl.mValues.count, 4);
    EXPECT_DOUBLE_EQ(pl.mValues[2], 2.0);
    EXPECT_DOUBLE_EQ(pl.box.xMax, X0 + 10);

    ASSERT_EQ(reader.polygonsZ.count, 1);
    EXPECT_EQ(reader.polygonsZ[0].zValues.count, 4);
    EXPECT_EQ(reader.polygonsZ[0].mValues.count, 0);  // the optional measures are absent
    EXPECT_DOUBLE_EQ(reader.polygonsZ[0].mRange.max, 0.0);
    ASSERT_EQ(reader.points.count, 1);
    EXPECT_DOUBLE_EQ(reader.points[0].y, Y0);
    EXPECT_EQ(reader.points[0].recordIndex, 4);
    EXPECT_EQ(reader.polylines.count + reader.polygons.count + reader.multipatches.count, 0);
}

// Counts and offsets past 16 bits: every byte of the little-endian counts and of the
// big-endian file and content lengths is read.
TEST_F(ShpReaderTest, CountsAboveSixteenBitsAreReadWhole)
{
    constexpr Int32 n = 70001, secondPart = 66000;
    std::vector<std::pair<double, double>> xy;
    for (Int32 i = 0; i < n; ++i)
        xy.emplace_back(X0 + 0.001 * i, Y0 + 0.002 * i);
    ShpReaderRec reader;
    Int32 message = -1;
    ASSERT_TRUE(Read(reader, ShpFile({PolyZ(13, {0, secondPart}, xy, false)}), &message));
    ASSERT_EQ(reader.polylinesZ.count, 1);
    const GISPolyZ& pl = reader.polylinesZ[0];
    ASSERT_EQ(pl.points.count, n);
    ASSERT_EQ(pl.partStarts.count, 2);
    EXPECT_EQ(pl.partStarts[1], secondPart);
    EXPECT_DOUBLE_EQ(pl.points[n - 1].x, X0 + 0.001 * (n - 1));
    ASSERT_EQ(pl.zValues.count, n);
    EXPECT_DOUBLE_EQ(pl.zValues[n - 1], 100.0 + double(n - 1));
}

TEST_F(ShpReaderTest, EmptyPartsAndTheOtherTypesAreKept)
{
    Bytes empty;
    empty.I(3).Ds({0, 0, 0, 0}).I(0).I(0);
    Bytes patch;
    patch.I(31).Ds({0, 0, 1, 1}).I(1).I(3).I(0).I(5);
    patch.Ds({X0, Y0, X0 + 1, Y0, X0, Y0 + 1}).Ds({1, 3}).Ds({1, 2, 3});
    Bytes multiM;
    multiM.I(28).Ds({0, 0, 1, 1}).I(2).Ds({X0, Y0, X0 + 1, Y0 + 1}).Ds({4, 5}).Ds({4, 5});
    ShpReaderRec reader;
    Int32 message = -1;
    ASSERT_TRUE(Read(reader, ShpFile({empty.b, patch.b, multiM.b, Bytes().I(21).Ds({X0, Y0, 2}).b}),
                     &message));
    ASSERT_EQ(reader.polylines.count, 1);
    EXPECT_EQ(reader.polylines[0].points.count + reader.polylines[0].partStarts.count, 0);
    ASSERT_EQ(reader.multipatches.count, 1);
    EXPECT_EQ(reader.multipatches[0].partTypes[0], 5);
    EXPECT_DOUBLE_EQ(reader.multipatches[0].zValues[2], 3.0);
    EXPECT_EQ(reader.multipatches[0].mValues.count, 0);
    ASSERT_EQ(reader.multipointsM.count, 1);
    EXPECT_DOUBLE_EQ(reader.multipointsM[0].mValues[1], 5.0);
    ASSERT_EQ(reader.pointsM.count, 1);
    EXPECT_DOUBLE_EQ(reader.pointsM[0].m, 2.0);
}

// Every kind of bad file: whether the reading succeeds, what is kept, the message.
TEST_F(ShpReaderTest, BadFilesAreRefusedOrCutNeverReadPast)
{
    const std::string good = PointZ(X0, Y0, 5.0, true);
    std::string cutLast = ShpFile({good, good});
    cutLast.resize(cutLast.size() - 4);
    std::string negative = ShpFile({good, good});
    negative[100 + 8 + 36 + 4] = '\xFF';  // the second record's content length below 0
    Bytes hugeCount;
    hugeCount.I(13).Ds({0, 0, 1, 1}).I(1).I(Int32(0x80000000u)).I(0);
    Bytes bigCount;
    bigCount.I(8).Ds({0, 0, 1, 1}).I(0x7FFFFFFF).Ds({X0, Y0});
    Bytes partsOver;
    partsOver.I(3).Ds({0, 0, 1, 1}).I(100000).I(1).I(0).Ds({X0, Y0});
    std::string cutHeader = ShpFile({good}) + "\x01\x02\x03";
    std::string zeroContent = ShpFile({good});
    zeroContent += std::string("\0\0\0\x02\0\0\0\0", 8) + good;

    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        Int32 pointsZ;
    };
    const std::vector<Case> cases = {
        {"shorter than the main header", ShpFile({}).substr(0, 60), false, 0},
        {"no records", ShpFile({}), true, 0},
        {"last record cut by the end of the file: dropped", cutLast, true, 1},
        {"negative content length", negative, false, 0},
        {"point count of 2^31", ShpFile({good, hugeCount.b}), false, 0},
        {"point count beyond the content", ShpFile({good, bigCount.b}), false, 0},
        {"part count beyond the content", ShpFile({good, partsOver.b}), false, 0},
        {"bytes after the last record too few for a record header: left", cutHeader, true, 1},
        {"a content too short for its shape type", zeroContent, false, 0},
        {"a polyline cut inside its box", ShpFile({good, Bytes().I(3).Ds({X0, Y0}).b}), false, 0},
        {"a multipoint cut inside its box", ShpFile({Bytes().I(8).D(X0).b}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const host_leaks::Balanced balanced;
        ShpReaderRec reader;
        reader.points.Insert(GISPointShape(), -1);  // held before: kept on a refusal
        Int32 message = -1;
        EXPECT_EQ(Read(reader, c.bytes, &message), c.ok);
        EXPECT_EQ(message, c.ok ? 0 : ShpReadErrorMessage);
        EXPECT_EQ(reader.pointsZ.count, c.pointsZ);
        EXPECT_EQ(reader.points.count, 1);
        EXPECT_EQ(reader.polylinesZ.count + reader.multipoints.count + reader.polylines.count, 0);
    }
}

TEST_F(ShpReaderTest, AMissingFileGivesTheReadMessage)
{
    ShpReaderRec reader;
    reader.path = Write("here.shp", ShpFile({}));
    reader.path = DbfPath(reader.path);  // the folder holds no .dbf
    Int32 message = -1;
    EXPECT_FALSE(ShpReadFile(reader, &message));
    EXPECT_EQ(message, ShpReadErrorMessage);
}

TEST_F(ShpReaderTest, TheTableGivesKindsNamesAndTrimmedValuesRecordAfterRecord)
{
    const std::string table =
        DbfFile({{"NAME", 'C', 8, 0}, {"HEIGHT", 'N', 10, 3}, {"COUNT", 'N', 4, 0},
                 {"ELEVENCHARS", 'D', 8, 0}},
                {std::string(" ") + "  road  " + "   101.250" + "  12" + "20240101",
                 std::string("*") + "        " + "          " + "   3" + "20240202"});
    const host_leaks::Balanced balanced;
    ShpImportRec record;
    record.reader.path = Write("roads.shp", ShpFile({}));
    Write("roads.dbf", table);
    Int32 message = -1;
    ASSERT_TRUE(DbfRead(record, &message));
    ASSERT_EQ(record.fields.count, 4);
    EXPECT_EQ(record.dbfRecordCount, 2u);
    const Int16 kinds[4] = {1, -3, 0, 1};
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(record.fields[f].kind, kinds[f]);
    EXPECT_EQ(Str(record.fields[3].name), "ELEVENCHARS");
    EXPECT_EQ(record.fields[1].length, 10);
    ASSERT_EQ(record.values.count, 8);
    const char* texts[8] = {"road", "101.250", "12", "20240101", "", "", "3", "20240202"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(record.values[i].count, 11);  // longest field + 1
        EXPECT_STREQ(record.values[i].Records(), texts[i]) << i;
    }
    // A second table read into the same record holds only its own fields and values.
    Write("roads.dbf", DbfFile({{"ID", 'N', 3, 0}}, {std::string(" ") + "  7"}));
    ASSERT_TRUE(DbfRead(record, &message));
    ASSERT_EQ(record.fields.count, 1);
    EXPECT_EQ(Str(record.fields[0].name), "ID");
    EXPECT_EQ(record.dbfRecordCount, 1u);
    ASSERT_EQ(record.values.count, 1);
    EXPECT_STREQ(record.values[0].Records(), "7");
}

TEST_F(ShpReaderTest, BadTablesAreRefusedWithoutValues)
{
    const std::vector<DbfField> fields = {{"ID", 'N', 5, 0}, {"NAME", 'C', 4, 0}};
    const std::string good = DbfFile(fields, {" 12345abcd", "     efgh"});
    std::string shortRecords = good.substr(0, good.size() - 6);
    std::string headerBeyond = good;
    headerBeyond[8] = '\xFF';
    headerBeyond[9] = '\x7F';
    std::string fieldsBeyond = good;
    fieldsBeyond[10] = 5;  // record length 5, fields of 9 bytes
    std::string manyRecords = good;
    std::memset(&manyRecords[4], 0xFF, 4);
    struct Case {
        const char* what;
        std::string bytes;
        DbfReadError error;
        Int32 fields;
    };
    const std::vector<Case> cases = {
        {"good", good, DbfReadOk, 2},
        {"no terminator: descriptors up to the header length", DbfFile(fields, {}, false),
         DbfReadOk, 2},
        {"no descriptors", DbfFile({}, {}), DbfReadOk, 0},
        {"shorter than its table header", good.substr(0, 20), DbfReadShort, 0},
        {"records cut by the end of the file", shortRecords, DbfReadShort, 0},
        {"header length beyond the file", headerBeyond, DbfReadShort, 0},
        {"fields beyond the record length", fieldsBeyond, DbfReadBadFields, 0},
        {"a field of length 0", DbfFile({{"ID", 'N', 0, 0}}, {" ", " "}), DbfReadBadFields, 0},
        {"record count of 2^32 - 1", manyRecords, DbfReadShort, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MV_List<DBFFieldData> f;
        MV_List<DBFData> v;
        UInt32 records = 7;
        EXPECT_EQ(DbfReadBytes(reinterpret_cast<const UInt8*>(c.bytes.data()),
                               UInt32(c.bytes.size()), f, v, &records, false),
                  c.error);
        EXPECT_EQ(f.count, c.fields);
        if (c.error != DbfReadOk) {
            EXPECT_EQ(v.count + Int32(records), 0);
        }
    }
    ShpImportRec record;
    record.reader.path = Write("lonely.shp", ShpFile({}));
    Int32 message = -1;
    EXPECT_FALSE(DbfRead(record, &message));  // no table beside the shapes
    EXPECT_EQ(message, ShpReadErrorMessage);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// A file whose header lacks the file code is refused from its first 100 bytes, before the rest
// is read or held: a file of 2 GiB of zero bytes among them. A file shorter than its header
// declares, or cut inside a record, reads what is whole and says it was cut.
TEST_F(ShpReaderTest, TheHeaderDecidesBeforeTheFileIsReadAndACutIsTold)
{
    ShpReaderRec zeros;
    Int32 message = -1;
    EXPECT_FALSE(Read(zeros, std::string(100, '\0'), &message));
    EXPECT_EQ(message, ShpReadErrorMessage);

    const fs::path huge = folder_ / "huge.shp";
    std::ofstream(huge, std::ios::binary).put('\0');
    fs::resize_file(huge, 0x7FFFFF00u);  // sparse: nothing is written
    ShpFileBytes bytes;
    ShpReadError error = ShpReadOk;
    EXPECT_FALSE(bytes.Read(HostPath(huge), &error, ShpHeaderFits));
    EXPECT_EQ(error, ShpReadNotShapefile);
    EXPECT_EQ(bytes.Data(), nullptr);
    fs::remove(huge);

    const std::string good = PointZ(X0, Y0, 5.0, true);
    std::string declared = ShpFile({good, good});
    const Int32 words = Int32(declared.size() / 2) + 14;  // one more record than there is
    for (int k = 0; k < 4; ++k)
        declared[size_t(24 + k)] = char((UInt32(words) >> (24 - 8 * k)) & 0xFF);
    std::string cutRecord = ShpFile({good, good});
    cutRecord.resize(cutRecord.size() - 4);
    struct Case {
        const char* what;
        std::string bytes;
        UInt8 cut;
        Int32 pointsZ;
    };
    const Case cases[] = {
        {"whole", ShpFile({good, good}), 0, 2},
        {"shorter than its header declares", declared, 1, 2},
        {"cut inside its last record", cutRecord, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShpReaderRec reader;
        ASSERT_TRUE(Read(reader, c.bytes, &message));
        EXPECT_EQ(reader.fileCut, c.cut);
        EXPECT_EQ(reader.pointsZ.count, c.pointsZ);
    }
}

}  // namespace
