// tests/host/ModelPartTest.cpp - a terrain's 3D model saved as a part and drawn by a contour object.
//
// The steps the add-on takes: the mesh alone shown in 3D ('SS3D'), the projection read and set
// ('GP3D', 'CP3D'), the model saved into the embedded library ('SAVE', object-part file type,
// kind 3), everything shown again ('SA3D'); the saved 3D script rewritten as the add-on does
// (the numbers here at full precision); then a GX3_CONTOURLINES object placed at the terrain
// box's corner with the saved part as its macro. Its plan symbol and its body are what the
// part runtime makes of them. The terrain is a plane z = 0.1 x + 0.05 y over a 200 m x 100 m
// outline with points inside, near the origin and at projected coordinates.
#include "Engine.h"
#include "Host.h"
#include "Host3D.h"
#include "HostLibrary.h"
#include "LibraryStore.h"
#include "PartFile.h"
#include "PartModel.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInLibrary.h"
#include "StandInProject.h"

#include "tests/host/HostTableTesting.h"
#include "tests/testing/StoredMemos.h"
#include "tests/testing/ProjectBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifndef GLEBIXON_LIBRARY_DIR
#error "GLEBIXON_LIBRARY_DIR names the compiled library folder"
#endif

namespace {

using host_table_testing::Slot;
using project_builders::Record;

// Offset at which the same terrain is built. Tests loop over both places, so a loss of precision
// shows at the projected one: near 6.6e6 neighbouring doubles are about 1e-9 apart, while near the
// origin they are far closer.
struct Place {
    const char* name;
    double x, y;
};
constexpr Place kPlaces[] = {{"origin", 0.0, 0.0}, {"projected", 6.6e6, 4.6e6}};

// Takes the offset off before the slopes are applied, so both places give the same heights. The
// far corner, 200 m east and 100 m north, gives 20 + 5 = 25 wherever the terrain stands.
double PlaneZ(const Place& at, double x, double y)
{
    return 0.1 * (x - at.x) + 0.05 * (y - at.y);
}

// Builds the outline with corner heights written out to match PlaneZ: 0, 20, 25 and 5. A change to
// the slopes in PlaneZ needs the same change here, or the surface stops being one plane and the
// level checks fail.
terrain_shapes::Terrain Plane(const Place& at)
{
    terrain_shapes::Terrain t;
    t.contours.push_back({{at.x, at.y, 0.0},
                          {at.x + 200, at.y, 20.0},
                          {at.x + 200, at.y + 100, 25.0},
                          {at.x, at.y + 100, 5.0}});
    // The fixed seed gives the same points on each call, so both places get the same layout apart
    // from the offset, and a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < 60; ++i) {
        // Points stay 5 m inside the outline: x runs from 5 to 195 and y from 5 to 95. The outline
        // alone therefore sets the 200 x 100 box, and the boundary keeps just the four corners
        // that the edge count of the top view relies on.
        const double x = at.x + 5 + 190 * u(random), y = at.y + 5 + 90 * u(random);
        t.points.push_back({x, y, PlaneZ(at, x, y)});
    }
    return t;
}

// Primitives that a shape call streams.
struct Streamed {
    Int32 kind;
    Int16 pen;
    // Filled for polylines and lines only; the other kinds are recorded with an empty list, so
    // they still count in the size of the result.
    std::vector<API_Coord> points;
};
// Collect is handed over as a plain function and gets no pointer to a result, so it gathers here.
// Shape empties the list before each run.
std::vector<Streamed> streamed;

// Copies the coordinates into the record instead of keeping par1, so the list can be read after
// the shape call has ended.
GSErrCode Collect(const API_ShapePrim* prim, const void* par1, const void*, const void*)
{
    Streamed s{prim->head.kind, prim->head.pen, {}};
    if (prim->head.kind == APIShapePrim_PolyLine) {
        const auto* coords = static_cast<const API_Coord*>(par1);
        // Polyline coordinates count from 1 and entry 0 is skipped. With nCoords = 2 the copy
        // takes entries 1 and 2; starting at 0 would add a point that is not on the line and lose
        // the last one.
        s.points.assign(coords + 1, coords + 1 + prim->polyLine.nCoords);
    } else if (prim->head.kind == APIShapePrim_Line) {
        s.points = {prim->line.begC, prim->line.endC};
    }
    streamed.push_back(std::move(s));
    return NoError;
}

class ModelPartTest : public ::testing::Test {
protected:
    // The library folder is added after the fresh host is set up. If adding it fails, the ASSERT
    // ends SetUp and googletest skips the test body, though TearDown still runs.
    void SetUp() override
    {
        host_table_testing::FreshHost();
        ASSERT_TRUE(StandIn::AddLibraryFolder(GLEBIXON_LIBRARY_DIR));
    }
    // Failures are looked at before the host is reset. A test that provokes one on purpose
    // collects it first with TakeScenarioFailures, as the missing-macro and depth-level tests do.
    void TearDown() override
    {
        scenario_failures::FailOnUnreported();
        StandIn::ResetHost();
    }

    // Calls the host through its function slot. The parameter type takes exactly four letters plus
    // the terminator, so a code of another length does not compile.
    GSErrCode Automate(const char (&code)[5], void* par1 = nullptr, void* par2 = nullptr)
    {
        return Slot<HostProc_Automate>(Slot_Automate)(0, APICode(code), par1, par2);
    }
    GSErrCode Database(const char (&code)[5], void* par1)
    {
        return Slot<HostProc_Database>(Slot_Database)(0, APICode(code), par1, nullptr);
    }

    API_Guid CreateMesh(const terrain_shapes::Terrain& t)
    {
        API_Element mesh = Record(API_MeshID);
        mesh.header.layer = 1;
        mesh.mesh.skirtLevel = 3.0;
        // The saved-model test looks for this material number on the top triangles, so the two
        // must change together.
        mesh.mesh.topMat = 12;
        StandIn::BeginStep(u"mesh");
        EXPECT_EQ(StandIn::CreateStoredElement(&mesh, stored_memos::MemoOf(t)), NoError);
        StandIn::EndStep();
        return mesh.header.guid;
    }

    // Deletes in a step of its own. Tests that loop over the places call it at the end of a pass;
    // the saved part stays in the library, and the next pass saves over it.
    void Delete(const std::vector<API_Guid>& guids)
    {
        StandIn::BeginStep(u"delete");
        EXPECT_EQ(StandIn::DeleteStoredElements(guids), NoError);
        StandIn::EndStep();
    }

    // The file stem is the name under which IndexOf later finds the part, and the folder has to be
    // the embedded library's for it to be found without adding another one.
    std::string TmpPath() { return StandIn::EmbeddedLibraryFolder() + "/tmpCL.gsm"; }

    // The add-on's save: the element alone in 3D, a parallel view, 'SAVE', everything again.
    GSErrCode SaveModel(const API_Guid& element, const std::string& posixFile)
    {
        // 'SS3D' works on the selection and answers APIERR_NOSEL when there is none, so the
        // element is selected first.
        StandIn::SetSelection({element});
        if (const GSErrCode err = Automate("SS3D"); err != NoError)
            return err;
        // The current projection is kept so it can be put back after the save; the changed view
        // starts as a copy of it, which leaves the fields not set below as they were.
        API_3DProjectionInfo saved{};
        EXPECT_EQ(Database("GP3D", &saved), NoError);
        API_3DProjectionInfo view = saved;
        view.perspective = false;
        view.axonometricMode = 3;
        view.angles[0] = 270.0, view.angles[1] = 240.0, view.angles[2] = 35.0;
        EXPECT_EQ(Database("CP3D", &view), NoError);
        const std::u16string host = StandIn::ToHostPath(posixFile);
        IO::Location location(host.c_str());
        API_FileSavePars save{};
        save.fileTypeID = APIFType_ObjectPart;
        save.file = &location;
        API_SavePars_Object object{};
        // Kind 3 and the binary model are both required: SavingRefusesWhatItCannotSave shows that
        // another kind, or binaryModel left false, gives APIERR_BADPARS.
        object.kind = 3;
        object.materials = true;
        object.binaryModel = true;
        // The result is held back, not returned at once, so that the projection, the full 3D view
        // and the empty selection are restored after a failed save too.
        const GSErrCode err = Automate("SAVE", &save, &object);
        EXPECT_EQ(Database("CP3D", &saved), NoError);
        EXPECT_EQ(Automate("SA3D"), NoError);
        StandIn::SetSelection({});
        return err;
    }

    // Returns 0 when the search fails, which callers use as "no such part"; they expect the index
    // of a part that was found to be above 0.
    Int32 IndexOf(const std::u16string& name)
    {
        API_LibPart part{};
        part.typeID = LibType_Object;
        // copy writes no terminator. The name ends properly because the record was zeroed when it
        // was created.
        name.copy(part.docu_UName, name.size());
        return Slot<HostProc_LibPart_Search>(Slot_LibPart_Search)(0, &part, false, true) == NoError
                   ? part.index
                   : 0;
    }
    // Gives the text "(none)" when the section cannot be read, so a comparison in a test fails
    // with a readable value.
    std::string SectionText(Int32 index, const char (&type)[5], Int16 sub = 0)
    {
        API_LibPartSection section{UInt32(APICode(type)), sub, 0, 0};
        GSHandle data = nullptr;
        if (Slot<HostProc_LibPart_GetSection>(Slot_LibPart_GetSection)(0, index, &section, &data) !=
            NoError)
            return "(none)";
        // The length comes from the handle's size, not from a terminator, so the whole section is
        // taken. The handle belongs to this function from here on and is released once the text is
        // copied.
        const std::string text(*data, *data + BMGetHandleSize(data));
        BMKillHandle(&data);
        return text;
    }

    // The add-on's rewriting of the saved 3D script, with the numbers at full precision.
    void RewriteScript(Int32 index, const API_Box3D& box)
    {
        // Seventeen significant digits are enough for a double to come back exactly when read
        // again. Fewer would shift a model at 6.6e6 against the box it is placed on.
        const auto number = [](double v) {
            char text[40];
            std::snprintf(text, sizeof(text), "%.17g", v);
            return std::string(text);
        };
        std::istringstream in(SectionText(index, "3DSC"));
        std::string out;
        for (std::string line; std::getline(in, line);) {
            // getline cuts at the line feed and leaves the carriage return. It is taken off here
            // because the full line ending is added again below; otherwise lines would end in two
            // carriage returns.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // The height shift is left out altogether, unlike the shifts in X and Y. The contour
            // test then compares the heights of the drawn body directly with PlaneZ.
            if (line.find("ADDZ") != std::string::npos)
                continue;
            // Scale and shift are rewritten from the box. For the projected place this gives "MULX
            // A/200" and "ADDX -6600000": with A at 200 the scale is 1, and the model moves to the
            // origin, from where the object's position carries it back. Lines that match nothing
            // pass through unchanged.
            if (line.find("MULX") != std::string::npos)
                line = "MULX A/" + number(box.xMax - box.xMin);
            else if (line.find("MULY") != std::string::npos)
                line = "MULY B/" + number(box.yMax - box.yMin);
            else if (line.find("ADDX") != std::string::npos)
                line = "ADDX " + number(-box.xMin);
            else if (line.find("ADDY") != std::string::npos)
                line = "ADDY " + number(-box.yMin);
            else if (line.find("BINARY") != std::string::npos)
                line = "BINARY 0,1";
            out += line + "\r\n";
        }
        API_LibPartSection section{UInt32(APICode("3DSC")), 0, 0, 0};
        GSHandle data = project_builders::HandleOf(out);
        EXPECT_EQ(Slot<HostProc_LibPart_UpdateSection>(Slot_LibPart_UpdateSection)(0, index,
                                                                                    &section, data),
                  NoError);
        // The handle made here is released here, whether or not the update succeeded.
        BMKillHandle(&data);
    }

    // A GX3_CONTOURLINES object at the box's corner over macro, with the values given.
    API_Guid PlaceContours(const API_Box3D& box, const char* macro,
                           const std::vector<std::pair<const char*, double>>& values)
    {
        // Looked up in the library folder that SetUp added; index 0 would mean the object is not
        // there.
        const Int32 part = IndexOf(u"GX3_CONTOURLINES");
        EXPECT_GT(part, 0);
        API_AddParType** params = nullptr;
        EXPECT_EQ(Slot<HostProc_LibPart_GetParams>(Slot_LibPart_GetParams)(0, part, nullptr,
                                                                            nullptr, nullptr,
                                                                            &params),
                  NoError);
        // The parameters come as one block without a count, so the number of records is the
        // block's size divided by the size of one record.
        const Int32 count = BMGetHandleSize(GSHandle(params)) / Int32(sizeof(API_AddParType));
        for (Int32 i = 0; i < count; ++i) {
            API_AddParType& p = (*params)[i];
            if (std::strcmp(p.name, "macro_name") == 0) {
                // The field is cleared first because copy adds no terminator and a longer default
                // name would leave its tail behind. With an empty macro name, clearing alone
                // leaves the empty text.
                std::memset(p.value.uStr, 0, sizeof(p.value.uStr));
                const std::u16string name = StandIn::FromUtf8(macro);
                name.copy(p.value.uStr, name.size());
            }
            if (std::strcmp(p.name, "A") == 0)
                p.value.real = box.xMax - box.xMin;
            if (std::strcmp(p.name, "B") == 0)
                p.value.real = box.yMax - box.yMin;
            // Applied in list order, so when a name occurs twice the later value stays. Only the
            // numeric field is written; the macro's name therefore has its own argument.
            for (const auto& [name, value] : values)
                if (std::strcmp(p.name, name) == 0)
                    p.value.real = value;
        }
        API_Element object = Record(API_ObjectID);
        object.header.layer = 1;
        object.object.pen = 2;
        object.object.libInd = part;
        // The box's lower corner undoes the ADDX and ADDY shifts of the rewritten script, so the
        // contours land on the terrain again.
        object.object.pos = {box.xMin, box.yMin};
        object.object.xRatio = box.xMax - box.xMin;
        object.object.yRatio = box.yMax - box.yMin;
        API_ElementMemo memo{};
        // The memo only points at the parameter block obtained above. The block is disposed of
        // after the element is created, and not before.
        memo.params = params;
        StandIn::BeginStep(u"contours");
        EXPECT_EQ(StandIn::CreateStoredElement(&object, &memo), NoError);
        StandIn::EndStep();
        Slot<HostProc_DisposeAddParHdl>(Slot_DisposeAddParHdl)(0, &params);
        return object.header.guid;
    }

    // Returns a copy, so a list a test still holds is not changed when the next call empties the
    // shared one.
    std::vector<Streamed> Shape(const API_Guid& guid)
    {
        streamed.clear();
        API_Elem_Head head{};
        head.guid = guid;
        EXPECT_EQ(Slot<HostProc_Element_ShapePrims>(Slot_Element_ShapePrims)(0, &head, Collect),
                  NoError);
        return streamed;
    }

    API_Box3D Box(const API_Guid& guid)
    {
        API_Box3D box{};
        // The call takes a pointer it could write through, so it gets a local copy and not the
        // caller's guid.
        API_Guid g = guid;
        EXPECT_EQ(Slot<HostProc_Database>(Slot_Database)(0, APICode("CABO"), &g, &box), NoError);
        return box;
    }

    // The element's body: vertices, edges, polygon count, volume.
    struct BodyRead {
        API_BodyType head{};
        std::vector<API_Coord3D> vertices;
    };
    // Reads the first body only. The checks on edges, polygons and volume therefore hold for
    // elements that yield a single body.
    BodyRead Body3D(const API_Guid& guid)
    {
        BodyRead read;
        API_Elem_Head head{};
        head.guid = guid;
        API_ElemInfo3D info{};
        EXPECT_EQ(Slot<HostProc_Element_Get3DInfo>(Slot_Element_Get3DInfo)(0, &head, &info),
                  NoError);
        // A first index above the last means there are no bodies; the result is then a zeroed head
        // and no vertices.
        if (info.fbody > info.lbody)
            return read;
        API_Component3D c{};
        c.header.typeID = API_BodyID;
        c.header.index = info.fbody;
        auto get = Slot<HostProc_3D_GetComponent>(Slot_3D_GetComponent);
        // The vertex requests below carry an index but no body number, so the body has to be
        // requested before them.
        EXPECT_EQ(get(0, &c), NoError);
        read.head = c.body;
        // Vertices count from 1 up to and including nVert. The record is reset on each turn, so
        // nothing of the previous answer remains in it.
        for (Int32 i = 1; i <= read.head.nVert; ++i) {
            c = API_Component3D{};
            c.header.typeID = API_VertID;
            c.header.index = i;
            EXPECT_EQ(get(0, &c), NoError);
            read.vertices.push_back({c.vert.x, c.vert.y, c.vert.z});
        }
        return read;
    }
};

TEST_F(ModelPartTest, TheSavedModelIsAPartWithTheLinesTheAddOnRewrites)
{
    for (const Place& at : kPlaces) {
        const API_Guid mesh = CreateMesh(Plane(at));
        ASSERT_EQ(SaveModel(mesh, TmpPath()), NoError) << at.name;
        const Int32 index = IndexOf(u"tmpCL");
        ASSERT_GT(index, 0) << at.name << ": found at once";
        EXPECT_EQ(SectionText(index, "2DSC"), "PROJECT2 3, 270, 2\r\n");
        const std::string script = SectionText(index, "3DSC");
        // Apart from the file name, these are the words RewriteScript searches for. If the save
        // stopped writing one of them, the rewriting would pass that line by without an error.
        for (const char* token : {"tmpCL.gsm", "MULX", "MULY", "ADDX", "ADDY", "ADDZ", "BINARY"})
            EXPECT_NE(script.find(token), std::string::npos) << token;
        // A and B are the model's extents; the model is the mesh's body, in project coordinates.
        API_AddParType** params = nullptr;
        double a = 0, b = 0;
        ASSERT_EQ(Slot<HostProc_LibPart_GetParams>(Slot_LibPart_GetParams)(0, index, &a, &b,
                                                                            nullptr, &params),
                  NoError);
        Slot<HostProc_DisposeAddParHdl>(Slot_DisposeAddParHdl)(0, &params);
        // Exact comparison works at the projected place too: 6600000 and 6600200 are whole numbers
        // that a double holds exactly, so their difference is exactly 200.
        EXPECT_EQ(a, 200.0) << at.name;
        EXPECT_EQ(b, 100.0) << at.name;
        PartFile::Part part;
        ASSERT_EQ(StandIn::LoadPart(index, &part), NoError);
        const PartFile::Section* model = PartFile::FindSection(part, StandIn::kModelSection, 1);
        ASSERT_NE(model, nullptr);
        StandIn::PartModel read;
        std::string error;
        ASSERT_TRUE(StandIn::ReadModel(model->data, &read, &error)) << error;
        ASSERT_EQ(read.bodies.size(), 1u);
        StandIn::SharedBody body;
        ASSERT_EQ(StandIn::ElementBody(mesh, true, &body), NoError);
        EXPECT_EQ(read.bodies[0].top.size(), size_t(body->topCount)) << "the top triangles";
        // The model stores top triangles apart from its other polygons, so the two counts are
        // added before they are compared with the body's total.
        EXPECT_EQ(read.bodies[0].top.size() + read.bodies[0].PolygonCount(), body->PgonCount());
        EXPECT_EQ(read.bodies[0].vertices.size(), body->vertices.size() - 1) << "no spare vertex";
        for (Int16 m : read.bodies[0].topMaterials)
            EXPECT_EQ(m, 12) << "materials kept";
        Delete({mesh});
    }
}

TEST_F(ModelPartTest, TheContourObjectDrawsTheMacrosContoursWithItsPens)
{
    for (const Place& at : kPlaces) {
        const API_Guid mesh = CreateMesh(Plane(at));
        const API_Box3D box = Box(mesh);
        ASSERT_EQ(SaveModel(mesh, TmpPath()), NoError);
        RewriteScript(IndexOf(u"tmpCL"), box);
        const API_Guid contours =
            PlaceContours(box, "tmpCL",
                          {{"quota_minima", 0.0}, {"quota_massima", 30.0}, {"passo", 1.0},
                           {"main_secondary", 1.0}, {"passo_main", 5.0}, {"penna_1", 3.0},
                           {"penna_2", 7.0}, {"contour_line", 1.0}});
        const std::vector<Streamed> shape = Shape(contours);
        // Stops the test before the first and last entries are cut off below; with fewer than two
        // entries the range for lines would be invalid.
        ASSERT_GE(shape.size(), 2u);
        EXPECT_EQ(shape.front().kind, APIShapePrim_SymbolBegin);
        EXPECT_EQ(shape.back().kind, APIShapePrim_SymbolEnd);
        // Levels 1 to 24 cross the plane (0 and 25 touch its corners only): one line each.
        std::vector<Streamed> lines(shape.begin() + 1, shape.end() - 1);
        ASSERT_EQ(lines.size(), 24u) << at.name;
        for (size_t k = 0; k < lines.size(); ++k) {
            const Streamed& line = lines[k];
            EXPECT_EQ(line.kind, APIShapePrim_PolyLine);
            const double level = double(k + 1);
            // The position in the list stands for the level, so the lines must arrive in rising
            // order. With passo_main at 5, level 5 (k = 4) is a main line in penna_1 = 3, and
            // level 7 is a secondary one in penna_2 = 7.
            EXPECT_EQ(line.pen, (k + 1) % 5 == 0 ? 3 : 7) << at.name << " level " << level;
            // The tolerance is 2e-7 m, well above the rounding of coordinates near 6.6e6 and far
            // below the 1 m between levels.
            for (const API_Coord& p : line.points)
                EXPECT_NEAR(PlaneZ(at, p.x, p.y), level, 1e-9 * 200) << at.name;
        }
        // In 3D: the same lines at their levels, edges without faces.
        const BodyRead body = Body3D(contours);
        EXPECT_EQ(body.head.nPgon, 0) << at.name;
        // Also rules out an element without a body, for which the vertex loop below would check
        // nothing.
        EXPECT_GT(body.head.nEdge, 0) << at.name;
        for (const API_Coord3D& v : body.vertices) {
            // Heights must be whole numbers exactly, since they are the levels themselves; only
            // the position along the plane is allowed rounding.
            EXPECT_EQ(v.z, std::round(v.z)) << at.name;
            EXPECT_NEAR(PlaneZ(at, v.x, v.y), v.z, 1e-9 * 200) << at.name;
        }
        Delete({mesh, contours});
    }
}

TEST_F(ModelPartTest, TheSwitchesAndAnEmptyMacroNameDrawNothing)
{
    const API_Guid mesh = CreateMesh(Plane(kPlaces[0]));
    const API_Box3D box = Box(mesh);
    ASSERT_EQ(SaveModel(mesh, TmpPath()), NoError);
    RewriteScript(IndexOf(u"tmpCL"), box);
    const std::vector<std::pair<const char*, double>> base = {
        {"quota_minima", 0.0}, {"quota_massima", 30.0}, {"passo", 1.0}};
    struct Case {
        const char* what;
        const char* macro;
        const char* param;
        double value;
        size_t lines;
    };
    const Case cases[] = {
        {"as placed", "tmpCL", "passo", 1.0, 24},
        {"coarser step", "tmpCL", "passo", 5.0, 4},  // 5, 10, 15, 20
        {"not in plan", "tmpCL", "flag_2d", 0.0, 0},
        {"not a contour-line object", "tmpCL", "contour_line", 0.0, 0},
        {"a copy being deleted", "", "passo", 1.0, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<const char*, double>> values = base;
        // Added after the base values so that it wins over them. In the coarser case "passo" is
        // listed as 1 and then as 5, and 5 is what the object gets.
        values.push_back({c.param, c.value});
        const API_Guid object = PlaceContours(box, c.macro, values);
        // The two extra entries are the symbol's begin and end, which are streamed even when
        // nothing is drawn between them.
        EXPECT_EQ(Shape(object).size(), c.lines + 2) << c.what;
        Delete({object});
    }
    // A macro that is not there is the scenario's failure, and the box stands in.
    const API_Guid missing = PlaceContours(box, "CL_missing", base);
    // Seven entries: begin, hotspot, four sides, end.
    EXPECT_EQ(Shape(missing).size(), 7u) << "hotspot and four sides";
    const std::vector<std::string> failures = StandIn::TakeScenarioFailures();
    // Nothing has taken the failures earlier in this test, so a single entry also shows that the
    // five cases above reported none, the empty macro name included.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("no macro CL_missing"), std::string::npos) << failures[0];
}

TEST_F(ModelPartTest, DepthLevelsThatDoNotRiseAreTheScenariosFailure)
{
    const API_Guid mesh = CreateMesh(Plane(kPlaces[0]));
    const API_Box3D box = Box(mesh);
    ASSERT_EQ(SaveModel(mesh, TmpPath()), NoError);
    RewriteScript(IndexOf(u"tmpCL"), box);
    // The mean level below the lowest: the object stands as its box, the message names them.
    const API_Guid object = PlaceContours(box, "tmpCL",
                                          {{"contour_line", 0.0}, {"gradiente", 1.0},
                                           {"quota_min_depth", 20.0}, {"usa_quota_media", 1.0},
                                           {"quota_media", 10.0}, {"quota_max_depth", 30.0}});
    // Contour lines are off and the gradient is on, so the box here comes from the refused levels:
    // 10 follows 20 and breaks the rise.
    EXPECT_EQ(Shape(object).size(), 7u) << "hotspot and four sides";
    const std::vector<std::string> failures = StandIn::TakeScenarioFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("the depth levels 20, 10, 30 do not rise"), std::string::npos)
        << failures[0];
}

TEST_F(ModelPartTest, ANewSaveOfTheMacroRedrawsTheContourObject)
{
    const Place& at = kPlaces[1];
    const API_Guid mesh = CreateMesh(Plane(at));
    const API_Box3D box = Box(mesh);
    ASSERT_EQ(SaveModel(mesh, TmpPath()), NoError);
    RewriteScript(IndexOf(u"tmpCL"), box);
    const API_Guid contours =
        PlaceContours(box, "tmpCL", {{"quota_minima", 0.0}, {"quota_massima", 30.0}, {"passo", 1.0}});
    // The 24 levels between 0 and 25 plus begin and end; this is the state before the model
    // changes.
    ASSERT_EQ(Shape(contours).size(), 26u);
    // The terrain raised by 10 m (a mesh level) and saved again under the same name.
    API_Element raised{};
    raised.header.guid = mesh;
    // The stored record is read first, so that the change starts from the mesh as it is and alters
    // one field.
    ASSERT_EQ(Slot<HostProc_Element_Get>(Slot_Element_Get)(0, &raised, 0), NoError);
    raised.mesh.level = 10.0;
    API_Element mask{};
    // The mask marks only the level, with all its bits set; the rest stays zero, which leaves the
    // other fields out of the change.
    std::memset(&mask.mesh.level, 0xFF, sizeof(mask.mesh.level));
    StandIn::BeginStep(u"raise");
    ASSERT_EQ(Slot<HostProc_Element_Change>(Slot_Element_Change)(0, &raised, &mask, nullptr, 0,
                                                                 false),
              NoError);
    StandIn::EndStep();
    ASSERT_EQ(SaveModel(mesh, TmpPath()), NoError);
    // The second save wrote a new script, so it has to be rewritten again. The box from before the
    // raise still fits, because only its X and Y extents are used and a change of level does not
    // move those.
    RewriteScript(IndexOf(u"tmpCL"), box);
    // Levels 11 to 30 now cross it (10 and 35 are its corners, 30 the range's end).
    const std::vector<Streamed> shape = Shape(contours);
    // Twenty levels, 11 to 30, plus begin and end. The contour object itself was not touched; only
    // its macro was saved anew.
    ASSERT_EQ(shape.size(), 22u);
    // The first line after the symbol's begin is level 11. PlaneZ still describes the terrain
    // before the raise, so 10 is added to its result.
    for (const API_Coord& p : shape[1].points)
        EXPECT_NEAR(PlaneZ(at, p.x, p.y) + 10.0, 11.0, 1e-9 * 200);
}

TEST_F(ModelPartTest, TheFrozenPartPlacedItselfIsTheTerrainsBodyAndItsTopView)
{
    for (const Place& at : kPlaces) {
        const API_Guid mesh = CreateMesh(Plane(at));
        const API_Box3D box = Box(mesh);
        ASSERT_EQ(SaveModel(mesh, TmpPath()), NoError);
        const Int32 index = IndexOf(u"tmpCL");
        RewriteScript(index, box);
        API_Element object = Record(API_ObjectID);
        object.header.layer = 1;
        object.object.libInd = index;
        // Placed at the box's corner to cancel the script's shift. No parameters are passed, so
        // the part stands with its own values.
        object.object.pos = {box.xMin, box.yMin};
        StandIn::BeginStep(u"place");
        ASSERT_EQ(StandIn::CreateStoredElement(&object, StandIn::StoredMemo()), NoError);
        StandIn::EndStep();
        const BodyRead terrain = Body3D(mesh);
        const BodyRead placed = Body3D(object.header.guid);
        EXPECT_NEAR(placed.head.volume, terrain.head.volume, 1e-9 * terrain.head.volume) << at.name;
        EXPECT_EQ(placed.head.nPgon, terrain.head.nPgon) << at.name;
        // The top view: each edge of the top triangles once.
        StandIn::SharedBody body;
        ASSERT_EQ(StandIn::ElementBody(mesh, false, &body), NoError);
        const size_t triangles = size_t(body->topCount);
        const std::vector<Streamed> shape = Shape(object.header.guid);
        // Edges of a triangulated disc: (3 t + boundary) / 2; the boundary here has 4 corners.
        EXPECT_EQ(shape.size() - 2, (3 * triangles + 4) / 2) << at.name;
        Delete({mesh, object.header.guid});
    }
}

TEST_F(ModelPartTest, SavingRefusesWhatItCannotSave)
{
    const API_Guid mesh = CreateMesh(Plane(kPlaces[0]));
    const std::u16string host = StandIn::ToHostPath(TmpPath());
    IO::Location location(host.c_str());
    const std::u16string nowhere = StandIn::ToHostPath("/nonexistent-folder/tmpCL.gsm");
    IO::Location missing(nowhere.c_str());
    struct Case {
        const char* what;
        Int32 fileType;
        IO::Location* file;
        Int32 kind;
        bool binary;
        bool withPars;
        GSErrCode expected;
    };
    // Each case departs in one point from a combination that would be accepted, so the expected
    // error belongs to that point. A folder that does not exist gives the file error, not the
    // parameter error.
    const Case cases[] = {
        {"another file type", 1, &location, 3, true, true, APIERR_BADPARS},
        {"no location", APIFType_ObjectPart, nullptr, 3, true, true, APIERR_BADPARS},
        {"another kind", APIFType_ObjectPart, &location, 2, true, true, APIERR_BADPARS},
        {"not as binary", APIFType_ObjectPart, &location, 3, false, true, APIERR_BADPARS},
        {"no object record", APIFType_ObjectPart, &location, 3, true, false, APIERR_BADPARS},
        {"no folder", APIFType_ObjectPart, &missing, 3, true, true, IO::IOErr_NotFound},
    };
    for (const Case& c : cases) {
        API_FileSavePars save{};
        save.fileTypeID = c.fileType;
        save.file = c.file;
        API_SavePars_Object object{};
        object.kind = c.kind;
        object.binaryModel = c.binary;
        EXPECT_EQ(Automate("SAVE", &save, c.withPars ? &object : nullptr), c.expected) << c.what;
    }
    EXPECT_EQ(Automate("SAVE", nullptr, nullptr), APIERR_BADPARS);
    // Checked before the later save attempts, so it covers the refused calls above: none of them
    // left a part under the name.
    EXPECT_EQ(IndexOf(u"tmpCL"), 0) << "nothing was saved";
    // Only a hotspot shown: no body to save.
    const API_Element hotspot = project_builders::AddHotspot({5, 5});
    EXPECT_EQ(SaveModel(hotspot.header.guid, TmpPath()), APIERR_GENERAL);
    // Nothing selected: nothing to show alone.
    EXPECT_EQ(Automate("SS3D"), APIERR_NOSEL);
    // A view that is not finite is refused and the view stays.
    API_3DProjectionInfo view{};
    ASSERT_EQ(Database("GP3D", &view), NoError);
    API_3DProjectionInfo bad = view;
    // One angle is spoilt in a copy of the valid view, so nothing else can be the reason for the
    // refusal.
    bad.angles[1] = std::nan("");
    EXPECT_EQ(Database("CP3D", &bad), APIERR_BADPARS);
    API_3DProjectionInfo now{};
    ASSERT_EQ(Database("GP3D", &now), NoError);
    // Compares the whole record byte for byte, so a partly applied view would show in whichever
    // field it changed.
    EXPECT_EQ(std::memcmp(&now, &view, sizeof(view)), 0);
    EXPECT_EQ(Database("CP3D", nullptr), APIERR_BADPARS);
    Delete({mesh, hotspot.header.guid});
}

}  // namespace
