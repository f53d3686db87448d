// import/SosiTypes.h - the SOSI object-type choices kept between imports, the layers of the
// imported types, and the attributes of the object being built.
//
// The user's choices per object type (use, own pen and pen, own tolerance and tolerance, break
// lines, own line type and line type) are remembered by exact, case-sensitive name while the
// add-on is loaded, so the next import's dialog shows them again. Each used type gets a layer of
// its name (found, else made; layer 1 when neither works); objects find their layer by type name
// without regard to case.
#pragma once

#include "SosiFile.h"

// The remembered choices, sorted by name (UTF-16 code order); empty at load.
extern MV_List<SOSIOType> SosiRememberedTypes;

// Every type of the list whose name a remembered entry has takes that entry's fields.
void SosiRestoreTypeChoices(MV_List<SOSIOType>& types);
// Remembers the importer's types (in mode 0 without "Show ALL Object Types", only the terrain
// types), overwriting entries of the same name.
void SosiStoreTypeChoices(const SOSIFileCls& importer);
// The importer's layer list: one entry per used type, in type-list order. Run inside the
// creation's undoable command: the host makes attributes only there.
void SosiCreateTypeLayers(SOSIFileCls& importer);
// The layer of the first layer-list entry named typeName (case ignored); 1 when none.
Int16 SosiLayerOfType(const SOSIFileCls& importer, const MV_String& typeName);
// The importer's current layer, pen, line type and break-line flag for the object.
void SosiResolveAttributes(SOSIFileCls& importer, const SOSIData& object);
