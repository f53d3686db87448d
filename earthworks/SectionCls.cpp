// earthworks/SectionCls.cpp - the road section tool: the settings pair, preparing the object
// tool for a new section, editing placed sections, telling sections from roads, and tagging
// the new ones.
#include "SectionCls.h"

#include "common/Language.h"
#include "common/LibPartLookup.h"
#include "dialogs/SectionDlgs.h"
#include "model/ElemTag.h"
#include "model/ParamExchange.h"
#include "model/ParamNames.h"
#include "model/SettingsHostDefaults.h"
#include "model/SiteLinks.h"
#include "model/SiteObjectHelpers.h"
#include "terrain/ElementUtils.h"
#include "terrain/FloorPlanScope.h"

#include "CutFillResult.h"
#include "SectionParams.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include <cstring>

namespace {

// The operations return these as message numbers. A 0 means there is nothing to report, so it
// stands for a cancelled dialog as well as for success.
constexpr Int32 MessageDatabaseError = 42;  // "Error while modifying database."
constexpr Int32 MessageObjectError = 43;    // "Error while modifying/creating the object."

// Carries the road from SectionDrawProfile, which only prepares the object tool, to
// TagNewRoadSections, which runs once the new object exists. It holds a single value, so each
// preparation replaces the one before.
API_Guid& LastSectionRoad()
{
    static API_Guid guid = APINULLGuid;
    return guid;
}

}  // namespace

const API_Guid& LastSectionRoadGuid() { return LastSectionRoad(); }

SectionCls::SectionCls()
{
    settings.Clear();
    settings.SetDefaults(GetDefaultTextFontName());
}

Int32 SectionCls::SectionSettingsLoop()
{
    return RunSectionSettingsPair(settings, modified, headerMode, editedCount);
}

void SectionCls::SectionDefaults()
{
    headerMode = 1;
    // The settings are copied in before the dialogs and back only after a 0 from the loop, so a
    // cancel leaves the record behind section as it was. With a null section the dialogs work on
    // this object's own settings.
    if (section != nullptr)
        settings = *section;
    if (SectionSettingsLoop() == 0 && section != nullptr)
        *section = settings;
}

Int32 SectionCls::SectionDrawProfile(const API_Element& road)
{
    API_Element mask;
    // All bits set marks the whole record as to be applied to the tool, unlike the zeroed mask in
    // ApplySectionChanges, which names single fields.
    std::memset(&mask, 0xFF, sizeof(mask));
    ACAPI_Element_Select(nullptr, 0, false);
    if (IsModelWindowCurrent() && SwitchToFloorPlan() != NoError)
        return MessageDatabaseError;
    headerMode = 2;
    if (section != nullptr)
        settings = *section;
    // A cancel leaves before the memo is read, so the tool and the remembered road keep their
    // earlier state.
    if (SectionSettingsLoop() != 0)
        return 0;
    if (section != nullptr)
        *section = settings;

    // The tool gets the picked road's own parameters with the section values written over them,
    // which is how a new section comes to carry the road's lists.
    API_ElementMemo memo;
    if (GetElementMemoAll(memo, road) != NoError) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return MessageObjectError;
    }
    ElemInfo info;
    API_Element record = road;
    record.header.layer = Int16(settings.layer);
    RoadLP lp(ElemKindRoad);
    lp.params.Attach(memo.params);
    SectionSettings values = settings;
    Int16 one = 1;
    Int32 original = 0;
    Int16 unchanged = 0;
    Int16 language = Int16(LanguageIndex + 1);
    // The chain stops at the first failed write, and then the tool is not touched. The 1 in
    // "sezione" is what KeepRoadsWithSection and TagNewRoadSections later use to tell a section
    // from its road.
    bool ok = ExchangeSectionParams(lp, values, LPWrite) &&
              lp.ExchangeShort(one, SectionParamSezione, LPWrite) &&
              lp.ExchangeInt(original, SectionParamOriginal, LPWrite) &&
              lp.ExchangeShort(unchanged, SectionParamModified, LPWrite) &&
              lp.ExchangeShort(language, SectionParamLanguage, LPWrite);
    lp.params.Attach(nullptr);
    // The section links to the road's "result" object whichever of the three was picked.
    ok = ok && ReadElemTagFields(info, ElemKindRoad, road, false);
    if (ok) {
        LastSectionRoad() = GuidFromText(info.resultLink);
        ok = ApplyLibPartToTool(libPartIndex, memo.params, &record, &mask, API_ObjectID,
                                road.header.variationID) == NoError;
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return ok ? 0 : MessageObjectError;
}

bool SectionCls::ReadRoadSectionSettings(const MV_List<API_Element>& sections)
{
    // Cleared first, so an empty list gives false and leaves no values from an earlier object
    // behind.
    settings.Clear();
    if (sections.count == 0)
        return false;
    API_ElementMemo memo;
    // The lambda runs only when the memo was read. Its lp is detached and gone before the memo is
    // disposed below.
    const bool read = GetElementMemoAll(memo, sections[0]) == NoError && [&] {
        RoadLP lp(ElemKindRoad);
        lp.params.Attach(memo.params);
        const bool done = ExchangeSectionParams(lp, settings, LPRead);
        lp.params.Attach(nullptr);
        return done;
    }();
    ACAPI_DisposeElemMemoHdls(&memo);
    // The layer belongs to the element record, not to the parameters, so ExchangeSectionParams
    // does not deliver it.
    if (read)
        settings.layer = UInt16(sections[0].header.layer);
    return read;
}

void MergeModifiedSectionFields(const UInt8 (&modified)[SectionFieldCount],
                                SectionSettings& object, const SectionSettings& edited)
{
    // Index 0 is left out because the layer is not a parameter. Field 9 is the font, 1 and 10 are
    // reals and the rest are shorts. With only flags 1 and 9 set, object takes that real and the
    // font from edited and keeps its other fields.
    for (Int16 i = 1; i < Int16(SectionFieldCount); ++i) {
        if (modified[i] == 0)
            continue;
        if (i == 9)
            object.font = edited.font;
        else if (i == 1 || i == 10)
            object.SetReal(i, edited.GetReal(i));
        else
            object.SetShort(i, UInt16(edited.GetShort(i)));
    }
}

bool SectionCls::ApplySectionChanges(MV_List<API_Element>& sections)
{
    bool any = false;
    for (const UInt8 flag : modified)
        any = any || flag != 0;
    if (!any)
        return true;
    ACAPI_Element_Select(nullptr, 0, false);
    API_Element mask;
    std::memset(&mask, 0, sizeof(mask));
    // As a mask value, -1 sets every bit of the layer field. Without the flag the mask stays zero
    // and the record's layer is not changed.
    if (modified[0] != 0)
        mask.header.layer = -1;
    for (Int32 i = 0; i < sections.count; ++i) {
        API_Element record = sections[i];
        if (modified[0] != 0)
            record.header.layer = Int16(settings.layer);
        API_ElementMemo memo;
        bool ok = GetElementMemoAll(memo, record) == NoError;
        if (ok) {
            RoadLP lp(ElemKindRoad);
            lp.params.Attach(memo.params);
            // Each object's own values are read, merged and written back, so fields the user did
            // not touch may go on differing between sections. Writing settings directly would make
            // them all equal to the first one.
            SectionSettings scratch;
            Int16 language = Int16(LanguageIndex + 1);
            ok = ExchangeSectionParams(lp, scratch, LPRead);
            MergeModifiedSectionFields(modified, scratch, settings);
            ok = ok && ExchangeSectionParams(lp, scratch, LPWrite) &&
                 lp.ExchangeShort(language, SectionParamLanguage, LPWrite);
            lp.params.Attach(nullptr);
            API_Elem_Head head = record.header;
            ok = ok && ACAPI_Element_ChangeParameters(&head, 1, &record, &memo, &mask) == NoError;
        }
        ACAPI_DisposeElemMemoHdls(&memo);
        // The first failure ends the loop, and the false goes back through RunEarthworkCommand,
        // whose step is rolled back on failure.
        if (!ok)
            return false;
        sections[i] = record;
    }
    return true;
}

Int32 SectionCls::EditSections(const MV_List<API_Element>& sections)
{
    ACAPI_Element_Select(nullptr, 0, false);
    const bool in3D = IsModelWindowCurrent();
    if (in3D && !SwitchDatabase(APIDb_FloorPlanID))
        return 0;
    // Only the first section fills the dialogs; the modified flags then decide what reaches the
    // others. From here on, each exit must call LeaveFloorPlanDatabase to undo the switch from the
    // model window.
    if (!ReadRoadSectionSettings(sections)) {
        LeaveFloorPlanDatabase(in3D, false, 0);
        return MessageObjectError;
    }
    headerMode = 3;
    editedCount = sections.count;
    if (SectionSettingsLoop() != 0) {
        LeaveFloorPlanDatabase(in3D, false, 0);
        return 0;
    }
    // ApplySectionChanges writes the changed records back into its list, so it works on a copy of
    // the caller's.
    MV_List<API_Element> edited = sections;
    const bool done = RunEarthworkCommand([&] { return ApplySectionChanges(edited); });
    LeaveFloorPlanDatabase(in3D, done, 0);
    return done ? 0 : MessageObjectError;
}

bool IsRoadLibPartUsable(Int32 libPartIndex)
{
    MV_String path;
    return libPartIndex > 0 && GetLibPartPath(libPartIndex, path);
}

bool ReadSectionFlag(const API_Element& element, Int16& sezione)
{
    API_ElementMemo memo;
    bool read = GetElementMemoAll(memo, element) == NoError;
    if (read) {
        RoadLP lp(ElemKindRoad);
        lp.params.Attach(memo.params);
        read = lp.ExchangeShort(sezione, SectionParamSezione, LPRead);
        lp.params.Attach(nullptr);
    }
    ACAPI_DisposeElemMemoHdls(&memo);
    return read;
}

bool KeepRoadsWithSection(MV_List<API_Element>& objects, Int32 roadLibPartIndex)
{
    if (objects.count == 0)
        return true;
    const bool in3D = IsModelWindowCurrent();
    if (in3D && !SwitchDatabase(APIDb_FloorPlanID))
        return false;
    // Checked once for the whole list. If the part is not usable, every object is skipped and the
    // list ends up empty, with true as the answer.
    const bool usable = IsRoadLibPartUsable(roadLibPartIndex);
    MV_List<API_Element> kept;
    bool ok = true;
    for (Int32 i = 0; ok && i < objects.count; ++i) {
        const API_Element& e = objects[i];
        // The type is tested before libInd, because the object member of the element union is
        // meaningful only for objects.
        if (!usable || e.header.typeID != API_ObjectID || e.object.libInd != roadLibPartIndex)
            continue;
        Int16 sezione = 0;
        ok = ReadSectionFlag(e, sezione);
        if (ok && sezione != 0)
            kept.Insert(e, -1);
    }
    LeaveFloorPlanDatabase(in3D, true, 0);
    // The list is replaced only after every "sezione" was read. From a road with 0, a section with
    // 1 and a wall, only the section remains.
    if (ok)
        objects = kept;
    return ok;
}

bool TagNewRoadSections(const MV_List<API_Elem_Head>& heads)
{
    if (heads.count == 0)
        return true;
    API_LibPart road;
    std::memset(&road, 0, sizeof(road));
    // Without the road part no new element can be a section: the later upkeep goes on.
    if (!FindLibPartByName(MV_String("GX3_ROAD", MV_EncodingSystem), &road) || road.index <= 0)
        return true;
    FloorPlanScope scope;
    if (!scope.ok())
        return false;
    if (!IsRoadLibPartUsable(road.index))
        return true;
    for (Int32 i = 0; i < heads.count; ++i) {
        API_Element element;
        // An element that cannot be read is passed over here, so one bad head does not stop the
        // tagging of the others.
        if (GetElementByGuid(element, heads[i].guid) != NoError ||
            element.header.typeID != API_ObjectID || element.object.libInd != road.index)
            continue;
        Int16 sezione = 0;
        if (!ReadSectionFlag(element, sezione) || sezione == 0)
            continue;
        // Attached before the tag is looked at, so a section that arrives with a tag is observed
        // too.
        ACAPI_Element_AttachObserver(element.header.guid);
        ElemInfo info;
        // An existing tag stays, so the section keeps the road it already names instead of the one
        // prepared last.
        if (ReadElemTagFields(info, ElemKindRoadSection, element, false))
            continue;
        ResetElemInfo(info);
        // Before any preparation this is the null guid, and RecomputeSections refuses a section
        // whose road link is null.
        GuidToString(info.roadLink, LastSectionRoad());
        WriteElemTag(info, ElemKindRoadSection, element.header);
    }
    return true;
}

bool OnTerrainEditSections(Int32 code, MV_List<API_Elem_Head>& heads)
{
    return code != 1 || TagNewRoadSections(heads);
}
