// shell/Preferences.h - the preferences file, the settings part and loading, saving, resetting.
//
// The tool defaults persist in the preferences file "Glebixon_10.prf" of the host's preferences
// folder: a list of typed, named elements whose names are the parameters of the settings part
// GX3_PREFS. Loading copies the file onto the part's default parameters and reads every section
// from them; saving writes every section into them and the parameters into the file; resetting
// writes the part's own defaults into the file and the sections. The file is read with every
// count checked against the bytes that follow it, and only ever written by a save or a reset.
// Also here: the parameter count of the GIS object part.
#pragma once

#include "GlobalSettings.h"

#include "common/LPParamList.h"
#include "common/MVList.h"
#include "common/MVString.h"
#include "model/PrefsExchange.h"

struct MV_Preferences {
    enum Type : Int32 {
        Integer = 1,
        Real = 2,
        Text = 3,
        IntegerMatrix = 4,
        RealMatrix = 5,
        TextMatrix = 6,
    };

    // One element; a new one has every number 0, empty texts and empty lists.
    struct MV_Pref_Elem {
        Int32 type = 0;
        MV_String name{""};
        Int32 intValue = 0;
        double realValue = 0.0;
        MV_String textValue{""};
        Int32 dim1 = 0;
        Int32 dim2 = 0;
        MV_List<Int32> intValues;
        MV_List<double> realValues;
        MV_List<MV_String> textValues;
    };
};
// The preferences: their elements in file order.
using MV_PrefList = MV_List<MV_Preferences::MV_Pref_Elem>;

// The file's path; empty when the host has no preferences folder (every open fails then).
MV_String PrefsFilePath();
// True when the whole file was read. On false the whole elements read before the failure stay.
// A count, length or matrix size beyond what the file still holds fails before it is read; so
// do a type code other than 1 to 6 and a matrix dimension below 1. Bytes after the counted
// elements are not read (a file written over a longer one may keep them).
bool ReadPrefsFile(MV_PrefList& list, const MV_String& path, bool clearFirst);
// True when the whole file was written (and closed). The content goes to path + ".writing",
// which replaces the file only when complete: on false the file is as it was and no partial
// one is left. A list holding a type other than 1 to 6 is refused before anything is written.
bool WritePrefsFile(const MV_PrefList& list, const MV_String& path);
// Copies every element onto its parameter (names compared exactly); false when an element has
// no parameter, one of another kind, or matrix dimensions the parameter cannot take.
bool PrefsToParams(const MV_PrefList& list, LPParamList& params);
// One element per parameter in parameter order: text matrices 6, other matrices 5, texts 3,
// numbers 2.
void ParamsToPrefs(MV_PrefList& list, LPParamList& params, bool clearFirst);

// The sections in the order they are loaded and saved, each with its exchange.
struct PrefsSection {
    const char* name;
    UInt32 section;
    bool (*exchange)(PrefsLP& lp, GlobalSettingsCls& settings, Int16 direction);
};
const PrefsSection* PrefsSections(Int32& count);

// Every section exchanged in that order; true when each succeeded. Writing stops at the first
// failure; reading too with stopAtFirstFailure, else it goes on, and a section that could not be
// read gets its built-in defaults with builtInOnFailure (keeps what it held without).
bool ExchangeAllSections(GlobalSettingsCls& settings, PrefsLP& lp, Int16 direction,
                         bool stopAtFirstFailure, bool builtInOnFailure);

// Loading: the part's defaults overlaid with the file, then every section, the fixed values and
// the default mesh's layer; the built-in defaults when the part or the file cannot be used.
// Never reports.
void LoadSettings(GlobalSettingsCls& settings);
// Writes the settings into the file; message 49 on failure, nothing when the part is missing.
void SaveSettings(GlobalSettingsCls& settings);
// The part's defaults into the file and the sections; message 49 on failure.
void ResetSettingsToDefaults(GlobalSettingsCls& settings);

// Parameters of the part "GIS_SUBTYPE" (the importer appends its attributes after them); 0 until
// RefreshGisParamCount has read them.
extern Int32 GisParamCount;
void RefreshGisParamCount();
