// host/api/HostLibrary.h - the host's library store: library parts found by name and type.
//
// The active libraries hold library parts, numbered from 1 in the order the host indexed them.
// The add-on's built-in library (its embedded files, registered at start-up) is one of them:
// each picture file is a part of type LibType_Picture, named by its file name without the
// extension; each part file (.gsm) a part of its own type and document name. The record below
// is what a search and a get exchange; the slots are 400 to 499.
#pragma once

#include "HostApi.h"
#include "HostElements.h"
#include "HostIO.h"
#include "HostTypes.h"

// Library part types.
constexpr Int32 LibType_Object = 4;
constexpr Int32 LibType_Picture = 11;

// Text lengths of the record, terminator included.
constexpr Int32 API_LibPartNameLen = 256;   // UTF-16 units
constexpr Int32 API_LibPartUnIDLen = 128;   // 8-bit characters

// No active library holds a part of that name and type.
constexpr GSErrCode APIERR_LIBPARTNOTFOUND = GSErrCode(0x81060401);

struct API_LibPart {
    Int32 index;    // from 1; 0 none
    Int32 typeID;   // LibType_Object, LibType_Picture, ...
    char ownUnID[API_LibPartUnIDLen];     // unique identifier text; empty for pictures
    char parentUnID[API_LibPartUnIDLen];  // the parent's; empty for pictures
    GS::UniChar docu_UName[API_LibPartNameLen];  // document name, terminated
    // Four flag bytes and the two values after them, whose meaning is the host's: a new part
    // takes them from the record given to Create. The host keeps none for a part it reads
    // (a get or search answers them 0).
    UInt8 flags[4];
    Int32 flagValues[2];
    // The part's file, written by the host when the caller points it at a location of its own
    // (the host never allocates one); left alone when null.
    IO::Location* location;
    bool missingDef;  // the part is known but its definition (its file) is missing
};

// Identifier of the root of the object subtypes; every object part descends from it.
constexpr const char* API_RootObjectUnID =
    "{F938E33A-329D-4A36-BE3E-85E126820996}-{00000000-0000-0000-0000-000000000000}";

// 'COMP' (ACAPI_Goodies): par1 and par2 two unique identifier texts ("{main}-{revision}",
// terminated). NoError when they are equal, APIERR_SAMEMAINID when only their main parts are
// equal (another revision of the same part), APIERR_GENERAL when they differ, APIERR_BADPARS
// for a null text.
constexpr GSErrCode APIERR_SAMEMAINID = GSErrCode(0x810600D2);

// --- active libraries ('GLIB', 'ALIB', 'SLIB' of ACAPI_Environment) ------------------------------

constexpr Int32 API_LibraryPathLen = 1024;  // units, terminator included

enum API_LibraryTypeID : Int32 {
    API_LocalLibrary = 1,     // a folder
    API_EmbeddedLibrary = 2,  // the project's own library
    API_BuiltInLibrary = 3,   // an add-on's embedded files
};

// One active library. 'SLIB' reads only the path.
struct API_LibraryInfo {
    GS::UniChar path[API_LibraryPathLen];  // host path form, terminated, no trailing separator
    GS::UniChar name[256];                 // the folder's last name
    Int32 libraryType;                     // API_LibraryTypeID
    bool readOnly;
    bool available;  // the folder exists
    bool isDefault;
    char serverText[64];
    char userText[64];
};

// 'GLIB': par1 API_LibraryInfo*** receives a new handle of the active libraries (count = handle
// size / sizeof(API_LibraryInfo), the caller frees it), in the host's order; par2 (Int32*, may be
// null) the index in that list of the project's embedded library, -1 when the project has none.
// 'ALIB': par1 a const IO::Location* of a folder. The folder's parts become searchable; NoError
// when it is active afterwards (also when it already was), APIERR_BADPARS for a null or empty
// location, IOErr_NotFound when no folder is there.
// 'SLIB': par1 API_LibraryInfo** handle: the local libraries become exactly those paths, in that
// order (paths that are no folder are left out); the built-in and embedded libraries stay.
// Part indices are kept for parts that stay active; parts of dropped folders become missing
// placeholders (missingDef set) until their folder is active again.
// 'OWLP': par1 const Int32*, 1 or 0: switches the host's owner-writing mode on or off
// (APIERR_BADPARS for another value or a null pointer). The add-on switches it on around
// Slot_LibPart_Create only; a mode left on when the host is reset is reported.

// --- parameters ('OPAR', 'GPAR', 'CPAR' of ACAPI_Goodies) ---------------------------------------

// 'OPAR': par1 the owner. Opens the part's parameters for evaluation: with a null guid the
// part's default parameters, else those of the placed element of that GUID. APIERR_BADID for an
// index that names no part or an unknown element; APIERR_GENERAL when a set is open already.
struct API_ParamOwnerType {
    Int32 libInd;
    Int32 typeID;  // element type of the owner; 0 = the part itself
    API_Guid guid;
};
// 'GPAR': par1 the record; the host allocates params (a copy of the open set, the caller frees
// it with ACAPI_DisposeAddParHdl) and fills a, b and the count. APIERR_GENERAL when no set is
// open. 'CPAR': closes the open set (no records; NoError also when none is open).
struct API_GetParamsType {
    API_AddParType** params;
    double a;
    double b;
    Int32 count;
    Int32 reserved;
};

// --- sections -----------------------------------------------------------------------------------

// A section of a part: a four-character type ('PARD', '2DSC', '3DSC', 'GIFF', ...) and an index
// among the sections of that type (0 = the first).
// Sections have no separate text form: a script section's bytes are its text in the system
// code page, each line ended by CR LF as the writer gave it. A and B of a part are the values
// of its parameters "A" and "B" in the 'PARD' section.
struct API_LibPartSection {
    UInt32 sectType;
    Int16 subIdent;
    Int16 reserved0;
    Int32 reserved1;
};

// A part's detail settings, whose meaning is the host's. The defaults a part is written with:
// a zeroed record whose first two values are 1.
struct API_LibPartDetails {
    Int16 values[16];
};

enum LibrarySlot : Int32 {
    Slot_LibPart_Search = 400,
    Slot_LibPart_Get,
    Slot_LibPart_GetParams,
    Slot_LibPart_Create,
    Slot_LibPart_AddSection,
    Slot_LibPart_Save,
    Slot_LibPart_GetSectionList,
    Slot_LibPart_GetSection,
    Slot_LibPart_UpdateSection,
    Slot_LibPart_ParamsToSection,
    Slot_LibPart_ParamsFromSection,
    Slot_LibPart_SetDetails_ParamDef,
    Slot_LibraryEnd
};
static_assert(Slot_LibraryEnd <= 500, "library slots are 400 to 499");

// Finds the part whose document name (terminated within docu_UName; compared without regard to
// case; a picture's name with or without its file extension) and typeID are those of the
// record, and fills the record as Slot_LibPart_Get does. With an empty name and ownUnID set,
// finds the part of that own identifier (any type). onlyPlaceable: only parts that can be
// placed as elements (objects; pictures are not). A missing part answers APIERR_LIBPARTNOTFOUND
// (createIfMissing is not served). APIERR_BADPARS for a null record, an unterminated name, or
// an empty name without ownUnID.
using HostProc_LibPart_Search = GSErrCode (*)(API_Token, API_LibPart* libPart,
                                              bool createIfMissing, bool onlyPlaceable);
// Fills the record of part libPart->index: type, identifiers, document name, missing flag and,
// when libPart->location is set, the file location (host path form). APIERR_BADPARS for a null
// record, APIERR_BADID for an index that names no part.
using HostProc_LibPart_Get = GSErrCode (*)(API_Token, API_LibPart* libPart);
// The part's default parameters: a and b (the values of "A" and "B", 0 when absent), the count
// and a new parameter handle (the caller frees it with ACAPI_DisposeAddParHdl). Any out
// pointer may be null. APIERR_BADID for an index that names no part or a missing placeholder.
using HostProc_LibPart_GetParams = GSErrCode (*)(API_Token, Int32 libInd, double* a, double* b,
                                                 Int32* count, API_AddParType*** params);
// Starts a new part: typeID, docu_UName, parentUnID (ownUnID: empty makes a new one) and
// location, the file to write (required; a location whose last name does not end in ".gsm",
// such as folder and part name, gets that extension). One part is under construction at a time
// (APIERR_GENERAL otherwise).
using HostProc_LibPart_Create = GSErrCode (*)(API_Token, const API_LibPart* libPart);
// Appends a section to the part under construction; the data is copied. A 'PARD' section must
// come from Slot_LibPart_ParamsToSection (APIERR_BADPARS otherwise).
using HostProc_LibPart_AddSection = GSErrCode (*)(API_Token, const API_LibPartSection* section,
                                                  GSHandle data);
// Writes the part under construction to its file and indexes it: it is found at once (the
// record receives its index and identifiers). A part of the same name and type whose file is
// that file is replaced in place (same index). APIERR_GENERAL when no part is under
// construction; a file error when the file cannot be written.
using HostProc_LibPart_Save = GSErrCode (*)(API_Token, API_LibPart* libPart);
// The part's sections in file order: a new handle of count records (the caller frees it).
using HostProc_LibPart_GetSectionList = GSErrCode (*)(API_Token, Int32 libInd, Int32* count,
                                                      API_LibPartSection*** sections);
// A new handle with a copy of the section's bytes. APIERR_BADPARS when the part has no such
// section.
using HostProc_LibPart_GetSection = GSErrCode (*)(API_Token, Int32 libInd,
                                                  const API_LibPartSection* section,
                                                  GSHandle* data);
// Replaces the section's bytes (appends the section when the part has none of that type and
// index) and writes the part's file. A 'PARD' section must parse (APIERR_BADPARS otherwise);
// the part's parameters are then those of the section.
using HostProc_LibPart_UpdateSection = GSErrCode (*)(API_Token, Int32 libInd,
                                                     const API_LibPartSection* section,
                                                     GSHandle data);
// Builds the bytes of a 'PARD' section from a parameter handle (arrays, texts, flags and
// descriptions included): a new handle. APIERR_BADPARS for a null handle or a damaged record
// (an array whose handle is shorter than its dimensions).
using HostProc_LibPart_ParamsToSection = GSErrCode (*)(API_Token, API_AddParType** params,
                                                       GSHandle* sectionData);
// Reads a 'PARD' section's bytes into a new parameter handle (the caller frees it with
// ACAPI_DisposeAddParHdl). APIERR_BADPARS for data that does not parse; nothing is read past
// the handle's end.
using HostProc_LibPart_ParamsFromSection = GSErrCode (*)(API_Token, GSHandle sectionData,
                                                         API_AddParType*** params);
// Gives the part under construction (libPart, the record handed to Create) the details, set
// with its parameter section paramSection (bytes from Slot_LibPart_ParamsToSection, which the
// details do not change). APIERR_BADPARS for a null record, section or details, or a section
// that does not parse; APIERR_GENERAL when no part is under construction.
using HostProc_LibPart_SetDetails_ParamDef = GSErrCode (*)(API_Token, const API_LibPart* libPart,
                                                           GSHandle paramSection,
                                                           const API_LibPartDetails* details);
