// fuzz/prefs-file/PrefsFileFuzz.cpp - the preferences file reader, and read, write, read.
//
// The input is the file. A file that reads whole is written back and read again: the second
// reading must succeed and writing it must give the same bytes (texts outside the code page
// become "?" on the first writing, so the first reading may differ from the second).
#include "FuzzHost.h"

#include "shell/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_host::BindOnce();
    const std::string name = "Glebixon_10.prf";
    fuzz_host::WriteFile(name, data, size);
    const MV_String path = PrefsFilePath();
    MV_PrefList list;
    if (!ReadPrefsFile(list, path, true))
        return 0;
    if (!WritePrefsFile(list, path))
        fuzz_host::Fail("the preferences read could not be written");
    const std::string first = fuzz_host::ReadFile((fuzz_host::Folder() / name).string());
    MV_PrefList back;
    if (!ReadPrefsFile(back, path, true))
        fuzz_host::Fail("the preferences written could not be read");
    if (back.count != list.count)
        fuzz_host::Fail("element count");
    if (!WritePrefsFile(back, path))
        fuzz_host::Fail("the preferences read back could not be written");
    fuzz_host::ExpectSame("preferences file bytes", first,
                          fuzz_host::ReadFile((fuzz_host::Folder() / name).string()));
    return 0;
}
