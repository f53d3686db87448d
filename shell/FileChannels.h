// shell/FileChannels.h - file channels: the add-on's operations around the host's file object.
//
// A channel holds one host file object (null when there is none) and owns it. Every operation
// takes the channel first and returns a small file code that callers may combine with a bitwise
// or: 0 success, 1 no channel, 2 to 5 the host's file error kinds, 6 any other failure, a
// transfer of fewer bytes than a fixed-size value needs, an open mode above 4 or no memory.
// Numbers are little-endian in the file.
#pragma once

#include "common/MVString.h"

#include "HostIO.h"

struct FileChannel {
    IO::File* file = nullptr;

    FileChannel() = default;
    ~FileChannel() { Reset(); }
    FileChannel(const FileChannel&) = delete;
    FileChannel& operator=(const FileChannel&) = delete;

    // Deletes the file object.
    void Reset();
};

// Replaces the channel's file object by a new one on the path (a missing file is created for
// every mode but 0), then opens it in the mode. A failed open keeps the new object.
UInt32 OpenFileChannel(FileChannel* channel, const MV_String& path, UInt32 mode);
// Modes 0 to 4 (0 reads, 2 writes and empties the file); above 4 gives 6 and leaves it closed.
UInt32 FileOpen(FileChannel* channel, UInt32 mode);
UInt32 FileClose(FileChannel* channel);
UInt32 FileGetLength(FileChannel* channel, UInt32* length);
// Bytes left to read; more than 32 bits can hold reads as 0xFFFFFFFF.
UInt32 FileGetAvailable(FileChannel* channel, UInt32* available);
UInt32 FileSetPos(FileChannel* channel, UInt32 position);
// Reads count bytes (a short read is no error). Count 0 reads every byte still available when
// they fit in bufferSize, else gives 6 and reads nothing. bytesRead may be null.
UInt32 FileRead(FileChannel* channel, char* buffer, UInt32 count, UInt32* bytesRead,
                UInt32 bufferSize = 0);
// Writes count bytes (a short write is no error); after a host error the output is flushed.
UInt32 FileWrite(FileChannel* channel, const char* bytes, UInt32 count, UInt32* bytesWritten);

UInt32 ReadInt32(FileChannel* channel, Int32* value);
UInt32 ReadInt64(FileChannel* channel, Int64* value);
UInt32 ReadInt64(FileChannel* channel, double* value);
UInt32 WriteUInt32(FileChannel* channel, UInt32 value);
UInt32 WriteDouble(FileChannel* channel, double value);

// A UInt32 byte count n and n bytes of text in the encoding; n = 0 leaves text as it was. A
// count beyond the bytes left in the file gives 6 without reading.
UInt32 ReadCountedString(FileChannel* channel, MV_String* text, MV_Encoding encoding);
// The text in the encoding without its trailing zero units, counted as above.
UInt32 WriteCountedString(FileChannel* channel, const MV_String& text, MV_Encoding encoding);
