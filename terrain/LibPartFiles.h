// terrain/LibPartFiles.h - library-part sections in memory, and parts read, written, created and
// saved again from them through the host's library-part calls.
//
// A section record holds the host's section header, the part's A and B (meaningful in the
// parameter section only), the section's data and an optional text form. The parameter section
// ('PARD') holds the part's parameter list (host parameter records) as its data, not the bytes
// of the section: it is read through the host's parameter set ('OPAR', 'GPAR', 'CPAR') and
// written through a parameter section the host builds from the list, A and B. Other sections
// keep their bytes; this host has no separate text form of a section, so a section read from a
// part has no text, and a text given to a section is written as its bytes in the system code
// page. Parts are created with the host's owner-writing mode ('OWLP') on around the create
// call only. The parts are found by name through the toolkit's FindLibPartByName
// (common/LibPartLookup.h).
#pragma once

#include "common/LibPartLookup.h"
#include "common/MVList.h"
#include "common/MVString.h"

#include "HostIO.h"
#include "HostLibrary.h"

// Section types used by the parts the add-on writes.
constexpr UInt32 LibSect_Params = UInt32(APICode("PARD"));
constexpr UInt32 LibSect_2DScript = UInt32(APICode("2DSC"));
constexpr UInt32 LibSect_3DScript = UInt32(APICode("3DSC"));

// One section of a library part. Copies are deep; the record owns data and text.
struct MV_LibPartSection {
    API_LibPartSection header;
    double a;
    double b;
    GSHandle data;   // 'PARD': a handle of API_AddParType records; others: the section's bytes
    MV_String text;  // the null string when the section has no text form

    MV_LibPartSection();
    MV_LibPartSection(const MV_LibPartSection& other);
    MV_LibPartSection& operator=(const MV_LibPartSection& other);
    ~MV_LibPartSection();
};

// Copies header, A, B, the data (into new handles of the same sizes; a parameter list with the
// cells of its arrays) and the text; a record copied onto itself stays as it is. False when
// memory ran out: the target then holds no data and no text.
bool CopyLibPartSection(MV_LibPartSection& target, const MV_LibPartSection& source);
// Zeroes header, A and B and frees data and text.
void ClearLibPartSection(MV_LibPartSection& section);

// Empties the list and reads every section of part index into it, in the host's order. A
// section the host cannot give is left out. False when the section list cannot be read.
bool ReadLibPartSections(Int32 index, MV_List<MV_LibPartSection>& list);
// The first section of part index of the type the host can give, into section (A and B on a
// parameter section only). False when there is none or the section list cannot be read.
bool ReadLibPartSection(Int32 index, UInt32 sectionType, MV_LibPartSection& section);
// Replaces one section of part index (the parameter section from its list, A and B). False for
// a section with neither data nor text, a part whose definition is missing, or a host failure.
bool WriteLibPartSection(Int32 index, const MV_LibPartSection& section);
// The section's text := all lines joined as they are (each carries its own line end).
bool SetLibPartSectionLines(MV_LibPartSection& section, const MV_List<MV_String>& lines);
// Replaces the section of that type and sub-identifier 0 by the joined lines.
bool WriteLibPartSectionText(Int32 index, UInt32 sectionType, const MV_List<MV_String>& lines);
// Adds one section other than the parameter section to the part under construction: its text
// when it has one, else its data. False for a section with neither.
bool AddLibPartSection(const MV_LibPartSection& section);
// Adds every section of the list to the part under construction (libPart, the record given to
// the host's create call), in order. The parameter section is built from its list with A and
// B (the section's own where a or b is null); with defaultDetails the part gets the default
// details. The first failure fails the call; an empty list succeeds.
bool WriteLibPartSections(const API_LibPart& libPart, const MV_List<MV_LibPartSection>& list,
                          const double* a, const double* b, bool defaultDetails);
// Starts a part from the record (owner-writing mode on around the create only), adds the
// sections and saves it. A list the host could not be given (a section with neither data nor
// text, a parameter section without a list) fails before the part is started.
bool CreateAndFillLibPart(API_LibPart& libPart, const MV_List<MV_LibPartSection>& sections,
                          const double* a, const double* b, bool defaultDetails);
// Creates and saves an object part with the sections: the record takes the two flag values of
// the source part (index sourceIndex), its third flag byte is 0 and its fourth flag. With a
// name, folderOrPath is the part's folder; without one, folderOrPath is the part's file path,
// which gives the name (FileBaseName) and the folder (the path before its last "\"). With
// setParent the parent identifier is parentUnID, or the source's own identifier when that is
// empty. False when the source cannot be read or its definition is missing, when no name or
// folder results, or when the host fails; the part is then not saved.
bool CreateLibPart(Int32 sourceIndex, const MV_String& folderOrPath,
                   const MV_List<MV_LibPartSection>& sections, UInt8 flag, const MV_String& name,
                   const MV_String& parentUnID, bool setParent, const double* a, const double* b,
                   bool defaultDetails);
// Creates the object part of that file name (its name up to the last ".") again from its own
// record and sections, with its fourth flag byte := flag and the default details, and saves
// it over its file.
bool ResaveLibPart(const MV_String& fileName, UInt8 flag);

// The folder of the project's embedded library in *folder (left as it is when there is none);
// the host's answer to the library list.
GSErrCode GetEmbeddedLibraryFolder(MV_String* folder);
// The location's path without a trailing "\"; empty when the location has no path.
void LocationToString(MV_String& text, const IO::Location& location);
// The text between the path's last "\" (or its start) and its last "." (or its end); empty for
// an empty path, or when that text is empty or the "." lies before the last "\".
MV_String FileBaseName(const MV_String& path);
// The section's text form; without one its data read as text in the system code page; else
// the empty text.
MV_String GetLibPartSectionText(const MV_LibPartSection& section);
