// host/src/library/ByteCursor.h - little-endian writing and bounds-checked reading of stored bytes.
//
// The reader refuses any read beyond the end: the read fails, the cursor stays, and Failed()
// stays true from then on. Counts read from the bytes are to be checked against Left() before
// anything is allocated for them.
#pragma once

#include "HostTypes.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace PartFile {

using Bytes = std::vector<UInt8>;

// Appends to a vector the caller owns, which must outlive the writer. What is already in it stays,
// so several writers can fill one vector in turn.
class Writer {
public:
    explicit Writer(Bytes& out) : out_(out) {}
    void U32(UInt32 v)
    {
        // Lowest byte first: 0x01020304 goes out as 04 03 02 01, whatever the byte order of the
        // machine.
        for (int i = 0; i < 4; ++i)
            out_.push_back(UInt8(v >> (8 * i)));
    }
    void U16(UInt16 v)
    {
        out_.push_back(UInt8(v));
        out_.push_back(UInt8(v >> 8));
    }
    void Double(double d)
    {
        // The bits are copied as they are, so a value comes back exactly. The low half goes first,
        // which Reader::Double relies on.
        UInt64 bits = 0;
        std::memcpy(&bits, &d, sizeof(bits));
        U32(UInt32(bits));
        U32(UInt32(bits >> 32));
    }
    void Text8(const std::string& s)
    {
        U32(UInt32(s.size()));
        Append(s.data(), s.size());
    }
    void Text16(const std::u16string& s)
    {
        // The count is in 16-bit units, not bytes: a text of 3 units takes 4 + 6 bytes.
        U32(UInt32(s.size()));
        for (char16_t c : s)
            U16(UInt16(c));
    }
    void Raw(const Bytes& b) { Append(b.data(), b.size()); }
    void Append(const void* data, size_t size)
    {
        // An empty vector may give a null data pointer, which memcpy must not get even for zero
        // bytes.
        if (size == 0)
            return;
        const size_t at = out_.size();
        out_.resize(at + size);
        std::memcpy(out_.data() + at, data, size);
    }

private:
    Bytes& out_;
};

// Holds a reference, not a copy: the bytes must outlive the reader and keep their size while it
// reads.
class Reader {
public:
    explicit Reader(const Bytes& data) : data_(data) {}
    size_t Left() const { return data_.size() - at_; }
    bool Failed() const { return failed_; }
    bool U32(UInt32* v)
    {
        if (!Need(4))
            return false;
        *v = 0;
        for (int i = 0; i < 4; ++i)
            *v |= UInt32(data_[at_ + size_t(i)]) << (8 * i);
        at_ += 4;
        return true;
    }
    bool I32(Int32* v)
    {
        UInt32 u = 0;
        if (!U32(&u))
            return false;
        *v = Int32(u);
        return true;
    }
    bool U16(UInt16* v)
    {
        if (!Need(2))
            return false;
        *v = UInt16(data_[at_] | (data_[at_ + 1] << 8));
        at_ += 2;
        return true;
    }
    bool Double(double* d)
    {
        UInt32 lo = 0, hi = 0;
        if (!U32(&lo) || !U32(&hi))
            return false;
        const UInt64 bits = (UInt64(hi) << 32) | lo;
        std::memcpy(d, &bits, sizeof(bits));
        return true;
    }
    bool Text8(std::string* s)
    {
        UInt32 n = 0;
        if (!U32(&n) || !Need(n))
            return false;
        s->assign(reinterpret_cast<const char*>(data_.data() + at_), n);
        at_ += n;
        return true;
    }
    bool Text16(std::u16string* s, size_t limit = SIZE_MAX)
    {
        UInt32 n = 0;
        // Dividing what is left, rather than doubling n, keeps the comparison free of overflow.
        if (!U32(&n) || n > Left() / 2 || !Need(size_t(n) * 2))
            return false;
        s->clear();
        for (UInt32 i = 0; i < n; ++i) {
            UInt16 c = 0;
            U16(&c);
            // Units past the limit are still read, only not kept, so the cursor ends behind the
            // whole text and the next field is read from its right place.
            if (s->size() < limit)
                s->push_back(char16_t(c));
        }
        return true;
    }
    size_t At() const { return at_; }
    bool Skip(size_t n)
    {
        if (!Need(n))
            return false;
        at_ += n;
        return true;
    }
    bool Raw(size_t n, Bytes* b)
    {
        if (!Need(n))
            return false;
        b->assign(data_.begin() + long(at_), data_.begin() + long(at_ + n));
        at_ += n;
        return true;
    }

private:
    // Each move of the cursor is checked here first, which keeps at_ within the data and the
    // subtraction in Left() from wrapping. After one failure it refuses even reads that would fit.
    bool Need(size_t n)
    {
        if (n > Left())
            failed_ = true;
        return !failed_;
    }
    const Bytes& data_;
    size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace PartFile
