// tests/terrain/ContourObjectWriteTest.cpp - a contour object whose part has no defaults (no such
// part) or whose parameters cannot be written (a part without them) is not placed, and leaves no
// host handle or memory block behind.
#include "terrain/ContourLineCls.h"
#include "terrain/TerrainServices.h"

#include "common/LibPartLookup.h"

#include "tests/terrain/ModelTesting.h"
#include "tests/testing/HostLeaks.h"

#include "StandIn.h"
#include "StandInLibrary.h"

namespace {

class ContourObjectWriteTest : public model_testing::ModelTest {};

TEST_F(ContourObjectWriteTest, WithoutDefaultsOrParametersNothingIsPlacedOrLeft)
{
    ASSERT_TRUE(StandIn::AddLibraryFolder(GLEBIXON_BUILD_DIR "/VEQ_Library"));
    const Int32 otherPart = FindLibPartIndexByName(MV_String("GX4_SLOPE_RANGE"), LibType_Object);
    ASSERT_GT(otherPart, 0);
    for (const Int32 part : {otherPart, Int32(100000)}) {
        SCOPED_TRACE(part);
        ContourLineCls tool;
        tool.libPartIndex = part;
        tool.settings.SetDefaults();
        const size_t before = Count(API_ObjectID);
        {
            const host_leaks::Balanced balanced;
            EXPECT_FALSE(InStep([&] {
                return tool.CreateObject(MV_String("CL0"), ContourModeLines, 0, nullptr, nullptr);
            }));
        }
        EXPECT_EQ(Count(API_ObjectID), before);
        EXPECT_FALSE(CreatingOwnElements);
    }
}

}  // namespace
