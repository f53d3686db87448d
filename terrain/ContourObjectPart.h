// terrain/ContourObjectPart.h - a terrain's 3D model frozen into a library part of its own, and
// the placement of a tool's object that calls it as a macro.
//
// The host saves the terrain mesh's 3D model as the temporary object part "tmpCL.gsm" in the
// project's embedded library; its scripts are rewritten so that the model sits with the box's
// minimum corner at the object's origin and stretches with A and B, and the part is created
// again under the terrain's own name ("CL" and the terrain identifier). ConvertModelToObject
// then places the tool's object through the tool's CreateObject and UpdateObject in one
// undoable step. Script numbers are written in one fixed form whatever the user's unit: the
// shortest decimal text that reads back as the same double, a point for decimals, no exponent,
// never cut. Without an embedded library (no project open) nothing is written anywhere: the
// save fails and the user is told.
#pragma once

#include "ToolBase.h"

#include "common/MVList.h"
#include "common/MVString.h"

struct CalculationVolume;

// The temporary part's file name and part name.
extern const char* const TempModelFileName;  // "tmpCL.gsm"
extern const char* const TempModelPartName;  // "tmpCL"

// The whole conversion for the terrain the tool has loaded: the object tool's defaults are
// read (failure: false at once) and written back at the end, the model is saved and frozen,
// and one undoable step runs tool.CreateObject (its failure is the step's error -7003) and then
// tool.UpdateObject(hadObjects, quantities given). A rebuild with regeneration follows. True
// when the step's error is 0.
bool ConvertModelToObject(BaseCls& tool, bool hadObjects, Int16 mode, Int16 value,
                          const MV_List<CalculationVolume>* quantities,
                          const API_Element* templateElement);

// "CL" and zeros, 45 characters, whose end is the terrain identifier without its first "_".
void MakeObjectName(const BaseCls& tool, MV_String& name);

// The terrain alone in the 3D window under the saving projection, saved as "tmpCL.gsm" in the
// embedded library's folder (path receives its path), then view, window and selection as
// they were; then the 2D script, the 3D script rewrite and the re-save.
bool SaveTerrainModelAsTempPart(BaseCls& tool, const MV_String& name, MV_String& path);
bool WriteTempObject2DScript();
bool RewriteTempObject3DScript(const BaseCls& tool, const MV_String& name);
// The part of that name, with every section of "tmpCL" and A, B the box's extents, in the
// folder of "tmpCL".
bool CreateFrozenModelPart(const BaseCls& tool, const MV_String& name);
// The host's save of the 3D window's model: kind 3 is the object part (the only kind this
// add-on uses); the host's error.
GSErrCode SaveModelAsLibPart(Int32 kind, Int32 fileType, const MV_String& path);

// The rewrite of a saved model's 3D script, line by line (line ends removed): the first line
// naming "tmpCL.gsm" names name + ".gsm" instead, every "ADDZ" line goes, and the first
// "MULX", "MULY", "ADDX", "ADDY" and "BINARY" lines become "MULX A/" x extent, "MULY B/" y
// extent, "ADDX " -min x, "ADDY " -min y and "BINARY 0,1". box: x, y, z minimum, then maximum.
void RewriteModelScriptLines(MV_List<MV_String>& lines, const MV_String& name,
                             const double (&box)[6]);
// The number as a script writes it: the shortest fixed-point text that reads back as the same
// double, "." for decimals, no exponent, no thousands separators, "0" for zero of either sign.
MV_String ScriptNumberText(double value);
