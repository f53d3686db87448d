// tests/dialogs/DialogPicturesTest.cpp - every dialog of the add-on shows its pictures.
//
// The resource files describe items but no pictures: an icon, picture, icon button or icon check
// item, and a button, check box or radio marked "picture", shows what the code sets when the
// dialog opens, and nothing otherwise. The walk reads every dialog of resources/dialogs, opens
// each that has such an item through its real opener (a pair's advanced dialog through the
// pair's switch) with the 22 build's resources, and fails on an item left without a picture.
#include "dialogs/BasinDlgs.h"
#include "dialogs/BuildingDlgs.h"
#include "dialogs/CameraDlgs.h"
#include "dialogs/ConstraintDlgs.h"
#include "dialogs/ContourAltitudeDlgs.h"
#include "dialogs/ContourDlgs.h"
#include "dialogs/CurveSegmentationDlg.h"
#include "dialogs/DialogServices.h"
#include "dialogs/ImportChoiceDlgs.h"
#include "dialogs/MarkerDlgs.h"
#include "dialogs/NoticeDlgs.h"
#include "dialogs/OutlineDlgs.h"
#include "dialogs/PaintDlgs.h"
#include "dialogs/PlateauDlgs.h"
#include "dialogs/RetainingWallDlgs.h"
#include "dialogs/RoadDlgs.h"
#include "dialogs/SectionDlgs.h"
#include "dialogs/SideWalkDlgs.h"
#include "dialogs/PointDlgs.h"
#include "dialogs/SettingsCaptureDlgs.h"
#include "dialogs/SlopeRangeDlgs.h"
#include "dialogs/TerrainDlgs.h"
#include "dialogs/WallDlgs.h"
#include "dialogs/TreeDlgs.h"

#include "import/AscGridReader.h"
#include "import/DxfImportDlgs.h"
#include "import/DxfReader.h"
#include "import/ImportFrame.h"
#include "import/ImportOptionDlgs.h"
#include "import/ImportResultsDlgs.h"
#include "import/ShpImportDlgs.h"
#include "import/SosiDialogs.h"
#include "import/SosiFile.h"
#include "import/TextExport.h"
#include "import/TextPointReader.h"

#include "common/InfoDialog.h"
#include "common/Language.h"
#include "shell/ToolPalette.h"
#include "site/PaintCls.h"

#include "TestDialogResources.h"

#include "tests/testing/BoundStandInTest.h"

#include "HostDialogs.h"
#include "StandIn.h"
#include "StandInDialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A dialog of the resource files: its id, file and whether an item of it shows a picture.
struct ResourceDialog {
    // Zero stands for no dialog: ReadResourceDialogs uses the same value for "no dialog line read
    // yet", so a dialog of the files needs a nonzero id to have its items counted.
    Int16 id = 0;
    std::string file;
    // Starts false and turns true at the first item that shows a picture. The walk demands an
    // opener only for dialogs where this is set.
    bool pictures = false;
};

// Tells from an item's kind and its option words whether it shows a picture. A "radio" with no
// options gives false, a "radio" with the option "picture" gives true, and an "icon" gives true
// whatever its options are.
bool PictureKind(const std::string& kind, const std::vector<std::string>& options)
{
    if (kind == "icon" || kind == "picture" || kind == "iconbutton" || kind == "iconcheck")
        return true;
    // Kinds outside both groups, such as a text, leave here, so the word "picture" among their
    // options has no effect.
    if (kind != "button" && kind != "check" && kind != "radio")
        return false;
    for (const std::string& option : options)
        if (option == "picture")
            return true;
    return false;
}

// Every dialog of resources/dialogs/*.txt, by id.
std::map<Int16, ResourceDialog> ReadResourceDialogs()
{
    std::map<Int16, ResourceDialog> dialogs;
    // The path comes from a build-time macro, so the test does not depend on the working
    // directory. A missing folder makes the directory iterator throw, which fails the test instead
    // of giving an empty map.
    const std::filesystem::path folder =
        std::filesystem::path(GLEBIXON_TESTS_DIR) / ".." / "resources" / "dialogs";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt")
            continue;
        std::ifstream in(entry.path());
        // Reset for each file, so that an item line standing before a file's first dialog line is
        // not credited to the last dialog of the file read before.
        Int16 current = 0;
        for (std::string line; std::getline(in, line);) {
            // Cuts the line at the first " :" so that words of a title are not taken for options.
            // A line without one is kept whole, since find then returns npos and substr takes
            // everything.
            const std::string fields = line.substr(0, line.find(" :"));
            std::istringstream words(fields);
            std::vector<std::string> f;
            for (std::string w; words >> w;)
                f.push_back(w);
            // An item line has seven fixed words, the kind being the third, and its options start
            // at the eighth. "item 5 check 10 70 60 20 picture : Title" splits into eight words,
            // and the one option "picture" marks the dialog. The size test of 7 also keeps begin()
            // + 7 within the vector: with exactly seven words the option list is empty.
            if (f.size() >= 2 && f[0] == "dialog") {
                // Ids have to be unique over the whole folder: a repeated one replaces the earlier
                // entry and clears its picture mark. An id that does not start with a number makes
                // stoi throw.
                current = Int16(std::stoi(f[1]));
                dialogs[current] = {current, entry.path().filename().string(), false};
            } else if (f.size() >= 7 && f[0] == "item" && current != 0 &&
                       PictureKind(f[2], std::vector<std::string>(f.begin() + 7, f.end()))) {
                dialogs[current].pictures = true;
            }
        }
    }
    return dialogs;
}

// The items of a dialog that should show a picture and show none (hidden ones show nothing).
std::vector<Int16> ItemsWithoutPicture(const StandIn::ShownDialog& dialog)
{
    // An image of 0 means that no picture was set. The ids keep the order of the dialog's items,
    // which the expected strings of the tests rely on.
    std::vector<Int16> missing;
    for (const StandIn::ShownItem& item : dialog.items)
        if (item.picture && item.visible && item.image == 0)
            missing.push_back(item.id);
    return missing;
}

// Writes the ids as one string, so that a failed comparison prints the items at fault: 4, 6 and 7
// give "4 6 7", and an empty list gives "", the value expected when no picture is missing.
std::string Join(const std::vector<Int16>& ids)
{
    std::string text;
    for (Int16 id : ids)
        text += (text.empty() ? "" : " ") + std::to_string(id);
    return text;
}

// Parses one answer line and queues it for a dialog that is opened later, so it has to run before
// the opener. A line that does not parse fails the test, but the assertion returns from this
// helper only: the caller goes on with nothing queued.
void Answer(const std::string& text)
{
    StandIn::DialogAnswer answer;
    std::string error;
    ASSERT_TRUE(StandIn::ParseDialogAnswer(text, &answer, &error)) << error;
    StandIn::QueueDialogAnswer(answer);
}

// "dialog A: click 2" for a dialog alone; "dialog A: click S" then "dialog B: click 2" for the
// advanced dialog B reached through the switch S of the basic A.
void Cancel(Int16 dialog) { Answer("dialog " + std::to_string(dialog) + ": click 2"); }
// Queues the two answers in the order the dialogs appear. For the text import pair these are
// "dialog 32568: click 35" and then "dialog 32500: click 2".
void SwitchThenCancel(Int16 basic, Int16 switchItem, Int16 advanced)
{
    Answer("dialog " + std::to_string(basic) + ": click " + std::to_string(switchItem));
    Cancel(advanced);
}

// How each dialog with pictures is reached: the opener, run with its answers queued.
struct Opener {
    // Must not be empty, as the walk names its trace after the first id. Each id listed has to
    // turn up among the dialogs shown by open.
    std::vector<Int16> dialogs;  // the dialogs it shows
    // Queues its own answers and then shows the dialogs, so that openers can run one after another
    // without sharing answers.
    std::function<void()> open;
};

// A pair's basic dialog alone, and its advanced one through the switch, each shown by run (the
// pair's loop); pages: the tab pages each shows with it.
void AddPair(std::vector<Opener>& openers, Int16 basic, Int16 switchItem, Int16 advanced,
             const std::function<void()>& run, Int16 basicPage = 0, Int16 advancedPage = 0)
{
    // A page of 0 means that the dialog has no tab page to look for, so the list holds the dialog
    // alone.
    const auto shown = [](Int16 dialog, Int16 page) {
        return page != 0 ? std::vector<Int16>{dialog, page} : std::vector<Int16>{dialog};
    };
    // The lambdas capture by value because they run after AddPair has returned, when its
    // parameters, run among them, are gone. A reference capture would dangle.
    openers.push_back({shown(basic, basicPage), [=] { Cancel(basic); run(); }});
    // The basic dialog is shown again on the way, but only the advanced one is listed here, since
    // the opener above already looks for the basic one.
    openers.push_back({shown(advanced, advancedPage), [=] {
        SwitchThenCancel(basic, switchItem, advanced);
        run();
    }});
}

// A dialog shown alone by run, on a fresh record of its kind.
template <typename Record>
void AddAlone(std::vector<Opener>& openers, Int16 dialog,
              const std::function<void(Record&)>& run)
{
    // The record type has to be named at the call, as it cannot be deduced from a lambda passed
    // for a std::function. The record is value-initialised on each run, so an Int16 starts at 0,
    // and it lives until run returns.
    openers.push_back({{dialog}, [=] {
        Cancel(dialog);
        Record record{};
        run(record);
    }});
}

// Builds the list without showing a dialog: the inner lambdas run later, when the walk calls open.
// Each makes its own settings, so what one dialog changes there does not reach the next opener. A
// new dialog with pictures needs an entry here or in ModelessOpeners, or the walk's last check
// fails.
std::vector<Opener> Openers()
{
    std::vector<Opener> openers;
    // Settings pairs, through their loops.
    AddPair(openers, OutlineBasicDlgId, 25, OutlineAdvancedDlgId, [] {
        // The outline pair's loop lives with the tool: the two dialogs as it shows them.
        OutlineSettings settings{};
        // Width and angle are handed over by address, so they are named variables that live
        // through both dialogs.
        const double width = 2.0;
        const double angle = 0.0;
        OutlineDlgData basic;
        if (!OutlineBasicDlg(basic, true, false, &settings, &width, &angle, true, 2, 0) &&
            basic.switchRequested != 0) {
            // The second dialog gets a record of its own, so the switch request held in the first
            // does not carry over, while both work on the same settings.
            OutlineDlgData advanced;
            OutlineAdvancedDlg(advanced, true, false, &settings, &width, &angle, true, 2, 0);
        }
    });
    AddPair(openers, ContourBasicDlgId, 36, ContourAdvancedDlgId, [] {
        ContourSettings settings{};
        UInt8 changed[27] = {};
        RunContourSettingsPair(settings, changed, 90.0, 120.0, true, 2, 0);
    });
    AddPair(openers, ContourAltitudeBasicDlgId, 23, ContourAltitudeAdvancedDlgId, [] {
        ContourAltitudeSettings settings{};
        UInt8 changed[5] = {};
        RunContourAltitudePair(settings, changed, 2, 0);
    });
    AddPair(openers, ConstraintBasicDlgId, 15, ConstraintAdvancedDlgId, [] {
        ConstraintSettings settings{};
        RunConstraintSettingsPair(settings, 2, 0);
    });
    AddPair(openers, PointBasicDlgId, 20, PointAdvancedDlgId, [] {
        PointSettings settings{};
        RunPointSettingsPair(settings, 2, 0);
    });
    AddPair(openers, SlopeAnalysisBasicDlgId, 67, SlopeAnalysisAdvancedDlgId, [] {
        SlopeRangeSettings settings{};
        UInt8 changed[25] = {};
        RunSlopeAnalysisPair(settings, changed, 2, 0);
    });
    AddPair(openers, PlateauBasicDlgId, 44, PlateauAdvancedDlgId, [] {
        PlateauSettings settings{};
        // The plateau settings are filled with their defaults on top of the value initialisation,
        // unlike the contour or road settings above and below, which are passed as they are
        // initialised.
        SetDefaultPlateauSettings(settings);
        UInt8 modified[PlateauFlagCount] = {};
        double direction = 0.0;
        UInt8 directionChanged = 0;
        RunPlateauSettingsPair(settings, modified, direction, directionChanged, 0, 0, 2, 0);
    });
    AddPair(openers, RoadBasicDlgId, 44, RoadAdvancedDlgId, [] {
        RoadSettings settings{};
        UInt8 modified[RoadFlagCount] = {};
        GeneralSettings general{};
        RunRoadSettingsPair(settings, modified, general, 1, 1, 0, 0, 0);
    });
    AddPair(openers, CrossSectionBasicDlgId, 48, CrossSectionAdvancedDlgId, [] {
        SectionSettings settings{};
        UInt8 modified[SectionFlagCount] = {};
        RunSectionSettingsPair(settings, modified, 2, 0);
    });
    AddPair(openers, BasinBasicDlgId, 33, BasinAdvancedDlgId, [] {
        BasinSettings settings{};
        UInt8 modified[BasinFlagCount] = {};
        RunBasinSettingsPair(settings, modified, 2, 0);
    });
    AddPair(openers, ColouredAreaBasicDlgId, 36, ColouredAreaAdvancedDlgId, [] {
        PaintCls paint;
        MV_List<PaintInfo> polygons;
        // One default entry keeps the polygon list from being empty when the dialog gets its
        // address.
        polygons.Insert(PaintInfo{}, -1);
        const Int32 existing = 1;
        PaintSettingsDialog(paint, &polygons, &existing, true, nullptr, nullptr, nullptr);
    });
    AddPair(openers, SidewalkBasicDlgId, 28, SidewalkAdvancedDlgId, [] {
        SidewalkSettings settings{};
        UInt8 modified[SidewalkFlagCount] = {};
        RunSidewalkSettingsPair(settings, modified, 0, 0, 0);
    });
    AddPair(openers, BuildingBasicDlgId, 36, BuildingAdvancedDlgId, [] {
        BuildingSettings settings{};
        // Filled with the defaults before the pair runs, as for the plateau.
        settings.SetDefaults();
        UInt8 modified[BuildingFlagCount] = {};
        const double base = 100.0, rise = 2.5;
        RunBuildingSettingsPair(settings, modified, &base, &rise, 0, 0, 0, 0, 2, 0);
    });
    AddPair(openers, SpotHeightBasicDlgId, 39, SpotHeightAdvancedDlgId, [] {
        MarkerSettings settings{};
        UInt8 modified[MarkerFlagCount] = {};
        RunMarkerSettingsPair(settings, modified, true, false, false, 2, 0);
    });
    AddPair(openers, WallBasicDlgId, 34, WallAdvancedDlgId, [] {
        WallSettings settings{};
        UInt8 modified[WallFlagCount] = {};
        RunWallSettingsPair(settings, modified, 2, 0);
    });
    AddPair(openers, RetainingWallBasicDlgId, 36, RetainingWallAdvancedDlgId, [] {
        RetainingWallSettings settings{};
        UInt8 modified[RetainingWallFlagCount] = {};
        double thickness = 0.3;
        RunRetainingWallSettingsPair(settings, modified, thickness, 0, 0, 0);
    });
    AddPair(openers, TreeBasicDlgId, 59, TreeAdvancedDlgId, [] {
        TreeSettings settings{};
        UInt8 modified[TreeFlagCount] = {};
        RunTreeSettingsDialogs(settings, modified, 2, 0);
    });
    // Shares the settings type and flag count of the tree pair above, but has its own two dialogs
    // and is entered through another function.
    AddPair(openers, Tree2DBasicDlgId, 37, Tree2DAdvancedDlgId, [] {
        TreeSettings settings{};
        UInt8 modified[TreeFlagCount] = {};
        Tree2DSettingsDlg(settings, modified);
    });
    AddPair(openers, TerrainBasicDlgId, 47, TerrainAdvancedDlgId, [] {
        TerrainSettings settings{};
        // The terrain pair also takes contour settings, so it gets a second record and a second
        // flag array. That array has 27 entries, like the one passed to the contour pair.
        ContourSettings contour{};
        UInt8 modified[19] = {};
        UInt8 contourModified[27] = {};
        UInt16 morphology = 0;
        double offset = 0.0;
        RunTerrainSettingsPair(settings, modified, contour, contourModified,
                               TerrainDlgModeCreation, 2, 0, 90.0, 120.0, morphology, offset);
    });
    AddPair(openers, CameraBasicDlgId, 9, CameraAdvancedDlgId, [] {
        double distance = 3.0;
        RunCameraSettingsPair(distance, 10.0, 2);
    });
    AddPair(openers, PrefsBasicDlgId, 15, PrefsAdvancedDlgId, [] {
        // Both actions are empty functions: they can be called but do nothing. The dialog records
        // keep only a pointer to this object, so it has to outlive both dialogs.
        const SettingsCaptureActions actions{[] {}, [] {}};
        PrefsDlgData basic;
        basic.actions = &actions;
        if (!PrefsBasicDlg(basic) && basic.switchRequested != 0) {
            PrefsDlgData advanced;
            // The advanced record is a fresh one and does not take the pointer over from the basic
            // record, so it is set again.
            advanced.actions = &actions;
            PrefsAdvancedDlg(advanced);
        }
    });
    // The import layer's pairs, through their loops; the shapefile pairs show their results
    // page (a tab page) with them.
    AddPair(openers, 32568, 35, 32500, [] {
        TextFileCls importer;
        RunTextImportDialogs(importer);
    });
    AddPair(openers, 32569, 33, 32501, [] {
        TextFileCls importer;
        ImportResultsLoop(importer);
    });
    AddPair(openers, 32570, 36, 32510, [] {
        DXFFileCls importer;
        DxfOptionsLoop(importer);
    });
    AddPair(openers, 32567, 14, 32514, [] {
        TxtExportRec record{};
        ShowTxtExportDialogs(record);
    });
    // The two numbers after the lambda are the page ids: the basic opener looks for 32571 and
    // 32573, the advanced one for 32532 and 32531.
    AddPair(openers, 32571, 12, 32532, [] {
        ShpImportRec record;
        ShpGisOptionsLoop(record);
    }, 32573, 32531);
    // No page ids are given, so both stay 0 and only the two dialogs themselves are looked for.
    AddPair(openers, 32572, 12, 32535, [] {
        ShpImportRec record;
        ShpTerrainOptionsLoop(record);
    });
    // The grid import's advanced dialog is shown only by a caller that asks for it.
    AddAlone<ASCFile::ASCFileCls>(openers, 32577, [](auto& importer) { AscOptionsLoop(importer); });
    // Opened directly and cancelled, without passing through a basic dialog's switch, so no switch
    // answer is queued.
    AddAlone<ASCFile::ASCFileCls>(openers, 32576, [](auto& importer) {
        ImportOptionsRecord record;
        AscImportAdvancedDlg(record, importer);
    });
    // SOSI: the object types by mode, the results, the locator.
    AddAlone<SOSIFileCls>(openers, 32543, [](auto& importer) { SosiObjectTypeDlg(importer); });
    AddAlone<SOSIFileCls>(openers, 32539, [](auto& importer) { SOSIGDLDlg(importer).Run(); });
    AddAlone<SOSIFileCls>(openers, 32542, [](auto& importer) { SOSI2DDlg(importer).Run(); });
    AddAlone<SOSIFileCls>(openers, 32544, [](auto& importer) {
        ImportResultsRecord record;
        SosiResultsFilterDlg(record, importer);
    });
    AddAlone<SOSIFileCls>(openers, 32540, [](auto& importer) {
        ImportResultsRecord record;
        SosiResultsDlg(record, importer);
    });
    AddAlone<LocatorRec>(openers, 32541, [](auto& locator) { CoordinateLocatorDlg(locator); });
    // Dialogs of their own.
    AddAlone<CurveSegmentationRec>(openers, CurveSegmentationDlgId,
                                   [](auto& settings) { RunCurveSegmentationDlg(settings, HUGE_VAL); });
    // MeshConversionDlg is not given a record, so Int16 merely fills the template parameter and
    // the lambda ignores it. The two choice dialogs below do use theirs, by address.
    AddAlone<Int16>(openers, MeshConversionDlgId, [](auto&) { MeshConversionDlg(false); });
    AddAlone<Int16>(openers, 32530, [](auto& choice) { ShapeImportChoiceDlg(&choice); });
    AddAlone<Int16>(openers, 32538, [](auto& choice) { SosiImportStepsDlg(&choice); });
    AddAlone<Int16>(openers, 32730, [](auto&) {
        ShowAboutDialog(MV_String("Glebixon", MV_EncodingSystem), 1, 1,
                        MV_String("Version", MV_EncodingSystem));
    });
    // The notice's Cancel is hidden: the user confirms it.
    openers.push_back({{WorkInProgressDlgId}, [] {
        // AddAlone would queue a click on item 2, so this opener is added by hand with a click on
        // item 1.
        Answer("dialog " + std::to_string(WorkInProgressDlgId) + ": click 1");
        SettingsDlgHead record;
        WorkInProgressDlg(record);
    }});
    return openers;
}

// Modeless dialogs: opened, read as they are, and closed.
struct ModelessOpener {
    Int16 dialog;
    std::function<void()> open;
    // Runs after the state has been read. It may be empty, as it is for dialog 32400.
    std::function<void()> close;
};

std::vector<ModelessOpener> ModelessOpeners()
{
    return {
        {PointPaletteDlgId,
         [] {
             // Static, so that the settings outlive this lambda: the palette is still open when
             // the lambda returns and is closed by a separate call.
             static PointSettings section{};
             PointPalette(PointPaletteState, 0, section);
         },
         [] { ClosePointPalette(PointPaletteState); }},
        // The palette asks for the library folder the first time it opens.
        {32400, [] { Answer("folder cancel"); OpenPalette(); }, [] {}},
    };
}

class DialogPicturesTest : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so a module that cannot be
        // read gives this one error and not one for each dialog.
        ASSERT_TRUE(StandIn::ServeModuleResources(GLEBIXON_BUILD_DIR "/libglebixon22.so", &error))
            << error;
        // Set for each test, so that the walk does not depend on a language chosen elsewhere.
        LanguageIndex = 1;
    }
};

// Works in three passes: the openers that queue answers and leave a record of each dialog shown,
// the modeless dialogs read while open, and a comparison of the ids walked with the resource
// files. The last pass catches a dialog added to the files without an opener.
TEST_F(DialogPicturesTest, EveryPictureIsSetWhenTheDialogOpens)
{
    const std::map<Int16, ResourceDialog> dialogs = ReadResourceDialogs();
    // With no dialogs read, the comparison at the end would pass without checking anything.
    ASSERT_GT(dialogs.size(), 0u);
    std::set<Int16> walked;
    for (const Opener& opener : Openers()) {
        SCOPED_TRACE("dialog " + std::to_string(opener.dialogs.front()));
        const size_t before = StandIn::ShownDialogs().size();
        opener.open();
        // An answer left over means that an expected dialog did not take it, and it would still be
        // in the queue when the next opener runs.
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
        const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
        for (Int16 id : opener.dialogs) {
            bool found = false;
            // The loop does not stop at the first match: a dialog that is shown more than once by
            // an opener is checked at each showing.
            for (size_t i = before; i < shown.size(); ++i) {
                if (shown[i].id != id)
                    continue;
                found = true;
                EXPECT_EQ(Join(ItemsWithoutPicture(shown[i])), "")
                    << "items of dialog " << id << " without a picture";
            }
            EXPECT_TRUE(found) << "dialog " << id << " was not shown";
            // Counted as walked even if it was not shown, so the missing dialog is reported once,
            // above, and not again as having no opener.
            walked.insert(id);
        }
    }
    for (const ModelessOpener& opener : ModelessOpeners()) {
        SCOPED_TRACE("dialog " + std::to_string(opener.dialog));
        opener.open();
        StandIn::ShownDialog state;
        bool visible = false;
        // The state has to be read between open and close. A dialog that is not open ends the test
        // here, since there would be no items to look at.
        ASSERT_TRUE(StandIn::ModelessDialogState(opener.dialog, &state, &visible));
        EXPECT_EQ(Join(ItemsWithoutPicture(state)), "")
            << "items of dialog " << opener.dialog << " without a picture";
        opener.close();
        walked.insert(opener.dialog);
    }
    // Every dialog with a picture item is walked.
    for (const auto& [id, dialog] : dialogs) {
        // Dialogs without picture items need no opener. The set holds each id once however often
        // it was walked, so the count is 0 or 1.
        if (dialog.pictures) {
            EXPECT_EQ(walked.count(id), 1u) << "dialog " << id << " of " << dialog.file
                                            << " has pictures and no opener in the walk";
        }
    }
}

// The stand-in's item model: which items show a picture, and that one set shows.
class PictureItemsTest : public TestResources::ServedDialogsTest {
protected:
    // One dialog with a mix of item kinds and a single icon, so that each case of the picture rule
    // can be told apart by its item id.
    TestResources::Blob Resources() const override
    {
        TestResources::Blob blob;
        using TestResources::Item;
        Item plainRadio{3, DG_ITEM_RADIO, 10, 40, 60, 20};
        // Copied so that the two radios differ only in their id and the picture mark, which shows
        // that the mark alone decides.
        Item pictureRadio = plainRadio;
        pictureRadio.id = 4;
        pictureRadio.picture = true;
        Item pictureCheck{5, DG_ITEM_CHECKBOX, 10, 70, 60, 20};
        pictureCheck.picture = true;
        blob.AddDialog({32001, 200, 200, "Pictures",
                        {{1, DG_ITEM_BUTTON, 10, 160, 60, 26, "OK"},
                         {2, DG_ITEM_PICTURE, 10, 10, 32, 24},
                         plainRadio, pictureRadio, pictureCheck,
                         {6, DG_ITEM_ICONBUTTON, 80, 160, 30, 26},
                         {7, DG_ITEM_ICON, 80, 10, 32, 24},
                         {8, DG_ITEM_TEXT, 80, 40, 60, 20},
                         {9, DG_ITEM_PICTURE, 80, 70, 32, 24}}});
        // This is the only icon served, so 32542, which the test sets on item 7, finds nothing.
        // The number is an icon id here and has no tie to the dialog 32541 of the walk.
        blob.AddIcon(32541, "layer");
        return blob;
    }
};

TEST_F(PictureItemsTest, PictureKindsAndStylesNeedAPicture)
{
    // The code sets the picture of items 2 and 5 only; 4 and 6 stay empty, 7 names no icon, 9
    // is hidden.
    static const auto proc = [](Int16 message, Int16 dialId, Int16 item, void*, void*) -> Int16 {
        // Pictures are set at the init message, before the queued click arrives, as a dialog's own
        // code does when it opens.
        if (message == DG_MSG_INIT) {
            const GSResModule module = ACAPI_GetOwnResModule();
            DGSetItemImage(dialId, 2, module, 32541);
            DGSetItemImage(dialId, 5, module, 32541);
            DGSetItemImage(dialId, 7, module, 32542);
            DGHideItem(dialId, 9);
        }
        // The click on item 1 returns 1, which ends the dialog; other messages return 0 and leave
        // it open.
        return message == DG_MSG_CLICK ? item : Int16(0);
    };
    Answer("dialog 32001: click 1");
    DGModalDialog(ACAPI_GetOwnResModule(), 32001, ACAPI_GetOwnResModule(), proc, nullptr);
    const StandIn::ShownDialog shown = StandIn::ShownDialogs().back();
    std::vector<Int16> pictures;
    for (const StandIn::ShownItem& item : shown.items)
        if (item.picture)
            pictures.push_back(item.id);
    // Item 9 is listed although it is hidden, since the kind decides here and not the visibility.
    // The plain button 1, the plain radio 3 and the text 8 are left out.
    EXPECT_EQ(Join(pictures), "2 4 5 6 7 9");
    // Of those six, 2 and 5 have an image and 9 is hidden, which leaves 4, 6 and 7. Item 7 shows
    // that setting an icon that does not exist counts as no picture.
    EXPECT_EQ(Join(ItemsWithoutPicture(shown)), "4 6 7");
}

}  // namespace
