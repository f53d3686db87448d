// tests/host/View3DPictureTest.cpp - the 3D window's model as a PNG picture, read back pixel by pixel.
//
// Boxes are flat meshes with their skirt down to the level (materials of their own colours); the
// pictures are written to files and decoded again (libpng) before their pixels are looked at.
#include "Host3D.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInDialogs.h"
#include "StandInPlan.h"
#include "StandInProject.h"

#include "tests/host/HostTableTesting.h"
#include "tests/testing/ProjectBuilders.h"
#include "tests/testing/StoredMemos.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using host_table_testing::Slot;
using project_builders::Record;

constexpr std::array<UInt8, 3> kBackground = {244, 246, 248};

struct Image {
    Int32 width = 0, height = 0;
    std::vector<UInt8> rgb;

    std::array<UInt8, 3> At(Int32 x, Int32 y) const
    {
        const UInt8* p = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {p[0], p[1], p[2]};
    }
    bool Background(Int32 x, Int32 y) const { return At(x, y) == kBackground; }
    // The box of the pixels that are not background, the north arrow's corner left out.
    std::array<Int32, 4> DrawnBox() const
    {
        std::array<Int32, 4> box = {width, height, -1, -1};
        for (Int32 y = 0; y < height; ++y)
            for (Int32 x = 0; x < width; ++x)
                if (!Background(x, y) && !InArrowCorner(x, y))
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                           std::max(box[3], y)};
        return box;
    }
    bool InArrowCorner(Int32 x, Int32 y) const
    {
        const double r = std::max(10.0, 0.04 * std::min(width, height));
        return x >= width - 3.6 * r - 12 && y <= 3.6 * r + 12;
    }
};

// Reddish, greenish or bluish: the strongest component, clearly.
char Hue(const std::array<UInt8, 3>& c)
{
    if (c[0] > c[1] + 40 && c[0] > c[2] + 40)
        return 'r';
    if (c[1] > c[0] + 40 && c[1] > c[2] + 40)
        return 'g';
    if (c[2] > c[0] + 40 && c[2] > c[1] + 40)
        return 'b';
    return '-';
}

class View3DPictureTest : public ::testing::Test {
protected:
    void SetUp() override { host_table_testing::FreshHost(); }
    void TearDown() override
    {
        scenario_failures::FailOnUnreported();
        StandIn::ResetHost();
        std::error_code ignored;
        std::filesystem::remove(File(), ignored);
    }

    static std::string File()
    {
        return (std::filesystem::temp_directory_path() /
                ("view3d-test-" + std::to_string(::getpid()) + ".png"))
            .string();
    }

    // The picture written and read back.
    Image Render(const StandIn::View3DSettings& settings)
    {
        Image image;
        std::string error;
        EXPECT_TRUE(StandIn::WriteView3DPicture(File(), settings, &error)) << error;
        std::ifstream in(File(), std::ios::binary);
        const std::vector<UInt8> data((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        EXPECT_TRUE(StandIn::DecodeImage(data, &image.width, &image.height, &image.rgb, &error))
            << error;
        return image;
    }
    Image Render(double azimuth, double elevation, double exaggeration = 1.0)
    {
        StandIn::View3DSettings settings;
        settings.azimuth = azimuth;
        settings.elevation = elevation;
        settings.exaggeration = exaggeration;
        return Render(settings);
    }

    Int16 Attribute(API_Attribute* attribute)
    {
        StandIn::BeginStep(u"attribute");
        EXPECT_EQ(Slot<HostProc_Attribute_Create>(Slot_Attribute_Create)(0, attribute, nullptr),
                  NoError);
        StandIn::EndStep();
        return attribute->header.index;
    }
    Int16 Material(const char* name, double r, double g, double b)
    {
        API_Attribute material{};
        material.header.typeID = API_MaterialID;
        std::strcpy(material.header.name, name);
        material.material.surfaceRed = r;
        material.material.surfaceGreen = g;
        material.material.surfaceBlue = b;
        return Attribute(&material);
    }

    API_Attribute HiddenLayer()
    {
        API_Attribute layer{};
        layer.header.typeID = API_LayerID;
        std::strcpy(layer.header.name, "Hidden");
        layer.header.flags = APILay_Hidden;
        Attribute(&layer);
        return layer;
    }

    // A mesh over the corners (z its top) with its skirt down to the level.
    API_Guid Mesh(const std::vector<API_Coord3D>& corners, Int16 material, Int16 layer = 1,
                  std::vector<API_Coord3D> points = {})
    {
        terrain_shapes::Terrain t;
        t.contours = {corners};
        t.points = std::move(points);
        API_Element mesh = Record(API_MeshID);
        mesh.header.layer = layer;
        mesh.mesh.topMat = mesh.mesh.sideMat = mesh.mesh.botMat = material;
        StandIn::BeginStep(u"mesh");
        EXPECT_EQ(StandIn::CreateStoredElement(&mesh, stored_memos::MemoOf(t)), NoError);
        StandIn::EndStep();
        return mesh.header.guid;
    }
    API_Guid Box(double x0, double y0, double x1, double y1, double height, Int16 material,
                 Int16 layer = 1)
    {
        return Mesh({{x0, y0, height}, {x1, y0, height}, {x1, y1, height}, {x0, y1, height}},
                    material, layer);
    }
};

TEST_F(View3DPictureTest, ThePictureHasItsSizeAndRefusesBadSettings)
{
    Box(0, 0, 10, 10, 5, 0);
    const Image standard = Render(210, 30);
    EXPECT_EQ(standard.width, 1200);
    EXPECT_EQ(standard.height, 900);
    EXPECT_TRUE(standard.Background(0, 0));
    EXPECT_TRUE(standard.Background(0, 899));
    EXPECT_FALSE(standard.Background(600, 450)) << "the box in the middle";
    StandIn::View3DSettings small;
    small.width = 320, small.height = 200;
    const Image image = Render(small);
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);
    EXPECT_FALSE(image.Background(160, 100));

    struct Bad {
        double elevation, exaggeration;
        Int32 width;
        const char* says;
    };
    for (const Bad& bad : {Bad{95, 1, 1200, "elevation"}, Bad{30, 0, 1200, "exaggeration"},
                           Bad{30, std::nan(""), 1200, "exaggeration"}, Bad{30, 1, 8, "16 to 8192"}}) {
        StandIn::View3DSettings settings;
        settings.elevation = bad.elevation;
        settings.exaggeration = bad.exaggeration;
        settings.width = bad.width;
        std::string error;
        std::vector<UInt8> rgb;
        EXPECT_FALSE(StandIn::View3DPicture(settings, &rgb, &error)) << bad.says;
        EXPECT_NE(error.find(bad.says), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(StandIn::WriteView3DPicture("/nonexistent-folder/view.png", {}, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// A red box south of a blue one of the same size: from the south the red one hides the blue,
// from the north the blue one the red; from the east (south on the left) and the west both
// show, side by side.
TEST_F(View3DPictureTest, TheNearerBoxHidesTheOtherOneFromWhereTheViewerStands)
{
    const Int16 red = Material("Red", 1, 0, 0), blue = Material("Blue", 0, 0, 1);
    Box(0, 0, 10, 10, 10, red);
    Box(0, 20, 10, 30, 10, blue);
    struct Case {
        double azimuth;
        char middle;
        char left, right;  // a quarter of the width in from each side
    };
    for (const Case& c : {Case{180, 'r', '-', '-'}, Case{0, 'b', '-', '-'},
                          Case{90, '-', 'r', 'b'}, Case{270, '-', 'b', 'r'}}) {
        const Image image = Render(c.azimuth, 15);
        const auto hue = [&](Int32 x) {
            return image.Background(x, 450) ? '-' : Hue(image.At(x, 450));
        };
        EXPECT_EQ(hue(600), c.middle) << "azimuth " << c.azimuth;
        if (c.left != '-') {
            EXPECT_EQ(hue(300), c.left) << "azimuth " << c.azimuth;
            EXPECT_EQ(hue(900), c.right) << "azimuth " << c.azimuth;
        }
    }
}

// A tall green box south of a flat red one, on a layer that is hidden, then shown.
TEST_F(View3DPictureTest, AnElementOnAHiddenLayerIsNotDrawn)
{
    API_Attribute layer = HiddenLayer();
    const Int16 hidden = layer.header.index;
    const Int16 red = Material("Red", 1, 0, 0), green = Material("Green", 0, 1, 0);
    Box(0, 0, 10, 10, 2, red);
    Box(0, -20, 10, -15, 30, green, hidden);
    EXPECT_EQ(Hue(Render(180, 15).At(600, 450)), 'r');
    layer.header.flags = 0;
    StandIn::BeginStep(u"layer");
    ASSERT_EQ(Slot<HostProc_Attribute_Modify>(Slot_Attribute_Modify)(0, &layer, nullptr), NoError);
    StandIn::EndStep();
    EXPECT_EQ(Hue(Render(180, 15).At(600, 450)), 'g') << "shown, it stands in front";
}

// A tilted terrain of 200 m x 100 m seen from above fills the picture's width up to the
// margin, at projected coordinates as near the origin.
TEST_F(View3DPictureTest, AMeshAtProjectedCoordinatesFillsThePicturesMiddle)
{
    std::vector<Image> images;
    for (const auto& [x0, y0] : {std::pair{0.0, 0.0}, std::pair{5e5, 6.6e6}}) {
        host_table_testing::FreshHost();
        const auto z = [&](double x, double y) { return 100 + 0.1 * (x - x0) + 0.05 * (y - y0); };
        std::vector<API_Coord3D> inside;
        for (int i = 1; i < 20; ++i)
            for (int j = 1; j < 10; ++j)
                inside.push_back({x0 + 10 * i + 0.3 * j, y0 + 10 * j, z(x0 + 10 * i + 0.3 * j, y0 + 10 * j)});
        Mesh({{x0, y0, z(x0, y0)}, {x0 + 200, y0, z(x0 + 200, y0)},
              {x0 + 200, y0 + 100, z(x0 + 200, y0 + 100)}, {x0, y0 + 100, z(x0, y0 + 100)}},
             0, 1, inside);
        images.push_back(Render(180, 90));
        const Image& image = images.back();
        // The margin is 72 pixels: the terrain runs from 72 to 1128 across, 186 to 714 down.
        for (const auto& [x, y] : {std::pair{600, 450}, std::pair{75, 450}, std::pair{1125, 450},
                                   std::pair{600, 189}, std::pair{600, 711}})
            EXPECT_FALSE(image.Background(x, y)) << x0 << ": " << x << ", " << y;
        for (const auto& [x, y] : {std::pair{69, 450}, std::pair{1131, 450}, std::pair{600, 183},
                                   std::pair{600, 717}})
            EXPECT_TRUE(image.Background(x, y)) << x0 << ": " << x << ", " << y;
    }
    size_t differ = 0;
    for (size_t i = 0; i < images[0].rgb.size(); ++i)
        differ += std::abs(int(images[0].rgb[i]) - int(images[1].rgb[i])) > 2;
    EXPECT_EQ(differ, 0u) << "the same picture far from the origin";
}

// A box of 10 m x 10 m x 40 m seen level from the south: its image is four times as high as
// wide, times the exaggeration.
TEST_F(View3DPictureTest, TheExaggerationScalesTheHeightOfATallBox)
{
    Box(0, 0, 10, 10, 40, 0);
    for (double exaggeration : {1.0, 0.5, 2.0}) {
        const auto box = Render(180, 0, exaggeration).DrawnBox();
        const double w = box[2] - box[0] + 1, h = box[3] - box[1] + 1;
        EXPECT_NEAR(h / w, 4 * exaggeration, 0.03 * 4 * exaggeration) << exaggeration;
    }
}

// Seen from below, a U-shaped terrain's bottom is one polygon with two inner corners: its
// notch stays empty, its arms are drawn.
TEST_F(View3DPictureTest, ANonConvexPolygonLeavesItsNotchEmpty)
{
    Mesh({{0, 0, 5}, {30, 0, 5}, {30, 30, 5}, {20, 30, 5}, {20, 10, 5}, {10, 10, 5}, {10, 30, 5},
          {0, 30, 5}},
         0);
    for (double elevation : {-90.0, 90.0}) {
        const Image image = Render(180, elevation);
        // The 30 m square fills 756 pixels from 222 to 978 across and 72 to 828 down, east on
        // the right; the notch lies in the middle third across and in the northern two thirds,
        // north up seen from above and down seen from below.
        const Int32 notchY = elevation > 0 ? 250 : 650, baseY = elevation > 0 ? 750 : 150;
        EXPECT_TRUE(image.Background(600, notchY)) << elevation;
        EXPECT_FALSE(image.Background(300, notchY)) << elevation;
        EXPECT_FALSE(image.Background(900, notchY)) << elevation;
        EXPECT_FALSE(image.Background(600, baseY)) << elevation;
    }
}

// A 30 m square box linked with a slab that has a hole (on a hidden layer) keeps only its part
// inside the hole; a red box east of it stays whole. Seen from above, north up.
TEST_F(View3DPictureTest, TheBodiesAreDrawnWithTheirSolidLinksApplied)
{
    const Int16 hidden = HiddenLayer().header.index;
    const Int16 red = Material("Red", 1, 0, 0), green = Material("Green", 0, 1, 0);
    const API_Guid target = Box(0, 0, 30, 30, 5, green);
    Box(40, 0, 50, 30, 5, red);
    // The pixel of a plan point when the bodies' box runs from x0 to 50 across and 0 to 30 up.
    const auto pixel = [](double x0, double x, double y) {
        const double scale = std::min(1056 / (50 - x0), 756 / 30.0);
        return std::pair{Int32(std::lround(600 + (x - (x0 + 50) / 2) * scale)),
                         Int32(std::lround(450 - (y - 15) * scale))};
    };
    const auto hue = [](const Image& image, std::pair<Int32, Int32> at) {
        return image.Background(at.first, at.second) ? '-' : Hue(image.At(at.first, at.second));
    };
    const Image whole = Render(180, 90);
    EXPECT_EQ(hue(whole, pixel(0, 12, 25)), 'g');
    EXPECT_EQ(hue(whole, pixel(0, 15, 15)), 'g');

    API_Element slab = Record(API_SlabID);
    slab.header.layer = hidden;
    slab.slab.level = 20;
    slab.slab.thickness = 40;
    const std::vector<API_Coord> coords{{0, 0},   {-10, -10}, {-10, 40}, {60, 40}, {60, -10},
                                        {-10, -10}, {10, 10},   {20, 10},  {20, 20}, {10, 20},
                                        {10, 10}};
    StandIn::StoredMemo memo;
    memo.parts[StandIn::MemoCoords] = stored_memos::BytesOf(coords);
    memo.parts[StandIn::MemoPends] = stored_memos::BytesOf(std::vector<Int32>{0, 5, 10});
    memo.parts[StandIn::MemoArcs] = StandIn::Bytes{};
    StandIn::BeginStep(u"slab");
    ASSERT_EQ(StandIn::CreateStoredElement(&slab, std::move(memo)), NoError);
    ASSERT_EQ(Slot<HostProc_Element_SolidLink_Create>(Slot_Element_SolidLink_Create)(
                  0, &target, &slab.header.guid, APICode("SSUD"), 1),
              NoError);
    StandIn::EndStep();
    const Image cut = Render(180, 90);
    EXPECT_EQ(hue(cut, pixel(10, 12, 25)), '-') << "outside the hole";
    EXPECT_EQ(hue(cut, pixel(10, 15, 15)), 'g') << "inside the hole";
    EXPECT_EQ(hue(cut, pixel(10, 45, 15)), 'r');
}

// The arrow's dark pixels in the top right corner lie towards north as the picture shows it.
TEST_F(View3DPictureTest, TheNorthArrowPointsNorth)
{
    const auto centroid = [&](double azimuth) {
        const Image image = Render(azimuth, 90);
        double sx = 0, sy = 0, n = 0;
        for (Int32 y = 0; y < image.height; ++y)
            for (Int32 x = 0; x < image.width; ++x)
                if (image.InArrowCorner(x, y) && image.At(x, y)[0] < 100)
                    sx += x, sy += y, n += 1;
        EXPECT_GT(n, 200) << "the arrow's pixels at azimuth " << azimuth;
        return std::pair{sx / std::max(n, 1.0), sy / std::max(n, 1.0)};
    };
    const auto south = centroid(180), north = centroid(0), east = centroid(90),
               west = centroid(270);
    EXPECT_LT(south.second + 10, north.second) << "from the south, north is up";
    EXPECT_GT(east.first, west.first + 10) << "from the east, north is to the right";
    // An empty view: the background and the arrow.
    const Image empty = Render(210, 30);
    EXPECT_TRUE(empty.Background(600, 450));
}

}  // namespace
