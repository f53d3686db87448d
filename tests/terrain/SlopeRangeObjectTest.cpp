// tests/terrain/SlopeRangeObjectTest.cpp - the slope-range object of a terrain: its record, its
// tag and the parameters the part draws from, on tilted planes of known slope near the origin
// and at projected coordinates.
#include "terrain/SlopeRangeCls.h"

#include "terrain/ModelData.h"

#include "common/LibPartLookup.h"
#include "model/ElemTag.h"
#include "model/ObjectParamExchange.h"
#include "model/ParamNames.h"

#include "tests/terrain/ModelTesting.h"

#include "StandIn.h"
#include "StandInLibrary.h"
#include "StandInModel.h"
#include "StandInProgress.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

using terrain_shapes::kPlaces;
using terrain_shapes::Place;

class SlopeRangeObjectTest : public model_testing::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(StandIn::AddLibraryFolder(GLEBIXON_BUILD_DIR "/VEQ_Library"));
        SlopeRangePartIndex = FindLibPartIndexByName(MV_String("GX4_SLOPE_RANGE"), LibType_Object);
        ASSERT_GT(SlopeRangePartIndex, 0);
    }
    void TearDown() override
    {
        SlopeRangePartIndex = -1;
        StandIn::ResetProgress();
        ModelTest::TearDown();
    }
};

}  // namespace

// Every polygon of the terrain's top goes to the part: its points row by row, its point count
// and its slope, the plane's angle; the settings go with them, and the object sits at the
// origin on the terrain's story, tagged kind 18. The part fills every polygon with the pen of
// the plane's class (a slope on a bound belongs to the class below it), and its legend swatch.
TEST_F(SlopeRangeObjectTest, ObjectCarriesEveryPolygonAndItsSlope)
{
    const double degree = std::numbers::pi / 180.0;
    for (const Place& at : kPlaces)
        for (const double angle : {3 * degree, std::atan(0.1), 22 * degree}) {
            SCOPED_TRACE(std::string(at.name) + " " + std::to_string(angle / degree));
            // Rising across the rectangle, so that the surface stays above the mesh's bottom.
            terrain_shapes::Plane plane;
            plane.a = std::tan(angle) * std::cos(0.7);
            plane.b = std::tan(angle) * std::sin(0.7);
            std::mt19937 rng(9);
            const API_Element mesh = Mesh(terrain_shapes::TiltedPlane(at, plane, rng, 25));
            ModelData expected;
            ASSERT_EQ(CollectModelPolygons(expected, mesh), 1);

            const size_t before = Count(API_ObjectID);
            SlopeRangeCls tool;
            tool.settings.layer = 1;
            tool.settings.limits[2] = 17;
            ASSERT_TRUE(InStep([&] { return tool.CreateSlopeRangeObject(mesh); }));
            const std::vector<API_Guid> objects = StandIn::ElementList(API_ObjectID);
            ASSERT_EQ(objects.size(), before + 1);
            API_Element object;
            std::memset(&object, 0, sizeof(object));
            object.header.guid = objects.back();
            ASSERT_EQ(ACAPI_Element_Get(&object), NoError);
            EXPECT_EQ(object.object.libInd, SlopeRangePartIndex);
            EXPECT_EQ(object.object.pos.x, 0.0);
            EXPECT_EQ(object.object.pos.y, 0.0);
            EXPECT_EQ(object.object.level, 0.0);
            EXPECT_EQ(object.header.floorInd, mesh.header.floorInd);
            ElemInfo info;
            EXPECT_TRUE(ReadElemTagDirect(info, ElemKindSlopeRange, object.header));

            API_ElementMemo memo{};
            ASSERT_EQ(ACAPI_Element_GetMemo(object.header.guid, &memo, APIMemoMask_AddPars),
                      NoError);
            SlopeRangeLP lp;
            lp.params.Attach(memo.params);
            SlopeRangeSettings read;
            ResetSlopeRangeSettings(read);
            EXPECT_TRUE(ExchangeSlopeRangeParams(lp, read, LPRead));
            EXPECT_EQ(read.limits[2], 17);
            EXPECT_EQ(read.colours[0], tool.settings.colours[0]);

            const Int32 n = expected.polygons.count;
            MV_List<Int32> sizes;
            MV_List<double> slopes;
            MV_List<double> mask;
            Int32 d1 = 0;
            Int32 d2 = 0;
            ASSERT_TRUE(lp.ExchangeIntArray(sizes, d1, d2, 4, LPRead));
            EXPECT_EQ(d1, n);
            ASSERT_TRUE(lp.ExchangeRealArray(slopes, d1, d2, 5, LPRead));
            EXPECT_EQ(d1, n);
            ASSERT_TRUE(lp.ExchangeRealArray(mask, d1, d2, 3, LPRead));
            Int32 longest = 0;
            for (Int32 p = 0; p < n; ++p)
                longest = std::max(longest, expected.polygonSizes[p]);
            EXPECT_EQ(d1, longest);
            EXPECT_EQ(d2, 3 * n);
            ASSERT_EQ(sizes.count, n);
            ASSERT_EQ(slopes.count, n);
            ASSERT_EQ(mask.count, longest * 3 * n);
            for (Int32 p = 0; p < n; ++p) {
                EXPECT_EQ(sizes[p], expected.polygonSizes[p]);
                EXPECT_NEAR(slopes[p], angle, 1e-12) << p;
                for (Int32 k = 0; k < expected.polygonSizes[p]; ++k) {
                    const API_Coord3D& c = expected.polygons[p][k];
                    const Int32 cell = k * 3 * n + 3 * p;
                    EXPECT_EQ(mask[cell], c.x);
                    EXPECT_EQ(mask[cell + 1], c.y);
                    EXPECT_EQ(mask[cell + 2], c.z);
                }
            }
            lp.params.Attach(nullptr);
            ACAPI_DisposeElemMemoHdls(&memo);

            // 5.2 % in class 2, 10 % on the second bound in class 2, 40 % in class 7.
            const UInt16 pen = tool.settings.colours[angle < 0.2 ? 1 : 6];
            EXPECT_EQ(StandIn::ShapeFillPens(object.header.guid),
                      std::to_string(pen) + "*" + std::to_string(n + 1));
        }
}

// A mesh without a model places nothing.
TEST_F(SlopeRangeObjectTest, NoModelNoObject)
{
    terrain_shapes::Terrain t;
    t.contours = {{{0, 0, 1}, {10, 0, 1}, {20, 0, 1}}};
    const API_Element mesh = Mesh(t);
    const size_t before = Count(API_ObjectID);
    SlopeRangeCls tool;
    EXPECT_FALSE(InStep([&] { return tool.CreateSlopeRangeObject(mesh); }));
    EXPECT_EQ(Count(API_ObjectID), before);
}

// The part draws from parameters a stored project may hold damaged: point counts that the
// slopes or the point rows do not match, counts beyond the rows, slopes that are not numbers.
// Each is reported, and the object stands as its box.
TEST_F(SlopeRangeObjectTest, PartRefusesArraysThatDisagree)
{
    struct Case {
        const char* name;
        std::vector<Int32> counts;
        std::vector<double> slopes;
        Int32 rows;  // of "XYZ_mask", three columns per count
        const char* failure;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"fewer slopes", {4, 4}, {0.1}, 4, "\"slopes\" is not a 2 x 1 number array"},
        {"count past the rows", {4, 5}, {0.1, 0.2}, 4, "polygon 2 has 5"},
        {"slope not a number", {4}, {nan}, 4, "polygon 1 has 4 points of at most 4, slope nan"},
        {"rows of another count", {4}, {0.1}, 2, "polygon 1 has 4 points of at most 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(9);
        const API_Element mesh = Mesh(terrain_shapes::TiltedPlane(kPlaces[1], {}, rng, 5));
        SlopeRangeCls tool;
        ASSERT_TRUE(InStep([&] { return tool.CreateSlopeRangeObject(mesh); }));
        API_Element object;
        std::memset(&object, 0, sizeof(object));
        object.header.guid = StandIn::ElementList(API_ObjectID).back();
        ASSERT_EQ(ACAPI_Element_Get(&object), NoError);
        API_ElementMemo memo{};
        ASSERT_EQ(ACAPI_Element_GetMemo(object.header.guid, &memo, APIMemoMask_AddPars), NoError);
        SlopeRangeLP lp;
        lp.params.Attach(memo.params);
        MV_List<Int32> counts;
        for (const Int32 n : c.counts)
            counts.Insert(n, -1);
        MV_List<double> slopes;
        for (const double s : c.slopes)
            slopes.Insert(s, -1);
        MV_List<double> mask;
        for (Int32 i = 0; i < c.rows * 3 * Int32(c.counts.size()); ++i)
            mask.Insert(1.0, -1);
        Int32 n = Int32(c.counts.size()), one = 1, ns = Int32(c.slopes.size()), rows = c.rows,
              columns = 3 * n;
        ASSERT_TRUE(lp.ExchangeIntArray(counts, n, one, 4, LPWrite));
        one = 1;
        ASSERT_TRUE(lp.ExchangeRealArray(slopes, ns, one, 5, LPWrite));
        ASSERT_TRUE(lp.ExchangeRealArray(mask, rows, columns, 3, LPWrite));
        lp.params.Attach(nullptr);
        API_Element mask0;
        std::memset(&mask0, 0, sizeof(mask0));
        ASSERT_TRUE(InStep([&] {
            API_Elem_Head head = object.header;
            return ACAPI_Element_ChangeParameters(&head, 1, &object, &memo, &mask0) == NoError;
        }));
        ACAPI_DisposeElemMemoHdls(&memo);
        StandIn::TakeScenarioFailures();
        EXPECT_EQ(StandIn::ShapeSummary(object.header.guid),
                  "symbol-begin point line*4 symbol-end");
        const std::vector<std::string> failures = StandIn::TakeScenarioFailures();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find(c.failure), std::string::npos) << failures[0];
    }
}
