// tests/host/PartScriptTest.cpp - the part runtime's scripts and the saved-model section.
//
// Scripts run on a part built here with a one-triangle model in its section '3DBN' 1 and the
// parameters A = 8, B = 2 and a text T. The model reader takes a valid model patched field by
// field, each patch under the fault it makes, and the model cut at every length.
#include "PartModel.h"
#include "PartRuntime.h"

#include "tests/testing/PartFileWriting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using StandIn::ModelBody;
using StandIn::PartModel;

ModelBody Triangle()
{
    ModelBody b;
    b.vertices = {{1, 0, 0}, {2, 0, 0}, {1, 1, 1}};
    b.top = {{0, 1, 2}};
    b.topMaterials = {5};
    b.polygonEnds = {3};
    b.corners = {0, 2, 1};
    b.polygonMaterials = {6};
    b.edges = {{0, 2}};
    return b;
}

StandIn::PartContext Context(const std::string& key)
{
    PartFile::Part part;
    part.typeID = 4;
    part.name = u"Script Test";
    PartModel model;
    model.bodies = {Triangle()};
    part.sections.push_back({StandIn::kModelSection, 1, StandIn::WriteModel(model)});
    model.bodies[0].vertices[0].x = 100;
    part.sections.push_back({StandIn::kModelSection, 2, StandIn::WriteModel(model)});
    PartFile::Param text;
    text.name = "T";
    text.type = PartFile::kTextParamType;
    text.texts = {u"words"};
    StandIn::PartContext c;
    c.part = std::make_shared<PartFile::Part>(part);
    c.fileKey = key;
    c.params = StandIn::ScriptParams({part_file_writing::NumberParam("A", 2, 8.0),
                                      part_file_writing::NumberParam("B", 2, 2.0), text});
    return c;
}

// The first vertex's x after the script, or NaN with *error.
double FirstX(const std::string& script, std::string* error)
{
    PartModel model;
    if (!StandIn::Run3DScript(Context("3d"), script, &model, error))
        return std::nan("");
    return model.bodies.empty() ? -1.0 : model.bodies[0].vertices[0].x;
}

TEST(PartScriptTest, ExpressionsOfTheTransformationLines)
{
    struct Case {
        const char* expression;
        double x;  // of the vertex at x = 1 after MULX
        const char* error;
    };
    const Case cases[] = {
        {"A/4", 2, nullptr},
        {"a / 4", 2, nullptr},  // names without regard to case
        {"-(1+2)*3", -9, nullptr},
        {"2*3-4/2", 4, nullptr},
        {"1e2", 100, nullptr},
        {"+.5", 0.5, nullptr},
        {"A/(B-2)", 0, "division by zero"},
        {"C", 0, "unknown name C"},
        {"T", 0, "not a number: T"},
        {"(1", 0, "\")\" is missing"},
        {"1 +", 0, "a value is missing"},
        {"1 2", 0, "unexpected"},
        {"1e999", 0, "bad number"},
        {"1e300*1e300", 0, "not finite"},
    };
    for (const Case& c : cases) {
        std::string error;
        const double x = FirstX(std::string("MULX ") + c.expression + "\r\nBINARY 0\r\n", &error);
        if (c.error == nullptr) {
            EXPECT_EQ(x, c.x) << c.expression << ": " << error;
        } else {
            EXPECT_TRUE(std::isnan(x)) << c.expression;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.expression << ": " << error;
            EXPECT_NE(error.find("line 1: MULX"), std::string::npos) << error;
        }
    }
}

TEST(PartScriptTest, TransformationsStackAndTheLaterActsFirst)
{
    struct Case {
        const char* script;
        double x;
        const char* error;
    };
    const Case cases[] = {
        {"MULX 2\nADDX 1\nBINARY 0", 4, nullptr},     // 2 * (1 + 1)
        {"ADDX 1\nMULX 2\nBINARY 0", 3, nullptr},     // 2 * 1 + 1
        {"ADDX 5\nDEL 1\nBINARY 0", 1, nullptr},
        {"! a comment\n\n  binary 0 ! after\n", 1, nullptr},
        {"BINARY 0, 2", 100, nullptr},                // the second model section
        {"BINARY 0\nEND\nnonsense here", 1, nullptr},  // nothing after END is read
        {"ADDX 1\nDEL 2\nBINARY 0", 0, "line 2: DEL: cannot drop"},
        {"BINARY 0, 3", 0, "no model section 3"},
        {"BINARY 2", 0, "mode 0 or 1"},
        {"MULX\nBINARY 0", 0, "takes 1 values, 0 given"},
        {"ROTZ 90", 0, "line 1: ROTZ: not a statement of 3D scripts"},
        {"NATIVE nothing_here", 0, "no routine nothing_here"},
    };
    for (const Case& c : cases) {
        std::string error;
        const double x = FirstX(c.script, &error);
        if (c.error == nullptr) {
            EXPECT_EQ(x, c.x) << c.script << ": " << error;
        } else {
            EXPECT_TRUE(std::isnan(x)) << c.script;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.script << ": " << error;
        }
    }
}

TEST(PartScriptTest, BinaryModeOneDropsTheMaterialsAndMirrorsKeepFacesOut)
{
    PartModel model;
    std::string error;
    ASSERT_TRUE(StandIn::Run3DScript(Context("m"), "BINARY 1", &model, &error)) << error;
    EXPECT_EQ(model.bodies[0].topMaterials[0], 0);
    EXPECT_EQ(model.bodies[0].polygonMaterials[0], 0);
    // Mirrored in x: the top triangle turns round to stay counter-clockwise seen from above;
    // mirrored in z it faces down and is no top any more.
    ASSERT_TRUE(StandIn::Run3DScript(Context("m"), "MULX -1\nBINARY 0", &model, &error)) << error;
    ASSERT_EQ(model.bodies[0].top.size(), 1u);
    EXPECT_EQ(model.bodies[0].top[0], (std::array<UInt32, 3>{0, 2, 1}));
    EXPECT_EQ(model.bodies[0].topMaterials[0], 5);
    ASSERT_TRUE(StandIn::Run3DScript(Context("m"), "MULZ -1\nBINARY 0", &model, &error)) << error;
    EXPECT_TRUE(model.bodies[0].top.empty());
    EXPECT_EQ(model.bodies[0].PolygonCount(), 2u);
}

TEST(PartScriptTest, TheTopViewDrawsEachUpwardEdgeOnce)
{
    StandIn::ResetPartRuntime();
    StandIn::PartContext c = Context("top view");
    auto part = std::make_shared<PartFile::Part>(*c.part);
    const std::string script = "BINARY 0\r\n";
    part->sections.push_back({(UInt32('3') << 24) | (UInt32('D') << 16) | (UInt32('S') << 8) | 'C',
                              0, PartFile::Bytes(script.begin(), script.end())});
    c.part = part;
    StandIn::Drawing2D drawing;
    std::string error;
    ASSERT_TRUE(StandIn::Run2DScript(c, "PROJECT2 3, 270, 2\r\n", &drawing, &error)) << error;
    // The top triangle's three sides; the polygon below faces down; the loose edge is a side.
    EXPECT_EQ(drawing.prims.size(), 3u);
    ASSERT_TRUE(StandIn::Run2DScript(c, "PROJECT2 3, 360, 2", &drawing, &error)) << error;
    bool turned = false;
    for (const StandIn::Prim2D& prim : drawing.prims)
        for (const API_Coord& p : prim.points)
            turned = turned || std::fabs(p.y - 2.0) < 1e-12;  // (2, 0) turned a right angle
    EXPECT_TRUE(turned);
    EXPECT_FALSE(StandIn::Run2DScript(c, "PROJECT2 2, 270, 2", &drawing, &error));
    EXPECT_NE(error.find("only the view from above"), std::string::npos) << error;
    EXPECT_FALSE(StandIn::Run2DScript(c, "MULX 2", &drawing, &error));
    EXPECT_NE(error.find("not a statement of 2D scripts"), std::string::npos) << error;
    StandIn::ResetPartRuntime();
}

// --- the model section -----------------------------------------------------------------------------

void PutU32(PartFile::Bytes& b, size_t at, UInt32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = UInt8(v >> (8 * i));
}

TEST(PartModelTest, AModelComesBackAsItWasWritten)
{
    PartModel model;
    model.bodies = {Triangle(), Triangle()};
    model.bodies[1].vertices[2].z = -7.25;
    const PartFile::Bytes bytes = StandIn::WriteModel(model);
    PartModel read;
    std::string error;
    ASSERT_TRUE(StandIn::ReadModel(bytes, &read, &error)) << error;
    ASSERT_EQ(read.bodies.size(), 2u);
    EXPECT_EQ(read.bodies[1].vertices[2].z, -7.25);
    EXPECT_EQ(read.bodies[0].corners, model.bodies[0].corners);
    EXPECT_EQ(read.bodies[0].edges, model.bodies[0].edges);
    EXPECT_EQ(StandIn::WriteModel(read), bytes);
}

TEST(PartModelTest, DamagedModelsAreRefusedWithTheNumbersThatDisagree)
{
    PartModel model;
    model.bodies = {Triangle()};
    const PartFile::Bytes good = StandIn::WriteModel(model);
    // Layout: magic 0, version 4, bodies 8; counts at 12 (vertices), 16 (top), 20 (polygons),
    // 24 (corners), 28 (edges); vertices from 32 (72 bytes), top triangles from 104 (12), top
    // materials 116 (2), corner counts 118 (4), polygon materials 122 (2), corners 124 (12),
    // edges 136 (8); 144 bytes in all.
    ASSERT_EQ(good.size(), 144u);
    struct Patch {
        const char* fault;
        size_t at;
        UInt32 value;
        const char* message;
    };
    const Patch patches[] = {
        {"another magic", 0, 0x44505854, "not a model"},
        {"a later version", 4, 2, "version 2"},
        {"more bodies than bytes", 8, 1000, "1000 bodies"},
        {"more vertices than bytes", 12, 0x10000000, "are left"},
        {"a top triangle past the vertices", 104, 3, "top triangle vertex 3 of 3"},
        {"a polygon of two corners", 118, 2, "a polygon of 2 corners"},
        {"corners that do not add up", 24, 2, "more corners than its 2"},
        {"a corner past the vertices", 124, 9, "corner vertex 9 of 3"},
        {"an edge past the vertices", 140, 3, "edge vertex out of range"},
        {"a coordinate that is not finite", 36, 0x7FF00000, "not finite"},
    };
    for (const Patch& p : patches) {
        PartFile::Bytes bad = good;
        PutU32(bad, p.at, p.value);
        PartModel read;
        std::string error;
        EXPECT_FALSE(StandIn::ReadModel(bad, &read, &error)) << p.fault;
        EXPECT_NE(error.find(p.message), std::string::npos) << p.fault << ": " << error;
        EXPECT_TRUE(read.bodies.empty()) << p.fault;
    }
    PartFile::Bytes longer = good;
    longer.push_back(0);
    std::string error;
    PartModel read;
    EXPECT_FALSE(StandIn::ReadModel(longer, &read, &error));
    EXPECT_NE(error.find("1 bytes after the last body"), std::string::npos) << error;
    // Cut at every length: an error, never a read past the end.
    for (size_t n = 0; n < good.size(); ++n) {
        const PartFile::Bytes cut(good.begin(), good.begin() + long(n));
        EXPECT_FALSE(StandIn::ReadModel(cut, &read, &error)) << n;
    }
}

}  // namespace
