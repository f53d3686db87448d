// tests/shell/FileChannelsTest.cpp - file channels: codes, fixed-size values, counted texts.
#include "shell/FileChannels.h"

#include "tests/host/FilesTestFolder.h"

namespace {

namespace fs = std::filesystem;

// Checks the file channel functions against real files in a test folder, with host errors and cut
// transfers injected where a real file would not produce them. A channel is opened by path, then
// read, written or positioned, and each call answers with a code, 0 for success. Tests put raw
// bytes in a file before reading it, or read the raw bytes back after closing a written one, so
// the stored layout is checked as well as the round trip. Short transfers matter throughout: raw
// reads and writes accept them, while fixed-size values and counted texts turn them into code 6.
class FileChannelsTest : public TestFolder {
protected:
    MV_String PathOf(const std::string& name) const
    {
        return MV_String(StandIn::ToUtf8(HostPath(name)).c_str(), MV_EncodingUTF8);
    }
};

TEST_F(FileChannelsTest, EveryOperationWithoutAChannelGivesOne)
{
    char buffer[4];
    Int32 i = 0;
    Int64 l = 0;
    double d = 0;
    UInt32 u = 0;
    MV_String s("keep");
    FileChannel empty;  // a holder without a file object is no channel either
    // The cast gives both list entries the type FileChannel*; a bare nullptr beside &empty would
    // leave the loop without a single element type to deduce.
    for (FileChannel* channel : {static_cast<FileChannel*>(nullptr), &empty}) {
        EXPECT_EQ(FileOpen(channel, 0), 1u);
        EXPECT_EQ(FileClose(channel), 1u);
        EXPECT_EQ(FileGetLength(channel, &u), 1u);
        EXPECT_EQ(FileGetAvailable(channel, &u), 1u);
        EXPECT_EQ(FileSetPos(channel, 0), 1u);
        EXPECT_EQ(FileRead(channel, buffer, 4, &u), 1u);
        EXPECT_EQ(FileWrite(channel, "ab", 2, &u), 1u);
        EXPECT_EQ(ReadInt32(channel, &i), 1u);
        EXPECT_EQ(ReadInt64(channel, &l), 1u);
        EXPECT_EQ(ReadInt64(channel, &d), 1u);
        EXPECT_EQ(WriteUInt32(channel, 1), 1u);
        EXPECT_EQ(WriteDouble(channel, 1.0), 1u);
        EXPECT_EQ(ReadCountedString(channel, &s, MV_EncodingSystem), 1u);
        EXPECT_EQ(WriteCountedString(channel, s, MV_EncodingSystem), 1u);
    }
    // Mode 2 creates a missing file, as OpeningModes shows, so the check that follows proves the
    // null channel is refused before the disk is touched.
    EXPECT_EQ(OpenFileChannel(nullptr, PathOf("f"), 2), 1u);
    EXPECT_FALSE(fs::exists(folder_ / "f"));
}

TEST_F(FileChannelsTest, HostErrorsMapToTheirCodes)
{
    Put("f", "abcd");
    struct Case {
        GSErrCode error;
        UInt32 code;
    };
    const Case cases[] = {
        {GSErrCode(0x81010102), 2}, {GSErrCode(0x81010100), 3}, {GSErrCode(0x81010103), 4},
        {GSErrCode(0x81000100), 5}, {GSErrCode(0x81010101), 6}, {GSErrCode(0x81060001), 6},
    };
    // Each error is forced twice, once while the file object is constructed and once during a
    // read, and must give the same code both times.
    for (const Case& c : cases) {
        FileChannel channel;
        StandIn::InjectFileError(StandIn::FileOperation::Construct, c.error);
        EXPECT_EQ(OpenFileChannel(&channel, PathOf("f"), 0), c.code) << std::hex << c.error;
        EXPECT_NE(channel.file, nullptr) << "a failed open keeps the new object";
        // The injected error is spent by the first attempt, so the same channel, still holding the
        // object of the failed open, now opens normally.
        ASSERT_EQ(OpenFileChannel(&channel, PathOf("f"), 0), 0u);
        // The injected read carries a count of 1 beside the error; the error still decides the
        // code.
        StandIn::InjectFileError(StandIn::FileOperation::Read, c.error, 1);
        char buffer[4];
        EXPECT_EQ(FileRead(&channel, buffer, 4, nullptr), c.code);
    }
    // The host's own errors, unforced.
    FileChannel channel;
    EXPECT_EQ(OpenFileChannel(&channel, PathOf("missing"), 0), 3u) << "read mode does not create";
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
    ASSERT_EQ(OpenFileChannel(&channel, PathOf("f"), 0), 0u);
    EXPECT_EQ(FileSetPos(&channel, 5), 5u) << "past the end of the data";
    EXPECT_EQ(FileWrite(&channel, "x", 1, nullptr), 4u) << "opened for reading";
    EXPECT_EQ(FileOpen(&channel, 0), 6u) << "already open";
}

TEST_F(FileChannelsTest, OpeningModes)
{
    FileChannel channel;
    EXPECT_EQ(OpenFileChannel(&channel, PathOf("new"), 2), 0u) << "writing creates the file";
    EXPECT_EQ(WriteUInt32(&channel, 0x04030201u), 0u);
    EXPECT_EQ(WriteDouble(&channel, 1.5), 0u);
    EXPECT_EQ(FileClose(&channel), 0u);
    EXPECT_EQ(Content("new").substr(0, 4), "\x01\x02\x03\x04") << "little-endian";
    // The channel keeps its file object after FileClose, so FileOpen needs only a mode. An unknown
    // mode such as 5 gives 6 and leaves the file closed, which lets the next open succeed.
    EXPECT_EQ(FileOpen(&channel, 5), 6u);
    EXPECT_FALSE(channel.file->IsOpen());
    EXPECT_EQ(FileOpen(&channel, 0), 0u);
    Int32 i = 0;
    double d = 0;
    EXPECT_EQ(ReadInt32(&channel, &i) | ReadInt64(&channel, &d), 0u);
    EXPECT_EQ(i, 0x04030201);
    EXPECT_EQ(d, 1.5);
    // The file holds 4 + 8 = 12 bytes and both values have been read, so nothing is left for a
    // third.
    EXPECT_EQ(ReadInt32(&channel, &i), 6u) << "at the end of the file";
}

TEST_F(FileChannelsTest, ShortTransfers)
{
    Put("f", "0123456789");
    FileChannel channel;
    ASSERT_EQ(OpenFileChannel(&channel, PathOf("f"), 0), 0u);
    UInt32 length = 0;
    EXPECT_EQ(FileGetLength(&channel, &length), 0u);
    EXPECT_EQ(length, 10u);
    // From position 7 of 10 only three bytes remain, though ten are asked for.
    ASSERT_EQ(FileSetPos(&channel, 7), 0u);
    char buffer[16] = {};
    UInt32 read = 0;
    EXPECT_EQ(FileRead(&channel, buffer, 10, &read), 0u) << "a short read is no error";
    EXPECT_EQ(read, 3u);

    ASSERT_EQ(FileSetPos(&channel, 4), 0u);
    // A length of 0 asks for all that is left, and the last argument is the room in the buffer.
    // Too little room transfers nothing and leaves the position at 4, since the next read still
    // begins with "4".
    EXPECT_EQ(FileRead(&channel, buffer, 0, &read, 5), 6u) << "six available, room for five";
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(FileRead(&channel, buffer, 0, &read, sizeof buffer), 0u);
    EXPECT_EQ(std::string(buffer, read), "456789");

    FileChannel out;
    ASSERT_EQ(OpenFileChannel(&out, PathOf("g"), 2), 0u);
    // NoError with a count cuts the transfer without reporting an error: two of the four bytes are
    // written.
    StandIn::InjectFileError(StandIn::FileOperation::Write, NoError, 2);
    UInt32 written = 0;
    EXPECT_EQ(FileWrite(&out, "abcd", 4, &written), 0u) << "a short write is no error";
    EXPECT_EQ(written, 2u);
    StandIn::InjectFileError(StandIn::FileOperation::Write, NoError, 3);
    EXPECT_EQ(WriteUInt32(&out, 7), 6u) << "but a short value is";
    // The count itself takes four bytes, so a cut after two fails before any character of the text
    // is written.
    StandIn::InjectFileError(StandIn::FileOperation::Write, NoError, 2);
    EXPECT_EQ(WriteCountedString(&out, MV_String("xyz"), MV_EncodingSystem), 6u)
        << "a cut count stops the text";
}

TEST_F(FileChannelsTest, AvailableBytesBeyond32BitsAreClamped)
{
    {
        // resize_file needs an existing file, and the inner block closes the stream before the
        // size is changed.
        std::ofstream(folder_ / "big");
    }
    std::error_code error;
    // The error_code overload does not throw, so a file system that cannot hold such a file skips
    // the test instead of failing it.
    fs::resize_file(folder_ / "big", (UInt64(1) << 32) + 10, error);  // sparse
    if (error)
        GTEST_SKIP() << "no sparse file: " << error.message();
    FileChannel channel;
    ASSERT_EQ(OpenFileChannel(&channel, PathOf("big"), 0), 0u);
    UInt32 available = 0;
    EXPECT_EQ(FileGetAvailable(&channel, &available), 0u);
    EXPECT_EQ(available, 0xFFFFFFFFu) << "not the low 32 bits (10)";
    UInt32 length = 0;
    // The two queries differ on purpose: the available count is capped at the largest 32-bit
    // value, while the length is reported as an error.
    EXPECT_EQ(FileGetLength(&channel, &length), 6u) << "the 32-bit length does not fit";
}

TEST_F(FileChannelsTest, CountedTexts)
{
    FileChannel channel;
    ASSERT_EQ(OpenFileChannel(&channel, PathOf("t"), 2), 0u);
    EXPECT_EQ(WriteCountedString(&channel, MV_String(""), MV_EncodingSystem), 0u);
    EXPECT_EQ(WriteCountedString(&channel, MV_String("abc"), MV_EncodingSystem), 0u);
    EXPECT_EQ(WriteCountedString(&channel, MV_String("hi"), MV_EncodingUTF16LE), 0u);
    EXPECT_EQ(WriteCountedString(&channel, MV_String(), MV_EncodingSystem), 0u);
    FileClose(&channel);
    // The four texts take 4 + 0, 4 + 3, 4 + 4 and 4 + 0 bytes, 23 in all. The size is passed
    // explicitly because the literal contains zero bytes. The UTF-16 count is 4 for "hi": bytes,
    // not characters.
    EXPECT_EQ(Content("t"), std::string("\0\0\0\0\3\0\0\0abc\4\0\0\0h\0i\0\0\0\0\0", 23))
        << "lengths never count a terminator; UTF-16 keeps whole units";

    ASSERT_EQ(OpenFileChannel(&channel, PathOf("t"), 0), 0u);
    MV_String text("previous");
    EXPECT_EQ(ReadCountedString(&channel, &text, MV_EncodingSystem), 0u);
    EXPECT_EQ(CompareText(text, 0, MV_String("previous"), 0, 0), 0) << "length 0 keeps the text";
    EXPECT_EQ(ReadCountedString(&channel, &text, MV_EncodingSystem), 0u);
    EXPECT_EQ(CompareText(text, 0, MV_String("abc"), 0, 0), 0);
    EXPECT_EQ(ReadCountedString(&channel, &text, MV_EncodingUTF16LE), 0u);
    EXPECT_EQ(CompareText(text, 0, MV_String("hi"), 0, 0), 0);

    // The count reads as 0x7FFFFFFF with only two bytes behind it. The literal is split because
    // "ab" would otherwise be taken as more hex digits of the last escape.
    Put("bad", std::string("\xff\xff\xff\x7f" "ab", 6));
    // The channel is still open on "t" here; opening by path replaces that file, whereas FileOpen
    // on an open channel gives 6.
    ASSERT_EQ(OpenFileChannel(&channel, PathOf("bad"), 0), 0u);
    text = "keep";
    EXPECT_EQ(ReadCountedString(&channel, &text, MV_EncodingSystem), 6u)
        << "a count beyond the file is refused before any block is made";
    EXPECT_EQ(CompareText(text, 0, MV_String("keep"), 0, 0), 0);
    // Three bytes cannot hold the four-byte count, so the read fails on the count itself.
    Put("cut", std::string("\x02\0\0", 3));
    ASSERT_EQ(OpenFileChannel(&channel, PathOf("cut"), 0), 0u);
    EXPECT_EQ(ReadCountedString(&channel, &text, MV_EncodingSystem), 6u);
}

}  // namespace
