// site/TreePresets.cpp - tree presets: library parts of the tree-settings subtype.
#include "site/TreePresets.h"

#include "site/TreeGrowth.h"
#include "site/TreeTool.h"

#include "terrain/LibPartFiles.h"

#include "common/LPParamList.h"
#include "common/LibPartLookup.h"
#include "common/ResString.h"
#include "common/SaveOnActiveLibraries.h"
#include "common/StringLists.h"

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "HostApi.h"

namespace {

// Loads tree settings from a library part the user picks and saves them as a new one. Both ways
// start from the subtype's identifier, which narrows the choice when loading and becomes the new
// part's parent when saving. Loading reads into a copy and hands it over only after the counts
// pass the growth limits. Saving edits the tree part's own sections in memory and creates the new
// part from them.
constexpr Int32 MessageSubtype = 60;
constexpr Int32 MessageObjectSettings = 66;
constexpr UInt32 HiddenFlag = 128;
constexpr Int16 PresetTypeEntry = 164;

constexpr const char* PresetOrder[] = {
    "enne_rami", "enne_cicli", "penna_chioma", "penna_bordo", "penna_ombra", "penna_ombra_2",
    "ZZYZX", "tronco", "mat", "mat_foglie", "tipo_simbolo", "sole", "doppio", "angolo",
    "verso_ombra", "D", "nome", "F", "penna_font", "E", "risoluzione", "stile", "ramo_custom",
    "tipo_foglia", "foglia_custom"};
constexpr const char* SpareParams[] = {"RV_TREE_sp0", "RV_TREE_sp1", "RV_TREE_sp2",
                                       "RV_TREE_sp3"};

MV_String Text(const char* text) { return MV_String(text, MV_EncodingSystem); }

// The subtype part's own identifier; empty when the library does not hold it.
MV_String SubtypeId()
{
    API_LibPart part{};
    if (FindLibPartByName(Text("RV_Settings_SubType"), TreeObjectLibrary, &part) != NoError)
        return Text("");
    // Puts a terminator in the last byte, so reading the text cannot run past the array.
    part.ownUnID[API_LibPartUnIDLen - 1] = 0;
    return Text(part.ownUnID);
}

// The save dialog's location, one trailing "\" cut off; false when not confirmed.
bool ChooseLibPartTarget(MV_String& location)
{
    SaveOnActiveLibrariesData data;
    MV_Dialog_SaveOnActiveLibrariesType type;
    type.name = LocalString(StringList::DialogTexts, PresetTypeEntry);
    type.extension = Text("gsm");
    data.fileTypes.Insert(type, -1);
    data.name = Text("");
    if (!RunSaveOnActiveLibrariesDialog(data))
        return false;
    // A null buffer becomes an empty text, and the length test below then keeps the last character
    // from being read.
    location = data.name.buffer != nullptr ? data.name : Text("");
    if (location.length > 0 && location.buffer[location.length - 1] == u'\\')
        location = location.Substring(0, location.length - 1);
    return true;
}

// work into the first parameter section's values, the spare parameters hidden.
bool TreeSettingsToParams(const TreeSettings& work, MV_List<MV_LibPartSection>& sections)
{
    for (Int32 i = 0; i < sections.count; ++i) {
        MV_LibPartSection& section = sections[i];
        // Only the first parameter section that has data is filled. Without one the function
        // returns false and the save ends with a message.
        if (section.header.sectType != UInt32(APICode("PARD")) || section.data == nullptr)
            continue;
        LPParamList params;
        // The list works on the section's own handle, so the values written here are what
        // CreateLibPart later receives.
        params.Attach(reinterpret_cast<API_AddParType**>(section.data));
        for (const char* name : PresetOrder)
            WriteTreeParam(params, name, work);
        for (const char* name : SpareParams) {
            const Int32 index = params.FindParamIndex(Text(name));
            // The part may lack a spare parameter, which gives a negative index. The flag is added
            // to the others already set.
            if (index >= 0)
                params.Record(index)->flags |= HiddenFlag;
        }
        return true;
    }
    return false;
}

}  // namespace

bool LoadTreeSettings(TreeSettings& work)
{
    const MV_String subtype = SubtypeId();
    MV_TextBuffer subtypeText = subtype.ToText(MV_EncodingSystem);
    Int32 index = -1;
    API_AddParType** params = nullptr;
    // Without a subtype part a null filter is passed instead of an empty text. The text buffer
    // must live until the call returns and is freed straight after it.
    const GSErrCode err = AskObjectSettings(&index, &params,
                                            subtype.length > 0 ? subtypeText.bytes : nullptr,
                                            API_ObjectID, 0, true);
    GS::MemoryManager::Free(subtypeText.bytes);
    // Cancelling is silent, while other failures go on to the message below.
    if (err == APIERR_CANCEL)
        return false;
    // Starts from work, so the fields left out of the reading keep the user's current values.
    TreeSettings loaded = work;
    bool usable = err == NoError && index > 0 && params != nullptr;
    if (usable) {
        LPParamList list;
        list.Attach(params);
        // 1 and 3 are the slider copies of the branch and level counts, and 7 is the layer.
        ReadTreeParamsExcept(list, loaded, {1, 3, 7});
        // A part can hold counts the growth code refuses. With 10 branches, for instance, the
        // preset is rejected as a whole.
        usable = TreeCountsUsable(loaded.branches, loaded.levels, loaded.angle);
    }
    // Released whether or not the preset was usable. The values needed are already in loaded.
    if (params != nullptr)
        ACAPI_DisposeAddParHdl(&params);
    if (!usable) {
        ShowTreeMessage(MessageObjectSettings);
        return false;
    }
    work = loaded;
    return true;
}

void SaveTreeSettings(const TreeSettings& work)
{
    Int32 treePart = -1;
    // The tree part and the subtype are looked up before the save dialog, so the user is not asked
    // for a name that could not be used.
    if (!FindLibPartOrAsk(Text("RV_TREE"), &treePart, true, Text(""), TreeObjectLibrary))
        return;
    const MV_String parent = SubtypeId();
    if (parent.length == 0) {
        ShowTreeMessage(MessageSubtype);
        return;
    }
    MV_String location;
    if (!ChooseLibPartTarget(location))
        return;
    MV_List<MV_LibPartSection> sections;
    // Reading comes first, because the settings are written into the sections just read.
    if (!ReadLibPartSections(treePart, sections) || !TreeSettingsToParams(work, sections)) {
        ShowTreeMessage(TreeMessageCreateError);
        return;
    }
    // Sections behind the deleted one move up, so the loop stops there; only the first match is
    // removed. The new part gets its ancestry from the parent passed below.
    for (Int32 i = 0; i < sections.count; ++i)
        if (sections[i].header.sectType == UInt32(APICode("ANCS"))) {
            sections.Delete(i);
            break;
        }
    if (!CreateLibPart(treePart, location, sections, 1, Text(""), parent, true, nullptr, nullptr,
                       false))
        ShowTreeMessage(TreeMessageCreateError);
}
