// tests/common/SettingsStoreTestFolder.h - a fresh preferences folder for settings store tests.
//
// The fixture points the stand-in's special location 14 at the test's folder, binds a function
// table, empties the store and puts the product's languages back; helpers write and read the
// files there with the halves of every byte swapped as the store keeps them.
#pragma once

#include "common/Language.h"
#include "common/SettingsStore.h"
#include "hostcalls/HostCalls.h"

#include "tests/host/FilesTestFolder.h"
#include "tests/testing/ScenarioFailures.h"

#include <vector>

class PrefsFolderTest : public TestFolder {
protected:
    void SetUp() override
    {
        StandIn::ResetHost();
        StandIn::HostEnvironment() = StandIn::Environment();
        TestFolder::SetUp();
        StandIn::HostEnvironment().prefsFolder = folder_.string();
        table_ = StandIn::BuildFunctionTable(0x160001);
        HostInterface::BindTable(table_.data());
        SettingsStore.Clear();
        SettingsStoreRead = false;
        LanguageIndex = 1;
        AdditionalLanguages = "jap rus";
    }
    void TearDown() override
    {
        HostInterface::BindTable(nullptr);
        SettingsStore.Clear();
        SettingsStoreRead = false;
        TestFolder::TearDown();
        StandIn::ResetHost();
        scenario_failures::FailOnUnreported();
    }

    static std::string Swapped(std::string bytes)
    {
        for (char& c : bytes)
            c = char(UInt8((UInt8(c) << 4) | (UInt8(c) >> 4)));
        return bytes;
    }
    // Writes the text swapped (the store's form) or as it stands.
    void PutFile(const std::string& name, const std::string& text, bool swap = true) const
    {
        Put(name, swap ? Swapped(text) : text);
    }
    // The file's bytes, turned back when swap is set.
    std::string FileText(const std::string& name, bool swap = true) const
    {
        return swap ? Swapped(Content(name)) : Content(name);
    }
    void PutStore(const std::string& text) const { PutFile("Corvenda.cfg", text); }
    std::string StoreText() const { return FileText("Corvenda.cfg"); }

    // The store as "key=value" entries, 8-bit.
    static std::vector<std::string> StoreEntries()
    {
        std::vector<std::string> entries;
        for (Int32 i = 0; i < SettingsStore.count; ++i)
            entries.push_back(Text(SettingsStore[i].key) + "=" + Text(SettingsStore[i].value));
        return entries;
    }
    static std::string Text(const MV_String& s)
    {
        MV_TextBuffer t = s.ToText(MV_EncodingSystem);
        std::string out(t.bytes != nullptr ? t.bytes : "");
        GS::MemoryManager::Free(t.bytes);
        return out;
    }

    std::vector<void*> table_;
};
