// tests/host/CameraElementsTest.cpp - cameras, camera sets and the display options.
//
// A camera is made only into a set that exists and after a camera of that set; cameras stream
// their view cone and line of sight in plan; the display options go out with 'GDOP', come in
// with 'CDOP', stay outside undo and come back from the project file.
#include "HostElements.h"
#include "StandIn.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include "HostTableTesting.h"
#include "tests/testing/ProjectBuilders.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using host_table_testing::Slot;
using project_builders::Record;

// The host takes a plain function and an untyped context, so the context carries a pointer to a
// std::function. That object must stay alive until the call has returned.
GSErrCode RunBody(void* context)
{
    return (*static_cast<std::function<GSErrCode()>*>(context))();
}

// Makes the element in a step of its own; the host's answer (a refused creation rolls back).
GSErrCode Create(API_Element& element)
{
    // The lambda writes the creation's answer here, and Create returns it in place of the undo
    // command's own result.
    GSErrCode made = NoError;
    std::function<GSErrCode()> body = [&] {
        made = Slot<HostProc_Element_Create>(Slot_Element_Create)(0, &element, nullptr);
        // The same code is passed on to the host, which decides by it whether the step is kept.
        return made;
    };
    Slot<HostProc_CallUndoableCommand>(Slot_CallUndoableCommand)(0, u"test", RunBody, &body);
    return made;
}

// Looks 4 m along +y from projected coordinates with a 90 degree view cone. The guids are not
// checked here, so the tests can pass wrong ones on purpose.
API_Element Camera(const API_Guid& set, const API_Guid& previous)
{
    API_Element camera = Record(API_CameraID);
    camera.camera.camSetGuid = set;
    camera.camera.prevCam = previous;
    camera.camera.perspCam.pos = {5e5, 6.6e6};
    camera.camera.perspCam.target = {5e5, 6.6e6 + 4.0};
    camera.camera.perspCam.viewCone = std::numbers::pi / 2.0;
    return camera;
}

GSErrCode Environment(Int32 code, API_DisplayOptions* options)
{
    return Slot<HostProc_Environment>(Slot_Environment)(0, code, options, nullptr);
}

// Each test starts with a call to FreshHost, which the element counts and the default options
// below depend on.
class CameraElementsTest : public ::testing::Test {
protected:
    void SetUp() override { host_table_testing::FreshHost(); }
    void TearDown() override { scenario_failures::FailOnUnreported(); }
};

TEST_F(CameraElementsTest, ACameraBelongsToASetThatExists)
{
    API_Element set = Record(API_CamSetID);
    ASSERT_EQ(Create(set), NoError);
    API_Element other = Record(API_CamSetID);
    ASSERT_EQ(Create(other), NoError);
    API_Element first = Camera(set.header.guid, APINULLGuid);
    ASSERT_EQ(Create(first), NoError);
    // The first camera follows none and passes the null guid; the second names the first, which is
    // of the same set.
    API_Element second = Camera(set.header.guid, first.header.guid);
    EXPECT_EQ(Create(second), NoError);

    API_Element orphan = Camera(APINULLGuid, APINULLGuid);
    EXPECT_EQ(Create(orphan), APIERR_BADPARS) << "no set";
    API_Element setless = Camera(first.header.guid, APINULLGuid);
    EXPECT_EQ(Create(setless), APIERR_BADPARS) << "a camera is no set";
    // Both guids exist and are of the right kind; only the pairing is wrong, as the first camera
    // belongs to the other set.
    API_Element strayed = Camera(other.header.guid, first.header.guid);
    EXPECT_EQ(Create(strayed), APIERR_BADPARS) << "the previous camera is of another set";
    API_Element afterSet = Camera(set.header.guid, set.header.guid);
    EXPECT_EQ(Create(afterSet), APIERR_BADPARS) << "the previous is no camera";
    // Two accepted cameras and two sets: the four refused creations must leave no element behind.
    EXPECT_EQ(StandIn::ElementList(API_CameraID).size(), 2u);
    EXPECT_EQ(StandIn::ElementList(API_CamSetID).size(), 2u);
}

TEST_F(CameraElementsTest, ACameraShowsItsViewConeAndLineOfSight)
{
    API_Element set = Record(API_CamSetID);
    ASSERT_EQ(Create(set), NoError);
    API_Element camera = Camera(set.header.guid, APINULLGuid);
    ASSERT_EQ(Create(camera), NoError);
    std::vector<std::pair<API_Coord, API_Coord>> lines;
    API_Elem_Head head{};
    head.guid = camera.header.guid;
    // A lambda without captures is needed to pass as a plain callback, and it can reach a static.
    // The pointer is assigned separately because a static's initialiser runs only once, while the
    // list is new on each run.
    static std::vector<std::pair<API_Coord, API_Coord>>* out = nullptr;
    out = &lines;
    ASSERT_EQ(Slot<HostProc_Element_ShapePrims>(Slot_Element_ShapePrims)(
                  0, &head,
                  [](const API_ShapePrim* prim, const void*, const void*, const void*) {
                      // Primitives of other kinds are passed over, so only lines count towards the
                      // three expected.
                      if (prim->head.kind == APIShapePrim_Line)
                          out->push_back({prim->line.begC, prim->line.endC});
                      return NoError;
                  }),
              NoError);
    ASSERT_EQ(lines.size(), 3u);
    // Half of the 90 degree cone is 45 degrees to either side of the view direction. A cone side
    // of length 1 therefore ends about 0.7071 across and 0.7071 ahead of the camera.
    const double half = std::sqrt(0.5);
    // In the order they are streamed: the cone's right side, its left side, then the line of sight
    // to the target 4 m ahead.
    const API_Coord ends[] = {{5e5 + half, 6.6e6 + half}, {5e5 - half, 6.6e6 + half},
                              {5e5, 6.6e6 + 4.0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].first.x, 5e5);
        EXPECT_EQ(lines[i].first.y, 6.6e6);
        EXPECT_NEAR(lines[i].second.x, ends[i].x, 1e-9) << i;
        EXPECT_NEAR(lines[i].second.y, ends[i].y, 1e-9) << i;
    }
}

TEST_F(CameraElementsTest, DisplayOptionsStayOutsideUndoAndGoWithTheProject)
{
    API_DisplayOptions options{};
    ASSERT_EQ(Environment(APICode("GDOP"), &options), NoError);
    EXPECT_EQ(options.cameraDisplay, 1);
    EXPECT_EQ(options.hotspotDisplay, 1);
    EXPECT_EQ(Environment(APICode("GDOP"), nullptr), APIERR_BADPARS);

    // The set gives Undo a step to take back. The options change after it, so if they belonged to
    // that step, undoing would bring back 1.
    API_Element set = Record(API_CamSetID);
    ASSERT_EQ(Create(set), NoError);
    options.cameraDisplay = 2;
    ASSERT_EQ(Environment(APICode("CDOP"), &options), NoError);
    ASSERT_TRUE(StandIn::Undo());
    EXPECT_EQ(StandIn::DisplayOptions().cameraDisplay, 2) << "undo leaves the options";

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "glebixon-camera-options.json";
    std::string error;
    ASSERT_TRUE(StandIn::SaveProjectFile(file.string(), &error)) << error;
    // The options in memory are set to 0 after saving. The 2 read at the end can then come only
    // from the file, not from the default 1 or from what was left in memory.
    options.cameraDisplay = 0;
    ASSERT_EQ(Environment(APICode("CDOP"), &options), NoError);
    ASSERT_TRUE(StandIn::OpenProjectFile(file.string(), &error)) << error;
    std::filesystem::remove(file);
    // Read into a fresh, zeroed record, so neither value can be left over from the options set
    // above.
    API_DisplayOptions read{};
    ASSERT_EQ(Environment(APICode("GDOP"), &read), NoError);
    EXPECT_EQ(read.cameraDisplay, 2);
    EXPECT_EQ(read.hotspotDisplay, 1);
}

}  // namespace
