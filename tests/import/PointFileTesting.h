// tests/import/PointFileTesting.h - a bound stand-in with a scratch folder for the files the
// point readers read, and the readers run on bytes.
#pragma once

#include "import/AscGridReader.h"
#include "import/TextPointReader.h"

#include "tests/testing/BoundStandInTest.h"

#include "common/Language.h"

#include "StandIn.h"
#include "StandInDialogs.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class PointFileTest : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        static int serial = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("glebixon-points-" + std::to_string(::getpid()) + "-" +
                   std::to_string(++serial));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        channel_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        BoundStandInTest::TearDown();
    }

    // The host path of a file of the folder holding the bytes.
    MV_String Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
        return HostPath(folder_ / name);
    }
    static MV_String HostPath(const std::filesystem::path& path)
    {
        const std::u16string host = StandIn::ToHostPath(path.string());
        MV_String text("", MV_EncodingSystem);
        text.AppendChars(host.data(), UInt32(host.size()));
        return text;
    }

    // The resources of the 22 build become the add-on's own, for the import dialogs; the
    // international language.
    static void ServeAddOnResources()
    {
        std::string error;
        ASSERT_TRUE(StandIn::ServeModuleResources(GLEBIXON_BUILD_DIR "/libglebixon22.so", &error))
            << error;
        LanguageIndex = 1;
    }
    // The points' layer of an importer as the import entries give it: one OK passes.
    static constexpr UInt16 UsableLayer = 1;
    // Announces the scripted user's next answer.
    static void Answer(const std::string& text)
    {
        StandIn::DialogAnswer answer;
        std::string error;
        ASSERT_TRUE(StandIn::ParseDialogAnswer(text, &answer, &error)) << error;
        StandIn::QueueDialogAnswer(answer);
    }
    // The ids of the dialogs shown since the last reset, in order.
    static std::vector<Int16> DialogsShown()
    {
        std::vector<Int16> ids;
        for (const StandIn::ShownDialog& shown : StandIn::ShownDialogs())
            ids.push_back(shown.id);
        return ids;
    }

    // The bytes as the importer's open file, read from the start, as the readers hand it to
    // the option dialogs.
    void OpenChannel(BaseFileCls& importer, const std::string& bytes,
                     const std::string& name = "open.txt")
    {
        channel_.reset();
        importer.path = Write(name, bytes);
        UInt32 length = 0;
        PointReadError error = PointReadOk;
        channel_.reset(OpenPointFile(importer.path, &length, &error));
        ASSERT_NE(channel_, nullptr);
        importer.channel = channel_.get();
        importer.dataLength = Int32(length);
        importer.readPosition = 0;
    }

    // Reads the bytes as a text point file with the importer's options (no process window).
    bool ReadText(TextFileCls& importer, const std::string& bytes) const
    {
        importer.path = Write("points.txt", bytes);
        return ReadTextPointFile(importer, false);
    }
    bool ReadGrid(ASCFile::ASCFileCls& importer, const std::string& bytes) const
    {
        importer.path = Write("grid.asc", bytes);
        return ReadAscGridFile(importer, false);
    }

    std::filesystem::path folder_;
    std::unique_ptr<IO::File> channel_;
};

// The last dialog or alert shown; an empty record when none was.
inline StandIn::ShownDialog LastShownDialog()
{
    const std::vector<StandIn::ShownDialog> shown = StandIn::ShownDialogs();
    return shown.empty() ? StandIn::ShownDialog() : shown.back();
}

// The item of a shown dialog; a failure and an empty item when it has none.
inline const StandIn::ShownItem& ShownItemOf(const StandIn::ShownDialog& dialog, Int16 item)
{
    for (const StandIn::ShownItem& shown : dialog.items)
        if (shown.id == item)
            return shown;
    static const StandIn::ShownItem none;
    ADD_FAILURE() << "no item " << item;
    return none;
}

// A string of the UTF-8 text.
inline MV_String FromUtf8(const std::string& utf8)
{
    return MV_String(utf8.c_str(), UInt32(utf8.size()), MV_EncodingUTF8);
}

// The UTF-8 form of a string of the readers.
inline std::string Utf8(const MV_String& text)
{
    return StandIn::ToUtf8(std::u16string(text.buffer != nullptr ? text.buffer : u"",
                                          text.length));
}
