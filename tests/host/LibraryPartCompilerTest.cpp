// tests/host/LibraryPartCompilerTest.cpp - the part compiler on good and bad part sources.
//
// The compiler beside the build (library/partc) turns a source written here into a part file,
// which the reader takes; each bad source is refused with its file and line, writing nothing.
#include "PartFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kHead =
    "part Small Thing\ntype object\n"
    "own {11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000001}\n"
    "parent {F938E33A-329D-4A36-BE3E-85E126820996}-{00000000-0000-0000-0000-000000000000}\n";

class PartCompilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("glebixon-partc-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Compiles source; the compiler's exit code, its messages in *messages.
    int Compile(const std::string& source, std::string* messages)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the compiler opens the file.
        std::ofstream(folder / "in.gxpart") << source;
        // An output left by an earlier call would make a refused source look as if it had written
        // a part.
        fs::remove(folder / "out.gsm");
        // The compiler is found from the running program: /b/tests/prog goes up two levels to /b
        // and then down to /b/library/partc.
        const fs::path partc =
            fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "library" / "partc";
        const std::string command = partc.string() + " " + (folder / "in.gxpart").string() + " " +
                                    (folder / "out.gsm").string() + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            return -1;
        messages->clear();
        // The int keeps EOF apart from a byte 0xFF. Reading to the end before pclose lets the
        // compiler write any amount without blocking on a full pipe.
        for (int c; (c = std::fgetc(pipe)) != EOF;)
            messages->push_back(char(c));
        // This is the wait status, in which exit code 1 shows as 256 on Linux. Callers should
        // compare it with 0 and nothing else.
        return ::pclose(pipe);
    }

    fs::path folder;
};

TEST_F(PartCompilerTest, GoodSourceBecomesAPartFile)
{
    std::string messages;
    // After C++ unescaping, the compiler sees "a\\b" and "\"q\"" in the second parameter, and a
    // backslash followed by n in the section text, so its own escape handling is what gets tested.
    ASSERT_EQ(Compile(kHead + "# comment\n\nparam A length \"W\" = 1e-1\n"
                              "param T text[1x2] hidden \"T\" = \"a\\\\b\" \"\\\"q\\\"\"\n"
                              "section 3DSC \"line\\n\"\n",
                      &messages),
              0)
        << messages;
    std::ifstream in(folder / "out.gsm", std::ios::binary);
    const PartFile::Bytes bytes((std::istreambuf_iterator<char>(in)), {});
    PartFile::Part part;
    std::string error;
    ASSERT_TRUE(PartFile::ReadPart(bytes, &part, &error)) << error;
    EXPECT_EQ(part.name, u"Small Thing");
    // Both param statements are gathered into one section, which comes first; the 3DSC section
    // follows it.
    ASSERT_EQ(part.sections.size(), 2u);
    EXPECT_EQ(part.sections[1].data, (PartFile::Bytes{'l', 'i', 'n', 'e', '\n'}));
    std::vector<PartFile::Param> params;
    ASSERT_TRUE(PartFile::ReadParams(part.sections[0].data, &params, &error)) << error;
    ASSERT_EQ(params.size(), 2u);
    EXPECT_DOUBLE_EQ(params[0].numbers.at(0), 0.1);
    // The word hidden in the source becomes the flag value 128.
    EXPECT_EQ(params[1].flags, 128u);
    EXPECT_EQ(params[1].texts, (std::vector<std::u16string>{u"a\\b", u"\"q\""}));
}

TEST_F(PartCompilerTest, BadSourcesNameTheirLine)
{
    struct Case {
        const char* what;
        std::string source;
        const char* where;  // "FILE:LINE" suffix, or a text the message holds
    } const cases[] = {
        {"unknown statement", kHead + "colour red\n", "in.gxpart:5:"},
        {"unknown type", kHead + "param A size \"W\" = 1\n", "in.gxpart:5:"},
        {"too few values", kHead + "param A length[2x2] \"W\" = 1 2 3\n", "in.gxpart:5:"},
        {"bad number", kHead + "param A length \"W\" = 1.5m\n", "in.gxpart:5:"},
        {"unterminated text", kHead + "param T text \"W\" = \"open\n", "in.gxpart:5:"},
        {"bad identifier", "part X\ntype object\nown {123}\n", "in.gxpart:3:"},
        {"twice", kHead + "param A length \"W\" = 1\nparam A length \"W\" = 1\n", "in.gxpart:6:"},
        {"no identifiers", "part X\ntype object\n", "no 'own' statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string messages;
        EXPECT_NE(Compile(c.source, &messages), 0);
        // A nonzero result alone could also mean that the compiler did not start, so the message
        // has to name the place too. The search is for a substring, which lets a folder stand
        // before the file name.
        EXPECT_NE(messages.find(c.where), std::string::npos) << messages;
        EXPECT_FALSE(fs::exists(folder / "out.gsm"));
    }
}

}  // namespace
