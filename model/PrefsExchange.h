// model/PrefsExchange.h - the settings sections exchanged with the settings part's parameters.
//
// The settings part GX3_PREFS carries every persisted tool default as one parameter. Each
// function moves one section between its record and a PrefsLP attached to such a parameter
// list: direction 1 writes the record into the parameters (stopping at the first failing
// parameter, the ones before it staying written), 0 reads them and changes the record only when
// every parameter of the section was read. The three obstacle parameters are written from the
// general section and read into the general, plateau and road sections.
#pragma once

#include "ParamNames.h"
#include "SettingsRecords.h"

bool ExchangeGeneralPrefs(PrefsLP& lp, GeneralSettings& settings, Int16 direction);
bool ExchangePointPrefs(PrefsLP& lp, PointSettings& settings, Int16 direction);
bool ExchangeConstraintPrefs(PrefsLP& lp, ConstraintSettings& settings, Int16 direction);
bool ExchangeOutlinePrefs(PrefsLP& lp, OutlineSettings& settings, Int16 direction);
bool ExchangeTerrainPrefs(PrefsLP& lp, TerrainSettings& settings, Int16 direction);
bool ExchangeContourPrefs(PrefsLP& lp, ContourSettings& settings, Int16 direction);
bool ExchangeRoadPrefs(PrefsLP& lp, RoadSettings& settings, Int16 direction);
bool ExchangePlateauPrefs(PrefsLP& lp, PlateauSettings& settings, Int16 direction);
bool ExchangePaintPrefs(PrefsLP& lp, ColouredAreaSettings& settings, Int16 direction);
bool ExchangeBuildingPrefs(PrefsLP& lp, BuildingSettings& settings, Int16 direction);
bool ExchangeWallPrefs(PrefsLP& lp, WallSettings& settings, Int16 direction);
bool ExchangeSidewalkPrefs(PrefsLP& lp, SidewalkSettings& settings, Int16 direction);
bool ExchangeBasinPrefs(PrefsLP& lp, BasinSettings& settings, Int16 direction);
bool ExchangeLevelMarkerPrefs(PrefsLP& lp, MarkerSettings& settings, Int16 direction);
bool ExchangeRetainingWallPrefs(PrefsLP& lp, RetainingWallSettings& settings, Int16 direction);
bool ExchangeRoadSectionPrefs(PrefsLP& lp, SectionSettings& settings, Int16 direction);
bool ExchangeSlopeRangePrefs(PrefsLP& lp, SlopeRangeSettings& settings, Int16 direction);

// The font name a record keeps after reading: the name cut to 255 bytes of the system code
// page, replaced by the host's default text font when the project has no font of that name
// (kept when the default font cannot be read).
MV_String CheckedFontName(const MV_String& name);
