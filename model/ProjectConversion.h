// model/ProjectConversion.h - converting projects written by earlier versions of the add-on.
//
// Earlier versions linked elements by running element numbers of the floor-plan database and
// wrote their tags in an older layout. The conversion rewrites every such tag in the current
// layout, turns the stored numbers into GUID links (HostGuidFromIndex), renames the terrains and
// the objects that refer to them, and converts the road sections of the section and elevation
// databases. Tags already in the current layout are left alone. The steps run inside the
// caller's undoable command; each walks the existing elements of one host type and skips, one
// by one, elements, memos and parameters it cannot read. Each returns 0, or the host's error
// code of the first tag or parameter store that failed (the walk goes on after it).
#pragma once

#include "common/MVList.h"
#include "common/MVString.h"

#include "HostElements.h"

// The whole conversion in its order: point, line, outline and terrain tags, site-object links,
// section databases. names and identities receive the terrains' old and new identity texts.
GSErrCode ConvertLegacyProject(MV_List<MV_String>& names, MV_List<MV_String>& identities,
                               const API_DatabaseInfo& database);

// Survey points (objects), break lines (lines) and outlines (hatches).
GSErrCode ConvertLegacyPointTags();
GSErrCode ConvertLegacyLineTags();
GSErrCode ConvertLegacyOutlineTags();
// Terrain meshes: the identity "<number>_<suffix>" becomes "<GUID text>_<suffix>"; the old and
// the new texts are appended at the same positions of the two lists (emptied first).
GSErrCode ConvertLegacyTerrainTags(MV_List<MV_String>& oldNames, MV_List<MV_String>& newNames,
                                   const API_DatabaseInfo& database);
// Site objects by library part: link numbers become GUID links; contour-lines objects and
// coloured areas get the renamed terrain and a new macro_name. Nothing is relinked when one of
// the site-object parts is not loaded.
GSErrCode RelinkSiteObjects(const MV_List<MV_String>& oldNames,
                            const MV_List<MV_String>& newNames, const API_DatabaseInfo& database);
// The road sections of every section, elevation and interior elevation database.
GSErrCode ConvertSectionDatabases(const API_DatabaseInfo& database);
// The road sections of the current database; their road links use the floor plan's numbers.
GSErrCode ConvertRoadSections(const API_DatabaseInfo& database);

// The macro_name of a converted contour-lines object or coloured area: "CL" and zeros, cut so
// that the whole is 45 characters, followed by the terrain's GUID text and the suffix of the
// old identity text; a tail longer than 45 characters stands alone.
MV_String ConvertedMacroName(const API_Guid& terrain, const MV_String& oldIdentity);

// Rebuilds, after a conversion, the contour lines of every terrain that has a contour-lines
// object, through the refresher the shell installs at Initialize (none installed: nothing to
// do; the model layer cannot reach the shell's rebuild itself).
struct ContourLinesRefresher {
    bool (*hasContourLines)(const API_Element& mesh) = nullptr;
    void (*refresh)(const API_Element& mesh) = nullptr;
};
void SetContourLinesRefresher(const ContourLinesRefresher& refresher);
void RefreshAllContourLines();
// The same for one terrain mesh: its contour lines rebuilt when it has a contour-lines object.
void RefreshContourLinesOf(const API_Element& mesh);
