// import/ShpReader.cpp - the .shp reader: the record walk, the per-type readers and the reset
// of the reader record.
#include "ShpReader.h"

#include "PointFileReading.h"

#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

constexpr UInt32 MainHeaderSize = 100;
constexpr UInt32 RecordHeaderSize = 8;

Int32 BigInt(const UInt8* p)
{
    return Int32((UInt32(p[0]) << 24) | (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | p[3]);
}

Int32 LittleInt(const UInt8* p)
{
    return Int32((UInt32(p[3]) << 24) | (UInt32(p[2]) << 16) | (UInt32(p[1]) << 8) | p[0]);
}

double LittleReal(const UInt8* p)
{
    UInt64 bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The values of one record's content. Values are expected up to the content's end (its length)
// and delivered up to the file's end; a value beyond the content makes the record damaged, one
// beyond the file (inside the content) makes it cut.
class Content {
public:
    Content(const UInt8* data, UInt64 pos, UInt64 contentEnd, UInt64 fileEnd)
        : data_(data), pos_(pos), end_(contentEnd), limit_(contentEnd < fileEnd ? contentEnd : fileEnd)
    {
    }

    // Room in the content for bytes more.
    bool Expects(UInt64 bytes) const { return end_ - pos_ >= bytes; }
    // Takes bytes, or says why not.
    bool Take(UInt64 bytes, const UInt8** at, ShpReadError* error)
    {
        if (!Expects(bytes)) {
            *error = ShpReadDamaged;
            return false;
        }
        if (limit_ < pos_ + bytes) {
            *error = ShpReadOk;  // cut by the end of the file
            return false;
        }
        *at = data_ + pos_;
        pos_ += bytes;
        return true;
    }

private:
    const UInt8* data_;
    UInt64 pos_;
    UInt64 end_;
    UInt64 limit_;
};

// Reads into a shape; false when the record could not be read (error ShpReadDamaged, or
// ShpReadOk for a record cut by the end of the file).
class ShapeReading {
public:
    ShapeReading(Content& content, ShpReadError* error) : c_(content), error_(error) {}

    bool Box(ShpBox& box)
    {
        const UInt8* p = nullptr;
        if (!c_.Take(32, &p, error_))
            return false;
        box.xMin = LittleReal(p);
        box.yMin = LittleReal(p + 8);
        box.xMax = LittleReal(p + 16);
        box.yMax = LittleReal(p + 24);
        return true;
    }
    bool Count(Int32* count)
    {
        const UInt8* p = nullptr;
        if (!c_.Take(4, &p, error_))
            return false;
        *count = LittleInt(p);
        if (*count < 0) {
            *error_ = ShpReadDamaged;
            return false;
        }
        return true;
    }
    bool Reals(double* values, UInt32 n)
    {
        const UInt8* p = nullptr;
        if (!c_.Take(UInt64(n) * 8, &p, error_))
            return false;
        for (UInt32 i = 0; i < n; ++i)
            values[i] = LittleReal(p + 8 * i);
        return true;
    }
    bool Range(ShpRange& range)
    {
        double v[2];
        if (!Reals(v, 2))
            return false;
        range.min = v[0];
        range.max = v[1];
        return true;
    }
    // count values of the content into the list (emptied first).
    bool Ints(MV_List<int>& list, Int32 count)
    {
        const UInt8* p = nullptr;
        if (!c_.Take(UInt64(count) * 4, &p, error_) || !Sized(list, count))
            return false;
        int* values = list.Records();
        for (Int32 i = 0; i < count; ++i)
            values[i] = LittleInt(p + 4 * i);
        return true;
    }
    bool RealList(MV_List<double>& list, Int32 count)
    {
        if (!c_.Expects(UInt64(count) * 8)) {
            *error_ = ShpReadDamaged;
            return false;
        }
        return Sized(list, count) && (count == 0 || Reals(list.Records(), UInt32(count)));
    }
    bool Points(MV_List<GISPoint>& list, Int32 count)
    {
        const UInt8* p = nullptr;
        if (!c_.Take(UInt64(count) * 16, &p, error_) || !Sized(list, count))
            return false;
        GISPoint* points = list.Records();
        for (Int32 i = 0; i < count; ++i) {
            points[i].x = LittleReal(p + 16 * i);
            points[i].y = LittleReal(p + 16 * i + 8);
        }
        return true;
    }
    // Room left in the content for an m range and count m values.
    bool HasMeasures(Int32 count) const { return c_.Expects(16 + UInt64(count) * 8); }
    bool HasRoom(UInt64 bytes) const { return c_.Expects(bytes); }

    bool Poly(GISPoly& shape, bool partTypes, MV_List<int>* types)
    {
        if (!Box(shape.box) || !Count(&shape.partCount) || !Count(&shape.pointCount))
            return false;
        // The whole of the part starts (and types) and the points must fit before any list is
        // sized, so that no count of the file allocates more than the file holds.
        const UInt64 need = UInt64(shape.partCount) * (partTypes ? 8 : 4) +
                            UInt64(shape.pointCount) * 16;
        if (!c_.Expects(need)) {
            *error_ = ShpReadDamaged;
            return false;
        }
        if (!Ints(shape.partStarts, shape.partCount))
            return false;
        if (partTypes && !Ints(*types, shape.partCount))
            return false;
        return Points(shape.points, shape.pointCount);
    }
    bool ZValues(ShpRange& range, MV_List<double>& values, Int32 count)
    {
        return Range(range) && RealList(values, count);
    }
    bool OptionalMeasures(ShpRange& range, MV_List<double>& values, Int32 count)
    {
        return !HasMeasures(count) || ZValues(range, values, count);
    }

private:
    template <typename T>
    bool Sized(MV_List<T>& list, Int32 count)
    {
        list.SetSize(count, false);
        if (list.count != count) {
            *error_ = ShpReadNoMemory;
            return false;
        }
        return true;
    }

    Content& c_;
    ShpReadError* error_;
};

// The reals of a point shape, in file order, into the fields named.
bool ReadReals(ShapeReading& r, std::initializer_list<double*> fields)
{
    double v[3];
    if (!r.Reals(v, UInt32(fields.size())))
        return false;
    size_t i = 0;
    for (double* field : fields)
        *field = v[i++];
    return true;
}

bool ReadShape(ShapeReading& r, GISPointShape& s)
{
    return ReadReals(r, {&s.x, &s.y});
}

bool ReadShape(ShapeReading& r, GISPointM& s)
{
    return ReadReals(r, {&s.x, &s.y, &s.m});
}

bool ReadShape(ShapeReading& r, GISPointZ& s)
{
    return ReadReals(r, {&s.x, &s.y, &s.z}) && (!r.HasRoom(8) || r.Reals(&s.m, 1));
}

bool ReadMultiPoint(ShapeReading& r, GISMultiPoint& s)
{
    return r.Box(s.box) && r.Count(&s.pointCount) && r.Points(s.points, s.pointCount);
}

bool ReadShape(ShapeReading& r, GISMultiPoint& s)
{
    return ReadMultiPoint(r, s);
}

bool ReadShape(ShapeReading& r, GISMultiPointM& s)
{
    return ReadMultiPoint(r, s) && r.ZValues(s.mRange, s.mValues, s.pointCount);
}

bool ReadShape(ShapeReading& r, GISMultiPointZ& s)
{
    return ReadMultiPoint(r, s) && r.ZValues(s.zRange, s.zValues, s.pointCount) &&
           r.OptionalMeasures(s.mRange, s.mValues, s.pointCount);
}

bool ReadShape(ShapeReading& r, GISPoly& s)
{
    return r.Poly(s, false, nullptr);
}

bool ReadShape(ShapeReading& r, GISPolyM& s)
{
    return r.Poly(s, false, nullptr) && r.ZValues(s.mRange, s.mValues, s.pointCount);
}

bool ReadShape(ShapeReading& r, GISPolyZ& s)
{
    return r.Poly(s, false, nullptr) && r.ZValues(s.zRange, s.zValues, s.pointCount) &&
           r.OptionalMeasures(s.mRange, s.mValues, s.pointCount);
}

bool ReadShape(ShapeReading& r, GISMultiPatch& s)
{
    return r.Poly(s, true, &s.partTypes) && r.ZValues(s.zRange, s.zValues, s.pointCount) &&
           r.OptionalMeasures(s.mRange, s.mValues, s.pointCount);
}

// The thirteen lists of the reader by shape type, with the count each had before the reading
// and the count read into it.
constexpr Int32 ShapeTypes[13] = {1, 3, 5, 8, 11, 13, 15, 18, 21, 23, 25, 28, 31};

int Slot(Int32 shapeType)
{
    for (int i = 0; i < 13; ++i)
        if (ShapeTypes[i] == shapeType)
            return i;
    return -1;
}

template <typename F>
void ForEachList(ShpReaderRec& reader, F&& f)
{
    f(0, reader.points);
    f(1, reader.polylines);
    f(2, reader.polygons);
    f(3, reader.multipoints);
    f(4, reader.pointsZ);
    f(5, reader.polylinesZ);
    f(6, reader.polygonsZ);
    f(7, reader.multipointsZ);
    f(8, reader.pointsM);
    f(9, reader.polylinesM);
    f(10, reader.polygonsM);
    f(11, reader.multipointsM);
    f(12, reader.multipatches);
}

// The next free record of the list of slot; false when the list could not take it.
template <typename T>
bool ReadInto(MV_List<T>& list, Int32 index, Int32 recordIndex, ShapeReading& r, bool* stored)
{
    if (index >= list.count)
        return false;
    T& shape = list[index];
    shape.recordIndex = recordIndex;
    *stored = ReadShape(r, shape);
    if (!*stored)
        shape = T();
    return true;
}

}  // namespace

ShpFileBytes::~ShpFileBytes()
{
    GS::MemoryManager::Free(data_);
}

bool ShpHeaderFits(const UInt8* data, UInt32 size)
{
    // 9994, and 9997 as other readers accept too.
    return size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0x27 &&
           (data[3] == 0x0A || data[3] == 0x0D);
}

bool ShpFileBytes::Read(const MV_String& path, ShpReadError* error,
                        bool (*headerFits)(const UInt8*, UInt32))
{
    GS::MemoryManager::Free(data_);
    data_ = nullptr;
    size_ = 0;
    UInt32 length = 0;
    PointReadError openError = PointReadOk;
    std::unique_ptr<IO::File> file(OpenPointFile(path, &length, &openError));
    if (file == nullptr) {
        *error = openError == PointReadNoMemory ? ShpReadNoMemory : ShpReadOpenFailed;
        return false;
    }
    if (headerFits != nullptr) {
        UInt8 header[MainHeaderSize] = {};
        const UInt32 want = length < MainHeaderSize ? length : MainHeaderSize;
        UInt32 got = 0;
        if (want != 0 && (file->SetPosition(0) != NoError ||
                          file->ReadBin(reinterpret_cast<char*>(header), want, &got) != NoError ||
                          got != want)) {
            *error = ShpReadOpenFailed;
            return false;
        }
        if (want == MainHeaderSize && !headerFits(header, want)) {
            *error = ShpReadNotShapefile;
            return false;
        }
    }
    data_ = static_cast<UInt8*>(GS::MemoryManager::Allocate(length == 0 ? 1 : length));
    if (data_ == nullptr) {
        *error = ShpReadNoMemory;
        return false;
    }
    UInt32 got = 0;
    if (length != 0 && (file->SetPosition(0) != NoError ||
                        file->ReadBin(reinterpret_cast<char*>(data_), length, &got) != NoError ||
                        got != length)) {
        *error = ShpReadOpenFailed;
        return false;
    }
    size_ = length;
    return true;
}

ShpReadError ShpReadBytes(ShpReaderRec& reader, const UInt8* data, UInt32 size, bool progress)
{
    reader.dataLength = size;
    if (size < MainHeaderSize)
        return ShpReadShortHeader;
    if (!ShpHeaderFits(data, size))
        return ShpReadNotShapefile;
    reader.fileCut = UInt64(UInt32(BigInt(data + 24))) * 2 > size ? 1 : 0;
    std::memset(reader.fileHeader, 0, sizeof reader.fileHeader);
    std::memcpy(reader.fileHeader, data, MainHeaderSize);
    for (int i = 0; i < 7; ++i) {
        const Int32 word = BigInt(data + 4 * i);
        std::memcpy(reader.fileHeader + 4 * i, &word, 4);
    }

    // The records' walk: how many there are and how many of each type, so that every list is
    // sized once. A negative content length is a damaged file (it would walk backwards).
    Int32 perSlot[13] = {};
    UInt32 records = 0;
    UInt64 pos = MainHeaderSize;
    // Fewer bytes after the last record than a record header are no record: they are left.
    while (pos < size && size - pos >= RecordHeaderSize) {
        const Int32 words = BigInt(data + pos + 4);
        if (words < 0)
            return ShpReadDamaged;
        if (records == 0x7FFFFFFFu)
            return ShpReadDamaged;
        ++records;
        if (size - pos >= RecordHeaderSize + 4) {
            const int slot = Slot(LittleInt(data + pos + RecordHeaderSize));
            if (slot >= 0)
                ++perSlot[slot];
        }
        pos += RecordHeaderSize + UInt64(words) * 2;
    }
    reader.recordCount = records;

    Int32 before[13] = {};
    bool sized = true;
    ForEachList(reader, [&](int slot, auto& list) {
        before[slot] = list.count;
        if (perSlot[slot] == 0)
            return;
        const Int64 want = Int64(list.count) + perSlot[slot];
        if (want > 0x7FFFFFFF) {
            sized = false;
            return;
        }
        list.SetSize(Int32(want), true);
        sized = sized && list.count == Int32(want);
    });
    Int32 filled[13] = {};
    // Back to the counts before (and the shapes read, with keepFilled). Lists only shrink: one
    // that died growing stays empty rather than coming back as blank shapes. False when a list
    // does not hold its count (it died).
    auto restore = [&](bool keepFilled) {
        bool whole = true;
        ForEachList(reader, [&](int slot, auto& list) {
            const Int32 keep = before[slot] + (keepFilled ? filled[slot] : 0);
            if (keep < list.count)
                list.SetSize(keep, true);
            whole = whole && list.count == keep;
        });
        return whole;
    };
    if (!sized) {
        restore(false);
        return ShpReadNoMemory;
    }

    ReadProgress window;
    if (progress) {
        window.Open(1);
        window.Phase(ProgressReadingEntry, Int32(records), false, 0);
    }
    ShpReadError error = ShpReadOk;
    pos = MainHeaderSize;
    for (UInt32 n = 0; n < records; ++n) {
        window.Step(Int32(n + 1));
        reader.readPosition = UInt32(pos);
        std::memcpy(reader.recordHeader, data + pos, RecordHeaderSize);
        reader.recordNumber = UInt32(BigInt(data + pos));
        reader.contentLength = UInt32(BigInt(data + pos + 4));
        const UInt64 contentEnd = pos + RecordHeaderSize + UInt64(reader.contentLength) * 2;
        Content content(data, pos + RecordHeaderSize, contentEnd, size);
        const UInt8* typeBytes = nullptr;
        if (contentEnd > size)
            reader.fileCut = 1;
        if (!content.Take(4, &typeBytes, &error))
            break;
        const int slot = Slot(LittleInt(typeBytes));
        if (slot >= 0) {
            ShapeReading r(content, &error);
            bool stored = false;
            ForEachList(reader, [&](int s, auto& list) {
                if (s == slot && ReadInto(list, before[s] + filled[s], Int32(n), r, &stored) &&
                    stored)
                    ++filled[s];
            });
            if (!stored)
                break;
        }
        pos = contentEnd;
    }
    reader.readPosition = UInt32(pos < size ? pos : size);
    window.Close();
    if (error == ShpReadOk && !restore(true))
        error = ShpReadNoMemory;  // a list died shrinking to what was read
    if (error != ShpReadOk) {
        restore(false);
        return error;
    }
    return ShpReadOk;
}

bool ShpReadFile(ShpReaderRec& reader, Int32* message)
{
    *message = 0;
    ShpFileBytes bytes;
    ShpReadError error = ShpReadOk;
    if (bytes.Read(reader.path, &error, ShpHeaderFits))
        error = ShpReadBytes(reader, bytes.Data(), bytes.Size(), true);
    if (error != ShpReadOk) {
        *message = ShpReadErrorMessage;
        return false;
    }
    return true;
}

void ResetShapeImportData(ShpReaderRec& reader)
{
    reader.path = MV_String("");
    reader.channel = nullptr;
    reader.dataLength = 0;
    reader.readPosition = 0;
    std::memset(reader.fileHeader, 0, sizeof reader.fileHeader);
    std::memset(reader.recordHeader, 0, sizeof reader.recordHeader);
    reader.lastReadCount = 0;
    reader.recordCount = 0;
    reader.recordNumber = 0;
    reader.contentLength = 0;
    reader.fileCut = 0;
    ForEachList(reader, [](int, auto& list) { list.Clear(); });
}
