// tests/shell/PrefsTesting.h - settings filled field by field and compared, for the preferences tests.
//
// Fill gives every field of every section a value of its own for a seed; ExpectedRestore is
// what a restore of captured settings must give over other settings (exchanged fields from the
// capture, the obstacle values of the general section in the plateau and the road, the other
// fields as they were); ExpectSame compares every field; AddFont adds a project font.
#pragma once

#include "common/MVString.h"
#include "shell/GlobalSettings.h"
#include "shell/Preferences.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/ProjectCalls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace prefs_testing {

constexpr UInt32 kSections[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 18};
constexpr Int16 kLastField = 26;

// The fields that no section exchange touches.
struct KeptFields {
    UInt32 section;
    std::vector<Int16> fields;
};
inline const KeptFields kKept[] = {
    {0, {8, 10, 11, 12, 13, 14}}, {1, {1, 3, 4, 5}},        {2, {2}},
    {3, {5}},                     {4, {13}},                {5, {0, 1, 2, 3, 11, 12, 13, 14, 15, 16, 17}},
    {6, {0}},                     {7, {0, 2}},              {8, {1}},
    {9, {9, 11, 13}},             {10, {3, 8}},             {11, {0, 10}},
    {12, {7, 8, 10}},             {13, {0, 1, 13, 14, 15}}, {15, {11}},
    {16, {0}},                    {18, {13, 14, 22, 23, 24}},
};

inline bool IsKept(UInt32 section, Int16 field)
{
    for (const KeptFields& k : kKept)
        if (k.section == section)
            for (Int16 f : k.fields)
                if (f == field)
                    return true;
    return false;
}

// Calls f(section, a's record, b's record) for every section.
template <typename F>
void ForEachSectionPair(GlobalSettingsCls& a, GlobalSettingsCls& b, F&& f)
{
    for (UInt32 section : kSections)
        a.VisitSection(section, [&](auto& ra) {
            b.VisitSection(section, [&](auto& rb) {
                if constexpr (std::is_same_v<std::decay_t<decltype(ra)>, std::decay_t<decltype(rb)>>)
                    f(section, ra, rb);
            });
        });
}

inline MV_String Text(const std::string& text) { return MV_String(text.c_str(), MV_EncodingSystem); }

inline std::string Bytes(const MV_String& s)
{
    std::string out;
    for (UInt32 i = 0; i < s.length; ++i)
        out.push_back(s.GetCharAt(i));
    return out;
}

// Every field a value of its own for the seed; font is a font of the project.
inline void Fill(GlobalSettingsCls& s, Int32 seed, const char* font)
{
    s.Reset();
    for (UInt32 section : kSections)
        s.VisitSection(section, [&](auto& r) {
            for (Int16 f = 0; f <= kLastField; ++f) {
                r.SetShort(f, UInt16(seed * 1000 + Int32(section) * 30 + f));
                r.SetReal(f, seed + section * 0.25 + f / 128.0);
                r.SetText(f, Text("t" + std::to_string(seed) + "-" + std::to_string(section) + "-" +
                                  std::to_string(f)));
            }
        });
    s.terrain.triangles2D = seed == 1 ? 2 : 1;
    s.terrain.triangles3D = seed == 1 ? 0 : 1;
    s.sidewalk.thickness = seed + 0.375;
    for (Int32 i = 0; i < 4; ++i)
        s.contour.colours[i] = {seed * 0.1 + i * 0.01, seed * 0.2 + i * 0.01, seed * 0.3 + i * 0.01};
    s.markers.font = Text(font);
    s.crossSection.font = Text(font);
    s.slopeRange.font = Text(font);
    s.contourAltitude = {seed + 0.5, UInt16(seed + 1), UInt16(seed + 2), UInt16(seed + 3),
                         UInt16(seed + 4)};
}

// What restoring a capture of source gives over before.
inline GlobalSettingsCls ExpectedRestore(GlobalSettingsCls& source, const GlobalSettingsCls& before)
{
    GlobalSettingsCls expected = before;
    ForEachSectionPair(source, expected, [](UInt32 section, auto& from, auto& to) {
        for (Int16 f = 0; f <= kLastField; ++f)
            if (!IsKept(section, f)) {
                to.SetShort(f, UInt16(from.GetShort(f)));
                to.SetReal(f, from.GetReal(f));
                to.SetText(f, from.GetText(f));
            }
    });
    expected.sidewalk.thickness = source.sidewalk.thickness;
    for (Int32 i = 0; i < 4; ++i)
        expected.contour.colours[i] = source.contour.colours[i];
    for (Int16 k = 0; k < 3; ++k) {
        expected.plateau.SetShort(Int16(14 + k), UInt16(source.general.GetShort(Int16(1 + k))));
        expected.road.SetShort(Int16(13 + k), UInt16(source.general.GetShort(Int16(1 + k))));
    }
    return expected;
}

inline void ExpectSame(GlobalSettingsCls& expected, GlobalSettingsCls& actual)
{
    ForEachSectionPair(expected, actual, [](UInt32 section, auto& e, auto& a) {
        for (Int16 f = 0; f <= kLastField; ++f) {
            EXPECT_EQ(e.GetShort(f), a.GetShort(f)) << "section " << section << " short " << f;
            EXPECT_EQ(e.GetReal(f), a.GetReal(f)) << "section " << section << " real " << f;
            EXPECT_EQ(Bytes(e.GetText(f)), Bytes(a.GetText(f)))
                << "section " << section << " text " << f;
        }
    });
    EXPECT_EQ(expected.sidewalk.thickness, actual.sidewalk.thickness);
    for (Int32 i = 0; i < 4; ++i) {
        EXPECT_EQ(expected.contour.colours[i].red, actual.contour.colours[i].red) << i;
        EXPECT_EQ(expected.contour.colours[i].green, actual.contour.colours[i].green) << i;
        EXPECT_EQ(expected.contour.colours[i].blue, actual.contour.colours[i].blue) << i;
    }
    const ContourAltitudeSettings& e = expected.contourAltitude;
    const ContourAltitudeSettings& a = actual.contourAltitude;
    EXPECT_EQ(e.altitude, a.altitude);
    EXPECT_EQ(e.pointPen, a.pointPen);
    EXPECT_EQ(e.linePen, a.linePen);
    EXPECT_EQ(e.lineType, a.lineType);
    EXPECT_EQ(e.layer, a.layer);
}

// The names of the sections whose exchange fails, each section run whatever the others gave.
inline std::vector<std::string> FailingSections(PrefsLP& lp, GlobalSettingsCls& s, Int16 direction)
{
    std::vector<std::string> failed;
    Int32 count = 0;
    const PrefsSection* sections = PrefsSections(count);
    for (Int32 i = 0; i < count; ++i)
        if (!sections[i].exchange(lp, s, direction))
            failed.push_back(sections[i].name);
    return failed;
}

inline void AddFont(const char* name)
{
    static const GS::UniChar step[] = {u'F', 0};
    API_Attribute font;
    std::memset(&font, 0, sizeof(font));
    font.header.typeID = API_FontID;
    std::strcpy(font.header.name, name);
    ASSERT_EQ(ACAPI_CallUndoableCommand(step, [&] { return ACAPI_Attribute_Create(&font); }),
              NoError);
}

}  // namespace prefs_testing
