// host/src/runtime/PartRuntime.h - the part runtime: what library parts draw in 2D and model in 3D.
//
// A part's 2D comes from its script section '2DSC', its 3D from '3DSC' (PartScript.cpp reads
// the statements). A part saved from the 3D window brings its model in a binary section that
// its 3D script names; the add-on's own parts name a native script, a routine of the stand-in
// registered by name (NativeScripts.cpp), as the part's sources in library/ declare it
// ("section 2DSC \"NATIVE contour_lines\n\""). A part without a script section draws nothing
// there: a placed object of it stands as its box in plan and has no body.
// Evaluation is cached by part file (its path, size, time and the library's write count) and
// parameter values, so plan drawings and repeated shape calls do not read part files again.
#pragma once

#include "Engine.h"
#include "PartFile.h"
#include "PartModel.h"
#include "Project.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace StandIn {

// The parameters a script sees, found by name without regard to case.
class ScriptParams {
public:
    ScriptParams() = default;
    explicit ScriptParams(std::vector<PartFile::Param> params) : params_(std::move(params)) {}

    const PartFile::Param* Find(std::string_view name) const;
    // The first cell of a number parameter; fallback for a missing or text parameter.
    double Number(std::string_view name, double fallback = 0.0) const;
    // The first cell of a text parameter; empty for a missing or number parameter.
    std::u16string Text(std::string_view name) const;
    // Sets the first cell of an existing number parameter, or adds a scalar length.
    void SetNumber(std::string_view name, double value);
    const std::vector<PartFile::Param>& All() const { return params_; }

private:
    std::vector<PartFile::Param> params_;
};

// One plan primitive of a part, in the part's own coordinates (a polyline is closed when its
// last point repeats its first). A fill is one or more closed contours (the first the outer
// one, the others its holes) filled as a hatch is, its pen the fill's foreground; a text stands
// at its first point, its size in paper millimetres, turned by its angle.
struct Prim2D {
    enum class Kind { Point, Line, PolyLine, Fill, Text };
    Kind kind = Kind::Line;
    Int16 pen = 0;  // 0: the placed object's pen
    std::vector<API_Coord> points;
    // Fill: where each contour ends in points (one past its closing point); empty: one contour.
    std::vector<UInt32> contourEnds;
    Int16 fillType = 0;       // Fill: the fill attribute's index
    Int16 backgroundPen = 0;  // Fill: 0 for none
    Int16 contourPen = 0;     // Fill: above 0, the contours are drawn as lines of this pen
    std::u16string text;
    double size = 0.0;
    double angle = 0.0;  // Text: radians, counter-clockwise from the x axis
    Int16 font = 0;      // Text: the font attribute's index, 0 the host's default
    Int16 lineType = 0;  // Line, PolyLine: above 0, the line type's index (else the object's)
    Int32 node = 0;      // Point: above 0, a node that a click on it reports with this index
};
struct Drawing2D {
    std::vector<Prim2D> prims;
};

// A part being evaluated with its parameters. depth counts the macro calls above it.
struct PartContext {
    std::shared_ptr<const PartFile::Part> part;
    std::string fileKey;  // what identifies the part file's content
    ScriptParams params;
    int depth = 0;
};

// The statements of the part's 2D and 3D scripts (PartScript.cpp); false with *error naming
// the line for a statement or expression the runtime does not read.
bool Run2DScript(const PartContext& context, const std::string& text, Drawing2D* out,
                 std::string* error);
bool Run3DScript(const PartContext& context, const std::string& text, PartModel* out,
                 std::string* error);

// A routine that stands for a script; either function may be null (nothing drawn there).
struct NativeScript {
    const char* name;
    bool (*draw2D)(const PartContext& context, Drawing2D* out, std::string* error);
    bool (*model3D)(const PartContext& context, PartModel* out, std::string* error);
};
const NativeScript* FindNativeScript(std::string_view name);

// The 3D model of the object part named name, called as a macro from caller with the
// parameters of the part's defaults and the caller's values of those named in passed. False
// with *error when the part is missing, does not read or its script fails; macros call at
// most eight deep.
bool CallMacro(const PartContext& caller, const std::u16string& name,
               const std::vector<std::string>& passed, std::shared_ptr<const PartModel>* model,
               std::string* error);
// The default parameters of the object part named name; false with *error when the part is
// missing or its parameters do not read.
bool PartDefaults(const std::u16string& name, ScriptParams* out, std::string* error);
// The part's 3D model with these parameters, cached.
bool PartModelOf(const PartContext& context, std::shared_ptr<const PartModel>* model,
                 std::string* error);

// What a placed object or lamp draws: its symbol in plan coordinates (the part's 2D moved,
// turned and mirrored with the element), and its body in project coordinates. Both answer
// false without an error when the part has no such script (or no part is found), and false
// with *error when the script fails.
bool ObjectSymbol(const StoredElement& stored, Drawing2D* out, std::string* error);
bool ObjectBody(const StoredElement& stored, double storyLevel, SharedBody* out,
                std::string* error);
// The clickable nodes of an object's symbol (points of a node index above 0), in plan
// coordinates; none for other elements and when the symbol cannot be drawn.
struct ObjectNode {
    API_Coord at;
    Int32 index;
};
std::vector<ObjectNode> ObjectNodes(const StoredElement& stored);

// Forgets the runtime's caches.
void ResetPartRuntime();

}  // namespace StandIn
