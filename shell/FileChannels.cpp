// shell/FileChannels.cpp - file channels over the host's file object.
#include "FileChannels.h"

#include "common/SettingsStore.h"

#include "GSRoot.h"

#include <cstring>
#include <new>

namespace {

// The channel's file object, or null when there is no channel or no object.
IO::File* FileOf(FileChannel* channel)
{
    return channel == nullptr ? nullptr : channel->file;
}

// Bytes of one code unit of the encoding: the width of its terminator.
UInt32 UnitBytes(MV_Encoding encoding)
{
    // The width serves two places that must agree: the zero bytes put after a text that was read,
    // and the step by which trailing zeros are cut before writing.
    switch (encoding) {
    case MV_EncodingUTF16LE:
    case MV_EncodingUTF16BE:
        return 2;
    case MV_EncodingUTF32LE:
    case MV_EncodingUTF32BE:
        return 4;
    default:
        return 1;
    }
}

// Reads or writes exactly size bytes of a fixed-size value.
UInt32 ReadExactly(FileChannel* channel, UInt8* bytes, UInt32 size)
{
    UInt32 read = 0;
    const UInt32 code = FileRead(channel, reinterpret_cast<char*>(bytes), size, &read);
    // A short read without an error of its own, as near the end of the file, becomes
    // FileCodeOther, so a partly filled value does not pass as success.
    return code != FileCodeOk ? code : read == size ? FileCodeOk : FileCodeOther;
}

UInt32 WriteExactly(FileChannel* channel, const UInt8* bytes, UInt32 size)
{
    UInt32 written = 0;
    const UInt32 code = FileWrite(channel, reinterpret_cast<const char*>(bytes), size, &written);
    return code != FileCodeOk ? code : written == size ? FileCodeOk : FileCodeOther;
}

UInt64 FromLittleEndian(const UInt8* bytes, UInt32 size)
{
    UInt64 value = 0;
    // Starts at the highest byte, so the result does not depend on the machine's byte order: the
    // bytes 34 12 give 0x12 and then 0x1234.
    for (UInt32 i = size; i > 0; --i)
        value = (value << 8) | bytes[i - 1];
    return value;
}

void ToLittleEndian(UInt64 value, UInt8* bytes, UInt32 size)
{
    for (UInt32 i = 0; i < size; ++i, value >>= 8)
        bytes[i] = UInt8(value & 0xFF);
}

}  // namespace

void FileChannel::Reset()
{
    delete file;
    // Cleared so that a second Reset or a later call finds no object instead of a deleted one.
    file = nullptr;
}

UInt32 OpenFileChannel(FileChannel* channel, const MV_String& path, UInt32 mode)
{
    if (channel == nullptr)
        return FileCodeNoChannel;
    channel->Reset();
    // Only mode 0 insists on an existing file; with the other modes a missing one is created. If a
    // later step fails, the object stays in the channel until the next Reset.
    channel->file = new (std::nothrow)
        IO::File(PathLocation(path), mode != 0 ? IO::File::Create : IO::File::Fail);
    if (channel->file == nullptr)
        return FileCodeOther;
    if (const GSErrCode status = channel->file->GetStatus(); status != NoError)
        return FileErrorCode(status);
    return FileOpen(channel, mode);
}

UInt32 FileOpen(FileChannel* channel, UInt32 mode)
{
    IO::File* file = FileOf(channel);
    if (file == nullptr)
        return FileCodeNoChannel;
    if (mode > IO::File::ReadWriteEmptyMode)
        return FileCodeOther;
    return FileErrorCode(file->Open(mode, IO::File::FailOnAccessDenied));
}

UInt32 FileClose(FileChannel* channel)
{
    IO::File* file = FileOf(channel);
    return file == nullptr ? FileCodeNoChannel : FileErrorCode(file->Close());
}

UInt32 FileGetLength(FileChannel* channel, UInt32* length)
{
    IO::File* file = FileOf(channel);
    return file == nullptr ? FileCodeNoChannel : FileErrorCode(file->GetDataLength(length));
}

UInt32 FileGetAvailable(FileChannel* channel, UInt32* available)
{
    IO::File* file = FileOf(channel);
    if (file == nullptr)
        return FileCodeNoChannel;
    UInt64 full = 0;
    const UInt32 code = FileErrorCode(file->GetAvailable(&full));
    // The host counts in 64 bits and the callers in 32, so 5,000,000,000 bytes are reported as
    // 4,294,967,295 instead of wrapping to 705,032,704.
    if (code == FileCodeOk && available != nullptr)
        *available = full > 0xFFFFFFFFu ? 0xFFFFFFFFu : UInt32(full);
    return code;
}

UInt32 FileSetPos(FileChannel* channel, UInt32 position)
{
    IO::File* file = FileOf(channel);
    return file == nullptr ? FileCodeNoChannel : FileErrorCode(file->SetPosition(position));
}

UInt32 FileRead(FileChannel* channel, char* buffer, UInt32 count, UInt32* bytesRead,
                UInt32 bufferSize)
{
    IO::File* file = FileOf(channel);
    if (file == nullptr)
        return FileCodeNoChannel;
    if (bytesRead != nullptr)
        *bytesRead = 0;
    // A count of 0 means everything that is left, and only then is bufferSize tested; with any
    // other count the caller answers for buffer holding that many bytes.
    if (count == 0) {
        if (const UInt32 code = FileGetAvailable(channel, &count); code != FileCodeOk)
            return code;
        if (count > bufferSize)
            return FileCodeOther;
    }
    return FileErrorCode(file->ReadBin(buffer, count, bytesRead));
}

UInt32 FileWrite(FileChannel* channel, const char* bytes, UInt32 count, UInt32* bytesWritten)
{
    IO::File* file = FileOf(channel);
    if (file == nullptr)
        return FileCodeNoChannel;
    const GSErrCode err = file->WriteBin(bytes, count, bytesWritten);
    if (err != NoError)
        file->Flush();
    return FileErrorCode(err);
}

UInt32 ReadInt32(FileChannel* channel, Int32* value)
{
    UInt8 bytes[4];
    const UInt32 code = ReadExactly(channel, bytes, 4);
    if (code == FileCodeOk)
        *value = Int32(UInt32(FromLittleEndian(bytes, 4)));
    return code;
}

UInt32 ReadInt64(FileChannel* channel, Int64* value)
{
    UInt8 bytes[8];
    const UInt32 code = ReadExactly(channel, bytes, 8);
    if (code == FileCodeOk)
        *value = Int64(FromLittleEndian(bytes, 8));
    return code;
}

UInt32 ReadInt64(FileChannel* channel, double* value)
{
    Int64 bits = 0;
    const UInt32 code = ReadInt64(channel, &bits);
    // The eight bytes are the bit pattern of the double, so they are copied and not converted.
    // After a failed read *value keeps its old content.
    if (code == FileCodeOk)
        std::memcpy(value, &bits, sizeof(double));
    return code;
}

UInt32 WriteUInt32(FileChannel* channel, UInt32 value)
{
    UInt8 bytes[4];
    ToLittleEndian(value, bytes, 4);
    return WriteExactly(channel, bytes, 4);
}

UInt32 WriteDouble(FileChannel* channel, double value)
{
    UInt64 bits = 0;
    // Taken as a bit pattern for ToLittleEndian: 1.0 is 0x3FF0000000000000 and goes out as six
    // zero bytes, F0 and 3F.
    std::memcpy(&bits, &value, sizeof(double));
    UInt8 bytes[8];
    ToLittleEndian(bits, bytes, 8);
    return WriteExactly(channel, bytes, 8);
}

UInt32 ReadCountedString(FileChannel* channel, MV_String* text, MV_Encoding encoding)
{
    Int32 counted = 0;
    if (const UInt32 code = ReadInt32(channel, &counted); code != FileCodeOk)
        return code;
    const UInt32 n = UInt32(counted);
    // A stored empty text leaves *text as it was. The early return is also needed because FileRead
    // takes a count of 0 as a request for the rest of the file.
    if (n == 0)
        return FileCodeOk;
    // A damaged count must not size a block beyond what the file can still give.
    UInt32 available = 0;
    if (const UInt32 code = FileGetAvailable(channel, &available); code != FileCodeOk)
        return code;
    if (n > available)
        return FileCodeOther;
    const UInt32 terminator = UnitBytes(encoding);
    // Makes room for a terminator of the encoding's own width, which is not read from the file: 6
    // bytes of UTF-16 need a block of 8. The sum is made in size_t and not in UInt32.
    char* bytes = static_cast<char*>(GS::MemoryManager::Allocate(size_t(n) + terminator));
    if (bytes == nullptr)
        return FileCodeOther;
    UInt32 read = 0;
    UInt32 code = FileRead(channel, bytes, n, &read);
    if (code == FileCodeOk && read != n)
        code = FileCodeOther;
    if (code == FileCodeOk) {
        std::memset(bytes + n, 0, terminator);
        if (!text->Assign(bytes, n, encoding))
            code = FileCodeOther;
    }
    GS::MemoryManager::Free(bytes);
    return code;
}

UInt32 WriteCountedString(FileChannel* channel, const MV_String& text, MV_Encoding encoding)
{
    if (FileOf(channel) == nullptr)
        return FileCodeNoChannel;
    MV_TextBuffer converted = text.ToText(encoding);
    if (converted.bytes == nullptr)
        return FileCodeOther;
    // Whole zero units only: a UTF-16 text ending in an ASCII letter keeps its high zero byte.
    const UInt32 unit = UnitBytes(encoding);
    UInt32 n = converted.length - converted.length % unit;
    // "A" in UTF-16LE with a terminator is 41 00 00 00: the last unit is zero and goes, 41 00
    // stays, and the count written is 2, in bytes and not characters. The test n >= unit keeps n
    // from wrapping when all units are zero.
    while (n >= unit) {
        bool zero = true;
        for (UInt32 k = n - unit; k < n; ++k)
            zero = zero && converted.bytes[k] == 0;
        if (!zero)
            break;
        n -= unit;
    }
    // A text cut to nothing is stored as the count 0 alone, which ReadCountedString accepts.
    UInt32 code = WriteUInt32(channel, n);
    if (code == FileCodeOk && n > 0)
        code = WriteExactly(channel, reinterpret_cast<const UInt8*>(converted.bytes), n);
    GS::MemoryManager::Free(converted.bytes);
    return code;
}
