// tests/import/SosiTesting.h - SOSI files written from text and read by the SOSI reader, and the
// objects assembled with every type in use.
#pragma once

#include "PointFileTesting.h"

#include "common/FakeCalls.h"

#include "import/SosiGeometry.h"
#include "import/SosiObjects.h"
#include "import/SosiReader.h"

#include <string>
#include <vector>

// A header with the unit and origin given, then the body and the end line.
inline std::string SosiFile(const std::string& body, const std::string& unit = "1",
                            const std::string& origin = "0 0", const std::string& extra = "")
{
    return ".HODE\n..TEGNSETT ISO8859-1\n..TRANSPAR\n...ORIGO-NØ " + origin + "\n...ENHET " +
           unit + "\n" + extra + body + ".SLUTT\n";
}

// The UTF-8 text of a string.
inline std::string Utf8Of(const MV_String& text)
{
    MV_TextBuffer bytes = text.ToText(MV_EncodingUTF8);
    std::string out = bytes.bytes != nullptr ? std::string(bytes.bytes) : std::string();
    if (bytes.bytes != nullptr)
        GS::MemoryManager::Free(bytes.bytes);
    return out;
}

class SosiTest : public PointFileTest {
protected:
    // Writes the files and reads them into the importer (no mode dialog); false when the reading
    // failed (its alert answered).
    bool ReadFiles(SOSIFileCls& importer, const std::vector<std::string>& contents)
    {
        importer.files.Clear();
        for (size_t i = 0; i < contents.size(); ++i)
            importer.files.Insert(
                SOSIFileData(Write("f" + std::to_string(i) + ".sos", contents[i])), -1);
        importer.mode = -1;
        bool cancelled = false;
        return SosiRead(importer, &cancelled);
    }
    bool Read(SOSIFileCls& importer, const std::string& content)
    {
        return ReadFiles(importer, {content});
    }
    // Reads and assembles with every type in use and no thinning unless set before.
    bool Assemble(SOSIFileCls& importer, const std::string& content)
    {
        if (!Read(importer, content))
            return false;
        for (Int32 i = 0; i < importer.objectTypes.count; ++i)
            importer.objectTypes[i].use = 1;
        SosiAssembleObjects(importer);
        return true;
    }
};
