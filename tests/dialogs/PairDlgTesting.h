// tests/dialogs/PairDlgTesting.h - the fixture of the settings-pair tests: a fresh stand-in
// serving the 22 build's resources, dialog answers queued as a user gives them, and the dialogs
// as they were when they closed.
#pragma once

#include "common/Language.h"
#include "tests/testing/BoundStandInTest.h"

#include "StandIn.h"
#include "StandInDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class PairDlgTest : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        std::string error;
        ASSERT_TRUE(StandIn::ServeModuleResources(GLEBIXON_BUILD_DIR "/libglebixon22.so", &error))
            << error;
        LanguageIndex = 1;
    }
    void TearDown() override
    {
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
        BoundStandInTest::TearDown();
    }
    static void Answer(const std::string& text)
    {
        StandIn::DialogAnswer answer;
        std::string error;
        ASSERT_TRUE(StandIn::ParseDialogAnswer(text, &answer, &error)) << error;
        StandIn::QueueDialogAnswer(answer);
    }
    static std::vector<StandIn::ShownDialog> Shown() { return StandIn::ShownDialogs(); }
    static StandIn::ShownItem Item(const StandIn::ShownDialog& dialog, Int16 id)
    {
        for (const StandIn::ShownItem& item : dialog.items)
            if (item.id == id)
                return item;
        ADD_FAILURE() << "no item " << id << " in dialog " << dialog.id;
        return {};
    }
};
