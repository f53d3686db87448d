// site/TreeGrowth.h - the branch arrays of a generated tree.
//
// A tree is one object whose array parameters describe every branch as a chain of moves and
// turns from the foot of the trunk: row 0 the trunk, then the branches depth first, each with
// n children down to the last level. The random numbers come from the add-on's own generator
// (0 to 32767, seeded once at load), so a session's trees are reproducible.
#pragma once

#include "common/LPParamList.h"

#include <vector>

// The ranges the tree dialogs keep; counts outside them are refused before anything is grown.
constexpr Int32 TreeBranchesMin = 3, TreeBranchesMax = 9;
constexpr Int32 TreeLevelsMin = 1, TreeLevelsMax = 5;
constexpr double TreeAngleMin = -20.0, TreeAngleMax = 70.0;

// The generator: the next value 0 to 32767. SeedTreeRandom(1) is the state at load.
void SeedTreeRandom(UInt32 seed);
Int32 NextTreeRandom();

// 1 + the sum over i = 1..levels of trunc(branches^i); 0 for counts outside the dialog ranges.
Int32 TreeRowCount(Int32 branches, Int32 levels);
bool TreeCountsUsable(Int32 branches, Int32 levels, double angleDegrees);

// The tip box: greatest x, least x, greatest y, least y, greatest z (all starting at 0).
struct TreeTipBox {
    double maxX = 0.0, minX = 0.0, maxY = 0.0, minY = 0.0, maxZ = 0.0;
};

// frame := parent x M(d, a, b) (4 x 4, row by row, translation in the fourth column), then
// the box widened by the tip frame x (0, 0, length, 1).
void TransformBranchFrame(double d, double a, double b, double length, const double parent[16],
                          double frame[16], TreeTipBox& box);

// The arrays of one tree, row by row (wide arrays rows x columns, columns = levels + 1).
struct TreeBranchArrays {
    Int32 rows = 0;
    Int32 columns = 0;
    std::vector<double> displacement;  // "spostamento"
    std::vector<double> azimuth;       // "alfa"
    std::vector<double> elevation;     // "beta"
    std::vector<double> length;        // "lunghezza"
    std::vector<double> level;         // "ciclo"
    TreeTipBox box;
};

// Grows a tree of valid counts (TreeCountsUsable) from the generator; false otherwise, with
// nothing drawn from the generator.
bool GrowTree(Int32 branches, Int32 levels, double angleDegrees, TreeBranchArrays& tree);

enum class TreeBuildResult { Built, BadCounts, NotSized };

// Grows a tree and writes it into the tree object's parameters: the five arrays sized (values
// reset) and filled, "enne_rami", "enne_cicli", "angolo" (radians), "max_height" and "XY_box".
// Counts outside the ranges, or an array the list cannot size, write nothing. A parameter the
// list lacks, or of the wrong kind, is skipped (the list's error field tells).
TreeBuildResult BuildTreeBranchArrays(LPParamList& params, Int32 branches, Int32 levels,
                                      double angleDegrees);
