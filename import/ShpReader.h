// import/ShpReader.h - the reading of a shapefile's main file (.shp) into the reader's lists.
//
// The file is read in one piece and walked from there: a 100-byte header, then records of an
// 8-byte header (record number and content length in 16-bit words, big-endian) and a
// little-endian content that starts with the shape type. Every record goes to the list of its
// own shape type, in file order; Null shapes and unknown types are passed over. Every count and
// length is held against the bytes really there: a record whose values do not fit its content
// length, a negative content length or a negative count mark the file as damaged; a last record
// cut by the end of the file is dropped and the reading goes on as a success (fileCut set, as
// for a file shorter than its header declares), and bytes after the last record too few for a
// record header are left. A file whose header lacks the file code is refused from the header. The .shx index is not read: the records
// follow one another through their content lengths.
#pragma once

#include "ShpRecords.h"

// The user message of a file that cannot be read: "Error while reading the file."
constexpr Int32 ShpReadErrorMessage = 8;

// Why a reading stopped.
enum ShpReadError : Int32 {
    ShpReadOk = 0,
    ShpReadOpenFailed = 1,  // missing, not openable or not measurable
    ShpReadShortHeader = 2,  // the file ends inside its main header
    ShpReadDamaged = 3,     // a length or a count that contradicts the bytes of its record
    ShpReadNoMemory = 4,
    ShpReadNotShapefile = 5,  // the main header does not start with a shapefile's file code
};

// Whether the bytes start as a shapefile's main header does (file code 9994).
bool ShpHeaderFits(const UInt8* data, UInt32 size);

// The bytes of a whole file in memory, released with the object.
class ShpFileBytes {
public:
    ShpFileBytes() = default;
    ~ShpFileBytes();
    ShpFileBytes(const ShpFileBytes&) = delete;
    ShpFileBytes& operator=(const ShpFileBytes&) = delete;

    // The file of the host path, in one read; false when it cannot be opened, measured or read
    // (*error ShpReadOpenFailed) or held (ShpReadNoMemory). With a header check, the file's
    // first 100 bytes are read and checked before the rest (ShpReadNotShapefile).
    bool Read(const MV_String& path, ShpReadError* error,
              bool (*headerFits)(const UInt8*, UInt32) = nullptr);
    const UInt8* Data() const { return data_; }
    UInt32 Size() const { return size_; }

private:
    UInt8* data_ = nullptr;
    UInt32 size_ = 0;
};

// The shapes of the bytes of a .shp file, appended to the reader's lists; with progress the
// host's process window counts the records. On an error the lists keep what they held before.
ShpReadError ShpReadBytes(ShpReaderRec& reader, const UInt8* data, UInt32 size, bool progress);

// The file named by the reader's path into its lists. False with *message 8 when the file
// cannot be read or is damaged (the lists then keep what they held).
bool ShpReadFile(ShpReaderRec& reader, Int32* message);
