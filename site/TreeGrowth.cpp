// site/TreeGrowth.cpp - the branch arrays of a generated tree.
#include "site/TreeGrowth.h"

#include <cmath>
#include <cstring>

namespace {

// Grows a random tree by recursion and copies the result into an object's parameter arrays. Family
// draws the members of one parent, and Member stores one of them and calls Family again for its
// children, until the last level is reached. Rows are handed out depth first, which lets a branch
// write its move and turns into the block of rows its descendants will use. All draws come from
// one shared generator state, so their order decides the tree's shape. BuildTreeBranchArrays
// checks the counts, sizes the arrays, grows the tree and then writes it.
constexpr double Deg = 0.017453292519943295;
constexpr double LeadingAzimuth = 6.1086523819801535;      // 350 degrees
constexpr double LeadingAzimuthSpread = 0.3490658503988655;  // 20 degrees
constexpr double AlongParent = 1.5707963267948966;

// Shared by all trees: each one continues the sequence where the last stopped, so an added or
// removed draw changes the trees that follow.
UInt32 randomState = 1;

// U in [0, 1).
double Uniform() { return double(NextTreeRandom()) / 32768.0; }
double Between(double p, double q) { return p + (q - p) * Uniform(); }

// Rows below a row at level: the sum over i = 1..(levels - level) of trunc(n^i).
Int32 DescendantRows(Int32 n, Int32 level, Int32 levels)
{
    // For n = 3, level 0 and levels 2 this gives 3 + 9 = 12. At the last level the loop does not
    // run and the result is 0.
    Int32 rows = 0;
    for (Int32 i = 1; i <= levels - level; ++i)
        rows += Int32(std::pow(double(n), double(i)));
    return rows;
}

struct Grower {
    TreeBranchArrays& tree;
    Int32 n;
    Int32 levels;
    bool downward;
    double step;  // degrees
    // The next free row. It starts at 1 because row 0 belongs to the trunk.
    Int32 row = 1;

    // One member at row k: its frame, the chain cells of its descendants' rows, its length
    // and level; then its children.
    void Member(double d, double a, double b, double len, Int32 level, double e,
                const double parent[16])
    {
        double frame[16];
        TransformBranchFrame(d, a, b, len, parent, frame, tree.box);
        // The row is kept in k because the recursion below moves it on. With 3 branches and 2
        // levels the first branch has k = 1 and last = 1 + 3 = 4, so its next sibling starts at
        // row 5.
        const Int32 k = row;
        const Int32 last = k + DescendantRows(n, level, levels);
        // Column level is filled for the branch and its descendants, so a row holds the whole
        // chain from the foot to its own branch. Deeper columns keep their zeros. With 3 columns,
        // row 4 at level 1 is cell 4 * 3 + 1 = 13.
        for (Int32 r = k; r <= last; ++r) {
            const size_t cell = size_t(r) * size_t(tree.columns) + size_t(level);
            tree.displacement[cell] = d;
            tree.azimuth[cell] = a;
            tree.elevation[cell] = b;
        }
        tree.length[size_t(k)] = len;
        tree.level[size_t(k)] = double(level);
        // Must be advanced before Family runs, or the first child would overwrite this row.
        row = k + 1;
        if (level != levels)
            Family(len, level + 1, e, frame);
    }

    // The n members of one family at level, children of a parent of length l.
    void Family(double l, Int32 level, double e, const double parent[16])
    {
        // The sign flips once, at level 2, and the flipped value is handed down. An angle of -20
        // gives -20 at level 1 and 20 at level 2 and below.
        const double ep = downward && level == 2 ? -e : e;
        // The leading member starts at the parent's tip.
        double len = (l + l) / 3.0;
        // A parent of length 1 gets a leading member of 2/3 when growing upward. Downward it is
        // 1/16 at level 1 and 1/2 below that.
        if (downward)
            len = level == 1 ? l * 0.0625 : l * 0.5;
        // Gives 350 to 370 degrees, a spread of 10 on either side of the full turn. This draw
        // comes before the one for the elevation.
        const double a = LeadingAzimuth + Uniform() * LeadingAzimuthSpread;
        // The fixed elevation at level 2 of a downward tree makes no draw, so such a family uses
        // one random number fewer.
        const double b =
            downward && level == 2 ? AlongParent : Between((ep - 10.0) * Deg, (ep + 10.0) * Deg);
        // The leading member's whole subtree is grown, and its random numbers drawn, before the
        // first sibling is drawn.
        Member(l, a, b, len, level, ep, parent);
        for (Int32 j = 0; j <= n - 2; ++j) {
            double d = 0.0;
            // The side members of a downward trunk are spaced evenly, not at random: for l = 1 and
            // n = 3 they start at 1/3 and 2/3. The division holds because n is at least 3.
            if (downward && level == 1)
                d = l / 3.0 + double(j) * (l / 3.0 + l / 3.0) / double(n - 1);
            else if (downward)
                d = Uniform() * (l + l) / 3.0;
            else
                d = l / 3.0 + (l - l / 3.0) * Uniform();
            // The side members share the rest of the circle. With n = 4 the step is 90, so they
            // centre on 90, 180 and 270 degrees, each up to 10 off, and the leading one stays near
            // 360.
            const double fan = double(j + 1) * step;
            const double aj = Between((fan - 10.0) * Deg, (fan + 10.0) * Deg);
            const double bj = Between((ep - 10.0) * Deg, (ep + 10.0) * Deg);
            double lj = (l + l) / 3.0;
            // Lengths shrink in even steps from a quarter of the trunk towards a sixteenth. For l
            // = 1 and n = 3 they are 0.25 and 0.15625.
            if (downward && level == 1)
                lj = l * 0.25 - double(j) * (l * 0.25 - l * 0.0625) / double(n - 1);
            else if (downward)
                lj = l * 0.5;
            Member(d, aj, bj, lj, level, ep, parent);
        }
    }
};

// The number array's cells when it holds exactly rows x columns of them; null otherwise.
double* Cells(LPParamList& params, const char* name, Int32 rows, Int32 columns)
{
    Int32 dim1 = 0, dim2 = 0;
    // An array of another shape is refused, since the caller copies a full block of rows x columns
    // into it.
    if (params.GetArrayDims(name, dim1, dim2) < 0 || dim1 != rows || dim2 != columns)
        return nullptr;
    Int32 index = -1;
    const MV_String key(name);
    // The last cell is asked for first, so the array is known to reach its far end before the
    // pointer to its first cell is handed out.
    if (params.NumberCell(key, rows - 1, columns - 1, index) == nullptr)
        return nullptr;
    return params.NumberCell(key, 0, 0, index);
}

void WriteArray(LPParamList& params, const char* name, const std::vector<double>& values,
                Int32 rows, Int32 columns)
{
    // The length copied comes from values, so values must hold exactly rows x columns numbers.
    if (double* cells = Cells(params, name, rows, columns))
        std::memcpy(cells, values.data(), values.size() * sizeof(double));
}

// A plain number parameter only (an array or text is skipped).
void WriteNumber(LPParamList& params, const char* name, double value)
{
    params.SetRealByName(MV_String(name), value);
}

}  // namespace

void SeedTreeRandom(UInt32 seed) { randomState = seed; }

Int32 NextTreeRandom()
{
    // Unsigned arithmetic wraps at 32 bits, which the sequence depends on. From state 1 the new
    // state is 2745024, and the value returned is its upper part, 41.
    randomState = randomState * 214013u + 2531011u;
    return Int32((randomState >> 16) & 0x7FFFu);
}

bool TreeCountsUsable(Int32 branches, Int32 levels, double angleDegrees)
{
    return branches >= TreeBranchesMin && branches <= TreeBranchesMax &&
           levels >= TreeLevelsMin && levels <= TreeLevelsMax && std::isfinite(angleDegrees) &&
           angleDegrees >= TreeAngleMin && angleDegrees <= TreeAngleMax;
}

Int32 TreeRowCount(Int32 branches, Int32 levels)
{
    if (branches < TreeBranchesMin || branches > TreeBranchesMax || levels < TreeLevelsMin ||
        levels > TreeLevelsMax)
        return 0;
    // The 1 stands for the trunk. The largest tree, 9 branches and 5 levels, has 66430 rows.
    return 1 + DescendantRows(branches, 0, levels);
}

void TransformBranchFrame(double d, double a, double b, double length, const double parent[16],
                          double frame[16], TreeTipBox& box)
{
    // The elevation is measured from the horizontal, the tilt from the parent's own direction. An
    // elevation of 90 degrees gives t = 0, so the branch continues along its parent.
    const double t = AlongParent - b;
    const double ct = std::cos(t), st = std::sin(t), ca = std::cos(a), sa = std::sin(a);
    // Moves by d along the parent's z axis, turns by a about that axis, then tilts by t. A branch
    // therefore runs along the z axis of its own frame.
    const double m[16] = {ct * ca, -sa, st * ca, 0.0, ct * sa, ca, st * sa, 0.0,
                          -st,     0.0, ct,      d,   0.0,     0.0, 0.0,   1.0};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += parent[i * 4 + k] * m[k * 4 + j];
            frame[i * 4 + j] = s;
        }
    }
    const double x = frame[2] * length + frame[3];
    const double y = frame[6] * length + frame[7];
    const double z = frame[10] * length + frame[11];
    if (x > box.maxX)
        box.maxX = x;
    if (x < box.minX)
        box.minX = x;
    if (y > box.maxY)
        box.maxY = y;
    if (y < box.minY)
        box.minY = y;
    if (z > box.maxZ)
        box.maxZ = z;
}

bool GrowTree(Int32 branches, Int32 levels, double angleDegrees, TreeBranchArrays& tree)
{
    // Tested before the reset below, so a refusal leaves the caller's tree as it was.
    if (!TreeCountsUsable(branches, levels, angleDegrees))
        return false;
    tree = TreeBranchArrays{};
    tree.rows = TreeRowCount(branches, levels);
    tree.columns = levels + 1;
    const size_t wide = size_t(tree.rows) * size_t(tree.columns);
    tree.displacement.assign(wide, 0.0);
    tree.azimuth.assign(wide, 0.0);
    tree.elevation.assign(wide, 0.0);
    tree.length.assign(size_t(tree.rows), 0.0);
    tree.level.assign(size_t(tree.rows), 0.0);
    // The trunk has length 1 and all other sizes are fractions of it. Its moves and turns stay
    // zero.
    tree.length[0] = 1.0;
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The first family is measured from the foot of the trunk, hence the identity frame. A
    // negative angle selects the downward habit.
    Grower grower{tree, branches, levels, angleDegrees < 0.0, 360.0 / double(branches)};
    grower.Family(1.0, 1, angleDegrees, identity);
    return true;
}

TreeBuildResult BuildTreeBranchArrays(LPParamList& params, Int32 branches, Int32 levels,
                                      double angleDegrees)
{
    if (!TreeCountsUsable(branches, levels, angleDegrees))
        return TreeBuildResult::BadCounts;
    const Int32 rows = TreeRowCount(branches, levels);
    const Int32 columns = levels + 1;
    struct Sized {
        const char* name;
        Int32 columns;
    };
    const Sized arrays[] = {{"spostamento", columns},
                            {"lunghezza", 1},
                            {"alfa", columns},
                            {"beta", columns},
                            {"ciclo", 1}};
    for (const Sized& array : arrays) {
        // Only a lack of memory ends the run. An array refused for another reason is passed over
        // here, and Cells skips it later if its shape does not fit.
        if (params.SetArraySize(array.name, rows, array.columns, true) < 0 &&
            params.lastError == LPErr_Memory)
            return TreeBuildResult::NotSized;
    }
    TreeBranchArrays tree;
    // The result can be ignored because the same counts passed the same test above.
    GrowTree(branches, levels, angleDegrees, tree);
    WriteNumber(params, "enne_rami", double(branches));
    WriteNumber(params, "enne_cicli", double(levels));
    WriteNumber(params, "angolo", angleDegrees * Deg);
    WriteArray(params, "spostamento", tree.displacement, rows, columns);
    WriteArray(params, "lunghezza", tree.length, rows, 1);
    WriteArray(params, "alfa", tree.azimuth, rows, columns);
    WriteArray(params, "beta", tree.elevation, rows, columns);
    WriteArray(params, "ciclo", tree.level, rows, 1);
    WriteNumber(params, "max_height", tree.box.maxZ);
    // As a 2 x 2 array the first row is the least corner and the second the greatest. The
    // parameter is not sized here, so it is filled only if it already has that shape.
    const std::vector<double> box = {tree.box.minX, tree.box.minY, tree.box.maxX, tree.box.maxY};
    WriteArray(params, "XY_box", box, 2, 2);
    return TreeBuildResult::Built;
}
