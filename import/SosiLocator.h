// import/SosiLocator.h - the SOSI coordinate locator: its parameters, the worksheets that hold
// one, and the offset it gives the import.
//
// A locator is a "SOSI_COORDINATE_LOCATOR" object whose "X_origo_mondo" and "Y_origo_mondo" are
// the world coordinates of its own position. The import offset it gives is world minus position,
// so that a surveyed point at the locator's world coordinates lands on the locator.
#pragma once

#include "LocatorRec.h"
#include "SosiFile.h"

// The parameter of the index (0-9), "???" for any other.
const char* LocatorParamName(Int32 index);
// The parameters 0-2 and 4-9 to (direction 0, after resetting the record) or from (1) the
// record, in order; false at the first parameter missing or refused (those before exchanged).
bool ExchangeLocatorParams(API_AddParType** params, LocatorRec& record, Int32 direction);
// Refills the importer's list with the worksheets that hold a locator object (none in the
// drawing mode); the current database stays the one before.
void SosiFindLocatorDatabases(SOSIFileCls& importer);
// The import offset of the first locator in the listed database index: world minus position;
// (0, 0) when there is none or anything fails. The current database stays the one before.
void ReadLocatorOrigin(const SOSIFileCls& importer, Int32 index, API_Coord& point);
// A database's entry in the results dialogs' locator pop-up: its reference id, " - ", its name.
MV_String LocatorDatabaseLabel(const API_WindowInfo& database);
