// tests/import/ShpReaderTest.cpp - the .shp and .dbf readers on small files built here: every
// list of a mixed file, the optional measures, Null shapes and padding, and bad input of every
// kind (cut, negative, oversized) refused or dropped as the readers say, never read past.
#include "PointFileTesting.h"

#include "import/DbfReader.h"
#include "import/ShpReader.h"

#include "tests/testing/FaultSweep.h"
#include "tests/testing/HostLeaks.h"
#include "tests/testing/StrTesting.h"

#include "StandInProgress.h"

#include <cstring>
#include <memory>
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
    const UInt32 words = UInt32(f.b.size() / 2);  // the file length in the header
    for (int k = 0; k < 4; ++k)
        f.b[size_t(24 + k)] = char((words >> (24 - 8 * k)) & 0xFF);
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
    negative[100 + 8 + 36 + 4] = '\x80';  // the second record's content length below 0
    Bytes hugeCount;
    hugeCount.I(13).Ds({0, 0, 1, 1}).I(1).I(Int32(0x80000000u)).I(0);
    Bytes bigCount;
    bigCount.I(8).Ds({0, 0, 1, 1}).I(0x7FFFFFFF).Ds({X0, Y0});
    Bytes partsOver;
    partsOver.I(3).Ds({0, 0, 1, 1}).I(100000).I(1).I(0).Ds({X0, Y0});
    std::string cutHeader = ShpFile({good}) + "\x01\x02\x03";
    std::string zeroContent = ShpFile({good});
    zeroContent += std::string("\0\0\0\x02\0\0\0\0", 8) + good;
    Bytes signCount;  // the sign bit alone: every byte of the count is read
    signCount.I(8).Ds({0, 0, 1, 1}).I(Int32(0x80000000u));
    const std::string lastEmpty = ShpFile({good}) + std::string("\0\0\0\x02\0\0\0\0", 8);
    // Two parts and three points declared, one point there; the file ends inside the starts.
    Bytes shortPoly;
    shortPoly.I(3).Ds({X0, Y0, X0 + 1, Y0 + 1}).I(2).I(3).I(0).I(2).Ds({X0, Y0});
    std::string shortAndCut = ShpFile({good, shortPoly.b});
    shortAndCut.resize(shortAndCut.size() - shortPoly.b.size() + 4 + 32 + 8 + 4);
    // A part count below 0, the file ending right after it.
    Bytes negativeParts;
    negativeParts.I(3).Ds({X0, Y0, X0 + 1, Y0 + 1}).I(-1).I(1).Ds({X0, Y0});
    std::string negativeAndCut = ShpFile({good, negativeParts.b});
    negativeAndCut.resize(negativeAndCut.size() - negativeParts.b.size() + 4 + 32 + 4);
    // Parts with no points: their starts and types fill the content up to the z range.
    Bytes emptyParts;
    emptyParts.I(31).Ds({X0, Y0, X0 + 1, Y0 + 1}).I(17).I(0);
    for (int i = 0; i < 2 * 17; ++i)
        emptyParts.I(0);
    emptyParts.Ds({0, 0});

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
        {"a last record of no content", lastEmpty, false, 0},
        {"a multipoint count of -2^31", ShpFile({signCount.b}), false, 0},
        {"a polyline cut inside its box", ShpFile({good, Bytes().I(3).Ds({X0, Y0}).b}), false, 0},
        {"a multipoint cut inside its box", ShpFile({Bytes().I(8).D(X0).b}), false, 0},
        {"a record too short for its points is damaged, not cut", shortAndCut, false, 0},
        {"a negative part count is damaged, not cut", negativeAndCut, false, 0},
        {"a multipatch of empty parts", ShpFile({good, emptyParts.b}), true, 1},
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
    std::string huge31 = ShpFile({good, good});
    huge31[24] = '\x80';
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
        {"a header length of 2^31 words", huge31, 1, 2},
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

namespace {

// The values of a record told by its place k among the file's records: point i at
// (X0 + 10k + 0.1 + i/3, Y0 + 20k + 0.2 + i/7), z 100.3 + k + i/9, m 50.7 + k + i/11 (every
// byte of a value counts), a box and ranges of its own. Multi-points hold one point, polylines,
// polygons and patches three in two parts (starts 0 and 2, patch part types 1 and 5).
struct Shaped {
    Int32 k;
    Int32 n;
    double X(Int32 i) const { return X0 + 10.0 * k + 0.1 + i / 3.0; }
    double Y(Int32 i) const { return Y0 + 20.0 * k + 0.2 + i / 7.0; }
    double Z(Int32 i) const { return 100.3 + k + i / 9.0; }
    double M(Int32 i) const { return 50.7 + k + i / 11.0; }
    ShpBox Box() const
    {
        return {X0 + 10.0 * k + 0.01, Y0 + 20.0 * k + 0.02, X0 + 10.0 * k + 5.03,
                Y0 + 20.0 * k + 7.04};
    }
    ShpRange ZRange() const { return {100.3 + k, 101.6 + k}; }
    ShpRange MRange() const { return {50.7 + k, 52.9 + k}; }
};

constexpr Int32 ShapeTypes[] = {1, 3, 5, 8, 11, 13, 15, 18, 21, 23, 25, 28, 31};

bool IsPointType(Int32 type)
{
    return type == 1 || type == 11 || type == 21;
}
bool IsMultiType(Int32 type)
{
    return type == 8 || type == 18 || type == 28;
}
bool HasZ(Int32 type)
{
    return type == 11 || type == 13 || type == 15 || type == 18 || type == 31;
}
bool HasM(Int32 type)
{
    return type != 1 && type != 3 && type != 5 && type != 8;
}
Shaped ShapeAt(Int32 type, Int32 k)
{
    return {k, IsMultiType(type) ? 1 : 3};
}

// The content of a record of the type at place k, measures included.
std::string Content(Int32 type, Int32 k)
{
    const Shaped s = ShapeAt(type, k);
    Bytes c;
    c.I(type);
    if (IsPointType(type)) {
        c.Ds({s.X(0), s.Y(0)});
        if (type == 11)
            c.D(s.Z(0));
        if (type != 1)
            c.D(s.M(0));
        return c.b;
    }
    const ShpBox box = s.Box();
    c.Ds({box.xMin, box.yMin, box.xMax, box.yMax});
    if (!IsMultiType(type))
        c.I(2);
    c.I(s.n);
    if (!IsMultiType(type)) {
        c.I(0).I(2);
        if (type == 31)
            c.I(1).I(5);
    }
    for (Int32 i = 0; i < s.n; ++i)
        c.Ds({s.X(i), s.Y(i)});
    if (HasZ(type)) {
        c.Ds({s.ZRange().min, s.ZRange().max});
        for (Int32 i = 0; i < s.n; ++i)
            c.D(s.Z(i));
    }
    if (HasM(type)) {
        c.Ds({s.MRange().min, s.MRange().max});
        for (Int32 i = 0; i < s.n; ++i)
            c.D(s.M(i));
    }
    return c.b;
}

// The bytes of a content that must be there: all but the measures of a z type.
size_t Needed(Int32 type, size_t full)
{
    if (!HasZ(type))
        return full;
    return full - (type == 11 ? 8 : 16 + 8 * size_t(ShapeAt(type, 0).n));
}

// The reader's list of each shape type.
template <typename R, typename F>
void ForEachTypeList(R& reader, F&& f)
{
    f(1, reader.points);
    f(3, reader.polylines);
    f(5, reader.polygons);
    f(8, reader.multipoints);
    f(11, reader.pointsZ);
    f(13, reader.polylinesZ);
    f(15, reader.polygonsZ);
    f(18, reader.multipointsZ);
    f(21, reader.pointsM);
    f(23, reader.polylinesM);
    f(25, reader.polygonsM);
    f(28, reader.multipointsM);
    f(31, reader.multipatches);
}

void ExpectPoints(const MV_List<GISPoint>& points, const Shaped& s)
{
    ASSERT_EQ(points.count, s.n);
    for (Int32 i = 0; i < s.n; ++i) {
        EXPECT_EQ(points[i].x, s.X(i)) << i;
        EXPECT_EQ(points[i].y, s.Y(i)) << i;
    }
}
// Values v(i) of the shape and their range; none when measured is false.
void ExpectValues(const ShpRange& range, const MV_List<double>& values, const Shaped& s,
                  double (Shaped::*v)(Int32) const, const ShpRange& want, bool measured = true)
{
    ASSERT_EQ(values.count, measured ? s.n : 0);
    EXPECT_EQ(range.min, measured ? want.min : 0.0);
    EXPECT_EQ(range.max, measured ? want.max : 0.0);
    for (Int32 i = 0; i < values.count; ++i)
        EXPECT_EQ(values[i], (s.*v)(i)) << i;
}
void ExpectBox(const ShpBox& box, const Shaped& s)
{
    EXPECT_EQ(box.xMin, s.Box().xMin);
    EXPECT_EQ(box.yMin, s.Box().yMin);
    EXPECT_EQ(box.xMax, s.Box().xMax);
    EXPECT_EQ(box.yMax, s.Box().yMax);
}

// Each shape as Content wrote it; measured false: a z type's record without its measures.
void ExpectShape(const GISPointShape& p, const Shaped& s, bool = true)
{
    EXPECT_EQ(p.x, s.X(0));
    EXPECT_EQ(p.y, s.Y(0));
}
void ExpectShape(const GISPointM& p, const Shaped& s, bool = true)
{
    EXPECT_EQ(p.x, s.X(0));
    EXPECT_EQ(p.y, s.Y(0));
    EXPECT_EQ(p.m, s.M(0));
}
void ExpectShape(const GISPointZ& p, const Shaped& s, bool measured = true)
{
    EXPECT_EQ(p.x, s.X(0));
    EXPECT_EQ(p.y, s.Y(0));
    EXPECT_EQ(p.z, s.Z(0));
    EXPECT_EQ(p.m, measured ? s.M(0) : 0.0);
}
void ExpectShape(const GISMultiPoint& p, const Shaped& s, bool = true)
{
    ExpectBox(p.box, s);
    EXPECT_EQ(p.pointCount, s.n);
    ExpectPoints(p.points, s);
}
void ExpectShape(const GISPoly& p, const Shaped& s, bool = true)
{
    ExpectBox(p.box, s);
    EXPECT_EQ(p.partCount, 2);
    EXPECT_EQ(p.pointCount, s.n);
    ASSERT_EQ(p.partStarts.count, 2);
    EXPECT_EQ(p.partStarts[0], 0);
    EXPECT_EQ(p.partStarts[1], 2);
    ExpectPoints(p.points, s);
}
// A shape of Base with measures, and z values where it has them.
template <typename Base, typename S>
void ExpectMeasured(const S& p, const Shaped& s, bool measured)
{
    ExpectShape(static_cast<const Base&>(p), s);
    if constexpr (requires { p.zValues; })
        ExpectValues(p.zRange, p.zValues, s, &Shaped::Z, s.ZRange());
    ExpectValues(p.mRange, p.mValues, s, &Shaped::M, s.MRange(), measured);
}
void ExpectShape(const GISMultiPointM& p, const Shaped& s, bool = true)
{
    ExpectMeasured<GISMultiPoint>(p, s, true);
}
void ExpectShape(const GISMultiPointZ& p, const Shaped& s, bool measured = true)
{
    ExpectMeasured<GISMultiPoint>(p, s, measured);
}
void ExpectShape(const GISPolyM& p, const Shaped& s, bool = true)
{
    ExpectMeasured<GISPoly>(p, s, true);
}
void ExpectShape(const GISPolyZ& p, const Shaped& s, bool measured = true)
{
    ExpectMeasured<GISPoly>(p, s, measured);
}
void ExpectShape(const GISMultiPatch& p, const Shaped& s, bool measured = true)
{
    ExpectShape(static_cast<const GISPolyZ&>(p), s, measured);
    ASSERT_EQ(p.partTypes.count, 2);
    EXPECT_EQ(p.partTypes[0], 1);
    EXPECT_EQ(p.partTypes[1], 5);
}

// Every type once, a Null shape and an unknown type among them.
const std::vector<Int32> MixedOrder = {31, 1, 0, 23, 8, 15, 21, 77, 28, 3, 13, 18, 25, 5, 11};

std::vector<std::string> MixedContents()
{
    std::vector<std::string> contents;
    for (size_t k = 0; k < MixedOrder.size(); ++k) {
        const Int32 type = MixedOrder[k];
        contents.push_back(type == 0    ? Null()
                           : type == 77 ? Bytes().I(77).Ds({1, 2}).b
                                        : Content(type, Int32(k)));
    }
    return contents;
}

std::string MixedFile()
{
    return ShpFile(MixedContents());
}

Int32 PlaceIn(const std::vector<Int32>& order, Int32 type)
{
    for (size_t k = 0; k < order.size(); ++k)
        if (order[k] == type)
            return Int32(k);
    return -1;
}

// Every list holds the one shape of its type that the records of order give.
void ExpectOneOfEach(const ShpReaderRec& reader, const std::vector<Int32>& order)
{
    ForEachTypeList(reader, [&](Int32 type, const auto& list) {
        SCOPED_TRACE("type " + std::to_string(type));
        const Int32 k = PlaceIn(order, type);
        ASSERT_EQ(list.count, k < 0 ? 0 : 1);
        if (k >= 0) {
            EXPECT_EQ(list[0].recordIndex, k);
            ExpectShape(list[0], ShapeAt(type, k));
        }
    });
}

ShpReadError ReadBytes(ShpReaderRec& reader, const std::string& bytes)
{
    return ShpReadBytes(reader, reinterpret_cast<const UInt8*>(bytes.data()),
                        UInt32(bytes.size()), false);
}

Int32 NativeWord(const UInt8* at)
{
    Int32 word = 0;
    std::memcpy(&word, at, 4);
    return word;
}

void SetBigWord(std::string& bytes, size_t at, Int32 v)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + size_t(k)] = char((UInt32(v) >> (24 - 8 * k)) & 0xFF);
}

// The reader's own state and, with counts, how many shapes each list holds.
void ExpectSameState(const ShpReaderRec& a, const ShpReaderRec& b, bool counts = true)
{
    EXPECT_EQ(Str(a.path), Str(b.path));
    EXPECT_EQ(a.channel, b.channel);
    EXPECT_EQ(a.dataLength, b.dataLength);
    EXPECT_EQ(a.readPosition, b.readPosition);
    EXPECT_EQ(std::string(a.fileHeader, a.fileHeader + sizeof a.fileHeader),
              std::string(b.fileHeader, b.fileHeader + sizeof b.fileHeader));
    EXPECT_EQ(std::string(a.recordHeader, a.recordHeader + sizeof a.recordHeader),
              std::string(b.recordHeader, b.recordHeader + sizeof b.recordHeader));
    EXPECT_EQ(a.lastReadCount, b.lastReadCount);
    EXPECT_EQ(a.recordCount, b.recordCount);
    EXPECT_EQ(a.recordNumber, b.recordNumber);
    EXPECT_EQ(a.contentLength, b.contentLength);
    EXPECT_EQ(a.fileCut, b.fileCut);
    if (!counts)
        return;
    std::vector<Int32> countsA, countsB;
    ForEachTypeList(a, [&](Int32, const auto& list) { countsA.push_back(list.count); });
    ForEachTypeList(b, [&](Int32, const auto& list) { countsB.push_back(list.count); });
    EXPECT_EQ(countsA, countsB);
}

// Every type read back whole from projected coordinates, and the reader's state after the
// reading: the main header as read (its seven big-endian words in the machine's order), the
// last record's header, number and length, the counts; nothing left of what the reader held.
TEST_F(ShpReaderTest, EveryShapeTypeAndTheHeadersAreReadBack)
{
    std::string file = MixedFile();
    const Int32 unused[5] = {0x01020304, 0x7F000001, 70000, -2, 65536};
    for (int w = 0; w < 5; ++w)
        SetBigWord(file, size_t(4 + 4 * w), unused[w]);
    const std::string last = Content(MixedOrder.back(), Int32(MixedOrder.size() - 1));

    const host_leaks::Balanced balanced;
    ShpReaderRec reader;
    std::memset(reader.fileHeader, 0xEE, sizeof reader.fileHeader);
    std::memset(reader.recordHeader, 0xEE, sizeof reader.recordHeader);
    reader.readPosition = 12345;
    reader.recordCount = 99;
    reader.fileCut = 1;
    ASSERT_EQ(ReadBytes(reader, file), ShpReadOk);
    ExpectOneOfEach(reader, MixedOrder);

    EXPECT_EQ(reader.recordCount, UInt32(MixedOrder.size()));
    EXPECT_EQ(reader.dataLength, UInt32(file.size()));
    EXPECT_EQ(reader.readPosition, UInt32(file.size()));
    EXPECT_EQ(reader.fileCut, 0);
    EXPECT_EQ(reader.recordNumber, UInt32(MixedOrder.size()));
    EXPECT_EQ(reader.contentLength, UInt32(last.size() / 2));
    EXPECT_EQ(std::string(reader.recordHeader, reader.recordHeader + 8),
              file.substr(file.size() - last.size() - 8, 8));
    EXPECT_EQ(NativeWord(reader.fileHeader), 9994);
    for (int w = 0; w < 5; ++w)
        EXPECT_EQ(NativeWord(reader.fileHeader + 4 + 4 * w), unused[w]) << w;
    EXPECT_EQ(NativeWord(reader.fileHeader + 24), Int32(file.size() / 2));
    EXPECT_EQ(std::string(reader.fileHeader + 28, reader.fileHeader + 100), file.substr(28, 72))
        << "the little-endian rest as it stands";
    EXPECT_EQ(std::string(reader.fileHeader + 100, reader.fileHeader + 104), std::string(4, '\0'));
}

// A second file read into a reader appends its shapes to the first's; after a reset the reader
// is as new, and a file read then gives what it gives a new reader.
TEST_F(ShpReaderTest, ReadsAppendAndAResetLeavesNothingOfTheFirstFile)
{
    const std::vector<Int32> order = {1, 13};
    const std::string second = ShpFile({Content(1, 0), Content(13, 1)});
    const host_leaks::Balanced balanced;
    ShpReaderRec reader;
    ASSERT_EQ(ReadBytes(reader, MixedFile()), ShpReadOk);
    ASSERT_EQ(ReadBytes(reader, second), ShpReadOk);
    ASSERT_EQ(reader.points.count, 2);
    ExpectShape(reader.points[0], ShapeAt(1, PlaceIn(MixedOrder, 1)));
    ExpectShape(reader.points[1], ShapeAt(1, 0));
    ASSERT_EQ(reader.polylinesZ.count, 2);
    ExpectShape(reader.polylinesZ[0], ShapeAt(13, PlaceIn(MixedOrder, 13)));
    ExpectShape(reader.polylinesZ[1], ShapeAt(13, 1));
    EXPECT_EQ(reader.polylinesZ[1].recordIndex, 1);
    EXPECT_EQ(reader.multipatches.count, 1);
    EXPECT_EQ(reader.recordCount, 2u);

    ShpReaderRec alone;
    ASSERT_EQ(ReadBytes(alone, second), ShpReadOk);
    ExpectSameState(reader, alone, false);  // only the lists keep the first file

    reader.path = MV_String("C:\\data\\roads.shp");
    reader.channel = &reader;
    reader.lastReadCount = 3;
    ResetShapeImportData(reader);
    ExpectSameState(reader, ShpReaderRec());
    ASSERT_EQ(ReadBytes(reader, second), ShpReadOk);
    ExpectSameState(reader, alone);
    ExpectOneOfEach(reader, order);
}

// A last record cut by the end of the file anywhere in its content is dropped: the reading
// succeeds as cut and stands at that record, the record before it stays whole.
TEST_F(ShpReaderTest, ALastRecordCutAnywhereIsDroppedAndTheOneBeforeStays)
{
    const host_leaks::Balanced balanced;
    for (Int32 type : ShapeTypes) {
        const std::string cut = Content(type, 1);
        const std::string whole = ShpFile({Content(type, 0), cut});
        for (size_t kept = 0; kept < cut.size(); ++kept) {
            SCOPED_TRACE("type " + std::to_string(type) + ", " + std::to_string(kept) +
                         " bytes of the last record");
            const std::string bytes = whole.substr(0, whole.size() - cut.size() + kept);
            ShpReaderRec reader;
            ASSERT_EQ(ReadBytes(reader, bytes), ShpReadOk);
            EXPECT_EQ(reader.fileCut, 1);
            EXPECT_EQ(reader.recordCount, 2u);
            EXPECT_EQ(reader.readPosition, UInt32(whole.size() - cut.size() - 8))
                << "at the cut record";
            ExpectOneOfEach(reader, {type});
            if (HasFailure())
                return;
        }
    }
}

// A record whose content ends early: inside what its type needs the file is damaged and the
// lists keep what they held; past that (the measures of a z type are optional) the record is
// read without them.
TEST_F(ShpReaderTest, AContentEndingEarlyIsDamagedUnlessOnlyMeasuresAreLeftOut)
{
    const host_leaks::Balanced balanced;
    for (Int32 type : ShapeTypes) {
        const std::string full = Content(type, 1);
        for (size_t length = 0; length <= full.size(); length += 2) {
            SCOPED_TRACE("type " + std::to_string(type) + ", content of " +
                         std::to_string(length) + " bytes");
            ShpReaderRec reader;
            ASSERT_EQ(ReadBytes(reader, ShpFile({Content(21, 0)})), ShpReadOk);
            const ShpReadError error =
                ReadBytes(reader, ShpFile({Content(21, 0), full.substr(0, length)}));
            if (length < Needed(type, full.size())) {
                EXPECT_EQ(error, ShpReadDamaged);
                ExpectOneOfEach(reader, {21});
                // The reading stands at the damaged record, the file's records counted.
                EXPECT_EQ(reader.recordCount, 2u);
                EXPECT_EQ(reader.readPosition, UInt32(ShpFile({Content(21, 0)}).size()));
                // A last record cut after it hides nothing.
                std::string cutAfter = ShpFile({full.substr(0, length), Content(21, 2)});
                cutAfter.resize(cutAfter.size() - 4);
                EXPECT_EQ(ReadBytes(reader, cutAfter), ShpReadDamaged);
                ExpectOneOfEach(reader, {21});
            } else {
                ASSERT_EQ(error, ShpReadOk);
                EXPECT_EQ(reader.fileCut, 0);
                ForEachTypeList(reader, [&](Int32 t, const auto& list) {
                    if (t != type)
                        return;
                    ASSERT_EQ(list.count, type == 21 ? 3 : 1);
                    ExpectShape(list[list.count - 1], ShapeAt(type, 1), length == full.size());
                });
            }
            if (HasFailure())
                return;
        }
    }
}

// Any allocation failing refuses the file, with nothing of it in the lists and nothing leaked;
// a last record cut after the failure does not hide it.
TEST_F(ShpReaderTest, AFailedAllocationRefusesTheFileAndKeepsWhatTheListsHeld)
{
    const std::vector<Int32> held = {1, 13};
    const std::string first = ShpFile({Content(1, 0), Content(13, 1)});
    std::vector<std::string> contents = MixedContents();
    contents.push_back(Content(11, 99));
    std::string file = ShpFile(contents);
    file.resize(file.size() - 4);
    const host_leaks::Balanced balanced;
    std::unique_ptr<ShpReaderRec> reader;
    ShpReadError error = ShpReadOk;
    fault_sweep::Sweep sweep;
    sweep.setUp = [&] {
        reader = std::make_unique<ShpReaderRec>();
        ASSERT_EQ(ReadBytes(*reader, first), ShpReadOk);
    };
    sweep.operation = [&] {
        error = ReadBytes(*reader, file);
        return error == ShpReadOk;
    };
    sweep.endedRight = [&] {
        EXPECT_EQ(reader->fileCut, 1);
        // The shapes held, then the file's.
        ForEachTypeList(*reader, [&](Int32 type, const auto& list) {
            SCOPED_TRACE("type " + std::to_string(type));
            const Int32 k = PlaceIn(held, type);
            ASSERT_EQ(list.count, k < 0 ? 1 : 2);
            if (k >= 0)
                ExpectShape(list[0], ShapeAt(type, k));
            ExpectShape(list[list.count - 1], ShapeAt(type, PlaceIn(MixedOrder, type)));
        });
    };
    sweep.cleanError = [&] {
        EXPECT_EQ(error, ShpReadNoMemory);
        // A list that could not grow is lost whole; none holds anything it did not hold.
        ForEachTypeList(*reader, [&](Int32 type, const auto& list) {
            SCOPED_TRACE("type " + std::to_string(type));
            const Int32 k = PlaceIn(held, type);
            ASSERT_LE(list.count, k < 0 ? 0 : 1);
            if (list.count == 1) {
                EXPECT_EQ(list[0].recordIndex, k);
                ExpectShape(list[0], ShapeAt(type, k));
            }
        });
    };
    fault_sweep::SweepAllocations(sweep);
    reader.reset();
}

// The file code of the header's first four bytes: 9994, or 9997 as other readers accept.
TEST(ShpHeaderFits, TheFileCodeAloneDecides)
{
    struct Case {
        std::string code;
        bool fits;
    };
    const Case cases[] = {
        {std::string("\0\0\x27\x0A", 4), true},  {std::string("\0\0\x27\x0D", 4), true},
        {std::string("\0\0\x27\x0B", 4), false}, {std::string("\0\0\x27\x0C", 4), false},
        {std::string("\x01\0\x27\x0A", 4), false}, {std::string("\0\x01\x27\x0A", 4), false},
        {std::string("\0\0\x26\x0A", 4), false}, {std::string("\0\0\x0A\x27", 4), false},
        {std::string("\0\0\x27", 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.code));
        const std::string header = c.code + std::string(8, '\0');  // bytes past the size given
        EXPECT_EQ(ShpHeaderFits(reinterpret_cast<const UInt8*>(header.data()),
                                UInt32(c.code.size())),
                  c.fits);
    }
}

// The file's reading shows one process window counting the records.
TEST_F(ShpReaderTest, TheProcessWindowCountsTheRecords)
{
    ServeAddOnResources();
    ShpReaderRec reader;
    Int32 message = -1;
    ASSERT_TRUE(Read(reader, MixedFile(), &message));
    const std::vector<StandIn::ProgressWindow> windows = StandIn::ProgressWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].phaseCount, 1);
    ASSERT_EQ(windows[0].phases.size(), 1u);
    EXPECT_EQ(windows[0].phases[0].text, "Reading...");
    const Int32 records = Int32(MixedOrder.size());
    EXPECT_EQ(windows[0].phases[0].maximum, records);
    EXPECT_EQ(windows[0].phases[0].value, records);
    EXPECT_EQ(windows[0].phases[0].values, records);
    EXPECT_FALSE(windows[0].open);
}

// The bytes of a file: a failing file call or allocation gives the error and no bytes, also
// in an object that held a file before; a file shorter than a header is read whole unchecked.
TEST_F(ShpReaderTest, TheFilesBytesOrTheErrorAndNothingHeld)
{
    const std::string file = MixedFile();
    const MV_String path = Write("survey.shp", file);
    const MV_String shortPath = Write("short.shp", "\x01");
    const MV_String emptyPath = Write("empty.shp", "");
    const MV_String noCodePath = Write("nocode.shp", std::string(100, '\x27'));
    const host_leaks::Balanced balanced;
    ShpFileBytes bytes;
    ShpReadError error = ShpReadOk;
    struct Case {
        const char* what;
        MV_String path;
        bool ok;
        std::string bytes;
        ShpReadError error;
    };
    const Case cases[] = {
        {"a shapefile", path, true, file, ShpReadOk},
        {"missing", DbfPath(path), false, "", ShpReadOpenFailed},
        {"one byte: shorter than a header", shortPath, true, "\x01", ShpReadOk},
        {"empty", emptyPath, true, "", ShpReadOk},
        {"a header without the file code", noCodePath, false, "", ShpReadNotShapefile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(bytes.Read(path, &error, ShpHeaderFits));  // held before
        error = ShpReadOk;
        EXPECT_EQ(bytes.Read(c.path, &error, ShpHeaderFits), c.ok);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(bytes.Data() != nullptr, c.ok);
        EXPECT_EQ(bytes.Size(), UInt32(c.bytes.size()));
        if (bytes.Data() != nullptr) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()),
                      c.bytes);
        }
    }

    fault_sweep::Sweep sweep;
    sweep.operation = [&] {
        ShpFileBytes read;
        error = ShpReadOk;
        const bool ok = read.Read(path, &error, ShpHeaderFits);
        EXPECT_EQ(read.Size(), ok ? UInt32(file.size()) : 0u);
        if (ok) {
            EXPECT_EQ(std::memcmp(read.Data(), file.data(), file.size()), 0);
        }
        return ok;
    };
    sweep.cleanError = [&] { EXPECT_EQ(error, ShpReadOpenFailed); };
    sweep.leakFree = true;
    fault_sweep::SweepFileCalls(sweep,
                                {StandIn::FileOperation::Construct, StandIn::FileOperation::Open,
                                 StandIn::FileOperation::DataLength,
                                 StandIn::FileOperation::SetPosition,
                                 StandIn::FileOperation::Read},
                                APIERR_GENERAL);
    // A read that fails after moving every byte: the header's, then the whole file's.
    for (Int32 before = 0; before < 2; ++before) {
        SCOPED_TRACE(before);
        StandIn::InjectFileErrorAfter(before, StandIn::FileOperation::Read, APIERR_GENERAL,
                                      before == 0 ? 100 : UInt32(file.size()));
        EXPECT_FALSE(sweep.operation());
        EXPECT_EQ(StandIn::InjectedFileErrors(), 1);
        StandIn::StopFileErrors();
        EXPECT_EQ(error, ShpReadOpenFailed);
    }
    sweep.cleanError = [&] { EXPECT_EQ(error, ShpReadNoMemory); };
    fault_sweep::SweepAllocations(sweep);
}

}  // namespace
