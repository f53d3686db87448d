// host/src/project/SnapIndex.h - where the elements can be snapped to, in grids by cell size.
//
// The point input's neighbour lookup asks which elements have a snap place (a reference point,
// a hotspot, a line or a fill edge) near a click. Each such place is a box widened by the snap
// distance and a margin for rounding; a box goes into the grid whose power-of-two cells are at
// least twice as large as the box, so it lies in at most four cells. The cells of all grids are
// kept in one flat table and their entries in one pool of nodes, without an allocation per cell.
// A lookup reads the point's cell in every grid in use: the elements found are the only ones
// that can answer, and the caller tries them in the host's order with the same test as before.
//
// The element store keeps the grids in step: each change to an element is noted (Touch) and
// put right at the next lookup, so a run of clicks that each add an element costs O(1) a click.
// The grids are built at the first lookup; a copy of a store starts without them, and so does a
// store that changed more than it holds since the last lookup.
#pragma once

#include "GuidIndex.h"
#include "HostElements.h"

#include <map>
#include <vector>

namespace StandIn {

struct StoredElement;

constexpr double SnapTolerance = 0.01;  // metres

// One edge of a fill as the neighbour lookup tries them: its begin's index, whether it lies on
// a hole, its ends and its arc's central angle (0: straight).
struct HatchEdge {
    Int32 index = 0;
    Int32 part = 0;
    API_Coord a{};
    API_Coord b{};
    double arcAngle = 0.0;
};
// The edges in order; none when the memo does not back the polygon's counts.
std::vector<HatchEdge> HatchEdges(const StoredElement& stored);
// The circle of an edge from a to b that turns by angle (counter-clockwise when positive).
void ArcCircle(const API_Coord& a, const API_Coord& b, double angle, double* cx, double* cy,
               double* r);

struct SnapEntry {
    UInt64 place = 0;  // the element's place in the host's order
    API_Guid guid{};
};

class SnapIndex {
public:
    SnapIndex() = default;
    SnapIndex(const SnapIndex&) {}
    SnapIndex& operator=(const SnapIndex&)
    {
        Clear();
        return *this;
    }
    SnapIndex(SnapIndex&& other) noexcept;
    SnapIndex& operator=(SnapIndex&& other) noexcept;

    bool Built() const { return built_; }
    // Forgets the grids; the next lookup builds them.
    void Clear();
    // Empty grids, ready for Put, with room for about that many elements.
    void Start(size_t elements = 0);
    // The element's record may change: noted while the grids are built. Beyond limit pending
    // changes the grids are dropped.
    void Touch(const API_Guid& guid, size_t limit);
    std::vector<API_Guid> TakePending();
    // Whether the places of an element of the type come from its record alone (not its memo).
    static bool ReadsRecordAlone(Int16 typeID)
    {
        return typeID == API_HotspotID || typeID == API_LineID;
    }
    // Replaces the element's entries by those of its record (none for null).
    void Put(const API_Guid& guid, UInt64 place, const StoredElement* element);
    // Put for an element that has no entries yet.
    void Add(const API_Guid& guid, UInt64 place, const StoredElement* element);
    // The elements with a box holding the point, each once, by place.
    void Query(double x, double y, std::vector<SnapEntry>* out) const;

private:
    struct CellKey {
        Int64 cx = 0;
        Int64 cy = 0;
        Int32 level = 0;  // cells 2^level wide; Unbounded: tried everywhere
        bool operator==(const CellKey&) const = default;
    };
    struct CellHash {
        size_t operator()(const CellKey& key) const noexcept;
    };
    struct GuidKeyEqual {
        bool operator()(const API_Guid& a, const API_Guid& b) const noexcept;
    };

    // A cell of the flat table (open addressing, linear probing): its key and the first of its
    // entries' nodes; a cell left without entries keeps its place until the table grows.
    static constexpr UInt32 NeverUsed = ~UInt32(0);
    static constexpr UInt32 NoNode = ~UInt32(0) - 1;
    struct Cell {
        Int64 cx = 0;
        Int64 cy = 0;
        Int32 level = 0;
        UInt32 first = NeverUsed;
        bool Holds(const CellKey& key) const
        {
            return cx == key.cx && cy == key.cy && level == key.level;
        }
    };
    // An entry of a cell and the next entry of the same cell (NoNode: none); a free node links
    // the free ones.
    struct Node {
        SnapEntry entry;
        UInt32 next = NoNode;
    };

    void Remove(const API_Guid& guid);
    void AddBox(const SnapEntry& entry, double x0, double y0, double x1, double y1,
                std::vector<CellKey>* keys);
    void AddToCell(const CellKey& key, const SnapEntry& entry, std::vector<CellKey>* keys);
    // The cell of the key, or the unused one it would take.
    size_t CellAt(const CellKey& key) const;
    void ResizeCells(size_t capacity);

    bool built_ = false;
    std::vector<Cell> cells_;  // a power of two of them, at most three quarters used
    size_t cellsUsed_ = 0;
    std::vector<Node> nodes_;
    UInt32 freeNodes_ = NoNode;
    std::map<Int32, size_t> levels_;  // level -> entries in its cells
    // The cells of each element: its run of keys in one pool, found through its GUID. Runs of
    // removed elements leave dead keys that a pass drops once they outnumber the others.
    struct KeyRun {
        UInt32 start = 0;
        UInt32 count = 0;
    };
    GuidIndex runOf_;
    std::vector<KeyRun> runs_;
    std::vector<CellKey> keyPool_;
    size_t deadKeys_ = 0;
    std::vector<CellKey> scratchKeys_;
    std::vector<API_Guid> pending_;
};

}  // namespace StandIn
