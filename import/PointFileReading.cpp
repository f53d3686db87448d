// import/PointFileReading.cpp - block reading, field numbers, the process window and the
// distance filter of the point readers.
#include "PointFileReading.h"

#include "common/ResString.h"
#include "common/SettingsStore.h"
#include "common/StringLists.h"
#include "hostcalls/HostCalls.h"

#include "GSRoot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <vector>

// Turns a text point file into a filtered point list: fields become numbers or strings, bytes
// become lines, and near points are thinned out. A reading opens and checks the file, then the
// line reader's Start sets the chunk size and each Next pulls one chunk through Fill, which keeps
// the unfinished line in front of the new bytes. The progress object carries an open flag, so its
// calls do nothing to the host when no window was opened. At the end FilterPointBuckets sorts and
// sweeps each bucket, joins them and sweeps the joined list again. Failures come back as error
// codes or false, and PointReadMessage maps a code to a message number.
Int32 PointReadMessage(Int32 error)
{
    if (error == PointReadOk)
        return 0;
    return error == PointReadNothing ? NothingReadMessageNumber : ReadErrorMessageNumber;
}

double UnitFactorOfCode(Int16 unitCode)
{
    switch (unitCode) {
    case 1: return 0.01;
    case 2: return 0.001;
    case 3: return 0.3048;
    case 4: return 0.0254;
    default: return 1.0;
    }
}

// --- numbers -----------------------------------------------------------------------------------

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// Exact powers of ten of a double.
constexpr double Pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Exponents beyond this are far outside a double's range either way.
constexpr Int32 ExponentCap = 100000;
// Significant digits kept for the slow conversion; more only decide a rounding, which one
// non-zero digit stands for.
constexpr UInt32 KeptDigits = 780;

}  // namespace

// Collects the significant digits and the place of the decimal mark first and converts at the end,
// so point and comma take the same path and no locale is involved. "12,5" gives the digits 125 and
// place 2, that is 0.125 x 10^2. A second mark, as in "1,234.5", is left unread and fails the
// check that the whole field was used.
bool ReadFieldNumber(const char* text, UInt32 size, bool allowNaN, double* value)
{
    const char* p = text;
    const char* end = text + size;
    while (p < end && IsBlank(*p))
        ++p;
    while (end > p && IsBlank(end[-1]))
        --end;
    // Only a field that is blank from the start counts as 0; a lone sign or a lone decimal mark
    // fails later, as it has no digit.
    if (p == end) {
        *value = 0.0;
        return true;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Setting bit 0x20 turns an upper-case ASCII letter into its lower-case form. A sign before it
    // has already been skipped and is dropped: "-nan" gives the same NaN as "nan".
    if (allowNaN && end - p == 3 && (p[0] | 0x20) == 'n' && (p[1] | 0x20) == 'a' &&
        (p[2] | 0x20) == 'n') {
        *value = std::nan("");
        return true;
    }
    // The value is 0.DIGITS x 10^place, DIGITS the significant digits.
    char digits[KeptDigits + 1];
    UInt32 count = 0;
    bool rest = false;
    bool anyDigit = false;
    bool significant = false;
    Int64 place = 0;
    // Past KeptDigits a digit is no longer stored, but a non-zero one is remembered in rest,
    // because it can still tip the rounding of the last bit.
    const auto take = [&](char c) {
        significant = true;
        if (count < KeptDigits)
            digits[count++] = c;
        else if (c != '0')
            rest = true;
    };
    for (; p < end && IsDigitChar(*p); ++p) {
        anyDigit = true;
        // Leading zeros set anyDigit, so that "0" is a valid number, but they are neither stored
        // nor counted in place.
        if (!significant && *p == '0')
            continue;
        take(*p);
        ++place;
    }
    if (p < end && (*p == '.' || *p == ',')) {
        ++p;
        for (; p < end && IsDigitChar(*p); ++p) {
            anyDigit = true;
            if (!significant && *p == '0') {
                // Zeros between the mark and the first significant digit move the value down:
                // ".05" ends with the digit 5 and place -1, that is 0.5 x 10^-1.
                --place;
                continue;
            }
            take(*p);
        }
    }
    if (!anyDigit)
        return false;
    Int64 exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool down = false;
        if (p < end && (*p == '+' || *p == '-')) {
            down = *p == '-';
            ++p;
        }
        // An exponent letter needs at least one digit after it, so "5e" and "5e+" are no numbers.
        if (p == end || !IsDigitChar(*p))
            return false;
        // Every exponent digit is consumed even when the cap stops the growth, otherwise the check
        // for the end of the field would refuse the number. The cap keeps exponent below one
        // million, so the sums with place cannot overflow.
        for (; p < end && IsDigitChar(*p); ++p)
            if (exponent < ExponentCap)
                exponent = exponent * 10 + (*p - '0');
        if (down)
            exponent = -exponent;
    }
    if (p != end)
        return false;
    double result = 0.0;
    if (significant) {
        // The power that belongs to the digits read as a whole number: for "12,5" it is 2 + 0 - 3
        // = -1, so the result is 125 / 10 = 12.5.
        const Int64 power = place + exponent - Int64(count);
        UInt64 mantissa = 0;
        if (count <= 19 && !rest)
            for (UInt32 i = 0; i < count; ++i)
                mantissa = mantissa * 10 + UInt64(digits[i] - '0');
        // Up to 15 digits stay below 2^53 and powers of ten up to 10^22 are exact in a double.
        // Widening either limit would round twice and could change the last bit.
        if (count <= 15 && !rest && power >= -22 && power <= 22) {
            // Both operands exact: one correctly rounded operation.
            result = power >= 0 ? double(mantissa) * Pow10[power]
                                : double(mantissa) / Pow10[-power];
        } else {
            // The rest goes through from_chars as text of the form 0.DIGITSeN. The 40 spare
            // characters hold the "0.", the extra digit, the "e" and the exponent.
            char number[KeptDigits + 40] = "0.";
            std::memcpy(number + 2, digits, count);
            char* e = number + 2 + count;
            if (rest)
                *e++ = '1';
            *e++ = 'e';
            e = std::to_chars(e, number + sizeof number, place + exponent).ptr;
            // from_chars leaves result alone when the value is out of range and does not tell
            // which end was passed, so the sign of the decimal exponent decides: "1e400" is
            // refused, "1e-400" becomes 0.
            if (std::from_chars(number, e, result).ec == std::errc::result_out_of_range) {
                if (place + exponent > 0)
                    return false;  // beyond the largest double
                result = 0.0;
            }
        }
    }
    if (!std::isfinite(result))
        return false;
    *value = negative ? -result : result;
    return true;
}

MV_String DecodeFieldText(const char* bytes, UInt32 size, bool utf8)
{
    // Pure ASCII is the same in UTF-8 and in the system code page, so these texts are widened byte
    // by byte without a conversion.
    bool ascii = true;
    for (UInt32 i = 0; i < size && ascii; ++i)
        ascii = UInt8(bytes[i]) < 0x80;
    MV_String text;
    if (ascii) {
        if (!text.SetCapacity(size + 1, false))
            return text;
        for (UInt32 i = 0; i < size; ++i)
            text.buffer[i] = GS::UniChar(UInt8(bytes[i]));
        text.buffer[size] = 0;
        text.length = size;
        return text;
    }
    // Bytes that cannot be converted as UTF-8 are tried once more in the system code page.
    if (size == 0 || !text.Assign(bytes, size, utf8 ? MV_EncodingUTF8 : MV_EncodingSystem))
        text.Assign(bytes, size, MV_EncodingSystem);
    return text;
}

// --- the file ----------------------------------------------------------------------------------

IO::File* OpenPointFile(const MV_String& path, UInt32* length, PointReadError* error)
{
    *length = 0;
    IO::File* file = new (std::nothrow) IO::File(PathLocation(path), IO::File::Fail);
    if (file == nullptr) {
        *error = PointReadNoMemory;
        return nullptr;
    }
    UInt64 full = 0;
    if (file->GetStatus() != NoError ||
        file->Open(IO::File::ReadMode, IO::File::FailOnAccessDenied) != NoError ||
        file->GetDataLength(&full) != NoError) {
        delete file;
        *error = PointReadOpenFailed;
        return nullptr;
    }
    // The limit lies 16 bytes below 2 GiB, so the length still fits the signed 32-bit field that
    // WithPointFile stores it in.
    if (full > 0x7FFFFFF0u) {
        delete file;
        *error = PointReadTooLarge;
        return nullptr;
    }
    *length = UInt32(full);
    return file;
}

PointReadError CheckPointFileStart(IO::File* file, UInt32 length, bool* bom)
{
    char start[4096];
    UInt32 got = 0;
    if (file->SetPosition(0) != NoError ||
        file->ReadBin(start, std::min<UInt32>(length, sizeof start), &got) != NoError)
        return PointReadFailed;
    // The probe moved the position; it goes back to 0 even when a byte-order mark was found, and
    // Start does the skipping itself.
    file->SetPosition(0);
    if (std::memchr(start, 0, got) != nullptr)
        return PointReadNotText;
    if (bom != nullptr)
        *bom = got >= 3 && UInt8(start[0]) == 0xEF && UInt8(start[1]) == 0xBB &&
               UInt8(start[2]) == 0xBF;
    return PointReadOk;
}

// --- block reading -----------------------------------------------------------------------------

FileLineReader::~FileLineReader()
{
    GS::MemoryManager::Free(buffer_);
}

// Must succeed before the first Next, as it sets the chunk size and allocates the buffer that Fill
// reads into. The file object stays with the caller; the reader frees only its buffer.
bool FileLineReader::Start(IO::File* file, UInt32 length, PointReadError* error)
{
    file_ = file;
    length_ = length;
    if (length > 0x7FFFFFF0u) {
        *error = PointReadTooLarge;
        return false;
    }
    *error = CheckPointFileStart(file, length, &bom_);
    if (*error != PointReadOk)
        return false;
    consumed_ = bom_ ? 3 : 0;
    if (file_->SetPosition(consumed_) != NoError) {
        *error = PointReadFailed;
        return false;
    }
    const UInt32 text = length - consumed_;
    // Rounded up so that twenty chunks cover the whole text: 1001 bytes give chunks of 51, while
    // 50 would leave one byte unread. The later chunks may therefore be short or empty.
    chunkSize_ = text / ChunkCount + (text % ChunkCount != 0 ? 1 : 0);
    capacity_ = chunkSize_ + 10;
    buffer_ = static_cast<char*>(GS::MemoryManager::Allocate(capacity_));
    if (buffer_ == nullptr) {
        *error = PointReadNoMemory;
        return false;
    }
    return true;
}

bool FileLineReader::Fill(PointReadError* error)
{
    // Counted even when no bytes are left, because Next recognises the last chunk by this number
    // and only then hands over a final line without a line end.
    ++chunk_;
    const UInt32 want = std::min(chunkSize_, length_ - consumed_);
    // With a chunk size of 51 the capacity is 61; a carried line of 30 bytes needs 81, so the
    // buffer grows to max(122, 81) = 122. Doubling keeps the copying low when one line spans many
    // chunks.
    if (UInt64(filled_) + want > capacity_) {
        // The carried line is longer than a chunk: room for it and the next chunk.
        const UInt64 grown = std::max<UInt64>(UInt64(capacity_) * 2, UInt64(filled_) + want);
        if (grown > 0x7FFFFFFFu) {
            *error = PointReadTooLarge;
            return false;
        }
        char* bigger = static_cast<char*>(GS::MemoryManager::Allocate(size_t(grown)));
        if (bigger == nullptr) {
            *error = PointReadNoMemory;
            return false;
        }
        // Only the carried bytes are copied, and they must be copied before the old buffer is
        // freed.
        std::memcpy(bigger, buffer_, filled_);
        GS::MemoryManager::Free(buffer_);
        buffer_ = bigger;
        capacity_ = UInt32(grown);
    }
    UInt32 got = 0;
    if (want > 0 && file_->ReadBin(buffer_ + filled_, want, &got) != NoError) {
        *error = PointReadFailed;
        return false;
    }
    char* fresh = buffer_ + filled_;
    // Only the new bytes are searched, since the carried ones passed this test with their own
    // chunk. It extends the check of the file's first 4 KiB to the whole text.
    if (std::memchr(fresh, 0, got) != nullptr) {
        *error = PointReadNotText;
        return false;
    }
    consumed_ += got;
    // With the length cut to what was read, the following chunks ask for 0 bytes; they still run,
    // so the carried line comes out with the twentieth.
    filled_ += got;
    // A file that shrank while it was read ends here.
    if (got < want)
        length_ = consumed_;
    return true;
}

void FileLineReader::NoteLine(const char* bytes, UInt32 size)
{
    // Once a line has failed, the answer for the file is settled and later lines are not looked
    // at.
    if (!utf8_)
        return;
    for (UInt32 i = 0; i < size; ++i)
        if (UInt8(bytes[i]) >= 0x80) {
            nonAscii_ = true;
            // Checking line by line is sound because the bytes of a multi-byte UTF-8 character are
            // all 0x80 or above, so a CR or LF never splits one. The ASCII bytes before position i
            // need no check.
            utf8_ = IsValidUtf8(bytes + i, size - i, false);
            return;
        }
}

// --- the process window ------------------------------------------------------------------------

void ReadProgress::Open(Int16 phases)
{
    // A window still open from an earlier reading is closed first, so that each successful opening
    // is matched by one closing.
    Close();
    const MV_String title("Glebixon");
    Int32 count = phases;
    open_ = ACAPI_Interface(APICode("IPWD"), const_cast<GS::UniChar*>(TextUnits(title)),
                            &count) == NoError;
}

void ReadProgress::Phase(Int16 entry, Int32 maximum, bool withCount, Int32 count)
{
    // The title is built before the test for an open window, because FinishPointReading takes it
    // through Title() whether or not a window is shown.
    title_ = LocalString(StringList::DialogTexts, entry);
    if (withCount) {
        title_ += " ";
        title_ += FormatInteger(count, 0);
        title_ += " ";
        title_ += LocalString(StringList::DialogTexts, ProgressPointsEntry);
    }
    if (!open_)
        return;
    Int32 steps = maximum;
    ACAPI_Interface(APICode("SPRP"), const_cast<GS::UniChar*>(TextUnits(title_)), &steps);
}

void ReadProgress::Step(Int32 value)
{
    if (open_)
        ACAPI_Interface(APICode("SPRV"), &value);
}

bool ReadProgress::Cancelled()
{
    // Without an open window the host is not asked and the answer is false.
    return open_ && ACAPI_Interface(APICode("CANC")) == APIERR_CANCEL;
}

void ReadProgress::Close()
{
    if (open_)
        ACAPI_Interface(APICode("CPWD"));
    open_ = false;
}

// --- the distance filter -----------------------------------------------------------------------

namespace {

// The kept points of one row of the sweep's grid, oldest (smallest x) first; head is the first
// that may still be near.
struct SweepRow {
    std::vector<Int32> points;
    size_t head = 0;
};

Int64 RowOf(double y, double d)
{
    // Floor, not truncation, keeps rows equally high across zero: with d = 0.5, y = 1.2 falls in
    // row 2 and y = -0.1 in row -1. d must not be 0.
    const double row = std::floor(y / d);
    // Clamped well inside the 64-bit range, so the conversion is defined for huge quotients and
    // the search two rows up and down cannot overflow.
    constexpr double limit = 4.0e18;
    return row < -limit ? Int64(-limit) : row > limit ? Int64(limit) : Int64(row);
}

// The sweep over points in ascending x: point i (x(i), y(i)) is dropped when an earlier kept
// point q has x(i) - x(q) <= d and |y(q) - y(i)| <= d. Kept points wait in the row of their y;
// a row forgets its points from the front once they are more than d behind in x, which stays
// true for every later point, as the x do not decrease.
template <typename X, typename Y>
Int32 Sweep(Int32 count, double d, X&& x, Y&& y, UInt8* keep)
{
    std::unordered_map<Int64, SweepRow> rows;
    Int32 dropped = 0;
    for (Int32 i = 0; i < count; ++i) {
        const double xi = x(i);
        const double yi = y(i);
        const Int64 row = RowOf(yi, d);
        bool near = false;
        // Points at most d apart in y lie in the same or in adjoining rows; the second row on
        // either side leaves room for rounding in the division. The exact test on y below decides.
        for (Int64 r = row - 2; r <= row + 2 && !near; ++r) {
            const auto found = rows.find(r);
            if (found == rows.end())
                continue;
            SweepRow& candidates = found->second;
            while (candidates.head < candidates.points.size() &&
                   xi - x(candidates.points[candidates.head]) > d)
                ++candidates.head;
            for (size_t k = candidates.head; k < candidates.points.size() && !near; ++k)
                near = std::fabs(y(candidates.points[k]) - yi) <= d;
        }
        // Only kept points enter a row, so a dropped point drops no other. With d = 1, equal y and
        // x = 0, 0.8 and 1.6, the point at 0.8 goes, but 1.6 stays because it is compared with 0
        // alone.
        keep[i] = near ? 0 : 1;
        if (near) {
            ++dropped;
            continue;
        }
        SweepRow& own = rows[row];
        // Passed points are erased only when they are more than 64 and more than half of the row,
        // so the cost of moving the remainder stays small per point.
        if (own.head > 64 && own.head * 2 > own.points.size()) {
            own.points.erase(own.points.begin(), own.points.begin() + std::ptrdiff_t(own.head));
            own.head = 0;
        }
        own.points.push_back(i);
    }
    return dropped;
}

bool CodeLess(const TextFilePoint& a, const TextFilePoint& b)
{
    return a.code < b.code;
}

bool CodeLess(const ASCFile::ASCFilePoint&, const ASCFile::ASCFilePoint&)
{
    // Grid points have no code, so equal x goes straight on to y and z in PointLess.
    return false;
}

// Ascending x; exactly equal x by code, then by y and z, so that which of two near points is
// kept never depends on how the sort leaves ties (a column of grid cells keeps every other
// cell). (Ordering x closer than 1e-7 by code would not be a strict weak order, which the sort
// needs.)
template <typename Point>
bool PointLess(const Point& a, const Point& b)
{
    if (a.x != b.x)
        return a.x < b.x;
    if (CodeLess(a, b))
        return true;
    // Neither code being less means that they are equal, and y and z then decide.
    if (CodeLess(b, a))
        return false;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

// Moves the records of from (bytewise, as the lists keep them) to the end of to, and leaves
// from empty. False when to cannot grow.
template <typename Point>
bool MoveRecords(MV_List<Point>& from, MV_List<Point>& to)
{
    if (from.count == 0)
        return true;
    // An empty target takes over the whole block by swapping handle and count, without copying a
    // record.
    if (to.count == 0) {
        std::swap(to.handle, from.handle);
        std::swap(to.count, from.count);
        from.Clear();
        return true;
    }
    const Int32 start = to.count;
    const Int64 total = Int64(start) + from.count;
    // Keeps the byte size of the joined list within a signed 32-bit number.
    if (total > 0x7FFFFFFF / Int64(sizeof(Point)))
        return false;
    to.SetSize(Int32(total), true);
    if (to.count != total)
        return false;
    Point* target = to.Records() + start;
    // Growing the list made these slots, and their records are destroyed before the bytes of
    // others are laid over them.
    for (Int32 i = 0; i < from.count; ++i)
        target[i].~Point();
    std::memcpy(static_cast<void*>(target), static_cast<const void*>(from.Records()),
                size_t(from.count) * sizeof(Point));
    // The texts now belong to the records in to. Zeroing the old bytes stops from holding on to
    // them, so that they are not released twice.
    std::memset(static_cast<void*>(from.Records()), 0, size_t(from.count) * sizeof(Point));
    from.Clear();
    return true;
}

// Sorts the list (PointLess) and sweeps it; the list becomes its kept points in sorted order.
// keep: a scratch list of flags. The number dropped, or -1 without memory.
template <typename Point>
Int32 SortAndSweep(MV_List<Point>& list, MV_List<bool>& keep, double d)
{
    const Int32 n = list.count;
    if (n == 0)
        return 0;
    // On either return of -1 the list still holds all its records in their former order, since
    // nothing is moved until both allocations have succeeded. The caller relies on this to join
    // the points after a failure.
    keep.SetSize(n, false);
    if (keep.count != n)
        return -1;
    // Sweep writes only 0 and 1 into the flags, which are valid values of the bool list they lie
    // in.
    UInt8* flags = reinterpret_cast<UInt8*>(keep.Records());
    Int32 dropped = 0;
    if constexpr (std::is_trivially_copyable_v<Point>) {
        Point* points = list.Records();
        std::sort(points, points + n, PointLess<Point>);
        dropped = Sweep(
            n, d, [points](Int32 i) { return points[i].x; }, [points](Int32 i) { return points[i].y; },
            flags);
        // k never runs ahead of i, so the kept points can be closed up in place without
        // overwriting one still to be read.
        Int32 k = 0;
        for (Int32 i = 0; i < n; ++i)
            if (flags[i] != 0)
                points[k++] = points[i];
        list.SetSize(k, true);
    } else {
        // Records that own texts are sorted through an order of indices and then moved once.
        std::vector<Int32> order;
        order.resize(size_t(n));
        for (Int32 i = 0; i < n; ++i)
            order[size_t(i)] = i;
        {
            const Point* points = list.Records();
            std::sort(order.begin(), order.end(),
                      [points](Int32 a, Int32 b) { return PointLess(points[a], points[b]); });
            dropped = Sweep(
                n, d, [&](Int32 i) { return points[order[size_t(i)]].x; },
                [&](Int32 i) { return points[order[size_t(i)]].y; }, flags);
        }
        MV_List<Point> sorted;
        // The first point in order is always kept, so the new list has at least one record.
        sorted.SetSize(n - dropped, false);
        if (sorted.count != n - dropped)
            return -1;
        Point* from = list.Records();
        Point* to = sorted.Records();
        Int32 k = 0;
        for (Int32 i = 0; i < n; ++i) {
            Point* record = from + order[size_t(i)];
            if (flags[i] != 0) {
                to[k].~Point();
                std::memcpy(static_cast<void*>(to + k), static_cast<const void*>(record),
                            sizeof(Point));
                ++k;
            } else {
                // A dropped record still owns its texts and is destroyed here; zeroing its bytes
                // below without this would leak them.
                record->~Point();
            }
        }
        // By now each old record was either moved out or destroyed, so the old block must look
        // empty before sorted takes it over and is destroyed at the end of the scope.
        std::memset(static_cast<void*>(from), 0, size_t(n) * sizeof(Point));
        std::swap(list.handle, sorted.handle);
        std::swap(list.count, sorted.count);
    }
    keep.Clear();
    return dropped;
}

}  // namespace

Int32 SweepSortedPoints(const double* x, const double* y, Int32 count, double d, UInt8* keep)
{
    // Neither sorts nor checks: x must already ascend, and keep needs room for count flags.
    return Sweep(
        count, d, [x](Int32 i) { return x[i]; }, [y](Int32 i) { return y[i]; }, keep);
}

template <typename Point>
bool FilterPointBuckets(MV_List<PointBucket<Point>>& buckets, MV_List<Point>& out, double d,
                        double extent[4], ReadProgress* progress)
{
    const Int32 bucketCount = buckets.count;
    bool ok = true;
    Int32 dropped = 0;
    // This also keeps a distance of 0 away from RowOf, which divides by it.
    const bool filter = std::fabs(d) >= 1e-7;
    for (Int32 b = 0; b < bucketCount; ++b) {
        PointBucket<Point>& bucket = buckets[b];
        // After a failure the remaining buckets are left unfiltered, but the loop still reports
        // its steps and the points are still joined.
        if (filter && ok) {
            const Int32 gone = SortAndSweep(bucket.points, bucket.marks, d);
            ok = gone >= 0;
            dropped += std::max(gone, 0);
        }
        bucket.marks.Clear();
        if (progress != nullptr)
            progress->Step(b + 1);
    }
    out.Clear();
    // MoveRecords stands before "&& ok" so that it runs for every bucket even after an earlier
    // failure; swapped, the short circuit would skip the remaining buckets.
    for (Int32 b = 0; b < bucketCount; ++b)
        ok = MoveRecords(buckets[b].points, out) && ok;
    buckets.Clear();
    // Near points in different buckets meet only in this pass; a single bucket has none to find.
    // It adds one step, so three buckets report 1 to 4, the maximum that FinishPointReading gives
    // the phase.
    if (filter && ok && bucketCount > 1) {
        MV_List<bool> keep;
        const Int32 gone = SortAndSweep(out, keep, d);
        ok = gone >= 0;
        dropped += std::max(gone, 0);
        if (progress != nullptr)
            progress->Step(bucketCount + 1);
    }
    // When nothing was dropped, the extent gathered by the caller still holds. Otherwise an
    // outermost point may be gone, and the bounds restart from the largest values so that the
    // first point sets all four.
    if (dropped > 0) {
        extent[0] = extent[1] = 1.79769313486231e308;
        extent[2] = extent[3] = -1.79769313486231e308;
        for (Int32 i = 0; i < out.count; ++i) {
            const Point& p = out[i];
            extent[0] = std::min(extent[0], p.x);
            extent[1] = std::min(extent[1], p.y);
            extent[2] = std::max(extent[2], p.x);
            extent[3] = std::max(extent[3], p.y);
        }
    }
    return ok;
}

// The template's body is in this source file while the header only declares it, so each point type
// needs its own instantiation here; a new type without one fails at link time.
template bool FilterPointBuckets<TextFilePoint>(MV_List<PointBucket<TextFilePoint>>&,
                                                MV_List<TextFilePoint>&, double, double[4],
                                                ReadProgress*);
template bool FilterPointBuckets<ASCFile::ASCFilePoint>(
    MV_List<PointBucket<ASCFile::ASCFilePoint>>&, MV_List<ASCFile::ASCFilePoint>&, double,
    double[4], ReadProgress*);
