// import/PointFileReading.h - what the text point reader and the grid reader share: the point
// buckets, the read error codes, the unit factor, the number rule of their fields, the block
// reading of a file into lines, the process window of a reading and the distance filter.
//
// A file is read once, in twenty large chunks; each chunk's complete lines are handed over at
// once and the unfinished last line is carried into the next chunk, so a reading holds one
// chunk and one line of the file, never the whole text.
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"

#include "HostIO.h"

#include <cstring>

// Why a reading failed; the callers show message 8 "Error while reading the file." for each
// but PointReadNothing.
enum PointReadError : Int32 {
    PointReadOk = 0,
    PointReadOpenFailed = 1,      // the file cannot be opened or its length read
    PointReadFailed = 2,          // a read of the file failed
    PointReadNoMemory = 3,        // no memory for the chunk buffer or the points
    PointReadTooLarge = 4,        // 2 GiB or more: lengths and counts are 32-bit
    PointReadEmpty = 5,           // no character but blanks and line breaks
    PointReadNotText = 6,         // a zero byte: a binary file, or text in 16 or 32-bit units
    PointReadGridHeader = 7,      // a required keyword missing or twice, or a value out of range
    PointReadGridCell = 8,        // a cell value that is not a number
    PointReadGridTooFewCells = 9, // the file ends before ncols x nrows values
    PointReadGridTooManyCells = 10, // more values than ncols x nrows
    PointReadNothing = 11,        // read to its end without a single point
};

// The user message for a reading's error: 0 for none, 34 "The selected file does not contain
// information readable by Glebixon." for a file without a point, else 8.
constexpr Int32 ReadErrorMessageNumber = 8;
constexpr Int32 NothingReadMessageNumber = 34;
Int32 PointReadMessage(Int32 error);

// The length units of the import options: 0 metre, 1 centimetre, 2 millimetre, 3 decimal feet,
// 4 decimal inches; any other code counts as metres.
double UnitFactorOfCode(Int16 unitCode);

// A point of a text point file: x, y, z after the unit factor (before any offset), code and
// comment as the line gave them.
struct TextFilePoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    MV_String code;
    MV_String comment;
};

namespace ASCFile {
// A point of a grid: a cell's corner and its value, after the unit factor. Grid points carry no
// code and no comment (the placement gives them empty texts).
struct ASCFilePoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
}  // namespace ASCFile

// One bucket of points before the filter: the points and one mark per point (set when the
// point is stored; the filter uses the marks as its keep flags).
template <typename Point>
struct PointBucket {
    MV_List<Point> points;
    MV_List<bool> marks;
};

// Points per bucket.
constexpr Int32 PointBucketSize = 200000;

// --- numbers of the fields -------------------------------------------------------------------

// The number rule of survey files: blanks and tabs around the number are ignored; a sign, digits
// with one decimal mark (point or comma) and an exponent with or without its sign ("1e5",
// "1.5E+02", "-.5", "12.", "12,5"). An empty field is 0. With allowNaN, "nan" (any case, with a
// sign) is NaN. Anything else, a value beyond the range of a double included, is no number:
// false and *value untouched.
bool ReadFieldNumber(const char* text, UInt32 size, bool allowNaN, double* value);

// --- the file ----------------------------------------------------------------------------------

// Opens the file of the path for reading; null with *error when it cannot be opened or its
// length read. The caller deletes the object (which closes the file).
IO::File* OpenPointFile(const MV_String& path, UInt32* length, PointReadError* error);

// The start of an open file (its first 4 KiB) as a text file must begin: PointReadNotText for a
// zero byte (a binary file, or text in 16 or 32-bit units), PointReadFailed when it cannot be
// read. *bom (may be null) tells a UTF-8 byte-order mark. The position is back at 0 after it.
PointReadError CheckPointFileStart(IO::File* file, UInt32 length, bool* bom);

// --- the text of a file ------------------------------------------------------------------------

// The bytes of a text that the readers keep (codes and comments) as a string: UTF-8 when utf8
// is set, else the system code page; ASCII is copied directly.
MV_String DecodeFieldText(const char* bytes, UInt32 size, bool utf8);

// Reads an open file as lines. The file's length is split in twenty chunks of equal size, read
// one after the other; line ends are CR LF, a lone CR or a lone LF, removed from the lines; a
// CR LF pair split between two chunks is one line end; the text after the last line end is a
// line when it is not empty. A UTF-8 byte-order mark at the start is skipped (bom set).
class FileLineReader {
public:
    static constexpr UInt32 ChunkCount = 20;

    FileLineReader() = default;
    ~FileLineReader();
    FileLineReader(const FileLineReader&) = delete;
    FileLineReader& operator=(const FileLineReader&) = delete;

    // Takes the open file and its length; false with *error when it cannot be read at all.
    bool Start(IO::File* file, UInt32 length, PointReadError* error);
    // The next chunk's lines: onLine(const char* bytes, UInt32 size) for each, in order; it
    // returns false to stop the reading (Next then answers false with no error). False when
    // there are no more chunks or a read failed (*error set).
    template <typename OnLine>
    bool Next(OnLine&& onLine, PointReadError* error);
    // The chunk just read, 1 to ChunkCount.
    UInt32 Chunk() const { return chunk_; }
    bool Bom() const { return bom_; }
    // Whether every byte seen so far is well-formed UTF-8 (lines checked as they are handed).
    bool Utf8() const { return utf8_; }
    bool SawNonAscii() const { return nonAscii_; }

private:
    bool Fill(PointReadError* error);
    void NoteLine(const char* bytes, UInt32 size);

    IO::File* file_ = nullptr;
    UInt32 length_ = 0;
    UInt32 chunkSize_ = 0;
    UInt32 consumed_ = 0;   // file bytes read so far
    UInt32 chunk_ = 0;
    char* buffer_ = nullptr;
    UInt32 capacity_ = 0;
    UInt32 filled_ = 0;     // bytes in the buffer: the carried line, then the new chunk
    bool bom_ = false;
    bool utf8_ = true;
    bool nonAscii_ = false;
    bool stopped_ = false;
};

template <typename OnLine>
bool FileLineReader::Next(OnLine&& onLine, PointReadError* error)
{
    if (stopped_ || chunk_ >= ChunkCount || !Fill(error))
        return false;
    const bool last = chunk_ == ChunkCount;
    const char* bytes = buffer_;
    UInt32 start = 0;
    UInt32 i = 0;
    while (i < filled_) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        // A CR at the end of an unfinished chunk may be the first half of CR LF.
        if (c == '\r' && i + 1 == filled_ && !last)
            break;
        NoteLine(bytes + start, i - start);
        if (!onLine(bytes + start, i - start)) {
            stopped_ = true;
            return false;
        }
        i += (c == '\r' && i + 1 < filled_ && bytes[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (last) {
        if (start < filled_) {
            NoteLine(bytes + start, filled_ - start);
            if (!onLine(bytes + start, filled_ - start)) {
                stopped_ = true;
                return false;
            }
        }
        filled_ = 0;
    } else {
        std::memmove(buffer_, buffer_ + start, filled_ - start);
        filled_ -= start;
    }
    return true;
}

// --- the process window ------------------------------------------------------------------------

// The host's process window of one reading, titled "Glebixon"; closed by the destructor when
// still open.
class ReadProgress {
public:
    ReadProgress() = default;
    ~ReadProgress() { Close(); }
    ReadProgress(const ReadProgress&) = delete;
    ReadProgress& operator=(const ReadProgress&) = delete;

    void Open(Int16 phases);
    // A phase of the window: the text of entry of the dialog texts, with " N Points" when
    // withCount is set, and maximum steps.
    void Phase(Int16 entry, Int32 maximum, bool withCount, Int32 count);
    void Step(Int32 value);
    // True once the user cancelled the window.
    bool Cancelled();
    void Close();
    bool IsOpen() const { return open_; }
    const MV_String& Title() const { return title_; }

private:
    bool open_ = false;
    MV_String title_;
};

// Entries of the dialog texts that the readings show.
constexpr Int16 ProgressPointsEntry = 51;
constexpr Int16 ProgressReadingEntry = 166;
constexpr Int16 ProgressFilterEntry = 228;

// --- filling buckets ---------------------------------------------------------------------------

// Appends points to the last of a list of buckets, a new bucket of reserve slots (at most
// PointBucketSize) whenever the last is full; Finish cuts the last bucket to its points.
template <typename Point>
class BucketFiller {
public:
    BucketFiller(MV_List<PointBucket<Point>>& buckets, Int32 reserve)
        : buckets_(buckets), reserve_(reserve < 1 ? 1 : reserve)
    {
    }
    // A new bucket of reserve slots from the next point on, even when the last has room.
    void Break(Int32 reserve)
    {
        Finish();
        reserve_ = reserve < 1 ? 1 : reserve;
    }
    // The slot of the next point (its mark set), or null without memory.
    Point* Next()
    {
        if (slot_ == room_ && !Grow())
            return nullptr;
        PointBucket<Point>& bucket = buckets_[buckets_.count - 1];
        bucket.marks.Records()[slot_] = true;
        return bucket.points.Records() + slot_++;
    }
    // The bucket and slot of the last point given out.
    Int32 LastBucket() const { return buckets_.count - 1; }
    Int32 LastSlot() const { return slot_ - 1; }
    void Finish()
    {
        if (buckets_.count == 0)
            return;
        PointBucket<Point>& bucket = buckets_[buckets_.count - 1];
        bucket.points.SetSize(slot_, true);
        bucket.marks.SetSize(slot_, true);
        room_ = slot_;
    }

private:
    bool Grow()
    {
        Finish();
        const Int32 before = buckets_.count;
        buckets_.SetSize(before + 1, true);
        if (buckets_.count != before + 1)
            return false;
        PointBucket<Point>& bucket = buckets_[before];
        const Int32 size = reserve_;
        bucket.points.SetSize(size, false);
        bucket.marks.SetSize(size, false);
        if (bucket.points.count != size || bucket.marks.count != size)
            return false;
        slot_ = 0;
        room_ = size;
        return true;
    }

    MV_List<PointBucket<Point>>& buckets_;
    Int32 reserve_;
    Int32 slot_ = 0;
    Int32 room_ = 0;
};

// --- a reading ---------------------------------------------------------------------------------

// The chunks of the file through reader to onLine, under the window's reading phase (one step
// per chunk, cancel asked after each; onLine asks in between and stops the reading by answering
// false). PointReadOk also after a cancel (*cancelled set).
template <typename OnLine>
PointReadError ReadChunkedLines(FileLineReader& reader, IO::File* file, UInt32 length,
                                ReadProgress* progress, Int16 phases, OnLine&& onLine,
                                bool* cancelled)
{
    PointReadError error = PointReadOk;
    if (!reader.Start(file, length, &error))
        return error;
    if (progress != nullptr) {
        progress->Open(phases);
        progress->Phase(ProgressReadingEntry, Int32(FileLineReader::ChunkCount), false, 0);
    }
    while (reader.Next(onLine, &error)) {
        if (progress == nullptr)
            continue;
        progress->Step(Int32(reader.Chunk()));
        if (progress->Cancelled()) {
            *cancelled = true;
            break;
        }
    }
    return error;
}

// --- the steps both importers take -------------------------------------------------------------

template <typename Point>
bool FilterPointBuckets(MV_List<PointBucket<Point>>& buckets, MV_List<Point>& out, double d,
                        double extent[4], ReadProgress* progress);

// The state of a reading before it starts: no points, counts 0, the empty extent, no error.
template <typename Importer, typename Point>
void ResetPointReading(Importer& importer, MV_List<Point>& out)
{
    importer.phaseTitle = MV_String("");
    importer.phaseCount = 2;
    importer.processWindowOpen = 0;
    importer.currentLine = 0;
    importer.pointsRead = 0;
    importer.pointsKept = 0;
    importer.readError = PointReadOk;
    importer.extent[0] = importer.extent[1] = 1.79769313486231e308;
    importer.extent[2] = importer.extent[3] = -1.79769313486231e308;
    out.Clear();
    importer.buckets.Clear();
}

// Opens the importer's path, runs read(file, length) on it (the file is the importer's channel
// meanwhile) and closes it. False with readError when the file cannot be opened or does not
// start as a text file.
template <typename Importer, typename Read>
bool WithPointFile(Importer& importer, Read&& read)
{
    UInt32 length = 0;
    PointReadError error = PointReadOk;
    IO::File* file = OpenPointFile(importer.path, &length, &error);
    if (file == nullptr) {
        importer.readError = error;
        return false;
    }
    // A file that is no text is refused before anything else (the option dialogs) reads it.
    error = CheckPointFileStart(file, length, nullptr);
    if (error != PointReadOk) {
        importer.readError = error;
        delete file;
        return false;
    }
    importer.channel = file;
    importer.dataLength = Int32(length);
    importer.readPosition = 0;
    const bool ok = read(file, length);
    importer.channel = nullptr;
    importer.processWindowOpen = 0;
    delete file;
    return ok;
}

// The end of a reading: on an error the points are dropped and readError set; otherwise the
// filter phase joins the buckets into out.
template <typename Importer, typename Point>
bool FinishPointReading(Importer& importer, MV_List<Point>& out, PointReadError error,
                        ReadProgress* progress)
{
    if (error != PointReadOk) {
        importer.readError = error;
        importer.buckets.Clear();
        importer.pointsRead = 0;
        return false;
    }
    const Int32 buckets = importer.buckets.count;
    if (progress != nullptr) {
        progress->Phase(ProgressFilterEntry, buckets + (buckets > 1 ? 1 : 0), false, 0);
        importer.phaseTitle = progress->Title();
    }
    const bool filtered =
        FilterPointBuckets(importer.buckets, out, importer.filterDistance, importer.extent,
                           progress);
    importer.pointsKept = out.count;
    if (!filtered)
        importer.readError = PointReadNoMemory;
    return filtered;
}

// --- the distance filter -----------------------------------------------------------------------

// The keep flags of points taken in order (ascending x): a point is dropped when an earlier
// point that was kept lies within the square window x(p) - x(q) <= d, |y(p) - y(q)| <= d.
// This is the sweep that drops, for each kept point in order, the later points in its window,
// with the candidates found through a grid of rows of height d instead of a walk over every
// later point. keep is set for every point; the result is the number dropped.
Int32 SweepSortedPoints(const double* x, const double* y, Int32 count, double d, UInt8* keep);

// The distance filter over buckets of points (x, y fields; the text points also a code that
// orders equal x): each bucket sorted and swept, the buckets joined into out in their order
// (emptied), then with more than one bucket the whole list sorted and swept once more. With
// |d| < 1e-7 the buckets are only joined. extent (min x, min y, max x, max y) is computed anew
// when a point was dropped. progress gets one step per bucket and one for the last pass.
// False when there was no memory (out then holds what was joined).
template <typename Point>
bool FilterPointBuckets(MV_List<PointBucket<Point>>& buckets, MV_List<Point>& out, double d,
                        double extent[4], ReadProgress* progress);
