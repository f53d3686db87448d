// terrain/ContourLines.cpp - the contour-lines tool: finding a terrain's contour object,
// reading its settings, placing and handing over the object, the command and its dialogs, and
// the steps around terrain edits.
#include "ContourLineCls.h"

#include "ContourObjectPart.h"
#include "ElementHelpers.h"
#include "ElementUtils.h"
#include "FloorPlanScope.h"

#include "common/ElementCreation.h"
#include "common/Language.h"
#include "common/LibPartLookup.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "model/ArrayParams.h"
#include "model/Collection.h"
#include "model/ColouredAreaParams.h"
#include "model/ObjectParamExchange.h"
#include "model/ParamNames.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "TerrainServices.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/ProjectCalls.h"

#include "GSRoot.h"

#include <cmath>
#include <cstring>

// Finds the contour objects that belong to a terrain, reads their settings, and places, replaces
// or updates them. The command loads the terrain and its objects, takes the settings from the
// first object or from the defaults, runs the dialogs, and then either places a first object or
// changes the existing ones. Around a terrain edit the loading step has to come first, because the
// later steps rely on the objects, showsContourLines and loadedGradient it leaves in the tool.
// Parameter values are exchanged through an lp attached to an element memo, and changes to placed
// objects take effect only when that memo is given back to the host.
const char* const ContourObjectIdText = "Glebix";

namespace {

// One set for the whole program, replaced as a whole by SetContourDialogServices. Until that is
// called runSettingsPair is null and the settings dialogs count as cancelled.
ContourDialogServices g_services;

// Values of the basic dialog's header.
constexpr Int16 HeaderDefault = 1;
constexpr Int16 HeaderCreation = 2;
constexpr Int16 HeaderEditing = 3;

constexpr Int32 MessageDone = 0;
constexpr Int32 MessageObjectError = 43;

// Parameter indexes for the lp exchange calls. CreateObject picks one of the first three by the
// mode of the new object.
constexpr Int32 LP_scarpate = 46;
constexpr Int32 LP_contour_line = 47;
constexpr Int32 LP_gradiente = 48;
constexpr Int32 LP_language = 66;

MV_String Text(const char* text) { return MV_String(text, MV_EncodingSystem); }

void Rebuild(bool regenerate)
{
    API_RebuildPars pars{};
    pars.regenerate = regenerate;
    ACAPI_Automate(APICode("RBLD"), &pars);
}

// NoPart and Failed are kept apart because they are reported differently: without the library part
// the operation ends quietly with 0, while a terrain or object that cannot be read gives 43.
enum class Loaded { NoPart, Failed, Done };

// The contour part's index into the tool (-1 when it is not loaded) and the terrain loaded.
Loaded LoadContourTerrain(ContourLineCls& tool, const API_Element& terrain)
{
    // The index found here stays in the tool, where CreateObject needs it for the new object's
    // defaults and libInd.
    if (!FindLibPartOrAsk(Text("GX3_CONTOURLINES"), &tool.libPartIndex, true, MV_String(""),
                          ObjectLibPartType))
        return Loaded::NoPart;
    return LoadTerrain(tool, terrain, true) ? Loaded::Done : Loaded::Failed;
}

// The same, then the terrain's objects and their settings (see LoadContourSettings); with
// gradient the first object's "gradiente" read into it.
Loaded LoadContourObjects(ContourLineCls& tool, const API_Element& terrain, bool& shows,
                          Int16* gradient)
{
    const Loaded loaded = LoadContourTerrain(tool, terrain);
    if (loaded != Loaded::Done)
        return loaded;
    // The order is fixed: the search compares against the terrain name that loading the terrain
    // provides, and the settings are read from the objects the search finds.
    tool.FindContourObjects(nullptr);
    // Takes the value LoadContourSettings writes in any case when the caller does not want the
    // gradient.
    Int16 unread;
    return tool.LoadContourSettings(shows, gradient != nullptr,
                                    gradient != nullptr ? *gradient : unread)
               ? Loaded::Done
               : Loaded::Failed;
}

// The terrain's first contour object, in the mode (the value of the gradient mode from the
// tool), and a rebuild.
Int32 PlaceFirstObject(ContourLineCls& tool, Int16 mode)
{
    if (!ConvertModelToObject(tool, false, mode, tool.gradient, nullptr, nullptr))
        return MessageObjectError;
    Rebuild(false);
    return MessageDone;
}

Int32 LoadedMessage(Loaded loaded)
{
    return loaded == Loaded::Failed ? MessageObjectError : MessageDone;
}

// Runs body with the element's parameters attached to lp and the memo at hand; the memo is
// freed on every path. False when the memo cannot be read or body fails.
template <typename Body>
bool WithObjectParams(ContourLineLP& lp, const API_Guid& guid, Body body)
{
    return WithElementParams(lp, guid, SiteObjectMemoMask, body);
}

// The parameter counts from 1 while LanguageIndex counts from 0, so index 0 is stored as 1.
Int16 LanguageParamValue() { return Int16(LanguageIndex + 1); }

void ResetSettings(ContourSettings& settings, const ContourSettings* defaults)
{
    if (defaults != nullptr) {
        CopyContourSettings(settings, *defaults);
        return;
    }
    // Cleared before SetDefaults, so that no value of a previously loaded terrain can remain in a
    // field.
    settings = ContourSettings{};
    settings.SetDefaults();
}

bool AnyFlag(const UInt8 (&flags)[27])
{
    for (UInt8 f : flags)
        if (f != 0)
            return true;
    return false;
}

}  // namespace

void SetContourDialogServices(const ContourDialogServices& services) { g_services = services; }

const ContourDialogServices& InstalledContourDialogServices() { return g_services; }

// --- finding and reading ------------------------------------------------------------------------

void ContourLineCls::FindContourObjects(bool* found)
{
    MV_List<API_Element> tagged;
    CollectTaggedElements(ElemKindContourLines, API_ObjectID, false, tagged);
    for (Int32 i = 0; i < tagged.count; ++i) {
        ElemInfo info;
        // The tag must be readable before its name is compared, and a terrain without a name
        // matches no object. CompareText answers 0 for equal texts.
        if (ReadElemTagDirect(info, ElemKindContourLines, tagged[i].header) &&
            terrainInfo.name.buffer != nullptr &&
            CompareText(info.contourTerrainName, 0, terrainInfo.name, 0, 0) == 0)
            objects.Insert(tagged[i], -1);
    }
    // Judges the whole list, including entries that were there before this call.
    if (found != nullptr)
        *found = objects.count > 0;
}

bool ContourLineCls::LoadContourSettings(bool& shows, bool readGradient, Int16& value)
{
    // The outputs are set before anything can fail. Without an object a requested gradient comes
    // back as 1, so LoadTerrainForContours stores 1 and AddGradientContourObject will place an
    // object unless the gradient is set to 0 in between.
    shows = false;
    showsContourLines = false;
    value = readGradient ? 1 : 0;
    if (objects.count == 0) {
        ResetSettings(settings, defaults);
        return true;
    }
    const API_Element& first = objects[0];
    ContourLineLP lp(ElemKindContourLines);
    return WithObjectParams(lp, first.header.guid, [&](API_ElementMemo&) {
        Int16 line;
        // Read into a copy, so that a failure part way leaves settings untouched; value may
        // already have been overwritten by then.
        ContourSettings read = settings;
        if (!lp.ExchangeShort(line, LP_contour_line, LPRead) ||
            (readGradient && !lp.ExchangeShort(value, LP_gradiente, LPRead)) ||
            !ExchangeContourLineParams(lp, read, LPRead))
            return false;
        settings = read;
        // Layer and line type belong to the element record, not to the object's parameters, so
        // they are added separately.
        settings.layer = UInt16(first.header.layer);
        settings.lineType = UInt16(first.object.ltypeInd);
        shows = line == 1;
        showsContourLines = shows;
        return true;
    });
}

// --- placing and handing over -------------------------------------------------------------------

bool ContourLineCls::CreateObject(const MV_String& name, Int16 mode, Int16 value,
                                  const MV_List<CalculationVolume>* quantities,
                                  const API_Element* templateElement)
{
    API_Element element;
    API_ElementMemo memo;
    // Fills both the element and its memo; the memo's parameters are what the exchange calls below
    // write into.
    if (!GetPartObjectDefaults(libPartIndex, element, memo))
        return false;
    // A template supplies the record, including its layer, pens and library part index, but not
    // the memo. Mirroring is switched off because the object is always laid out from the box
    // corner, and type, story, position, size and level are set again below.
    if (templateElement != nullptr) {
        element = *templateElement;
        element.object.reflected = false;
        element.object.ownerStamp = 0;
    } else {
        element.header.layer = Int16(settings.layer);
        element.object.ltypeInd = Int16(settings.lineType);
        element.object.pen = terrainElement.mesh.contPen;
        element.object.useObjPens = true;
        element.object.useObjLtypes = false;
        element.object.useObjMaterials = true;
        element.object.reflected = false;
        element.object.ownerStamp = 0;
        element.object.offset = API_Coord{0.0, 0.0};
        element.object.libInd = libPartIndex;
        MV_String id = Text(ContourObjectIdText);
        SetMemoElementIdText(memo, id);
    }
    element.header.typeID = API_ObjectID;
    element.header.floorInd = terrainElement.header.floorInd;
    // The object covers the terrain's box from its first corner. A box from x 10 to 35 and y 5 to
    // 17 gives position (10, 5) and sizes 25 and 12.
    element.object.pos = API_Coord{terrainBox[0], terrainBox[1]};
    element.object.xRatio = std::fabs(terrainBox[3] - terrainBox[0]);
    element.object.yRatio = std::fabs(terrainBox[4] - terrainBox[1]);
    // Cancels the story's own height: on a story at 3.0 the level becomes -3.0, which puts the
    // object's base at project zero.
    element.object.level = -GetStoryLevel(terrainElement.header.floorInd);

    ContourLineLP lp(ElemKindContourLines);
    lp.params.Attach(memo.params);
    // -1 marks a terrain record without a GUID, 0 one that has it.
    Int16 idTerrain = terrainElement.header.guid == APINULLGuid ? -1 : 0;
    // The exchange calls take references they could also read into, so the const arguments are
    // copied to locals first, here and for the quantities below.
    MV_String macro = name;
    double a = element.object.xRatio;
    double b = element.object.yRatio;
    const TerrainValues terrain{terrainBox, frameA, frameB, skirtMaterial, skirtDepth, lowestZ,
                                highestZ};
    Int16 language = LanguageParamValue();
    MV_List<CalculationVolume> volumes;
    if (quantities != nullptr)
        volumes = *quantities;
    Int16 one = 1;
    Int16 modeValue = value;
    // Only the gradient mode uses the given value; the others are plain switches and write 1. Mode
    // gradient with value 3 writes 3 to LP_gradiente, while mode slopes with value 3 writes 1 to
    // LP_scarpate.
    const Int32 modeParam = mode == ContourModeLines      ? LP_contour_line
                            : mode == ContourModeGradient ? LP_gradiente
                                                          : LP_scarpate;
    if (mode != ContourModeGradient)
        modeValue = one;
    // The chain stops at the first write that fails. Missing quantities are skipped and do not
    // count as a failure.
    const bool written =
        ExchangeContourLineParams(lp, settings, LPWrite) &&
        lp.ExchangeShort(idTerrain, LP_IDterrain, LPWrite) &&
        lp.ExchangeString(macro, LP_macro_name, LPWrite) && lp.ExchangeReal(a, LP_A, LPWrite) &&
        lp.ExchangeReal(b, LP_B, LPWrite) &&
        WriteTerrainParams(terrain, lp, ElemKindContourLines) &&
        lp.ExchangeShort(language, LP_language, LPWrite) &&
        (quantities == nullptr || ExchangeQuantityArrays(lp, volumes, LPWrite)) &&
        lp.ExchangeShort(modeValue, modeParam, LPWrite);
    // The memo has not been handed to CreateElementSafe yet, so this exit has to free it.
    if (!written) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return false;
    }
    // Raised before the host creates the element and lowered again only when that fails; after a
    // success it is still set on return.
    CreatingOwnElements = true;
    const GSErrCode err = CreateElementSafe(&element, &memo, true);
    if (err != NoError) {
        CreatingOwnElements = false;
        return false;
    }
    // Set only on success. UpdateObject and SetContourObjectLanguage find the new object through
    // it.
    placedGuid = element.header.guid;
    ACAPI_Element_AttachObserver(placedGuid);
    ElemInfo info;
    // The name is what FindContourObjects later matches, so an object with a different name in its
    // tag would no longer be found for this terrain.
    info.contourTerrainName = terrainInfo.name;
    GuidToString(info.terrainLink, terrainElement.header.guid);
    WriteElemTag(info, ElemKindContourLines, element.header);
    return true;
}

// Runs after CreateObject, since it copies into the object placedGuid names. The copy has to come
// before the deletion, which removes the object it reads from.
void ContourLineCls::UpdateObject(bool hadObjects, bool quantitiesGiven)
{
    if (!hadObjects)
        return;
    if (objects.count > 0) {
        ContourLineLP previous(ElemKindContourLines);
        ContourLineLP placed(ElemKindContourLines);
        // The calls are nested so that both memos are alive while parameters go from one object to
        // the other. The result is not looked at: the old objects are deleted even when nothing
        // could be copied.
        WithObjectParams(previous, objects[0].header.guid, [&](API_ElementMemo&) {
            API_Element element;
            return GetElementByGuid(element, placedGuid) == NoError &&
                   WithObjectParams(placed, placedGuid, [&](API_ElementMemo& memo) {
                       // The new memo is given back to the host only after a complete copy, so a
                       // partial one never reaches the placed object.
                       const bool copied = CopyContourLineParams(previous, placed, quantitiesGiven);
                       if (copied)
                           ChangeElementMemo(element, memo);  // a refused change is ignored
                       return copied;
                   });
        });
    }
    MV_List<API_Elem_Head> heads;
    for (Int32 i = 0; i < objects.count; ++i)
        heads.Insert(objects[i].header, -1);
    DeleteElementHeads(heads);
}

void ContourLineCls::SetContourObjectLanguage()
{
    // A step of its own, or the caller's when one is open: the host takes no change outside.
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        ContourLineLP lp(ElemKindContourLines);
        WithObjectParams(lp, placedGuid, [&](API_ElementMemo& memo) {
            Int16 language = LanguageParamValue();
            API_Element element;
            const bool written = lp.ExchangeShort(language, LP_language, LPWrite) &&
                                 GetElementByGuid(element, placedGuid) == NoError;
            // The exchange has changed only the memo in hand; this call carries it over to the
            // placed object.
            if (written)
                ChangeElementMemo(element, memo);  // a refused change is ignored
            return written;
        });
        return NoError;
    });
}

// --- settings of existing objects ---------------------------------------------------------------

void MergeChangedContourSettings(const UInt8 (&changed)[27], ContourSettings& target,
                                 const ContourSettings& source)
{
    for (Int16 i = 0; i < 27; ++i) {
        // Indexes 3 and 4 are layer and line type, which ApplyContourSettingsToObjects passes on
        // through the element record and its mask.
        if (changed[i] == 0 || i == 3 || i == 4)
            continue;
        // mainLineStep has no flag of its own in this loop and travels with index 11.
        if (i == 11)
            target.mainLineStep = source.mainLineStep;
        // An index names one field: the setters of the other kinds change nothing.
        target.SetReal(i, source.GetReal(i));
        target.SetShort(i, UInt16(source.GetShort(i)));
        target.SetColour(i, GetContourSettingColour(source, i));
    }
}

Int32 ContourLineCls::ApplyContourSettingsToObjects(bool shows, bool fromTerrainEdit, Int16 value,
                                                   bool gradientChanged)
{
    // The command always switches the lines on, whatever shows says. After a terrain edit the
    // object keeps the state it had when it was loaded.
    Int16 line = fromTerrainEdit ? (shows ? 1 : 0) : 1;
    // With nothing flagged the objects are not written at all, so "contour_line" and "language"
    // keep their values too and only the rebuild takes place.
    if (!AnyFlag(changed) && !gradientChanged) {
        Rebuild(false);
        return MessageDone;
    }
    ACAPI_Element_Select(nullptr, 0, false);
    // Bytes of 0xFF mark the record fields the host should take over. Layer and line type are
    // assigned to each element below, but without their flag here they have no effect.
    API_Element mask{};
    if (changed[3] != 0)
        std::memset(&mask.header.layer, 0xFF, sizeof(mask.header.layer));
    if (changed[4] != 0)
        std::memset(&mask.object.ltypeInd, 0xFF, sizeof(mask.object.ltypeInd));
    for (Int32 i = 0; i < objects.count; ++i) {
        API_Element element = objects[i];
        ContourLineLP lp(ElemKindContourLines);
        const bool done = WithObjectParams(lp, element.header.guid, [&](API_ElementMemo& memo) {
            element.header.layer = Int16(settings.layer);
            element.object.ltypeInd = Int16(settings.lineType);
            // Starts as a copy of the tool's settings, is overwritten with the object's own
            // parameters, and then receives the flagged fields only. If just flag 5 is set, index
            // 5 comes from the dialog and differences between the objects in other fields survive.
            ContourSettings own = settings;
            if (!ExchangeContourLineParams(lp, own, LPRead))
                return false;
            MergeChangedContourSettings(changed, own, settings);
            Int16 gradientValue = value;
            Int16 language = LanguageParamValue();
            API_Elem_Head head = element.header;
            // The parameters in the memo and the masked record fields go to the host in one call,
            // made only after all the writes succeeded.
            return lp.ExchangeShort(line, LP_contour_line, LPWrite) &&
                   (!gradientChanged || lp.ExchangeShort(gradientValue, LP_gradiente, LPWrite)) &&
                   ExchangeContourLineParams(lp, own, LPWrite) &&
                   lp.ExchangeShort(language, LP_language, LPWrite) &&
                   ACAPI_Element_ChangeParameters(&head, 1, &element, &memo, &mask) == NoError;
        });
        // The first failure ends the loop. Objects handled before it have already been changed,
        // which is why the view is rebuilt here as well.
        if (!done) {
            Rebuild(false);
            return MessageObjectError;
        }
    }
    Rebuild(false);
    return MessageDone;
}

// --- the command and its dialogs ----------------------------------------------------------------

bool ContourLineCls::RunContourSettingsDialogs(bool altitudesFromTerrain)
{
    // The dialogs work on settings directly, unlike the altitude pair, which gets a copy. The
    // flags go into changed only after a confirmation, so a cancelled run keeps the earlier ones.
    if (g_services.runSettingsPair == nullptr)
        return true;
    UInt8 flags[27] = {};
    if (!g_services.runSettingsPair(settings, flags, lowestZ, highestZ, altitudesFromTerrain,
                                    headerMode, editedEntityCount))
        return true;
    std::memcpy(changed, flags, sizeof(changed));
    return false;
}

void ContourLineCls::EditDefaultContourSettings()
{
    headerMode = HeaderDefault;
    editedEntityCount = 0;
    ResetSettings(settings, defaults);
    // No terrain is involved, so the altitude range offered to the dialogs is empty instead of
    // left over from a loaded terrain.
    lowestZ = 0.0;
    highestZ = 0.0;
    if (!RunContourSettingsDialogs(false) && defaults != nullptr)
        CopyContourSettings(*defaults, settings);
}

Int32 ContourLineCls::DoContourLinesForTerrain(const API_Element& terrain)
{
    bool shows;  // set when the objects are loaded
    if (const Loaded loaded = LoadContourObjects(*this, terrain, shows, nullptr);
        loaded != Loaded::Done)
        return LoadedMessage(loaded);
    editedEntityCount = objects.count;
    // Creation or editing is decided by whether the terrain has an object yet, and the same test
    // picks the path after the dialogs.
    headerMode = objects.count == 0 ? HeaderCreation : HeaderEditing;
    // The terrain's altitudes are proposed when no contour lines are on show yet, either because
    // there is no object or because its lines are switched off.
    if (RunContourSettingsDialogs(objects.count == 0 || !shows))
        return MessageDone;
    // Stored before the objects are touched, so the accepted settings become the defaults even if
    // the following step fails.
    if (defaults != nullptr)
        CopyContourSettings(*defaults, settings);
    if (objects.count == 0)
        return PlaceFirstObject(*this, ContourModeLines);
    // Starts as an error, so that a command the host does not run is not taken for a success.
    Int32 result = MessageObjectError;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        result = ApplyContourSettingsToObjects(shows, false, gradient, false);
        return NoError;
    });
    if (result != MessageDone)
        return result;
    // ApplyContourSettingsToObjects has already rebuilt without regeneration; a change at index 2
    // needs a further rebuild with it.
    if (changed[2] != 0)
        Rebuild(true);
    return MessageDone;
}

// --- around terrain edits -----------------------------------------------------------------------

Int32 ContourLineCls::LoadTerrainForContours(const API_Element& terrain)
{
    bool shows;  // both set when the objects are loaded
    Int16 value;
    if (const Loaded loaded = LoadContourObjects(*this, terrain, shows, &value);
        loaded != Loaded::Done)
        return LoadedMessage(loaded);
    gradient = value;
    // Remembered beside gradient, which may be changed during the edit.
    // UpdateContourObjectsAfterTerrainEdit compares the two to decide whether "gradiente" is
    // written.
    loadedGradient = value;
    return MessageDone;
}

Int32 ContourLineCls::AddGradientContourObject()
{
    // Acts only for a terrain that has no object and wants a gradient; existing objects are left
    // to UpdateContourObjectsAfterTerrainEdit.
    if (objects.count != 0 || gradient == 0)
        return MessageDone;
    return PlaceFirstObject(*this, ContourModeGradient);
}

Int32 ContourLineCls::UpdateContourObjectsAfterTerrainEdit()
{
    if (objects.count == 0)
        return MessageDone;
    Int32 result = MessageObjectError;
    ACAPI_CallUndoableCommand(TextUnits(UndoText()), [&]() -> GSErrCode {
        // Loaded with 1 and edited to 0, the gradient counts as changed and 0 is written to each
        // object. With equal values and no flags the call comes down to a rebuild.
        result = ApplyContourSettingsToObjects(showsContourLines, true, gradient,
                                               gradient != loadedGradient);
        return NoError;
    });
    return result;
}

Int32 ContourLineCls::AddContourLinesToNewTerrain(const API_Element& terrain)
{
    // Loads only the part and the terrain, without searching for objects or reading settings. The
    // settings and gradient already in the tool are used, so the caller must have set them; a
    // gradient of 0 places nothing.
    if (const Loaded loaded = LoadContourTerrain(*this, terrain); loaded != Loaded::Done)
        return LoadedMessage(loaded);
    return AddGradientContourObject();
}

Int32 LoadTerrainForContours(ContourLineCls& tool, const API_Guid& terrain)
{
    API_Element element;
    if (GetElementByGuid(element, terrain) != NoError)
        return MessageObjectError;
    return tool.LoadTerrainForContours(element);
}

Int32 AddGradientContourObject(ContourLineCls& tool)
{
    return tool.AddGradientContourObject();
}

Int32 UpdateContourObjectsAfterTerrainEdit(ContourLineCls& tool)
{
    return tool.UpdateContourObjectsAfterTerrainEdit();
}

Int32 AddContourLinesToNewTerrain(ContourLineCls& tool, const API_Guid& terrain)
{
    API_Element element;
    if (GetElementByGuid(element, terrain) != NoError)
        return MessageObjectError;
    return tool.AddContourLinesToNewTerrain(element);
}

bool DeleteCopiedContourObjects(const MV_List<API_Elem_Head>& heads)
{
    // Covers the whole run; when the scope cannot be set up nothing is cleared or deleted.
    FloorPlanScope scope;
    if (!scope.ok())
        return false;
    MV_List<API_Element> copies;
    for (Int32 i = 0; i < heads.count; ++i) {
        // Other element types and objects that cannot be edited are passed over and do not make
        // the step fail.
        if (heads[i].typeID != API_ObjectID ||
            !ACAPI_Element_Filter(heads[i].guid, APIFilt_IsEditable))
            continue;
        API_Element element{};
        ElemInfo info;
        // The tag decides whether an object is a contour object; one without a readable tag of
        // that kind is left alone.
        if (GetElementByGuid(element, heads[i].guid) != NoError ||
            !ReadElemTagDirect(info, ElemKindContourLines, element.header))
            continue;
        BaseIDLP lp(ElemKindContourLines);
        // Each name is emptied before any copy is deleted. If the second of three fails, the first
        // has lost its name already, but all three objects are still there.
        if (!ClearMacroName(lp, element))
            return false;
        copies.Insert(element, -1);
    }
    DeleteElements(copies);
    return true;
}
