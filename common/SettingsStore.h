// common/SettingsStore.h - the shared settings store, the suite marker, product identity, and
// the whole-file helpers below them.
//
// The store is a text file in the preferences folder, shared with the makers' other add-ons:
// lines "$key: value" ended by CR LF, "#" opening every continuation line of a value, each byte
// stored with its two halves swapped. The suite marker file uses the same format. File helpers
// answer the small file codes: 0 success, 1 no file object, 2 to 5 the host's file error kinds,
// 6 any other failure or a short transfer.
#pragma once

#include "MVList.h"
#include "MVString.h"

#include "HostIO.h"

#include <functional>

// --- file codes and whole-file helpers ---------------------------------------------------------

constexpr UInt32 FileCodeOk = 0;
constexpr UInt32 FileCodeNoChannel = 1;
constexpr UInt32 FileCodeOther = 6;

// 0 stays 0; 0x81010102 -> 2, 0x81010100 -> 3, 0x81010103 -> 4, 0x81000100 -> 5; other -> 6.
UInt32 FileErrorCode(GSErrCode error);

// The host location of a path text.
IO::Location PathLocation(const MV_String& path);

// True when a file object for the path reports no error (the file exists and is a file).
bool FileExists(const MV_String& path);

// Writes count bytes, replacing the content unless append is set. Without create a missing
// file gives 6.
UInt32 WriteBufferToFile(const MV_String& path, const char* buffer, UInt32 count, bool append,
                         bool create);

// Writes count bytes as the whole content of the file: they go to the path + ".writing" beside
// it, which takes the file's name only when every write succeeded; otherwise it is deleted and
// the file stays as it was. 0 when written; the write's file code, or 6 when the name could
// not be given.
UInt32 WriteFileReplacing(const MV_String& path, const char* buffer, UInt32 count);
// The same with the content written piece by piece: produce hands each piece to the step it
// gets and answers the first step's failure, or any other file code of its own, or 0.
using FileWriteStep = std::function<UInt32(const char* bytes, UInt32 count)>;
using FileProducer = std::function<UInt32(const FileWriteStep& write)>;
UInt32 WriteFileReplacingWith(const MV_String& path, const FileProducer& produce);
// The same for a writer of its own: write makes the whole file at the temporary path it gets
// (path + ".writing") and answers its file code; on 0 that file takes the path's name, on any
// failure it is deleted.
using TemporaryFileWriter = std::function<UInt32(const MV_String& temporary)>;
UInt32 ReplaceFileThrough(const MV_String& path, const TemporaryFileWriter& write);

// Reads *length bytes (0: the file's length) from position into buffer, which holds capacity
// bytes; more than capacity gives 6 with nothing read. *length becomes the bytes read. A
// missing file gives 0 with *exists false (exists may be null) and nothing read; a file object
// that reports another error gives that error's code.
UInt32 ReadWholeFile(const MV_String& path, char* buffer, UInt32 capacity, UInt32* length,
                     bool* exists, UInt32 position);

// --- the settings store ------------------------------------------------------------------------

struct MV_Setting {
    MV_String key;
    MV_String value;
};

// The settings in file order; keys compare case-sensitively and the first of a key wins.
extern MV_List<MV_Setting> SettingsStore;
// Whether the file has been read since the add-on was loaded.
extern bool SettingsStoreRead;

// The most file text the reader holds; longer files are not read and longer texts not written.
constexpr UInt32 SettingsFileLimit = 99998;

// Reads the store file (a missing file is an empty store). False on a file error, a file over
// the limit or a malformed line; the settings before that line stay, the store is not marked
// read. With onlyIfNotRead an already read store is kept.
bool ReadSettingsFile(bool onlyIfNotRead);
// Whether the key is in the store (read first when it is not and readIfNeeded is set); value
// may be null.
bool GetSetting(const MV_String& key, MV_String* value, bool readIfNeeded);
// Reads the file, changes the setting in the store and writes the file: true when written. The
// file is not written when it could not be read, so that a damaged or unreadable shared file
// is never replaced by part of itself.
bool SetSetting(const MV_String& key, const MV_String& value, bool create);
// Replaces the value of the key in place, or appends the setting when create is set. False
// (nothing changed) for a key that cannot be written: empty, or holding ':', CR or LF.
bool SetSettingInList(const MV_String& key, const MV_String& value, bool create);
// Writes the whole store, replacing the file: the text is written to "<path>.writing" beside it,
// which is renamed over the file only when every write succeeded, so a failed write leaves the
// file as it was. False when it fails or the text is over the limit.
bool WriteSettingsFile();
// Special location 14, a backslash and "Corvenda.cfg"; the host's error when it has no folder.
GSErrCode SettingsFilePath(MV_String* path);

// The store's line format with the byte halves swapped, for any list of settings.
bool SettingsToFileText(const MV_List<MV_Setting>& settings, MV_TextBuffer* text);
// Swaps the two halves of every byte; the same call turns them back.
void SwapByteHalves(char* bytes, UInt32 count);

// --- paths in the preferences folder -----------------------------------------------------------

// A location's path text without a trailing backslash.
MV_String LocationToString(const IO::Location& location);
// Special location 14, a backslash and the name; the host's error when it has no such location.
GSErrCode PreferencesFilePath(const MV_String& name, MV_String* path);
// The host's main version (22 or 21) from its application information.
bool HostMainVersion(Int32* version);
// Deletes the file a path names; true exactly when it was deleted.
bool DeleteFileAtLocation(const MV_String& location);

// --- suite manager and marker ------------------------------------------------------------------

// Path of the suite marker for host main version n: special location 14, a backslash and
// "Glebixon_10_<n>.sui". False when the host has no such location.
bool SuiteMarkerPath(Int32 n, MV_String* path);
// Writes the marker file "Glebixon_10_<main version>.sui" with "Tessaron Loaded" TRUE or FALSE.
bool WriteSuiteMarker(bool loaded);
// Whether the suite manager runs beside this add-on: it answers 'SUIT' (answered true), or its
// file exists. answered may be null.
bool IsSuitePresent(bool* answered);
// Special location 14, a backslash, "Tessaron_AC", the version and ".sui".
bool SuiteFilePath(Int32 version, MV_String* path);
bool SuiteFileExists();

// --- product identity --------------------------------------------------------------------------

// The additional languages the product offers besides the first five: "jap rus".
extern MV_String AdditionalLanguages;

struct ProductInfo {
    MV_String productName;
    MV_String versionText;
    Int16 version[4] = {0, 0, 0, 0};  // major, minor, release, build
    UInt16 hostVersion = 0;
    MV_String dateKey;   // year, month, day as eight digits
    MV_String dateText;
    MV_String languages;
};
// Texts empty, numbers 0, language list empty.
void ResetProductInfo(ProductInfo* info);

// "Glebixon 1.1.3.1001 (AC220) 13/05/2019": name, version numbers, host version 22, date.
// Missing fields read as empty.
void ParseProductVersion(const MV_String& text, ProductInfo* info);
// Pieces between separators; an empty text gives one empty piece.
void SplitAtChar(const MV_String& text, MV_List<MV_String>* pieces, char separator);
// The same with every run of blanks and tabs as one separator.
void SplitAtBlanks(const MV_String& text, MV_List<MV_String>* pieces);
// Year, month and day of "dd?mm?yyyy" run together; empty for a shorter text.
MV_String& DateKeyFromText(MV_String& out, const MV_String& date);
