// host/api/HostLibrary.h - the host's library store: library parts found by name and type.
//
// The active libraries hold library parts, numbered from 1 in the order the host indexed them.
// The add-on's built-in library (its embedded files, registered at start-up) is one of them:
// each picture file is a part of type LibType_Picture, named by its file name without the
// extension. The record below is what a search and a get exchange; the slots are 400 to 499.
#pragma once

#include "HostApi.h"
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
    // The part's file, written by the host when the caller points it at a location of its own
    // (the host never allocates one); left alone when null.
    IO::Location* location;
    bool missingDef;  // the part is known but its definition (its file) is missing
};

enum LibrarySlot : Int32 {
    Slot_LibPart_Search = 400,
    Slot_LibPart_Get,
    Slot_LibraryEnd
};
static_assert(Slot_LibraryEnd <= 500, "library slots are 400 to 499");

// Finds the part whose document name (terminated within docu_UName; compared without regard to
// case; a picture's name with or without its file extension) and typeID are those of the
// record, and fills the record as Slot_LibPart_Get does. onlyPlaceable: only parts that can be
// placed as elements (objects; pictures are not). Creating a missing part (createIfMissing) is
// not served yet: a missing part answers APIERR_LIBPARTNOTFOUND either way. APIERR_BADPARS for a
// null record, an empty or unterminated name.
using HostProc_LibPart_Search = GSErrCode (*)(API_Token, API_LibPart* libPart,
                                              bool createIfMissing, bool onlyPlaceable);
// Fills the record of part libPart->index: type, identifiers, document name, missing flag and,
// when libPart->location is set, the file location (host path form). APIERR_BADPARS for a null
// record, APIERR_BADID for an index that names no part.
using HostProc_LibPart_Get = GSErrCode (*)(API_Token, API_LibPart* libPart);
