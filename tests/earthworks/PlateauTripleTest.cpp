// tests/earthworks/PlateauTripleTest.cpp - the plateau tool's triple maker when the host fails
// it: a fault at every element creation (the draping probes, cut, fill, result), at every
// change (the lowered bottom, the link parameters), at every tag and at each solid link leaves
// the project as it was, with no undo entry, and the tool reports 43; the operators layer is
// open while the bodies are made and has its status back afterwards. At projected coordinates.
#include "tests/earthworks/CalculationFixture.h"
#include "tests/testing/LayerBuilders.h"

#include "earthworks/DiggingCls.h"
#include "terrain/TerrainServices.h"

#include "StandInModel.h"
#include "StandInProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

using namespace calculation_fixture;

constexpr double X0 = 512000.0;
constexpr double Y0 = 6600000.0;
constexpr Int16 ClosedLayer = APILay_Hidden | APILay_Locked;

// A plane z = 10 + 0.02 dx - 0.01 dy over 100 x 80, its bottom at 0.
terrain_shapes::Terrain Plane()
{
    terrain_shapes::Terrain t;
    terrain_shapes::Contour outline;
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 80.0}, {0.0, 80.0}})
        outline.push_back({X0 + dx, Y0 + dy, 10.0 + 0.02 * dx - 0.01 * dy});
    t.contours.push_back(outline);
    t.level = 0.0;
    t.skirt = 10.0;
    return t;
}

// What the wrapped host calls saw in one run of the tool.
struct Seen {
    Int32 objectCreations = 0;        // objects whose creation was asked
    std::set<Int32> failedObjects;    // their places (1 cut, 2 fill, 3 result) that failed
    std::vector<Int32> operatorsLayerStatus;  // the operators layer's status at each object
    Int32 linkCalls = 0;              // links of objects asked
    Int32 failLink = 0;               // the link call (from 1) to refuse; 0 none
    Int16 operatorsLayer = 0;
};
Seen seen;
HostProc_Element_Create hostCreate = nullptr;
HostProc_Element_SolidLink_Create hostLink = nullptr;

GSErrCode WatchedCreate(API_Token token, API_Element* element, API_ElementMemo* memo)
{
    const bool object = element != nullptr && element->header.typeID == API_ObjectID;
    if (object) {
        ++seen.objectCreations;
        if (element->header.layer == seen.operatorsLayer)
            seen.operatorsLayerStatus.push_back(layer_builders::LayerStatus(seen.operatorsLayer));
    }
    const GSErrCode err = hostCreate(token, element, memo);
    if (object && err != NoError)
        seen.failedObjects.insert(seen.objectCreations);
    return err;
}

GSErrCode WatchedLink(API_Token token, const API_Guid* target, const API_Guid* op,
                      Int32 operation, Int32 flags)
{
    // The draping probes link helper slabs; the triple's links have an object as operator.
    API_Element element{};
    if (op != nullptr && StandIn::GetElement(*op, &element) &&
        element.header.typeID == API_ObjectID && ++seen.linkCalls == seen.failLink)
        return APIERR_GENERAL;
    return hostLink(token, target, op, operation, flags);
}

class PlateauTripleTest : public CalculationFixture {
protected:
    void SetUp() override
    {
        CalculationFixture::SetUp();
        hostCreate = reinterpret_cast<HostProc_Element_Create>(table_[Slot_Element_Create]);
        hostLink = reinterpret_cast<HostProc_Element_SolidLink_Create>(
            table_[Slot_Element_SolidLink_Create]);
        table_[Slot_Element_Create] = reinterpret_cast<void*>(WatchedCreate);
        table_[Slot_Element_SolidLink_Create] = reinterpret_cast<void*>(WatchedLink);
        HostInterface::BindTable(table_.data());
        seen = Seen{};
        seen.operatorsLayer = layer_builders::AddLayer("GX_Operators", ClosedLayer);
        terrain_ = MakeTerrain(Plane());
        EXPECT_TRUE(StandIn::UserAction("hatch", [&] {
            hatch_ = StandIn::DrawElement(API_HatchID, {{X0 + 20, Y0 + 20, 0},
                                                        {X0 + 60, Y0 + 20, 0},
                                                        {X0 + 60, Y0 + 50, 0},
                                                        {X0 + 20, Y0 + 50, 0},
                                                        {X0 + 20, Y0 + 20, 0}});
            return hatch_ != APINULLGuid;
        }));
        file_ = std::filesystem::temp_directory_path() /
                ("glebixon-plateau-triple-" + std::to_string(::getpid()) + ".gxp");
    }
    void TearDown() override
    {
        StandIn::StopElementErrors();
        std::filesystem::remove(file_);
        CalculationFixture::TearDown();
    }

    // The project as the file holds it, links included, line by line; the host's GUID and
    // stamp counters left out (a GUID once given is never given again, even after a roll-back).
    std::vector<std::string> ProjectBytes() const
    {
        std::string error;
        EXPECT_TRUE(StandIn::SaveProjectFile(file_.string(), &error)) << error;
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf() << StandIn::SolidLinksFileText();
        std::istringstream text(bytes.str());
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);)
            if (line.find("\"nextGuid\"") == std::string::npos &&
                line.find("\"nextStamp\"") == std::string::npos)
                lines.push_back(line);
        return lines;
    }
    // The first line where two projects differ; empty when they are the same.
    static std::string FirstDifference(const std::vector<std::string>& a,
                                       const std::vector<std::string>& b)
    {
        for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            const std::string x = i < a.size() ? a[i] : "(end)";
            const std::string y = i < b.size() ? b[i] : "(end)";
            if (x != y)
                return "line " + std::to_string(i + 1) + ": " + x.substr(0, 200) + " | " +
                       y.substr(0, 200);
        }
        return "";
    }

    // The tool's command with the basic dialog confirmed: its message.
    Int32 RunTool(double level)
    {
        PlateauSettings section;
        section.Clear();
        SetDefaultPlateauSettings(section);
        section.level = level;
        DiggingCls tool;
        tool.section = &section;
        StandIn::DialogAnswer answer;
        std::string error;
        EXPECT_TRUE(StandIn::ParseDialogAnswer("dialog 32553: click 1", &answer, &error));
        StandIn::QueueDialogAnswer(answer);
        API_Element hatch{};
        EXPECT_TRUE(StandIn::GetElement(hatch_, &hatch));
        seen.objectCreations = 0;
        seen.linkCalls = 0;
        seen.operatorsLayerStatus.clear();
        return tool.NewPlateau(hatch, Reread(terrain_));
    }

    // After a refused command: the project as before, no undo entry, the layer closed again.
    void ExpectUntouched(const std::vector<std::string>& before, Int32 depth)
    {
        EXPECT_EQ(FirstDifference(ProjectBytes(), before), "");
        EXPECT_EQ(StandIn::UndoDepth(), depth);
        EXPECT_EQ(layer_builders::LayerStatus("GX_Operators"), ClosedLayer);
        EXPECT_FALSE(CreatingOwnElements);
        for (const Int32 status : seen.operatorsLayerStatus)
            EXPECT_EQ(status & (APILay_Hidden | APILay_Locked | APILay_Flag4 | APILay_Flag16), 0)
                << "the operators layer open while the bodies are made";
    }

    // A successful run: three objects alike but for the role and the layer (cut and fill on
    // the operators layer, the result on the settings' layer 1), one tag; the layer closed
    // again. Undone for the next case.
    void ExpectMadeAndUndo(Int32 result, size_t objectsBefore)
    {
        EXPECT_EQ(result, 0);
        const std::vector<API_Guid> objects = StandIn::ElementList(API_ObjectID);
        ASSERT_EQ(objects.size(), objectsBefore + 3);
        API_Element made[3];
        for (size_t i = 0; i < 3; ++i)
            ASSERT_TRUE(StandIn::GetElement(objects[objectsBefore + i], &made[i]));
        const char* roles[3] = {"cut", "fill", "result"};
        const Int16 layers[3] = {seen.operatorsLayer, seen.operatorsLayer, 1};
        API_AddParType** defaults = Params("GX3_PLATEAU", {});
        const size_t count = BMGetHandleSize(reinterpret_cast<GSHandle>(defaults)) /
                             sizeof(API_AddParType);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Param(made[i], "operatore"), roles[i]);
            EXPECT_EQ(made[i].header.layer, layers[i]) << roles[i];
            for (const int offset : {203, 253, 303, 353})
                EXPECT_EQ(TagText(made[i], offset), TagText(made[2], offset)) << offset;
            for (size_t p = 0; p < count; ++p) {
                const char* name = (*defaults)[p].name;
                if (std::string(name) != "operatore") {
                    EXPECT_EQ(Param(made[i], name), Param(made[2], name)) << roles[i] << name;
                }
            }
        }
        EXPECT_EQ(TagText(made[0], 203), GuidText(made[2].header.guid));
        EXPECT_EQ(TagText(made[0], 353), GuidText(terrain_.header.guid));
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof(memo));
        memo.params = defaults;
        ACAPI_DisposeElemMemoHdls(&memo);
        EXPECT_EQ(layer_builders::LayerStatus("GX_Operators"), ClosedLayer);
        ASSERT_FALSE(seen.operatorsLayerStatus.empty());
        EXPECT_EQ(seen.operatorsLayerStatus.front() & (APILay_Hidden | APILay_Locked), 0);
        EXPECT_TRUE(StandIn::Undo());
    }

    API_Element terrain_{};
    API_Guid hatch_ = APINULLGuid;
    std::filesystem::path file_;
};

// Each call of the operation fails in turn, from the first on, until a run meets no fault.
TEST_F(PlateauTripleTest, AFaultAtAnyHostCallLeavesTheProjectAsItWas)
{
    const struct {
        const char* what;
        StandIn::ElementOperation operation;
        double level;  // -5: below the terrain's bottom, which is lowered first
    } cases[] = {
        {"creations", StandIn::ElementOperation::Create, 10.5},
        {"changes, the bottom lowered", StandIn::ElementOperation::Change, -5.0},
        {"changes", StandIn::ElementOperation::Change, 10.5},
        {"tags", StandIn::ElementOperation::SetUserData, 10.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen.failedObjects.clear();
        const size_t objects = StandIn::ElementList(API_ObjectID).size();
        bool completed = false;
        for (Int32 k = 0; k < 60 && !completed; ++k) {
            SCOPED_TRACE("fault at call " + std::to_string(k + 1));
            const std::vector<std::string> before = ProjectBytes();
            const Int32 depth = StandIn::UndoDepth();
            StandIn::InjectElementErrorAfter(k, c.operation, APIERR_GENERAL);
            const Int32 result = RunTool(c.level);
            const bool fired = StandIn::InjectedElementErrors() > 0;
            StandIn::StopElementErrors();
            if (!fired) {
                completed = true;
                ExpectMadeAndUndo(result, objects);
                continue;
            }
            EXPECT_EQ(result, 43);
            ExpectUntouched(before, depth);
        }
        EXPECT_TRUE(completed);
        if (c.operation == StandIn::ElementOperation::Create) {
            EXPECT_EQ(seen.failedObjects, (std::set<Int32>{1, 2, 3}))
                << "the cut, the fill and the result each failed once";
        }
    }
}

TEST_F(PlateauTripleTest, AFailedLinkLeavesTheProjectAsItWas)
{
    for (const Int32 link : {1, 2}) {
        SCOPED_TRACE(link == 1 ? "the cut's link" : "the fill's link");
        const std::vector<std::string> before = ProjectBytes();
        const Int32 depth = StandIn::UndoDepth();
        seen.failLink = link;
        EXPECT_EQ(RunTool(10.5), 43);
        seen.failLink = 0;
        EXPECT_GE(seen.linkCalls, link);
        ExpectUntouched(before, depth);
    }
    const size_t objects = StandIn::ElementList(API_ObjectID).size();
    ExpectMadeAndUndo(RunTool(10.5), objects);
}

}  // namespace
