// tests/common/LPParamListTestRecords.h - parameter handles built by tests.
//
// TestParams owns a host handle of API_AddParType records and the array handles inside them, as
// an element's memo or a library part's default parameters would hold them.
#pragma once

#include "GSRoot.h"
#include "HostElements.h"

#include <cstring>
#include <string>
#include <vector>

// Builds parameter records by index. Real, Text, RealArray and TextArray each go through Name,
// which drops the slot's earlier array and dimensions, and then store the value. Non-zero dim1 and
// dim2 mark a record as an array, and the destructor relies on that mark to find the inner handles
// it must kill. Reals and Units copy an array back out for comparison.
class TestParams {
public:
    API_AddParType** handle = nullptr;

    explicit TestParams(size_t count)
    {
        handle = reinterpret_cast<API_AddParType**>(
            BMAllocateHandle(Int32(count * sizeof(API_AddParType)), 0, 0));
        // Zeroed dimensions make each fresh record a non-array, so IsArray can be asked before
        // anything is stored.
        std::memset(*handle, 0, count * sizeof(API_AddParType));
    }
    // A copy would hold the same handle, and both destructors would kill it.
    TestParams(const TestParams&) = delete;
    TestParams& operator=(const TestParams&) = delete;
    ~TestParams()
    {
        // The inner arrays go first, while the outer block that holds their handles can still be
        // read.
        const Int32 n = Count();
        for (Int32 i = 0; i < n; ++i)
            if (IsArray(i))
                BMKillHandle(&(*handle)[i].value.array);
        BMKillHandle(reinterpret_cast<GSHandle*>(&handle));
    }

    Int32 Count() const
    {
        return BMGetHandleSize(reinterpret_cast<GSHandle>(handle)) / Int32(sizeof(API_AddParType));
    }
    API_AddParType& operator[](Int32 i) { return (*handle)[i]; }
    bool IsArray(Int32 i) const { return (*handle)[i].dim1 != 0 && (*handle)[i].dim2 != 0; }

    void Real(Int32 i, const char* name, double value)
    {
        Name(i, name, APIParT_RealNum);
        (*this)[i].value.real = value;
    }
    void Text(Int32 i, const char* name, const std::u16string& text)
    {
        Name(i, name, APIParT_CString);
        // Copies two bytes per unit plus the terminator, so "oak" takes 8 bytes. The text has to
        // fit value.uStr; its length is not checked here.
        std::memcpy((*this)[i].value.uStr, text.c_str(), (text.size() + 1) * 2);
    }
    void RealArray(Int32 i, const char* name, Int32 dim1, Int32 dim2,
                   const std::vector<double>& cells)
    {
        Name(i, name, APIParT_RealNum);
        SetArray(i, dim1, dim2, cells.data(), cells.size() * sizeof(double));
    }
    // Cells joined with their terminators; raw gives the units exactly (no terminators added).
    void TextArray(Int32 i, const char* name, Int32 dim1, Int32 dim2,
                   const std::vector<std::u16string>& cells)
    {
        // Cells "a" and "bc" become the five units a, 0, b, c, 0, stored as 10 bytes.
        std::u16string units;
        for (const std::u16string& c : cells)
            units += c + u'\0';
        TextArrayRaw(i, name, dim1, dim2, units);
    }
    void TextArrayRaw(Int32 i, const char* name, Int32 dim1, Int32 dim2,
                      const std::u16string& units)
    {
        Name(i, name, APIParT_CString);
        SetArray(i, dim1, dim2, units.data(), units.size() * 2);
    }

    std::vector<double> Reals(Int32 i)
    {
        const GSHandle h = (*this)[i].value.array;
        const double* d = reinterpret_cast<const double*>(*h);
        return std::vector<double>(d, d + BMGetHandleSize(h) / 8);
    }
    std::u16string Units(Int32 i)
    {
        const GSHandle h = (*this)[i].value.array;
        const char16_t* u = reinterpret_cast<const char16_t*>(*h);
        return std::u16string(u, u + BMGetHandleSize(h) / 2);
    }

private:
    void Name(Int32 i, const char* name, Int32 type)
    {
        // Must come before the dimensions are cleared, since they are what tells that value holds
        // a handle.
        if (IsArray(i))
            BMKillHandle(&(*this)[i].value.array);
        (*this)[i].dim1 = (*this)[i].dim2 = 0;
        std::strncpy((*this)[i].name, name, sizeof((*this)[i].name) - 1);
        (*this)[i].typeID = type;
    }
    // Has to follow Name, which resets the dimensions set here. They are not compared with size,
    // so a record may claim more cells than its block holds.
    void SetArray(Int32 i, Int32 dim1, Int32 dim2, const void* bytes, size_t size)
    {
        API_AddParType& r = (*this)[i];
        r.dim1 = dim1;
        r.dim2 = dim2;
        r.value.array = BMAllocateHandle(Int32(size), 0, 0);
        if (size > 0)
            std::memcpy(*r.value.array, bytes, size);
    }
};
