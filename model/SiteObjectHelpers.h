// model/SiteObjectHelpers.h - small host wrappers and formulas shared by the site-object code.
//
// GUID and element ID texts, story moves and levels, a library part's default parameters and
// file path, the database switches around an edit made from the 3D window, two plane-geometry
// formulas and the font check. None keeps state.
#pragma once

#include "common/MVString.h"

#include "HostElements.h"

// The GUID's text (36 characters, upper-case hexadecimal groups 8-4-4-4-12); the null GUID gives
// its text of zeros.
MV_String& GuidToString(MV_String& out, const API_Guid& guid);
// The element's ID text as the host reports it; empty when the host call fails.
MV_String& GetElementIdString(MV_String& out, const API_Element& element);

bool GoToStory(Int16 storyIndex);
// The level of the story with that index; the largest double when there is none or the story
// list cannot be read.
double GetStoryLevel(Int16 storyIndex);

// The part's default parameters. With any of a, b and count asked for they are read first
// (false on a host error); then the part's parameters are opened, read and closed, and the
// handle goes to params (the caller disposes of it with ACAPI_DisposeAddParHdl; disposed of
// here when params is null). False when the parameters cannot be opened or read.
bool GetLibPartDefaultParams(Int32 libPartIndex, API_AddParType*** params, double* a, double* b,
                             Int32* count);
// The folder path of the library part's file, without a trailing separator; false on a host
// error or when the part's definition is missing (path unchanged then).
bool GetLibPartPath(Int32 libPartIndex, MV_String& path);

// Whether the 3D window is in front.
bool IsModelWindowCurrent();
// Makes the database of the type current (APIDb_FloorPlanID, APIDb_3DModelID); true on success.
bool SwitchDatabase(Int32 databaseType);
// Ends an edit switched from the 3D window to the floor plan: with wasIn3D back to the 3D
// database and then, with rebuild, a rebuild of the views (rebuildFlag as its first byte).
void LeaveFloorPlanDatabase(bool wasIn3D, bool rebuild, UInt8 rebuildFlag);

// The line a*X + b*Y + c = 0 through (x, y) along (dx, dy): (1, 0, -x) when |dx| is below the
// tolerance, otherwise (dy/dx, -1, y - (dy/dx)*x).
void LineFromDirection(double dx, double dy, double& a, double& b, double& c, double x, double y,
                       const double* tolerance);
// Turns (x, y) by angle radians about (centreX, centreY).
void RotatePoint(double& x, double& y, double centreX, double centreY, double angle);

// Whether the project's font list holds a font of that name (case ignored) whose kind is that
// of the text tool's default settings.
bool IsFontAvailable(const MV_String& name);
