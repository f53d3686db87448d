// tests/import/ImportDialogTesting.h - the import dialogs opened in the stand-in with the 22
// build's resources: the import offset at zero around every test, and the values their items
// showed.
#pragma once

#include "PointFileTesting.h"

#include "import/ImportServices.h"

#include <vector>

// Every announced answer is used by the end of a test.
class ImportDialogTest : public PointFileTest {
protected:
    void SetUp() override
    {
        PointFileTest::SetUp();
        ServeAddOnResources();
        ImportOffset = {0.0, 0.0};
    }
    void TearDown() override
    {
        ImportOffset = {0.0, 0.0};
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
        PointFileTest::TearDown();
    }
    // The values the items of the shown dialog held, in the items' order.
    static std::vector<double> Values(const StandIn::ShownDialog& dialog,
                                      const std::vector<Int16>& items)
    {
        std::vector<double> values;
        for (Int16 item : items)
            values.push_back(ShownItemOf(dialog, item).value);
        return values;
    }
    // The four values of an area (minimum x, y, maximum x, y).
    static std::vector<double> Area(const double (&area)[4])
    {
        return {area[0], area[1], area[2], area[3]};
    }
};
