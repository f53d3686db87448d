// model/SiteObjectHelpers.cpp - GUID and ID texts, stories, library-part parameters and paths,
// database switches, line and rotation, the font check.
#include "SiteObjectHelpers.h"

#include "common/HostWindows.h"

#include "common/FontList.h"
#include "common/SettingsStore.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/LibraryCalls.h"

#include "HostIO.h"

#include "GSRoot.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

// Wraps host requests and two plane formulas so that callers get plain values, with a bool or a
// fallback value in place of error codes. Request records are zeroed before their input fields are
// set, so the host finds no leftover bytes in them. The functions hardly depend on one another,
// except that LeaveFloorPlanDatabase goes through SwitchDatabase. The story list is freed here
// after use, while a library part's parameter handle can pass to the caller.
MV_String& GuidToString(MV_String& out, const API_Guid& guid)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  unsigned(guid.time_low), unsigned(guid.time_mid),
                  unsigned(guid.time_hi_and_version), unsigned(guid.clock_seq_hi_and_reserved),
                  unsigned(guid.clock_seq_low), unsigned(guid.node[0]), unsigned(guid.node[1]),
                  unsigned(guid.node[2]), unsigned(guid.node[3]), unsigned(guid.node[4]),
                  unsigned(guid.node[5]));
    out = MV_String(text, MV_EncodingSystem);
    return out;
}

MV_String& GetElementIdString(MV_String& out, const API_Element& element)
{
    GS::UniChar text[API_ElemInfoStringLen] = {};
    // The element is const, so the host call gets the address of a local copy.
    API_Guid guid = element.header.guid;
    // Emptied before the host is asked, so a failed call leaves no earlier text in out.
    out = MV_String("");
    if (ACAPI_Database(APICode("GEIS"), &guid, text) != NoError)
        return out;
    // The zero forced into the last place ends the count below after at most API_ElemInfoStringLen
    // - 1 characters, even if the host fills the whole buffer.
    text[API_ElemInfoStringLen - 1] = 0;
    UInt32 length = 0;
    while (text[length] != 0)
        ++length;
    out.AppendChars(text, length);
    return out;
}

bool GoToStory(Int16 storyIndex)
{
    API_StoryCmdType cmd;
    std::memset(&cmd, 0, sizeof(cmd));
    cmd.action = APIStory_GoTo;
    cmd.index = storyIndex;
    return ACAPI_Environment(APICode("CSTO"), &cmd) == NoError;
}

double GetStoryLevel(Int16 storyIndex)
{
    double level = std::numeric_limits<double>::max();
    API_StoryInfo info;
    std::memset(&info, 0, sizeof(info));
    if (ACAPI_Environment(APICode("GSTO"), &info) != NoError)
        return level;
    GSHandle stories = reinterpret_cast<GSHandle>(info.data);
    if (stories != nullptr) {
        // Never past the handle, whatever the first and last indices say.
        const Int32 held = BMGetHandleSize(stories) / Int32(sizeof(API_StoryType));
        // Both ends count: a first story of -1 and a last story of 3 give 5 records. Since indices
        // can start below zero, the loop compares the index field and does not use storyIndex as a
        // position.
        const Int32 count = info.lastStory - info.firstStory + 1;
        const API_StoryType* story = *info.data;
        for (Int32 i = 0; i < count && i < held; ++i)
            if (story[i].index == storyIndex) {
                level = story[i].level;
                break;
            }
    }
    // Reached whether or not the story was found; story points into this handle and must not be
    // used afterwards.
    BMKillHandle(&stories);
    return level;
}

// Works in up to two passes. ACAPI_LibPart_GetParams serves a, b and count, and the handle it also
// returns is disposed of; the handle for params comes from the open, read, close sequence. A
// failure in the second pass can return false with a, b or count already written, while params is
// written on success only.
bool GetLibPartDefaultParams(Int32 libPartIndex, API_AddParType*** params, double* a, double* b,
                             Int32* count)
{
    if (a != nullptr || b != nullptr || count != nullptr) {
        API_AddParType** read = nullptr;
        const GSErrCode err = ACAPI_LibPart_GetParams(libPartIndex, a, b, count, &read);
        if (read != nullptr)
            ACAPI_DisposeAddParHdl(&read);
        if (err != NoError)
            return false;
    }
    API_ParamOwnerType owner;
    std::memset(&owner, 0, sizeof(owner));
    owner.libInd = libPartIndex;
    if (ACAPI_Goodies(APICode("OPAR"), &owner) != NoError)
        return false;
    API_GetParamsType current;
    std::memset(&current, 0, sizeof(current));
    const GSErrCode err = ACAPI_Goodies(APICode("GPAR"), &current);
    // Closed also after a failed read: a set left open would refuse the next opening.
    ACAPI_Goodies(APICode("CPAR"));
    if (err != NoError)
        return false;
    if (params != nullptr)
        *params = current.params;
    else if (current.params != nullptr)
        ACAPI_DisposeAddParHdl(&current.params);
    return true;
}

bool GetLibPartPath(Int32 libPartIndex, MV_String& path)
{
    IO::Location location;
    API_LibPart part;
    std::memset(&part, 0, sizeof(part));
    part.index = libPartIndex;
    // The host reports the file through this pointer, so location must live until it has been
    // turned into text.
    part.location = &location;
    if (ACAPI_LibPart_Get(&part) != NoError || part.missingDef)
        return false;
    path = LocationToString(location);
    return true;
}

bool IsModelWindowCurrent()
{
    return CurrentWindowType() == APIWind_3DModelID;
}

bool SwitchDatabase(Int32 databaseType)
{
    return SwitchDatabaseTo(databaseType) == NoError;
}

void LeaveFloorPlanDatabase(bool wasIn3D, bool rebuild, UInt8 rebuildFlag)
{
    // An edit that did not start in 3D ends here, even with rebuild set.
    if (!wasIn3D)
        return;
    SwitchDatabase(APIDb_3DModelID);
    if (!rebuild)
        return;
    API_RebuildPars pars;
    std::memset(&pars, 0, sizeof(pars));
    std::memcpy(&pars, &rebuildFlag, 1);
    ACAPI_Automate(APICode("RBLD"), &pars);
}

void LineFromDirection(double dx, double dy, double& a, double& b, double& c, double x, double y,
                       const double* tolerance)
{
    a = b = c = 0.0;
    const double eps = tolerance != nullptr ? std::fabs(*tolerance) : 0.0;
    if (std::fabs(dx) < eps) {
        a = 1.0;
        c = -x;
        return;
    }
    // The near-vertical case is split off above because of this division. For direction (2, 4)
    // through (1, 3) the slope is 2 and the line (2, -1, 1): 2*1 - 3 + 1 = 0.
    const double slope = dy / dx;
    a = slope;
    b = -1.0;
    c = y - slope * x;
}

void RotatePoint(double& x, double& y, double centreX, double centreY, double angle)
{
    // Both offsets are taken before x is overwritten, as the formula for y needs the old x too. A
    // quarter turn of (3, 1) about (1, 1) has offsets (2, 0) and ends at (1, 3).
    const double ox = x - centreX;
    const double oy = y - centreY;
    x = std::cos(angle) * ox - std::sin(angle) * oy + centreX;
    y = std::sin(angle) * ox + std::cos(angle) * oy + centreY;
}

bool IsFontAvailable(const MV_String& name)
{
    API_Element defaults;
    std::memset(&defaults, 0, sizeof(defaults));
    defaults.header.typeID = API_TextID;
    // Without the text tool's settings any font's kind would be compared with zero.
    if (ACAPI_Element_GetDefaults(&defaults, nullptr) != NoError)
        return false;
    // A font with the right name but another kind is passed over and the search goes on.
    for (Int32 i = 0; i < FontList.count; ++i)
        if (FontList[i].fontKind == defaults.text.fontKind &&
            CompareTextNoCase(FontName(FontList[i]), 0, name, 0, 0) == 0)
            return true;
    return false;
}
