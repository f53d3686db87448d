// model/ElemTag.h - the user-data tag that every element of the add-on carries.
//
// The tag is a 600-byte record stored through the host's element user data: a kind character at
// byte 0 and fixed text fields (GUID links, terrain identities, point code and height). ElemInfo
// is its in-memory form. Writers build the record for a kind; readers check the kind character
// and copy the kind's fields. The older layout of earlier versions is read and rewritten here too.
#pragma once

#include "common/MVString.h"

#include "HostElements.h"

constexpr Int32 ElemTagSize = 600;
constexpr Int16 ElemTagDataVersion = 2;

// Tag kinds (1 to 19; 17 is never valid).
constexpr Int32 ElemKindPoint = 1;
constexpr Int32 ElemKindBreakLine = 2;
constexpr Int32 ElemKindOutline = 3;
constexpr Int32 ElemKindTerrain = 4;
constexpr Int32 ElemKindContourLines = 5;
constexpr Int32 ElemKindRoad = 6;
constexpr Int32 ElemKindPlateau = 7;
constexpr Int32 ElemKindPaint = 8;
constexpr Int32 ElemKindBuilding = 9;
constexpr Int32 ElemKindWall = 10;
constexpr Int32 ElemKindSidewalk = 11;
constexpr Int32 ElemKindBasin = 12;
constexpr Int32 ElemKindLevelMarker = 13;
constexpr Int32 ElemKindPointMarker = 14;
constexpr Int32 ElemKindRetainingWall = 15;
constexpr Int32 ElemKindRoadSection = 16;
constexpr Int32 ElemKindSlopeRange = 18;
constexpr Int32 ElemKindBody = 19;

// The fields of an element's tag in memory.
struct ElemInfo {
    MV_String code;
    Int32 pointNumber = 0;
    double height = 0.0;
    bool numberInCode = false;
    MV_String comment;
    MV_String name;
    API_Guid guid = {};
    UInt64 number = 0;
    MV_String contourTerrainName;
    MV_String paintTerrainName;
    MV_String resultLink;
    MV_String fillLink;
    MV_String cutLink;
    MV_String terrainLink;
    MV_String roadLink;
    double value1 = 0.0;
    double value2 = 0.0;
    double value3 = 0.0;
};
// Every string empty, every number 0, the null GUID.
void ResetElemInfo(ElemInfo& info);

// The character stored at byte 0 for a kind; 0 for kinds outside 1 to 19 and for 17.
char ElemTagKindChar(Int32 kind);

// Builds the record for the kind and stores it on the element; in the 3D window the store runs
// in the floor-plan database. A kind without a character stores an all-zero record. True when
// the host stored it.
bool WriteElemTag(const ElemInfo& info, Int32 kind, const API_Elem_Head& element);
// Parses a user-data block: false (info reset) for an invalid kind, a block that is not a
// 600-byte record of data version 2, or a byte 0 that is not the kind's character. Texts
// without a terminator are cut at their field's end. A point's whole code field goes to code.
bool ReadElemTag(ElemInfo& info, Int32 kind, const API_ElementUserData& userData);
// Copies the kind's fields of a tag record whatever its kind character says; kinds without
// fields read nothing. False (info reset) for a block that is not a 600-byte record of data
// version 2.
bool ParseElemTagFields(ElemInfo& info, Int32 kind, const API_ElementUserData& userData);
// Reads the element's user data and parses it; with switchDatabase the read runs in the
// floor-plan database when the 3D window is current.
bool ReadElemTagOfElement(ElemInfo& info, Int32 kind, const API_Elem_Head& element,
                          bool switchDatabase);
bool ReadElemTagDirect(ElemInfo& info, Int32 kind, const API_Elem_Head& element);
// True when ReadElemTagDirect would read the element's tag as the kind, without parsing it.
bool HasElemTag(Int32 kind, const API_Elem_Head& element);

// The older layout: kind character at byte 0; kind 1 height at 2 and code at 28; kinds 4, 5
// and 8 their one text at 28. Kinds 16 and 17 do not exist there. Only byte 0 is tested.
bool ReadLegacyElemTag(ElemInfo& info, Int32 kind, const API_Elem_Head& element);
// Removes the element's user data and stores the tag again in the current layout; points keep
// their code as it stands, terrains their identity text (name). False leaves the element as it
// was when the removal failed.
bool ConvertLegacyElemTag(const ElemInfo& info, Int32 kind, const API_Elem_Head& element);

// Decimal text of the integer (format codes 8 and 9 both give plain decimal digits).
MV_String& LongToString(MV_String& out, Int32 value, Int16 format);
