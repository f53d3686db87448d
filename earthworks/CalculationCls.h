// earthworks/CalculationCls.h - the volume calculation: what each earthwork cuts from and adds
// to its terrain.
//
// The earthworks act on the terrain mesh through solid links: a "cut" object subtracts, a "fill"
// object adds. The calculation never reads their geometry. It copies the terrain, links every
// operator of the terrain to the copy in the order the links were made, and then removes them
// from the copy again, newest first, reading the copy's volume before and after each removal.
// Each difference belongs to the earthwork the operator's tag names (its "result" object) in the
// operator's role, so a missing partner or a foreign operator between two links shifts nothing;
// foreign operators act on the measurements of everything newer but get no row. The rows go to
// the terrain's contour-lines object through the refresher the shell installs.
//
// Everything runs in one undoable step whose body deletes the copy on every way out; operators
// whose elements no longer exist are unlinked from the terrain itself in that step.
#pragma once

#include "model/ArrayParams.h"
#include "terrain/ToolBase.h"

#include "HostElements.h"

class ProcessWindow;

// One operator of the terrain: the link as the host lists it, and the earthwork object it is.
struct CalculationData {
    API_Guid guid = {};          // the operator element
    Int32 linkTime = 0;          // order of the links: time, then sub-time
    UInt32 linkSubTime = 0;
    Int32 operation = 0;         // 'SSUU', 'SADD', ...
    Int32 flags = 0;
    API_Element element = {};    // the operator's record when it is an earthwork object
    Int16 earthwork = 0;         // 1 plateau, 2 road, 3 sidewalk, 0 anything else
};

// Earthwork kinds of CalculationData and the tag kind each is collected by.
enum CalculationEarthwork : Int16 {
    EarthworkNone = 0,
    EarthworkPlateau = 1,
    EarthworkRoad = 2,
    EarthworkSidewalk = 3,
};

// The rows are CalculationVolume records (model/ArrayParams.h): cut (normally <= 0), fill
// (normally >= 0), result = cut + fill (kept in memory only), identifier = the terrain's element
// ID cut to 15 characters, name = the element ID of the earthwork's operator met first.
class CalculationCls : public BaseCls {
public:
    GSHandle operators = nullptr;         // API_SolidLinkInfo records, as the host lists them
    Int32 operatorCount = 0;              // records in operators (never more than it holds)
    MV_List<CalculationData> data;        // one per operator
    MV_List<CalculationVolume> volumes;   // one per earthwork
    API_Element copy;                     // the temporary copy of the terrain mesh

    CalculationCls();
    ~CalculationCls() override;

    // Measures every earthwork of the terrain; 0, 41 ("Calculation error.") or 42 ("Error while
    // modifying database."). Without failure the rows go to the contour-lines refresher, an empty
    // list when the terrain has no earthwork.
    Int32 DoCalculation(const API_Element& terrain);

    // The steps of DoCalculation's undoable body, each advancing window (may be null) once per
    // item of its phase.
    // Unlinks from the terrain every operator whose element no longer exists and lists the
    // operators again when one went; false when they cannot be listed again or a link stays.
    bool RemoveDeadOperators(ProcessWindow* window = nullptr);
    // One record per operator with its link's time, operation and flags and, when the operator
    // is one of the objects given, its record and earthwork kind; then sorted. False when a
    // link cannot be looked up.
    bool CollectCalculationData(const MV_List<API_Element>& plateaus,
                                const MV_List<API_Element>& roads,
                                const MV_List<API_Element>& sidewalks,
                                ProcessWindow* window = nullptr);
    // Oldest link first: by link time, then sub-time.
    void SortCalculationData();
    // The copy of the terrain (made: it exists) with every operator linked to it in record
    // order; true when all of it was made.
    bool CopyTerrainWithOperators(bool& made, ProcessWindow* window = nullptr);
    // The copy's volume with its links applied; 0.0 when the host cannot say.
    double CopyVolume();
    // Removes the copy's links newest first and fills volumes; true when every removal worked.
    bool EvaluateVolumes(ProcessWindow* window = nullptr);

private:
    void ReleaseOperators();
    bool ListOperators();
};

// Hands the rows of a finished calculation to the terrain's contour-lines object. The shell
// installs its rebuild at start-up; with none installed the rows stay with the tool.
using CalculationRefresher = void (*)(const API_Element& terrain,
                                      const MV_List<CalculationVolume>& volumes);
void SetCalculationRefresher(CalculationRefresher refresher);
