// tests/host/ProjectFileTest.cpp - project files of the first writer, and the file at survey size.
//
// data/project-first-writer.json was written by the host's first writer (a DOM dumped with an
// indent) from the project that FirstWriterProject builds; it must open as that project, and what
// is saved from it must open the same. GLEBIXON_WRITE_PROJECT_FIXTURE=path writes the project
// with the current writer instead (how the fixture was made).
#include "GSRoot.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInProject.h"
#include "StandInTesting.h"

#include "HostTableTesting.h"
#include "tests/testing/ProjectBuilders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace {

using host_table_testing::Slot;
using project_builders::HandleOf;
using project_builders::Record;
using StandIn::Project;

GSErrCode RunBody(void* context)
{
    return (*static_cast<std::function<GSErrCode()>*>(context))();
}

GSErrCode InStep(std::function<GSErrCode()> body)
{
    return Slot<HostProc_CallUndoableCommand>(Slot_CallUndoableCommand)(0, u"test", RunBody,
                                                                        &body);
}

// A survey point at projected coordinates with its tag as element ID text.
API_Guid TaggedHotspot(double x, double y, double z, const std::u16string& tag)
{
    API_Element element = Record(API_HotspotID);
    element.header.layer = 1;
    element.hotspot.pos = {x, y};
    element.hotspot.height = z;
    element.hotspot.pen = 3;
    API_ElementMemo memo{};
    std::u16string text = tag + u'\0';
    memo.elemInfoString = reinterpret_cast<GS::UniChar**>(
        BMAllocateHandle(Int32(text.size() * sizeof(char16_t)), 0, 0));
    std::memcpy(*memo.elemInfoString, text.data(), text.size() * sizeof(char16_t));
    EXPECT_EQ(InStep([&] {
                  return Slot<HostProc_Element_Create>(Slot_Element_Create)(0, &element, &memo);
              }),
              NoError);
    BMKillHandle(reinterpret_cast<GSHandle*>(&memo.elemInfoString));
    return element.header.guid;
}

void FirstWriterProject()
{
    StandIn::UserAction("draw", [] {
        StandIn::DrawElement(API_MeshID, {{5e5, 6.6e6, 1}, {5e5 + 10, 6.6e6, 2}, {5e5 + 10, 6.6e6 + 10, 3}});
        StandIn::DrawElement(API_LineID, {{5e5, 6.6e6, 0}, {5e5 + 5, 6.6e6 + 5, 0}});
        return true;
    });
    for (int i = 0; i < 3; ++i)
        TaggedHotspot(5e5 + i, 6.6e6 + 2 * i, 100.25 + i, u"P" + std::u16string(1, char16_t(u'1' + i)) + u" KOTE");
    API_Elem_Head head{};
    head.guid = StandIn::ElementList(API_LineID).front();
    std::vector<char> bytes(40);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(200 + i);
    API_ElementUserData data{};
    data.dataVersion = 3;
    data.platformSign = APIPlatformSign_Win;
    data.dataHdl = HandleOf(bytes);
    EXPECT_EQ(InStep([&] {
                  return Slot<HostProc_Element_SetUserData>(Slot_Element_SetUserData)(0, &head,
                                                                                     &data);
              }),
              NoError);
    BMKillHandle(&data.dataHdl);
}

std::string ModelText()
{
    StandIn::ProjectState copy = Project();
    copy.nextGuid = 0;
    copy.nextStamp = 0;
    return StandIn::ProjectToJson(copy);
}

std::string TempFile(const char* name)
{
    return (std::filesystem::temp_directory_path() /
            (std::string(name) + "-" + std::to_string(getpid()) + ".json"))
        .string();
}

class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override { host_table_testing::FreshHost(); }
    void TearDown() override
    {
        StandIn::ResetHost();
        StandIn::HostEnvironment() = StandIn::Environment();
        scenario_failures::FailOnUnreported();
    }
};

TEST_F(ProjectFileTest, AFileOfTheFirstWriterOpensAsTheProjectItWasSavedFrom)
{
    std::string error;
    if (const char* path = std::getenv("GLEBIXON_WRITE_PROJECT_FIXTURE")) {
        FirstWriterProject();
        ASSERT_TRUE(StandIn::SaveProjectFile(path, &error)) << error;
        GTEST_SKIP() << "fixture written to " << path;
    }
    const std::string fixture = std::string(GLEBIXON_TESTS_DIR) + "/host/data/project-first-writer.json";
    ASSERT_TRUE(StandIn::OpenProjectFile(fixture, &error)) << error;
    const std::string opened = ModelText();

    ASSERT_EQ(StandIn::ElementList().size(), 5u);
    const std::vector<API_Guid> points = StandIn::ElementList(API_HotspotID);
    ASSERT_EQ(points.size(), 3u);
    for (size_t i = 0; i < points.size(); ++i) {
        API_Element e{};
        ASSERT_TRUE(StandIn::GetElement(points[i], &e));
        EXPECT_EQ(e.hotspot.pos.x, 5e5 + double(i));
        EXPECT_EQ(e.hotspot.pos.y, 6.6e6 + 2 * double(i));
        EXPECT_EQ(e.hotspot.height, 100.25 + double(i));
        EXPECT_EQ(StandIn::ElemInfoText(StandIn::FindElement(points[i])->memo),
                  u"P" + std::u16string(1, char16_t(u'1' + i)) + u" KOTE");
    }
    const StandIn::StoredElement* line = StandIn::FindElement(StandIn::ElementList(API_LineID).front());
    ASSERT_TRUE(line != nullptr && line->userData);
    EXPECT_EQ(line->userData->dataVersion, 3);
    ASSERT_EQ(line->userData->data.size(), 40u);
    EXPECT_EQ(UInt8(line->userData->data[39]), 239);
    const StandIn::StoredElement* mesh = StandIn::FindElement(StandIn::ElementList(API_MeshID).front());
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->memo.parts[StandIn::MemoCoords].has_value());

    // Built again by hand, the project is the one the file holds (its GUIDs aside).
    const std::string file = TempFile("glebixon-first-writer");
    ASSERT_TRUE(StandIn::SaveProjectFile(file, &error)) << error;
    StandIn::NewProject();
    ASSERT_TRUE(StandIn::OpenProjectFile(file, &error)) << error;
    EXPECT_TRUE(ModelText() == opened) << "what is saved from an old file opens the same";
    std::filesystem::remove(file);
}

// Each element entry is checked as it is read: a file with one bad entry is refused with a
// message that names the fault, and the sound file still reads.
TEST_F(ProjectFileTest, EachElementEntryIsCheckedAsItIsRead)
{
    FirstWriterProject();
    const std::string written = StandIn::ProjectToJson(Project());
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        const char* message;  // part of the error
    } cases[] = {
        {"sound", [](nlohmann::json&) {}, nullptr},
        {"elements not an array", [](nlohmann::json& j) { j["elements"] = nlohmann::json::object(); },
         "must be an array"},
        {"an entry not an object", [](nlohmann::json& j) { j["elements"][1] = 5; },
         "must be an object"},
        {"odd hex", [](nlohmann::json& j) { j["elements"][2]["record"] = "abc"; }, "bad hex"},
        {"record too long",
         [](nlohmann::json& j) { j["elements"][2]["record"] = std::string(2049 * 2, '1'); },
         "record too long"},
        {"GUID and record apart",
         [](nlohmann::json& j) { j["elements"][2]["guid"] = j["elements"][3]["guid"]; },
         "disagree"},
        {"type field apart", [](nlohmann::json& j) { j["elements"][2]["type"] = 5; }, "disagree"},
        {"an entry twice",
         [](nlohmann::json& j) { j["elements"].push_back(j["elements"][2]); }, "used twice"},
        {"coordinates cut inside a record",
         [](nlohmann::json& j) { j["elements"][0]["memo"]["coords"] = "00112233"; }, "cut inside"},
        {"a database GUID that is none",
         [](nlohmann::json& j) { j["elements"][2]["database"]["id"] = "nonsense"; }, "bad GUID"},
    };
    for (const Case& c : cases) {
        nlohmann::json j = nlohmann::json::parse(written);
        c.spoil(j);
        StandIn::ProjectState read;
        std::string error;
        const bool ok = StandIn::ProjectFromJson(j.dump(1), &read, &error);
        if (c.message == nullptr) {
            EXPECT_TRUE(ok) << c.what << ": " << error;
            EXPECT_EQ(read.model.elements.size(), 5u);
            continue;
        }
        EXPECT_FALSE(ok) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

// The writer puts one element a line, each a JSON object of its own, and reads back as written.
TEST_F(ProjectFileTest, ElementsAreWrittenOneALineAndReadBackAsWritten)
{
    FirstWriterProject();
    const std::string written = StandIn::ProjectToJson(Project());
    std::istringstream lines(written);
    size_t entries = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  {\"guid\"", 0) != 0)
            continue;
        if (line.back() == ',')
            line.pop_back();
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object()) << line;
        EXPECT_TRUE(entry.contains("record") && entry.contains("memo")) << line;
        ++entries;
    }
    EXPECT_EQ(entries, 5u);
    StandIn::ProjectState read;
    std::string error;
    ASSERT_TRUE(StandIn::ProjectFromJson(written, &read, &error)) << error;
    EXPECT_EQ(StandIn::ProjectToJson(read), written);
}

// The writer's own layout is read line by line without a JSON tree: it reads the same project
// as the parser does from any other layout, refuses what the parser refuses with the same
// message, and hands every line it does not take (other key orders, spaces) to the parser; a
// file laid out otherwise is parsed as a whole.
TEST_F(ProjectFileTest, TheWritersLinesReadAsTheParserReadsThem)
{
    FirstWriterProject();
    const std::string written = StandIn::ProjectToJson(Project());
    std::vector<std::string> lines;
    std::istringstream in(written);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    size_t first = 0;  // the first element line
    while (first < lines.size() && lines[first].rfind("  {\"guid\"", 0) != 0)
        ++first;
    ASSERT_LT(first + 4, lines.size());
    const auto join = [](const std::vector<std::string>& parts) {
        std::string text;
        for (size_t i = 0; i < parts.size(); ++i)
            text += (i == 0 ? "" : "\n") + parts[i];
        return text;
    };
    const auto replaced = [&](size_t at, const std::string& from, const std::string& to) {
        std::vector<std::string> copy = lines;
        const size_t where = copy[first + at].find(from);
        EXPECT_NE(where, std::string::npos) << from;
        if (where != std::string::npos)
            copy[first + at].replace(where, from.size(), to);
        return join(copy);
    };
    const nlohmann::json tree = nlohmann::json::parse(written);
    const std::string hotspotGuid = tree["elements"][2]["guid"];
    const std::string otherGuid = tree["elements"][3]["guid"];
    std::vector<std::string> doubled = lines;
    doubled.insert(doubled.begin() + std::ptrdiff_t(first + 3), lines[first + 2]);
    std::vector<std::string> commaLost = lines;
    commaLost[first + 1].pop_back();
    // The hotspot's line with its keys in another order and blanks between them.
    nlohmann::json entry = tree["elements"][2];
    std::vector<std::string> reordered = lines;
    std::string other = entry.dump();
    other.insert(other.find(':') + 1, " ");
    reordered[first + 2] = "  " + other + ",";
    const struct Case {
        const char* what;
        std::string text;
        const char* message;  // part of the error; none: read as the written file
    } cases[] = {
        {"as written", written, nullptr},
        {"another layout", tree.dump(1), nullptr},
        {"keys in another order", join(reordered), nullptr},
        {"odd hex", replaced(2, "\"record\":\"", "\"record\":\"a"), "bad hex"},
        {"upper-case hex", replaced(2, "\"record\":\"18", "\"record\":\"1A"), "bad hex"},
        {"type field apart", replaced(2, "\"type\":24", "\"type\":5"), "disagree"},
        {"a type out of range", replaced(2, "\"type\":24", "\"type\":70000"), "disagree"},
        {"GUID and record apart", replaced(2, hotspotGuid, otherGuid), "disagree"},
        {"an entry twice", join(doubled), "used twice"},
        {"coordinates cut inside a record",
         replaced(0, "\"memo\":{\"coords\":\"", "\"memo\":{\"coords\":\"00112233"), "cut inside"},
        {"a database GUID that is none", replaced(2, "\"id\":\"", "\"id\":\"x"), "bad GUID"},
        {"a comma missing between entries", join(commaLost), "not a JSON project file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandIn::ProjectState read;
        std::string error;
        const bool ok = StandIn::ProjectFromJson(c.text, &read, &error);
        if (c.message == nullptr) {
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(StandIn::ProjectToJson(read), written);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// GUID texts as the file writes them (upper case) and as people type them (lower case); the rest
// is refused.
TEST(GuidTextTest, ReadsTheWrittenFormAndRefusesOthers)
{
    struct Case {
        const char* text;
        bool reads;
    } cases[] = {
        {"0A1B2C3D-4E5F-4000-8001-23456789ABCD", true},
        {"0a1b2c3d-4e5f-4000-8001-23456789abcd", true},
        {"0A1B2C3D-4E5F-4000-8001-23456789ABC", false},
        {"0A1B2C3D4-E5F-4000-8001-23456789ABCD", false},
        {"0A1B2C3D-4E5F-4000-8001-23456789ABCG", false},
        {"", false},
    };
    for (const Case& c : cases) {
        API_Guid guid{};
        EXPECT_EQ(StandIn::ParseGuidText(c.text, &guid), c.reads) << c.text;
        if (c.reads) {
            EXPECT_EQ(StandIn::GuidText(guid), "0A1B2C3D-4E5F-4000-8001-23456789ABCD") << c.text;
            EXPECT_EQ(guid.time_low, 0x0A1B2C3Du);
            EXPECT_EQ(guid.node[5], 0xCD);
        }
    }
}

}  // namespace
