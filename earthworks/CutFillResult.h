// earthworks/CutFillResult.h - the three objects of one road, plateau or sidewalk: a "cut" and a
// "fill" body on the operators layer, solid-linked to the terrain, and the visible "result".
//
// One procedure makes every triple; what differs per tool is the maker record: the tag kind, the
// library part, the result's layer, pen and ID text, the origin, a step before the first body,
// the body writer and the rebuild flag. The three records are copies of one; all three objects
// get the same tag. The maker runs inside the tool's undoable command and shows nothing. A false
// result leaves objects behind only when they could not be deleted; the command reports its
// failure to the host, which rolls the whole step back.
#pragma once

#include "common/MVString.h"
#include "terrain/ToolBase.h"

#include "HostElements.h"

#include <functional>

// The GUIDs of a triple's objects; null for an object not made.
struct CutFillTriple {
    API_Guid cut{};
    API_Guid fill{};
    API_Guid result{};
};

// One body: the record (its layer set) and the memo holding the part's parameters (kept by the
// maker for the next body); writes the role's parameters and creates the object with
// CreateTripleBody. True when the object exists; its header is then in the record.
using TripleBodyMaker = std::function<bool(API_Element& record, API_ElementMemo& memo,
                                           Int16 layer, const char* role)>;

struct CutFillMaker {
    BaseCls* tool = nullptr;     // its terrain element gives the story and the link target
    Int32 kind = 0;              // 6 road, 7 plateau, 11 sidewalk
    Int32 libPartIndex = -1;
    Int16 resultLayer = 1;
    Int16 pen = 1;
    MV_String idText;
    API_Coord origin{};          // the objects' position; the geometry is relative to it
    bool resultInRoadLink = false;  // road: tag field 403 names the result too
    UInt8 rebuildFlag = 0;
    std::function<bool()> beforeBodies;  // after the copies, before any object; may be empty
    TripleBodyMaker createBody;
};

// The role texts.
constexpr const char* RoleCut = "cut";
constexpr const char* RoleFill = "fill";
constexpr const char* RoleResult = "result";

// Makes, tags and links the triple (cut, fill, result in that order; a failed body deletes the
// ones made before it). With the operators layer not layer 1, its status bits are cleared for the
// time of the maker and put back afterwards. triple (may be null) receives what was made. True
// when the three objects exist, carry their link markers and tags, and both links exist; the
// model is then rebuilt.
bool BuildCutFillTriple(const CutFillMaker& maker, CutFillTriple* triple);

// Creates the object from the record and the memo (the memo kept) and attaches an observer.
bool CreateTripleBody(API_Element& record, API_ElementMemo& memo);

// The change mask of a triple's edit: the layer and the 3D pen, each only when it was edited.
API_Element TripleEditMask(bool layerEdited, bool penEdited);

// One edited object of a triple (inside the tool's undoable command): its memo read, the ID text
// set when idText is given, writeParams run on the memo, the record (its layer and pen as far as
// the mask lets them) and the memo applied, then the change carried to the partners. False at
// the first failure.
bool ChangeTripleObject(const API_Element& element, const API_Element& mask,
                        const MV_String* idText, Int32 kind,
                        const std::function<bool(API_ElementMemo& memo)>& writeParams);

// One edited object that stands alone (inside the tool's undoable command): its memo read, the
// record's layer := layer, the ID text set when idText is given, writeParams run on the memo,
// the record and the memo applied through the mask. False at the first failure.
bool ChangeSiteObject(const API_Element& element, Int16 layer, const API_Element& mask,
                      const MV_String* idText,
                      const std::function<bool(API_ElementMemo& memo)>& writeParams);

// The edit of placed triples: the selection cleared and the floor plan made current when the 3D
// window is (a refused switch gives 0); read the first object's settings (false: 43), run the
// dialogs (not 0: cancelled, 0), then apply inside one undoable command (false: 43, nothing
// changed); back to the 3D window with a rebuild when the edit began there.
Int32 EditTripleObjects(const std::function<bool()>& read, const std::function<Int32()>& dialogs,
                        const std::function<bool()>& apply);

// The copies among the heads of a new-element or copy batch (editable elements carrying the
// kind's tag) lose their terrain link: "IDterrain" -1, the tag's terrain link null, no solid
// link. False at the first that cannot be unlinked.
bool UnlinkCopiedSiteObjects(const MV_List<API_Elem_Head>& heads, Int32 kind);

// Runs an earthwork tool's body as one undoable command; a false body reports its failure to
// the host, which takes back the whole step: nothing half made, no undo entry. The body's result.
bool RunEarthworkCommand(const std::function<bool()>& body);
