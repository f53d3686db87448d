// shell/ComputeAll.h - Data update, the road refresh, the contour-lines rebuild, the
// library-part language and the obstacle display values.
//
// Data update recomputes the terrains (nothing selected, or one selected terrain) or the one
// kind of site object the selection holds. The road refresh brings road objects of earlier
// versions to the slope depths of the current ones when the palette opens and when a project is
// created or opened. Recomputing terrains asks first while AskBeforeComputeAll (AddOnState.h)
// is set; ticking "Don't show this dialog again" clears it for the rest of the run.
#pragma once

#include "GlobalSettings.h"

#include "common/MVList.h"

#include "HostElements.h"

struct CalculationVolume;

// The palette's Data update button.
void DoComputeAll(GlobalSettingsCls& settings);
// Road objects whose "use_new_slope" is 0 get their slope depths from the slope increments, the
// current language and the flag 1, all in one undo step; a road is flagged only when every other
// value was written. The settings are handed over but not read.
void RefreshRoadObjects(GlobalSettingsCls& settings);
// Rebuilds the terrain's contour-lines object from the terrain: a new object over the terrain's
// model as it is now, with the old object's settings (else the contour defaults of settings),
// quantities (may be null: the old object's are kept; only the volume calculation hands a list
// on) and mode values, in place of the old one. model (may be null) is the record the new object
// is made from in place of the old object's. Nothing is reported.
void RefreshContourLines(const API_Element& terrain,
                         const MV_List<CalculationVolume>* quantities,
                         GlobalSettingsCls& settings, const API_Element* model = nullptr);
// Hands the model's project conversion its contour-lines rebuild: RefreshContourLines for every
// terrain that ObjectWithTagIdExists finds an object of (Initialize installs it); and the volume
// calculation its rebuild with the rows it measured.
void InstallContourLinesRefresher();
// Whether some object of the project is a contour-lines object of the terrain (the terrain
// names in their tags equal); read in the floor-plan database. The settings are not read.
bool ObjectWithTagIdExists(const API_Element& terrain, GlobalSettingsCls& settings);
// Writes the current language into the add-on's library parts when it differs from the
// previous one; the settings are handed over but not read.
void SetLibraryLanguage(GlobalSettingsCls& settings, Int16 previousLanguage);
// The display of the retaining walls attached to plateaus and roads: shown in 2D, pen and line
// type, into the road, general and plateau sections.
void SetObstacleDisplay(GlobalSettingsCls& settings, Int16 show2D, Int16 pen, Int16 lineType);
