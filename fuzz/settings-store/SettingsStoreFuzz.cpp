// fuzz/settings-store/SettingsStoreFuzz.cpp - the settings store reader, and read, write, read.
//
// The input is the store file. A store that reads is written back (when its text fits the
// limit) and read again: that reading must succeed and writing it must give the same bytes.
#include "FuzzHost.h"

#include "common/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_host::BindOnce();
    const std::string file = (fuzz_host::Folder() / "Corvenda.cfg").string();
    fuzz_host::WriteFile("Corvenda.cfg", data, size);
    if (!ReadSettingsFile(false) || !WriteSettingsFile())
        return 0;
    const std::string first = fuzz_host::ReadFile(file);
    const Int32 count = SettingsStore.count;
    if (!ReadSettingsFile(false))
        fuzz_host::Fail("the store written could not be read");
    if (SettingsStore.count != count)
        fuzz_host::Fail("setting count");
    if (!WriteSettingsFile())
        fuzz_host::Fail("the store read back could not be written");
    fuzz_host::ExpectSame("store file bytes", first, fuzz_host::ReadFile(file));
    return 0;
}
