// tests/host/ProjectLegacyTest.cpp - project files of an earlier version: the conversion event,
// element numbers through HostGuidFromIndex, and the compact element entries with bad input.
#include "Host.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInLegacy.h"
#include "StandInProject.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Filled by Events, a plain function to which the host passes no test state, so the list has to
// live at namespace scope. SetUp empties it for each test, and tests clear it again before an open
// whose events they compare.
std::vector<Int32> events;

GSErrCode Events(Int32 code, Int32)
{
    events.push_back(code);
    return NoError;
}

const char* const FloorPlan = "0000F100-0000-4000-8000-0000000000F1";
const char* const Mesh = "00000012-0000-4000-8000-0000000000AA";

// A project file around the element entries.
std::string ProjectText(const std::string& elements, bool older = true)
{
    // The entries are pasted between the brackets as they come, so elements must already be JSON
    // objects separated by commas. With older set, one more member is written and nothing else
    // differs, which lets the first test compare the events of two otherwise equal files.
    return std::string("{\"format\": \"glebixon-host-project\", \"version\": 1, ") +
           (older ? "\"olderVersion\": true, " : "") + "\"floorPlan\": \"" + FloorPlan +
           "\", \"nextGuid\": 1, \"nextStamp\": 10, \"currentStory\": 0, \"stories\": "
           "[{\"index\": 0, \"level\": 0, \"name\": \"G\"}], \"attributes\": [], \"defaults\": "
           "[], \"moduleData\": [], \"elements\": [" +
           elements + "]}";
}

// Three points are given and no closing one, so the host has to close the contour itself: the
// first test expects nCoords 4. The tag key 28 is the byte position at which the text is read
// back.
const std::string MeshEntry = std::string("{\"guid\": \"") + Mesh +
                              "\", \"number\": 12, \"type\": 10, \"points\": [[0, 0, 1], [4, 0, "
                              "2], [4, 3, 3]], \"tag\": {\"0\": \"5\", \"28\": \"12_345\"}}";

class ProjectLegacy : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        table_ = StandIn::BuildFunctionTable(0x160001);
        StandIn::Host().projectHandler = Events;
        StandIn::Host().projectEventMask = -1;
        events.clear();
    }
    void TearDown() override
    {
        std::filesystem::remove(file_);
        StandIn::ResetHost();
        scenario_failures::FailOnUnreported();
    }
    bool Open(const std::string& text, std::string* error)
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before OpenProjectFile reads it.
        std::ofstream(file_) << text;
        return StandIn::OpenProjectFile(file_, error);
    }
    // Goes through the function table and not by a direct call, so the cast must match the slot's
    // signature. The host's answer is returned unchanged, and guid holds what the host wrote.
    GSErrCode GuidOf(const std::string& reference, Int32 number, API_Guid* guid)
    {
        API_Guid ref{};
        StandIn::ParseGuidText(reference, &ref);
        return reinterpret_cast<HostProc_HostGuidFromIndex>(
            table_[size_t(Slot_HostGuidFromIndex)])(0, &ref, number, guid);
    }

    std::vector<void*> table_;
    // The process id keeps test processes that run side by side from writing over each other's
    // file.
    const std::string file_ = (std::filesystem::temp_directory_path() /
                               ("glebixon-legacy-test-" + std::to_string(getpid()) + ".json"))
                                  .string();
};

TEST_F(ProjectLegacy, AnOlderProjectIsAnnouncedAndItsNumbersGiveGuids)
{
    std::string error;
    ASSERT_TRUE(Open(ProjectText(MeshEntry), &error)) << error;
    EXPECT_EQ(events, (std::vector<Int32>{APINotify_Close, APINotify_Open, APINotify_ConvertUnId}));
    API_Element mesh{};
    ASSERT_TRUE(StandIn::GetElement(StandIn::ElementList().at(0), &mesh));
    EXPECT_EQ(StandIn::GuidText(mesh.header.guid), Mesh);
    EXPECT_EQ(mesh.mesh.poly.nCoords, 4);  // the contour is closed
    std::vector<char> tag;
    ASSERT_TRUE(StandIn::ElementUserData(mesh.header.guid, &tag));
    EXPECT_EQ(std::string(tag.data() + 28), "12_345");

    // MeshEntry carries the number 12, and 13 belongs to no element. The last row asks for 12 with
    // the mesh's GUID as reference in place of the floor plan's. A number is found only together
    // with its project's floor plan, and a miss leaves a zero GUID.
    const struct {
        const char* reference;
        Int32 number;
        GSErrCode result;
        const char* guid;
    } cases[] = {
        {FloorPlan, 12, NoError, Mesh},
        {FloorPlan, 13, APIERR_BADID, "00000000-0000-0000-0000-000000000000"},
        {Mesh, 12, APIERR_BADID, "00000000-0000-0000-0000-000000000000"},
    };
    for (const auto& c : cases) {
        API_Guid guid{};
        EXPECT_EQ(GuidOf(c.reference, c.number, &guid), c.result) << c.number;
        EXPECT_EQ(StandIn::GuidText(guid), c.guid) << c.number;
    }
    // The numbers belong to that project only.
    StandIn::NewProject();
    API_Guid guid{};
    EXPECT_EQ(GuidOf(FloorPlan, 12, &guid), APIERR_BADID);

    events.clear();
    ASSERT_TRUE(Open(ProjectText(MeshEntry, false), &error)) << error;
    EXPECT_EQ(events, (std::vector<Int32>{APINotify_Close, APINotify_Open}));
}

TEST_F(ProjectLegacy, BadCompactEntriesLeaveTheProjectAsItWas)
{
    const std::string guid = std::string("\"guid\": \"") + Mesh + "\", ";
    const struct {
        std::string entry;
        const char* message;
    } cases[] = {
        {guid + "\"type\": 6, \"params\": 3", "params must be"},
        {guid + "\"type\": 6, \"params\": [[\"a_name_longer_than_thirty_one_bytes\", 1]]",
         "bad parameter name"},
        {guid + "\"type\": 6, \"params\": [[\"IDterrain\", true]]", "needs a number or a text"},
        {guid + "\"type\": 10, \"tag\": {\"600\": \"x\"}", "bad tag field"},
        {guid + "\"type\": 10, \"tag\": {\"598\": \"xyz\"}", "bad tag field"},
        {guid + "\"type\": 10, \"tag\": {\"-1\": \"x\"}", "bad tag field"},
        {guid + "\"type\": 19, \"points\": [[0, 0, 0], [1, 0, 0], [1, 1, 0]]",
         "points need an area element"},
        {guid + "\"type\": 10, \"points\": [[0, 0, 0], [1, 0, 0]]", "three points"},
        {guid + "\"type\": 10, \"libPart\": \"GX3_ROAD\"", "libPart needs an object"},
        {guid + "\"type\": 6, \"libPart\": \"NO_SUCH_PART\"", "not in the active libraries"},
        {guid + "\"type\": 19, \"markerDatabase\": \"" + FloorPlan + "\"", "markerDatabase"},
        {guid + "\"type\": 10, \"record\": \"0a00\", \"level\": 2", "takes no compact"},
        {"\"guid\": \"12\", \"type\": 6", "bad GUID"},
    };
    std::string error;
    // A good project with one mesh is opened first, so that a refused file has something it could
    // damage. The loop then sees no event and still one element: the refusal has to come before
    // the close event is sent.
    ASSERT_TRUE(Open(ProjectText(MeshEntry), &error)) << error;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        events.clear();
        EXPECT_FALSE(Open(ProjectText("{" + c.entry + "}"), &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(StandIn::ElementList().size(), 1u);
    }
}

}  // namespace
