// import/ShpReader.cpp - the .shp reader: the record walk, the per-type readers and the reset
// of the reader record.
#include "ShpReader.h"

#include "PointFileReading.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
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
    const UInt64 bits = UInt64(UInt32(LittleInt(p + 4))) << 32 | UInt32(LittleInt(p));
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
        : data_(data), pos_(pos), end_(contentEnd), limit_(std::min(contentEnd, fileEnd))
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

    // Consecutive reals of the content into the fields named, in file order.
    bool Reals(std::initializer_list<double*> fields)
    {
        const UInt8* p = nullptr;
        if (!c_.Take(fields.size() * 8, &p, error_))
            return false;
        for (double* field : fields) {
            *field = LittleReal(p);
            p += 8;
        }
        return true;
    }
    bool Box(ShpBox& box) { return Reals({&box.xMin, &box.yMin, &box.xMax, &box.yMax}); }
    bool Range(ShpRange& range) { return Reals({&range.min, &range.max}); }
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
    bool Ints(MV_List<int>& list, Int32 count) { return Values(list, count, 4, LittleInt); }
    bool RealList(MV_List<double>& list, Int32 count)
    {
        return Values(list, count, 8, LittleReal);
    }
    bool Points(MV_List<GISPoint>& list, Int32 count)
    {
        return Values(list, count, 16, [](const UInt8* p) {
            GISPoint point;
            point.x = LittleReal(p);
            point.y = LittleReal(p + 8);
            return point;
        });
    }
    // Room left in the content for an m range and count m values.
    bool HasMeasures(Int32 count) const { return c_.Expects(16 + UInt64(count) * 8); }
    bool HasRoom(UInt64 bytes) const { return c_.Expects(bytes); }

    // A poly shape; with types (a multipatch) the part types follow the part starts.
    bool Poly(GISPoly& shape, MV_List<int>* types)
    {
        if (!Box(shape.box) || !Count(&shape.partCount) || !Count(&shape.pointCount))
            return false;
        // The whole of the part starts (and types) and the points must fit the content: a
        // record too short for its counts is damaged, also where the file ends inside it.
        const UInt64 need = UInt64(shape.partCount) * (types != nullptr ? 8 : 4) +
                            UInt64(shape.pointCount) * 16;
        if (!c_.Expects(need)) {
            *error_ = ShpReadDamaged;
            return false;
        }
        return Ints(shape.partStarts, shape.partCount) &&
               (types == nullptr || Ints(*types, shape.partCount)) &&
               Points(shape.points, shape.pointCount);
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
    // count values of size bytes each into the list (emptied first); the bytes are taken before
    // the list is sized, so that no count of the file allocates more than the file holds.
    template <typename T, typename F>
    bool Values(MV_List<T>& list, Int32 count, UInt32 size, F value)
    {
        const UInt8* p = nullptr;
        if (!c_.Take(UInt64(count) * size, &p, error_))
            return false;
        list.SetSize(count, false);
        if (list.count != count) {
            *error_ = ShpReadNoMemory;
            return false;
        }
        T* values = list.Records();
        for (Int32 i = 0; i < count; ++i)
            values[i] = value(p + UInt64(size) * i);
        return true;
    }

    Content& c_;
    ShpReadError* error_;
};

bool ReadShape(ShapeReading& r, GISPointShape& s)
{
    return r.Reals({&s.x, &s.y});
}

bool ReadShape(ShapeReading& r, GISPointM& s)
{
    return r.Reals({&s.x, &s.y, &s.m});
}

bool ReadShape(ShapeReading& r, GISPointZ& s)
{
    return r.Reals({&s.x, &s.y, &s.z}) && (!r.HasRoom(8) || r.Reals({&s.m}));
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
    return r.Poly(s, nullptr);
}

bool ReadShape(ShapeReading& r, GISPolyM& s)
{
    return r.Poly(s, nullptr) && r.ZValues(s.mRange, s.mValues, s.pointCount);
}

bool ReadShape(ShapeReading& r, GISPolyZ& s)
{
    return r.Poly(s, nullptr) && r.ZValues(s.zRange, s.zValues, s.pointCount) &&
           r.OptionalMeasures(s.mRange, s.mValues, s.pointCount);
}

bool ReadShape(ShapeReading& r, GISMultiPatch& s)
{
    return r.Poly(s, &s.partTypes) && r.ZValues(s.zRange, s.zValues, s.pointCount) &&
           r.OptionalMeasures(s.mRange, s.mValues, s.pointCount);
}

// The thirteen lists of the reader by shape type, with the count each had before the reading
// and the count read into it.
constexpr Int32 ShapeTypes[] = {1, 3, 5, 8, 11, 13, 15, 18, 21, 23, 25, 28, 31};
constexpr int SlotCount = int(std::size(ShapeTypes));

// The slot of a shape type; SlotCount for Null shapes and unknown types.
int Slot(Int32 shapeType)
{
    return int(std::find(std::begin(ShapeTypes), std::end(ShapeTypes), shapeType) -
               std::begin(ShapeTypes));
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

// The record into the shape at index, a record the walk made for it; false when it could not
// be read (the shape is blank again).
template <typename T>
bool ReadInto(MV_List<T>& list, Int32 index, Int32 recordIndex, ShapeReading& r)
{
    if (index >= list.count)
        return false;  // the walk counted fewer: never past the list
    T& shape = list[index];
    shape.recordIndex = recordIndex;
    if (ReadShape(r, shape))
        return true;
    shape = T();
    return false;
}

// The file's first n bytes into to, in one read.
bool ReadStart(IO::File& file, UInt8* to, UInt32 n)
{
    UInt32 got = 0;
    return file.SetPosition(0) == NoError &&
           file.ReadBin(reinterpret_cast<char*>(to), n, &got) == NoError && got == n;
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
    // A file shorter than a header is read whole unchecked (its reading refuses it).
    if (headerFits != nullptr && length >= MainHeaderSize) {
        UInt8 header[MainHeaderSize];
        if (!ReadStart(*file, header, MainHeaderSize)) {
            *error = ShpReadOpenFailed;
            return false;
        }
        if (!headerFits(header, MainHeaderSize)) {
            *error = ShpReadNotShapefile;
            return false;
        }
    }
    data_ = static_cast<UInt8*>(GS::MemoryManager::Allocate(length == 0 ? 1 : length));
    if (data_ == nullptr) {
        *error = ShpReadNoMemory;
        return false;
    }
    if (!ReadStart(*file, data_, length)) {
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
    Int32 perSlot[SlotCount] = {};
    UInt32 records = 0;
    UInt64 pos = MainHeaderSize;
    // Fewer bytes after the last record than a record header are no record: they are left.
    while (pos + RecordHeaderSize <= size) {
        const Int32 words = BigInt(data + pos + 4);
        if (words < 0)
            return ShpReadDamaged;
        if (records == 0x7FFFFFFFu)
            return ShpReadDamaged;
        ++records;
        if (size - pos >= RecordHeaderSize + 4) {
            const int slot = Slot(LittleInt(data + pos + RecordHeaderSize));
            if (slot < SlotCount)
                ++perSlot[slot];
        }
        pos += RecordHeaderSize + UInt64(words) * 2;
    }
    reader.recordCount = records;

    Int32 before[SlotCount] = {};
    bool sized = true;
    ForEachList(reader, [&](int slot, auto& list) {
        before[slot] = list.count;
        if (perSlot[slot] == 0)
            return;
        const Int64 want = Int64(list.count) + perSlot[slot];
        if (want == Int32(want))  // else past the longest list
            list.SetSize(Int32(want), true);
        sized = sized && list.count == want;
    });
    Int32 filled[SlotCount] = {};
    // Back to the counts before and the shapes read. Lists only shrink: one that died growing
    // stays empty rather than coming back as blank shapes. False when a list does not hold its
    // count (it died).
    auto restore = [&] {
        bool whole = true;
        ForEachList(reader, [&](int slot, auto& list) {
            const Int32 keep = before[slot] + filled[slot];
            if (keep < list.count)
                list.SetSize(keep, true);
            whole = whole && list.count == keep;
        });
        return whole;
    };
    if (!sized) {
        restore();  // none read yet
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
        if (slot < SlotCount) {
            ShapeReading r(content, &error);
            const Int32 read = filled[slot];
            ForEachList(reader, [&](int s, auto& list) {
                if (s == slot && ReadInto(list, before[s] + filled[s], Int32(n), r))
                    ++filled[s];
            });
            if (filled[slot] == read)
                break;  // damaged, cut or out of memory
        }
        pos = contentEnd;
    }
    reader.readPosition = UInt32(std::min<UInt64>(pos, size));
    if (error == ShpReadOk && !restore())
        error = ShpReadNoMemory;  // a list died shrinking to what was read
    if (error != ShpReadOk) {
        std::fill(std::begin(filled), std::end(filled), 0);  // none of the file's shapes stay
        restore();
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
