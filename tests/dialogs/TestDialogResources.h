// tests/dialogs/TestDialogResources.h - test-only dialogs and texts served as the add-on's resources.
//
// Builds a resource blob (the layout host/src/files/ResourceModule.h gives) from dialogs, icons and
// string lists described in the test, wraps it as the ".gxres" section of a minimal ELF file
// and has the stand-in serve it as the add-on's own resource module. Nothing of it reaches the
// product's resources.
#pragma once

#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"

#include "common/Language.h"

#include "StandIn.h"
#include "StandInDialogs.h"
#include "StandInProject.h"

#include "HostDialogs.h"

#include "tests/testing/ByteWriter.h"
#include "tests/testing/ScenarioFailures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace TestResources {

struct Item {
    Int16 id;
    Int32 kind;
    Int16 left, top, width, height;
    std::string text = "";
    bool hasMin = false;
    double minimum = 0.0;
    bool hasMax = false;
    double maximum = 0.0;
    bool integer = false;
    double value = 0.0;
    bool picture = false;  // a button, check box or radio of the picture style
};

struct Dialog {
    Int16 id;
    Int16 width, height;
    std::string title;
    std::vector<Item> items;
};

struct StringList {
    Int16 id;
    std::vector<std::string> texts;  // entries from 1
};

class Blob {
public:
    void AddDialog(const Dialog& dialog)
    {
        std::vector<UInt8> body;
        byte_writer::Append32(body, DG_DIALOG_MODAL);
        byte_writer::Append32(body, UInt32(dialog.width));
        byte_writer::Append32(body, UInt32(dialog.height));
        byte_writer::AppendCounted(body, dialog.title);
        byte_writer::Append32(body, UInt32(dialog.items.size()));
        for (const Item& item : dialog.items) {
            byte_writer::Append32(body, UInt32(item.id));
            byte_writer::Append32(body, UInt32(item.kind));
            for (Int16 v : {item.left, item.top, item.width, item.height})
                byte_writer::Append32(body, UInt32(Int32(v)));
            byte_writer::Append32(body, (item.hasMin ? 1u : 0u) | (item.hasMax ? 2u : 0u) |
                            (item.integer ? 4u : 0u) | (item.picture ? 8u : 0u));
            byte_writer::AppendReal(body, item.minimum);
            byte_writer::AppendReal(body, item.maximum);
            byte_writer::AppendReal(body, item.value);
            byte_writer::AppendCounted(body, item.text);
        }
        AddEntry("DLG ", dialog.id, "", body);
    }
    void AddIcon(Int16 id, const std::string& name) { AddEntry("ICON", id, name, {}); }
    void AddStringList(const StringList& list)
    {
        std::vector<UInt8> body;
        byte_writer::Append32(body, UInt32(list.texts.size()));
        for (const std::string& text : list.texts)
            byte_writer::AppendCounted(body, text);
        AddEntry("STR#", list.id, "", body);
    }

    // Writes the blob as the only section (besides the names) of a minimal 64-bit ELF file
    // and serves it; false with a message.
    bool Serve(std::string* error) const
    {
        std::vector<UInt8> blob = {'G', 'X', 'R', 'S'};
        byte_writer::Append32(blob, 1);
        byte_writer::Append32(blob, count_);
        blob.insert(blob.end(), entries_.begin(), entries_.end());

        const std::string names = std::string("\0.shstrtab\0.gxres\0", 18);
        std::vector<UInt8> file(64, 0);
        const UInt64 namesAt = file.size();
        file.insert(file.end(), names.begin(), names.end());
        const UInt64 blobAt = file.size();
        file.insert(file.end(), blob.begin(), blob.end());
        while (file.size() % 8 != 0)
            file.push_back(0);
        const UInt64 sectionsAt = file.size();
        std::memcpy(file.data(), "\x7f" "ELF", 4);
        file[4] = 2;  // 64-bit
        file[5] = 1;  // little-endian
        file[6] = 1;
        byte_writer::PutLE(file, 0x28, sectionsAt, 8);
        byte_writer::PutLE(file, 0x3A, 64, 2);  // section header size
        byte_writer::PutLE(file, 0x3C, 3, 2);   // null, names, blob
        byte_writer::PutLE(file, 0x3E, 1, 2);   // the names section
        AddSection(file, 0, 0, 0);
        AddSection(file, 1, namesAt, names.size());
        AddSection(file, 11, blobAt, blob.size());

        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("glebixon-test-dialogs-" +
                                            std::to_string(::getpid()) + ".so");
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        }
        const bool served = StandIn::ServeModuleResources(path.string(), error);
        std::filesystem::remove(path);
        return served;
    }

private:
    static void AddSection(std::vector<UInt8>& file, UInt32 name, UInt64 offset, UInt64 size)
    {
        std::vector<UInt8> header(64, 0);
        byte_writer::PutLE(header, 0x00, name, 4);
        byte_writer::PutLE(header, 0x18, offset, 8);
        byte_writer::PutLE(header, 0x20, size, 8);
        file.insert(file.end(), header.begin(), header.end());
    }
    void AddEntry(const char* type, Int32 id, const std::string& name,
                  const std::vector<UInt8>& data)
    {
        entries_.insert(entries_.end(), type, type + 4);
        byte_writer::Append32(entries_, UInt32(id));
        byte_writer::AppendCounted(entries_, name);
        byte_writer::Append32(entries_, UInt32(data.size()));
        entries_.insert(entries_.end(), data.begin(), data.end());
        ++count_;
    }

    std::vector<UInt8> entries_;
    UInt32 count_ = 0;
};

// A fixture base: the host reset, the test's resources served, the table bound, a new project,
// the international language. Every announced answer must be used, and nothing reported.
class ServedDialogsTest : public ::testing::Test {
protected:
    virtual Blob Resources() const = 0;

    void SetUp() override
    {
        table_ = StandIn::BuildFunctionTable(0x160001);
        Serve();
        HostInterface::BindTable(table_.data());
        StandIn::NewProject();
        LanguageIndex = 1;
    }
    void TearDown() override
    {
        EXPECT_EQ(StandIn::PendingDialogAnswers(), 0u);
        HostInterface::BindTable(nullptr);
        StandIn::ResetHost();
        scenario_failures::FailOnUnreported();
    }
    // Resets the host (history and answers) and serves the resources again.
    void Serve()
    {
        StandIn::ResetHost();
        std::string error;
        ASSERT_TRUE(Resources().Serve(&error)) << error;
    }
    static void Answer(const std::string& text)
    {
        StandIn::DialogAnswer answer;
        std::string error;
        ASSERT_TRUE(StandIn::ParseDialogAnswer(text, &answer, &error)) << error;
        StandIn::QueueDialogAnswer(answer);
    }
    // Gives pen index the colour, as the user would.
    static void SetPenColour(Int16 index, double red, double green, double blue)
    {
        API_Attribute pen;
        std::memset(&pen, 0, sizeof(pen));
        pen.header.typeID = API_PenID;
        pen.header.index = index;
        ASSERT_EQ(ACAPI_Attribute_Get(&pen), NoError);
        pen.pen.red = red;
        pen.pen.green = green;
        pen.pen.blue = blue;
        ASSERT_TRUE(StandIn::UserAction("pen", [&] {
            return ACAPI_Attribute_Modify(&pen) == NoError;
        }));
    }
    static const StandIn::ShownItem* FindShown(const StandIn::ShownDialog& dialog, Int16 item)
    {
        for (const StandIn::ShownItem& shown : dialog.items)
            if (shown.id == item)
                return &shown;
        static const StandIn::ShownItem none;
        ADD_FAILURE() << "item " << item << " not shown";
        return &none;
    }

    std::vector<void*> table_;
};

}  // namespace TestResources
