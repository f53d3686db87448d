// tests/import/SosiCharsetFilesTest.cpp - the shared SOSI files (GLEBIXON_TESTDATA_DIR/sosi,
// skipped when absent) read with their Norwegian letters whole, whatever set each declares and
// whatever bytes it really holds. The expected lines were read off each file by eye.
#include "SosiTesting.h"

#include <filesystem>

namespace {

struct FileCase {
    const char* file;
    // Matched against whole stored lines, so spacing and quotes count: "...MIN-NØ 7048310  589167"
    // needs both spaces between its numbers.
    std::vector<const char*> lines;  // stored lines, decoded, as they must stand
};

// Each expected line holds at least one Ø or Å, in upper or lower case, so a file decoded with the
// wrong set cannot match by its plain ASCII text alone.
const FileCase Files[] = {
    {"Regplan.sos", {"..OMRÅDE", "..OBJTYPE RpFormålGrense", "...MÅLEMETODE 82"}},
    {"buep.sos", {"..SOSI-NIVÅ 4", "..NØYAKTIGHETSKLASSE MindreNøyaktigeGrenserOgGrenserFraØK"}},
    {"buer.sos", {"..OMRÅDE", "...OMRÅDEID 0618"}},
    {"etorg1.sos", {"...VERT-DATUM NN54 SJØ0", "..OMRÅDE"}},
    {"fastmerke.sos", {"..OMRÅDE", "..FMNAVN   \"BJØBERG D32 N1\""}},
    {"flate_oy.sos", {"..OMRÅDE", "..SOSI-NIVÅ 4"}},
    {"flatetest.sos", {"..OMRÅDE", "..SOSI-NIVÅ 4", "..NØH"}},
    {"flatetest2.sos", {"..OMRÅDE", "..NØH"}},
    {"kurvetest.sos", {"...VERT-DATUM NN54 SJØ0", "..OMRÅDE", "..PRODUSENT \"SØRKART A/S\""}},
    {"naturvernomraade.sos",
     {"..OBJTYPE Naturvernområde", "..NAVN Leinøra", "..OFFISIELTNAVN \"Leinøra naturreservat\""}},
    {"non-linear.sos", {"..OMRÅDE", "..SOSI-NIVÅ 4"}},
    {"punktcoordinate.sos", {"..Størrelse_1970 4132", "..NØH 2980 11668 995"}},
    {"punkttest.sos", {"...VERT-DATUM NN54 SJØ0", "..OMRÅDE"}},
    {"testfile1.sos", {"..OMRÅDE", "..STRENG \"Valbjørg-vatnet\""}},
    {"testfile_issue4.sos", {"..OMRÅDE", "..OBJTYPE Høydelag", "..MAKSHØYDE 500"}},
    {"issue5.SOS", {"..OMRÅDE", "..admnivaa \"andre nivå\"", "..admenhetnavn_navn Østfold"}},
    {"valgkretser_ISO8859-10.SOS", {"..OMRÅDE", "...VKRETSNAVN \"SØRNESØY\"",
                                    "...VKRETSNAVN \"ONØY/LURØY\""}},
    {"valgkretseransi.SOS", {"..OMRÅDE", "..SOSI-NIVÅ 4", "...MIN-NØ 7048310  589167"}},
    {"valgkretserdos8.SOS", {"..OMRÅDE", "..SOSI-NIVÅ 4", "...MIN-NØ  6537931  267634"}},
};

TEST_F(SosiTest, SharedFilesKeepTheirNorwegianLetters)
{
    const std::filesystem::path folder = std::filesystem::path(GLEBIXON_TESTDATA_DIR) / "sosi";
    // Only the folder is tested here. Once it exists, the files in the table are read without a
    // check of their own.
    if (!std::filesystem::exists(folder))
        GTEST_SKIP() << "no shared SOSI files";
    for (const FileCase& c : Files) {
        // Names the file in any failure below, since all cases share the same assertions.
        SCOPED_TRACE(c.file);
        // A fresh importer for each case keeps the file at index 0 and carries no state over from
        // the previous one.
        SOSIFileCls importer;
        importer.files.Insert(SOSIFileData(HostPath(folder / c.file)), -1);
        bool cancelled = false;
        // A failed read leaves the whole test, so the cases after it are not run; a missing line
        // below is reported and the loop goes on.
        ASSERT_TRUE(SosiRead(importer, &cancelled));
        const SOSIFileData& file = importer.files[0];
        std::vector<std::string> lines;
        for (Int32 i = 0; i < file.lines.count; ++i)
            lines.push_back(Utf8Of(file.lines[i]));
        // Position and repeats do not matter: a line passes if it stands anywhere in the file.
        for (const char* want : c.lines)
            EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
        // The header's "...ORIGO-NØ" is found in every encoding.
        EXPECT_EQ(file.headerSeen, 1);
    }
}

TEST_F(SosiTest, ASharedTextKeepsItsLettersThroughTheAssembly)
{
    const std::filesystem::path path =
        std::filesystem::path(GLEBIXON_TESTDATA_DIR) / "sosi" / "testfile1.sos";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no shared SOSI files";
    SOSIFileCls importer;
    importer.files.Insert(SOSIFileData(HostPath(path)), -1);
    bool cancelled = false;
    ASSERT_TRUE(SosiRead(importer, &cancelled));
    // Types are switched on between reading and assembling, so that the text's object is not left
    // out because of its type.
    for (Int32 i = 0; i < importer.objectTypes.count; ++i)
        importer.objectTypes[i].use = 1;
    SosiAssembleObjects(importer);
    std::vector<std::string> texts;
    for (Int32 i = 0; i < importer.objects.count; ++i)
        for (Int32 k = 0; k < importer.objects[i].texts.count; ++k)
            texts.push_back(Utf8Of(importer.objects[i].texts[k]));
    // Comparing the whole list also proves that the file yields exactly one text. The stored line
    // ..STRENG "Valbjørg-vatnet" must arrive without its keyword and quotes.
    EXPECT_EQ(texts, std::vector<std::string>{"Valbjørg-vatnet"});
}

}  // namespace
