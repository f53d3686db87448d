// common/PolyClip.cpp - the sweep behind ClipPolygons.
//
// The operands are moved to their joint bounding box and scaled by a power of two to integers
// of at most 40 bits, so the sweep sees the same numbers wherever the polygons lie. All
// decisions (edge order, crossings, coincidence) are exact in 128-bit integers; only the
// crossing points are rounded to the grid. The non-horizontal edges enter an active edge table
// at their bottom heights; a crossing of two neighbours in the table is found when they become
// neighbours and is taken from a queue ordered by height, which swaps them. Each region between
// neighbours carries an even-odd parity per input set; an edge (or a bundle of coincident
// edges) with the inside on one side only is a boundary, and each boundary edge emits pieces
// between the points where its state changes. At a vertex height the horizontal runs where the
// inside below differs from the inside above are emitted too. The pieces are linked into loops
// (split where a loop meets itself, so every loop is simple), counter-clockwise loops become
// outer contours and each clockwise loop the hole of the smallest outer contour around it.
#include "common/PolyClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <vector>

namespace {

__extension__ typedef __int128 I128;
using I64 = std::int64_t;

// Grid coordinates lie in [0, 2^40]: one unit is 2^-40 of the operands' extent or less, so
// that the 128-bit products below have ample room.
constexpr int kGridBits = 40;
// Vertices within this many units (2^-37 of the extent) of the segment between their
// neighbours are dropped: rounding leaves such folds and slivers where edges nearly coincide.
constexpr long double kFlat = 8.0L;

// A grid point; fx and fy are the offsets of the exact point from it (at most half a unit),
// kept for the coordinates of the result only.
struct Pt {
    I64 x, y;
    float fx = 0.0f, fy = 0.0f;
};
bool operator==(Pt a, Pt b) { return a.x == b.x && a.y == b.y; }

int Sign(I128 v) { return (v > 0) - (v < 0); }

I128 Cross(Pt o, Pt a, Pt b) { return I128(a.x - o.x) * (b.y - o.y) - I128(a.y - o.y) * (b.x - o.x); }

// Floor and nearest of a / b for b > 0.
I128 FloorDiv(I128 a, I128 b)
{
    I128 q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}
I64 RoundDiv(I128 a, I128 b) { return I64(FloorDiv(2 * a + b, 2 * b)); }
// a / b for b > 0 rounded, and the offset of the exact value from it.
I64 RoundDiv(I128 a, I128 b, float& offset)
{
    const I64 q = RoundDiv(a, b);
    offset = float(static_cast<long double>(a - I128(q) * b) / static_cast<long double>(b));
    return q;
}

// Kept small: the sweep visits edges in height order, not in the order they were made.
// Sorts (key, index) pairs with keys in [0, 2^44) by key, stably, in four passes of 11 bits.
void RadixSort(std::vector<std::pair<I64, int>>& v)
{
    std::vector<std::pair<I64, int>> tmp(v.size());
    std::vector<size_t> count(2048);
    for (int shift = 0; shift < 44; shift += 11) {
        std::fill(count.begin(), count.end(), 0);
        for (const auto& p : v)
            ++count[size_t(p.first >> shift) & 2047u];
        size_t sum = 0;
        for (size_t& c : count) {
            const size_t k = c;
            c = sum;
            sum += k;
        }
        for (const auto& p : v)
            tmp[count[size_t(p.first >> shift) & 2047u]++] = p;
        v.swap(tmp);
    }
}

struct Edge {
    I64 xb, yb, xt, yt;  // bottom and top end
    I64 dx, dy;          // top minus bottom, dy > 0
    float fxb, fyb, fxt, fyt;  // offsets of the exact ends
    unsigned bit;              // 1 subject, 2 clip
    // x at height y times dy.
    I128 Num(I64 y) const { return I128(xb) * dy + I128(y - yb) * dx; }
    // Cross product of bottom and top.
    I128 Det() const { return I128(xb) * yt - I128(yb) * xt; }
    Pt Bottom() const { return {xb, yb, fxb, fyb}; }
    Pt Top() const { return {xt, yt, fxt, fyt}; }
};

// Sign of (x of e at y) - X.
int CmpX(const Edge& e, I64 y, I64 x) { return Sign(e.Num(y) - I128(x) * e.dy); }
// Sign of (x of e at y) - (x of f at y).
int CmpX(const Edge& e, const Edge& f, I64 y) { return Sign(e.Num(y) * f.dy - f.Num(y) * e.dy); }
// Sign of dx/dy of e less that of f.
int CmpSlope(const Edge& e, const Edge& f) { return Sign(I128(e.dx) * f.dy - I128(f.dx) * e.dy); }
bool Collinear(const Edge& e, const Edge& f)
{
    return CmpSlope(e, f) == 0 && Cross({e.xb, e.yb}, {e.xt, e.yt}, {f.xb, f.yb}) == 0;
}

// The result's boundary as directed pieces, the inside on their left.
struct Piece {
    Pt a, b;
};

bool Inside(Int32 op, unsigned p)
{
    const bool s = p & 1u, c = p & 2u;
    switch (op) {
        case kClipDifference: return s && !c;
        case kClipIntersection: return s && c;
        case kClipXor: return s != c;
        default: return s || c;
    }
}

// 0 not a boundary, 1 inside on the left (the piece runs up), 2 inside on the right (down).
unsigned char StateOf(Int32 op, unsigned left, unsigned right)
{
    const bool l = Inside(op, left), r = Inside(op, right);
    return l == r ? 0 : l ? 1 : 2;
}

// A crossing of two neighbours, ordered by height: floor of y, then its fraction.
struct Event {
    I64 yFloor;
    long double frac;
    int a, b;  // left and right edge before the swap
    Pt p;      // the crossing on the grid
    bool operator>(const Event& o) const
    {
        return yFloor > o.yFloor || (yFloor == o.yFloor && frac > o.frac);
    }
};

class Sweep {
public:
    Sweep(std::vector<Edge>& edges, Int32 op) : e_(edges), op_(op) {}
    std::vector<Piece> Run();

private:
    void Emit(Pt a, Pt b)
    {
        if (!(a == b))
            pieces_.push_back({a, b});
    }
    // Ends the edge's current piece at p and starts one of the given state there.
    void SetState(int e, unsigned char s, Pt p)
    {
        if (state_[e] == 1)
            Emit(start_[e], p);
        else if (state_[e] == 2)
            Emit(p, start_[e]);
        state_[e] = s;
        start_[e] = p;
    }
    // New states of the table's edges from lo to hi, bundles of coincident edges taken as one.
    void States(size_t lo, size_t hi, std::vector<unsigned char>& out) const;
    void CheckPair(size_t i);
    void Cross(const Event& ev);
    void Level(I64 y, std::vector<int>& ending, std::vector<int>& starting);
    void Cluster(I64 y, const std::vector<std::pair<I64, int>>& events, size_t from, size_t to);
    bool Pending(I64 y) const
    {
        return !queue_.empty() && (queue_.top().yFloor < y || (queue_.top().yFloor == y && queue_.top().frac == 0));
    }

    std::vector<Edge>& e_;
    Int32 op_;
    std::vector<int> ael_;  // active edges, left to right
    std::vector<int> pos_;  // per edge: its index in ael_, or -1; from stale_ on maybe moved
    size_t stale_ = SIZE_MAX;
    // The edge's index in the table (or -1), renumbering the moved tail only when it is read.
    int Pos(int e)
    {
        const int p = pos_[size_t(e)];
        if (p < 0 || (size_t(p) < ael_.size() && ael_[size_t(p)] == e))
            return p;
        for (size_t k = stale_; k < ael_.size(); ++k)
            pos_[size_t(ael_[k])] = int(k);
        stale_ = SIZE_MAX;
        return pos_[size_t(e)];
    }
    std::vector<unsigned char> lp_;     // per edge: parity of the region on its left
    std::vector<unsigned char> state_;  // per edge: its boundary state
    std::vector<Pt> start_;             // per edge: where its current piece began
    std::priority_queue<Event, std::vector<Event>, std::greater<Event>> queue_;
    I64 curFloor_ = 0;
    long double curFrac_ = 0;
    std::vector<Piece> pieces_;
    // Scratch of Cluster.
    std::vector<int> slice_, passing_, startingSorted_;
    std::vector<unsigned char> newState_;
    std::vector<I64> eventXs_;
    struct Break {
        Pt p;
        unsigned below, above;  // parities right of p
    };
    std::vector<Break> breaks_;
    std::vector<int> below_;
    std::vector<std::pair<I64, int>> events_;
    std::vector<std::pair<size_t, size_t>> groups_;
};

void Sweep::States(size_t lo, size_t hi, std::vector<unsigned char>& out) const
{
    out.clear();
    for (size_t k = lo; k <= hi;) {
        size_t g = k;
        while (g + 1 <= hi && Collinear(e_[ael_[g]], e_[ael_[g + 1]]))
            ++g;
        const int last = ael_[g];
        out.push_back(StateOf(op_, lp_[ael_[k]], lp_[last] ^ e_[last].bit));
        for (size_t m = k + 1; m <= g; ++m)
            out.push_back(0);
        k = g + 1;
    }
}

// Queues the crossing of the neighbours at i and i + 1 when they swap below both tops.
void Sweep::CheckPair(size_t i)
{
    if (i + 1 >= ael_.size())
        return;
    const int a = ael_[i], b = ael_[i + 1];
    const Edge& ea = e_[a];
    const Edge& eb = e_[b];
    if (CmpX(ea, eb, std::min(ea.yt, eb.yt)) <= 0)
        return;
    I128 den = I128(ea.dx) * eb.dy - I128(ea.dy) * eb.dx;
    if (den == 0)
        return;
    const I128 da = ea.Det(), db = eb.Det();
    I128 nx = ea.dx * db - eb.dx * da;
    I128 ny = ea.dy * db - eb.dy * da;
    if (den < 0) {
        den = -den;
        nx = -nx;
        ny = -ny;
    }
    Event ev;
    const I128 fl = FloorDiv(ny, den);
    ev.yFloor = I64(fl);
    const I128 rem = ny - fl * den;
    ev.frac = rem == 0 ? 0.0L : static_cast<long double>(rem) / static_cast<long double>(den);
    // Not below what the sweep has passed.
    if (ev.yFloor < curFloor_ || (ev.yFloor == curFloor_ && ev.frac < curFrac_)) {
        ev.yFloor = curFloor_;
        ev.frac = curFrac_;
    }
    ev.a = a;
    ev.b = b;
    ev.p.x = RoundDiv(nx, den, ev.p.fx);
    ev.p.y = RoundDiv(ny, den, ev.p.fy);
    queue_.push(ev);
}

void Sweep::Cross(const Event& ev)
{
    const int a = ev.a, b = ev.b;
    const int pa = Pos(a);
    if (pa < 0 || Pos(b) != pa + 1)
        return;  // no longer neighbours
    curFloor_ = ev.yFloor;
    curFrac_ = ev.frac;
    const size_t i = size_t(pa);
    std::swap(ael_[i], ael_[i + 1]);
    pos_[b] = int(i);
    pos_[a] = int(i + 1);
    lp_[b] = lp_[a];
    lp_[a] = static_cast<unsigned char>(lp_[b] ^ e_[b].bit);
    const unsigned char sa = state_[a], sb = state_[b];
    // The neighbours too: a bundle may have formed or broken up.
    size_t lo = i > 0 ? i - 1 : 0, hi = std::min(ael_.size() - 1, i + 2);
    while (lo > 0 && Collinear(e_[ael_[lo - 1]], e_[ael_[lo]]))
        --lo;
    while (hi + 1 < ael_.size() && Collinear(e_[ael_[hi]], e_[ael_[hi + 1]]))
        ++hi;
    States(lo, hi, newState_);
    for (size_t k = lo; k <= hi; ++k) {
        const int e = ael_[k];
        const unsigned char s = newState_[k - lo];
        if (s != state_[e])
            SetState(e, s, ev.p);
    }
    // A boundary that goes on through the crossing of another boundary has a vertex there.
    if ((sa | sb) != 0 && (state_[a] | state_[b]) != 0) {
        if (state_[a] == sa && sa != 0)
            SetState(a, sa, ev.p);
        if (state_[b] == sb && sb != 0)
            SetState(b, sb, ev.p);
    }
    if (i > 0)
        CheckPair(i - 1);
    CheckPair(i + 1);
}

// One group of vertex events at height y whose parity changes cancel outside [from, to).
void Sweep::Cluster(I64 y, const std::vector<std::pair<I64, int>>& events, size_t from, size_t to)
{
    const I64 xa = events[from].first, xb = events[to - 1].first;
    auto first = std::partition_point(ael_.begin(), ael_.end(),
                                      [&](int e) { return CmpX(e_[e], y, xa) < 0; });
    auto last = std::partition_point(first, ael_.end(), [&](int e) { return CmpX(e_[e], y, xb) <= 0; });
    const size_t p0 = size_t(first - ael_.begin()), p1 = size_t(last - ael_.begin());
    const unsigned p0Parity = p0 < ael_.size() ? lp_[ael_[p0]] : 0u;

    eventXs_.clear();
    startingSorted_.clear();
    for (size_t k = from; k < to; ++k) {
        eventXs_.push_back(events[k].first);
        const int e = events[k].second;
        if (e_[e].yb == y)
            startingSorted_.push_back(e);
    }
    eventXs_.erase(std::unique(eventXs_.begin(), eventXs_.end()), eventXs_.end());
    auto aboveLess = [&](int e, int f) {
        const int c = CmpX(e_[e], e_[f], y);
        if (c != 0)
            return c < 0;
        return CmpSlope(e_[e], e_[f]) < 0;
    };
    std::stable_sort(startingSorted_.begin(), startingSorted_.end(), aboveLess);

    // Below: ending and passing edges (the slice); above: passing and starting edges.
    passing_.clear();
    for (size_t k = p0; k < p1; ++k)
        if (e_[ael_[k]].yt != y)
            passing_.push_back(ael_[k]);
    slice_.resize(passing_.size() + startingSorted_.size());
    std::merge(passing_.begin(), passing_.end(), startingSorted_.begin(), startingSorted_.end(),
               slice_.begin(), aboveLess);

    // The horizontal runs: walk below and above edges together by x.
    std::vector<Break>& breaks = breaks_;
    breaks.clear();
    unsigned pb = p0Parity, pa = p0Parity;
    auto mark = [&](Pt p) {
        if (!breaks.empty() && breaks.back().p.x == p.x)
            breaks.back() = {breaks.back().p, pb, pa};
        else
            breaks.push_back({p, pb, pa});
    };

    // New parities and states above.
    {
        unsigned par = p0Parity;
        for (int e : slice_) {
            lp_[e] = static_cast<unsigned char>(par);
            par ^= e_[e].bit;
        }
    }
    // Splice the slice in, so that States sees the table above y.
    std::vector<int>& below = below_;
    below.assign(ael_.begin() + std::ptrdiff_t(p0), ael_.begin() + std::ptrdiff_t(p1));
    for (int e : below)
        if (e_[e].yt == y)
            pos_[e] = -1;
    if (slice_.size() == below.size()) {
        std::copy(slice_.begin(), slice_.end(), ael_.begin() + std::ptrdiff_t(p0));
        for (size_t k = 0; k < slice_.size(); ++k)
            pos_[slice_[k]] = int(p0 + k);
    } else {
        ael_.erase(ael_.begin() + std::ptrdiff_t(p0), ael_.begin() + std::ptrdiff_t(p1));
        ael_.insert(ael_.begin() + std::ptrdiff_t(p0), slice_.begin(), slice_.end());
        for (size_t k = 0; k < slice_.size(); ++k)
            pos_[slice_[k]] = int(p0 + k);
        stale_ = std::min(stale_, p0 + slice_.size());  // the tail has moved
    }
    if (!slice_.empty())
        States(p0, p0 + slice_.size() - 1, newState_);

    // Walk in x order: the below list (ending and passing) and the starting edges.
    size_t i = 0, j = 0;
    while (i < below.size() || j < startingSorted_.size()) {
        bool takeBelow = j >= startingSorted_.size();
        if (!takeBelow && i < below.size()) {
            const Edge& eb = e_[below[i]];
            const Edge& es = e_[startingSorted_[j]];
            takeBelow = CmpX(eb, y, es.xb) <= 0;
        }
        if (takeBelow) {
            const int e = below[i++];
            const Edge& ed = e_[e];
            pb ^= ed.bit;
            if (ed.yt == y) {
                SetState(e, 0, ed.Top());
                mark(ed.Top());
                continue;
            }
            pa ^= ed.bit;
            const I128 num = ed.Num(y);
            Pt p{0, y};
            p.x = RoundDiv(num, ed.dy, p.fx);
            const bool onVertex = num == I128(p.x) * ed.dy &&
                                  std::binary_search(eventXs_.begin(), eventXs_.end(), p.x);
            const unsigned char s = newState_[size_t(pos_[e]) - p0];
            const bool changed = s != state_[e];
            if (changed || (onVertex && s != 0))
                SetState(e, s, p);
            // Edges of a bundle at a break change the parities to its right.
            if (changed || onVertex || (!breaks.empty() && breaks.back().p.x == p.x))
                mark(p);
        } else {
            const int e = startingSorted_[j++];
            const Edge& ed = e_[e];
            pa ^= ed.bit;
            state_[e] = 0;
            SetState(e, newState_[size_t(pos_[e]) - p0], ed.Bottom());
            mark(ed.Bottom());
        }
    }
    for (size_t k = 0; k + 1 < breaks.size(); ++k) {
        const bool in0 = Inside(op_, breaks[k].below), in1 = Inside(op_, breaks[k].above);
        const Pt l = breaks[k].p, r = breaks[k + 1].p;
        if (in0 && !in1)
            Emit(r, l);
        else if (in1 && !in0)
            Emit(l, r);
    }
    const size_t end = p0 + slice_.size();
    for (size_t k = p0 > 0 ? p0 - 1 : 0; k < end; ++k)
        CheckPair(k);
}

void Sweep::Level(I64 y, std::vector<int>& ending, std::vector<int>& starting)
{
    std::vector<std::pair<I64, int>>& events = events_;
    events.clear();
    for (int e : ending)
        events.push_back({e_[e].xt, e});
    for (int e : starting)
        events.push_back({e_[e].xb, e});
    std::sort(events.begin(), events.end());
    // Right of a group whose parities cancel, nothing changes until the next group.
    std::vector<std::pair<size_t, size_t>>& groups = groups_;
    groups.clear();
    unsigned diff = 0;
    size_t from = 0;
    for (size_t k = 0; k < events.size(); ++k) {
        diff ^= e_[events[k].second].bit;
        if (diff == 0 && (k + 1 == events.size() || events[k + 1].first > events[k].first)) {
            groups.push_back({from, k + 1});
            from = k + 1;
        }
    }
    curFloor_ = y;
    curFrac_ = 0;
    // Right to left keeps the table positions of the groups still to do.
    for (size_t g = groups.size(); g-- > 0;)
        Cluster(y, events, groups[g].first, groups[g].second);
}

std::vector<Piece> Sweep::Run()
{
    const size_t n = e_.size();
    pos_.assign(n, -1);
    lp_.assign(n, 0);
    state_.assign(n, 0);
    start_.assign(n, Pt{0, 0});
    // The edges come sorted by their bottom heights.
    std::vector<std::pair<I64, int>> byTop(n);
    for (size_t i = 0; i < n; ++i)
        byTop[i] = {e_[i].yt, int(i)};
    RadixSort(byTop);
    size_t nb = 0, nt = 0;
    std::vector<int> ending, starting;
    while (nb < n || nt < n) {
        I64 y = nt < n ? byTop[nt].first : 0;
        if (nb < n && e_[nb].yb < y)
            y = e_[nb].yb;
        while (Pending(y)) {
            const Event ev = queue_.top();
            queue_.pop();
            Cross(ev);
        }
        ending.clear();
        starting.clear();
        for (; nt < n && byTop[nt].first == y; ++nt)
            ending.push_back(byTop[nt].second);
        for (; nb < n && e_[nb].yb == y; ++nb)
            starting.push_back(int(nb));
        Level(y, ending, starting);
    }
    return std::move(pieces_);
}

// --- loops ------------------------------------------------------------------------------------

// Clockwise turn from direction back to direction v, as a class (0: less than half a turn,
// 1: half a turn, 2: more, 3: a full turn) and, inside a class, ordered by cross products.
int TurnClass(Pt back, Pt v)
{
    const I128 c = I128(back.x) * v.y - I128(back.y) * v.x;
    if (c < 0)
        return 0;
    if (c > 0)
        return 2;
    return I128(back.x) * v.x + I128(back.y) * v.y < 0 ? 1 : 3;
}
bool TurnsLess(Pt back, Pt u, Pt w)
{
    const int cu = TurnClass(back, u), cw = TurnClass(back, w);
    if (cu != cw)
        return cu < cw;
    return I128(u.x) * w.y - I128(u.y) * w.x < 0;
}

struct PtHash {
    size_t operator()(Pt p) const
    {
        return std::hash<I64>()(p.x * 0x9E3779B97F4A7C15LL ^ p.y);
    }
};
struct PtEq {
    bool operator()(Pt a, Pt b) const { return a == b; }
};

// Links the pieces into simple loops.
std::vector<std::vector<Pt>> Link(const std::vector<Piece>& pieces)
{
    const size_t n = pieces.size();
    // Both ends of every piece, sorted by point; at a point the ends come before the starts.
    struct End {
        I64 x, y;
        int piece;
        int start;
        bool operator<(const End& o) const
        {
            return x < o.x || (x == o.x && (y < o.y || (y == o.y && start < o.start)));
        }
    };
    std::vector<End> ends;
    ends.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        ends.push_back({pieces[i].a.x, pieces[i].a.y, int(i), 1});
        ends.push_back({pieces[i].b.x, pieces[i].b.y, int(i), 0});
    }
    std::sort(ends.begin(), ends.end());
    // At each point every arriving piece takes the leaving piece that turns least clockwise
    // from the way back, so that loops meeting at a point touch without crossing.
    std::vector<int> next(n, -1);
    std::vector<char> taken, shared(n, 0);  // shared: more pieces start where this one does
    for (size_t g = 0; g < ends.size();) {
        size_t m = g, firstStart = 0;
        while (m < ends.size() && ends[m].x == ends[g].x && ends[m].y == ends[g].y)
            ++m;
        for (firstStart = g; firstStart < m && ends[firstStart].start == 0;)
            ++firstStart;
        if (firstStart - g == 1 && m - firstStart == 1) {
            next[size_t(ends[g].piece)] = ends[firstStart].piece;
        } else {
            for (size_t o = firstStart; o < m; ++o)
                shared[size_t(ends[o].piece)] = 1;
            taken.assign(m - firstStart, 0);
            for (size_t k = g; k < firstStart; ++k) {
                const Piece& e = pieces[size_t(ends[k].piece)];
                const Pt back{e.a.x - e.b.x, e.a.y - e.b.y};
                size_t best = m;
                Pt bestDir{0, 0};
                for (size_t o = firstStart; o < m; ++o) {
                    if (taken[o - firstStart])
                        continue;
                    const Piece& f = pieces[size_t(ends[o].piece)];
                    const Pt dir{f.b.x - f.a.x, f.b.y - f.a.y};
                    if (best == m || TurnsLess(back, dir, bestDir)) {
                        best = o;
                        bestDir = dir;
                    }
                }
                if (best < m) {
                    taken[best - firstStart] = 1;
                    next[size_t(ends[k].piece)] = ends[best].piece;
                }
            }
        }
        g = m;
    }
    std::vector<std::vector<Pt>> loops;
    std::vector<char> done(n, 0);
    std::vector<int> cycle;
    std::vector<Pt> stack;
    std::vector<char> stackShared;
    std::unordered_map<Pt, size_t, PtHash, PtEq> seen;
    for (size_t s = 0; s < n; ++s) {
        if (done[s])
            continue;
        cycle.clear();
        int p = int(s);
        while (p >= 0 && !done[size_t(p)]) {
            done[size_t(p)] = 1;
            cycle.push_back(p);
            p = next[size_t(p)];
        }
        if (p != int(s))
            continue;  // an open chain: not a boundary
        // Split where the loop meets itself: a point seen again closes the part since then.
        // Only points where several pieces start can come again.
        stack.clear();
        stackShared.clear();
        seen.clear();
        for (int piece : cycle) {
            const Pt a = pieces[size_t(piece)].a;
            const bool many = shared[size_t(piece)] != 0;
            if (many) {
                auto found = seen.find(a);
                if (found != seen.end()) {
                    const size_t from = found->second;
                    std::vector<Pt> loop(stack.begin() + std::ptrdiff_t(from), stack.end());
                    for (size_t k = from; k < stack.size(); ++k)
                        if (stackShared[k])
                            seen.erase(stack[k]);
                    stack.resize(from);
                    stackShared.resize(from);
                    loops.push_back(std::move(loop));
                }
                seen[a] = stack.size();
            }
            stack.push_back(a);
            stackShared.push_back(many);
        }
        if (!stack.empty())
            loops.push_back(stack);
    }
    return loops;
}

// Squared distance of p from the segment from a to b.
long double SegmentDistance2(Pt p, Pt a, Pt b)
{
    const long double dx = static_cast<long double>(b.x - a.x), dy = static_cast<long double>(b.y - a.y);
    const long double px = static_cast<long double>(p.x - a.x), py = static_cast<long double>(p.y - a.y);
    const long double len2 = dx * dx + dy * dy;
    const long double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0L, 1.0L) : 0.0L;
    const long double ex = px - t * dx, ey = py - t * dy;
    return ex * ex + ey * ey;
}

// b can go: it lies within kFlat of the segment between its neighbours, or it is the tip of a
// spike (a neighbour lies within kFlat of the edge to the other).
bool Flat(Pt a, Pt b, Pt c)
{
    if (a == b || b == c)
        return true;
    const I128 cross = Cross(a, b, c);
    if (cross == 0)
        return true;
    // Each distance is at least |cross| over a side's length; the sum bounds every side.
    const I64 sides = std::llabs(b.x - a.x) + std::llabs(b.y - a.y) + std::llabs(c.x - b.x) +
                      std::llabs(c.y - b.y) + std::llabs(c.x - a.x) + std::llabs(c.y - a.y);
    if (static_cast<long double>(cross < 0 ? -cross : cross) > kFlat * static_cast<long double>(sides))
        return false;
    const long double t2 = kFlat * kFlat;
    return SegmentDistance2(b, a, c) <= t2 || SegmentDistance2(c, a, b) <= t2 || SegmentDistance2(a, b, c) <= t2;
}

// Drops repeated vertices, vertices on (or within rounding of) the line through their
// neighbours, and the tips of spikes.
void Simplify(std::vector<Pt>& v)
{
    std::vector<Pt> out;
    out.reserve(v.size());
    for (bool changed = true; changed && v.size() >= 3;) {
        changed = false;
        out.clear();
        for (const Pt& p : v) {
            while (out.size() >= 2 && Flat(out[out.size() - 2], out.back(), p)) {
                out.pop_back();
                changed = true;
            }
            if (!out.empty() && out.back() == p) {
                changed = true;
                continue;
            }
            out.push_back(p);
        }
        // Around the seam.
        while (out.size() >= 3) {
            const size_t m = out.size();
            if (Flat(out[m - 2], out[m - 1], out[0]))
                out.pop_back();
            else if (Flat(out[m - 1], out[0], out[1]))
                out.erase(out.begin());
            else
                break;
            changed = true;
        }
        if (out.size() >= 2 && out.front() == out.back())
            out.pop_back();
        v.swap(out);
    }
}

I128 TwiceArea(const std::vector<Pt>& v)
{
    I128 s = 0;
    for (size_t i = 0, n = v.size(); i < n; ++i) {
        const Pt& p = v[i];
        const Pt& q = v[(i + 1) % n];
        s += I128(p.x) * q.y - I128(q.x) * p.y;
    }
    return s;
}

struct Contour {
    std::vector<Pt> v;
    I128 area;  // twice the area, positive
};

// For each hole, the smallest outer contour around the middle of its first edge, or -1. Outer
// edges are indexed by horizontal strips so that each test visits only the edges near it.
std::vector<int> OwnersOfHoles(const std::vector<Contour>& outers, const std::vector<Contour>& holes)
{
    std::vector<int> owner(holes.size(), -1);
    if (outers.empty() || holes.empty())
        return owner;
    struct Seg {
        Pt lo, hi;  // doubled coordinates, lo.y < hi.y
        int outer;
    };
    std::vector<Seg> segs;
    I64 y0 = outers[0].v[0].y, y1 = y0;
    double spans = 0.0;
    for (size_t o = 0; o < outers.size(); ++o) {
        const std::vector<Pt>& v = outers[o].v;
        for (size_t i = 0, n = v.size(); i < n; ++i) {
            Pt a{2 * v[i].x, 2 * v[i].y}, b{2 * v[(i + 1) % n].x, 2 * v[(i + 1) % n].y};
            if (a.y == b.y)
                continue;
            if (a.y > b.y)
                std::swap(a, b);
            segs.push_back({a, b, int(o)});
            y0 = std::min(y0, a.y);
            y1 = std::max(y1, b.y);
            spans += double(b.y - a.y);
        }
    }
    if (segs.empty())
        return owner;
    // Strips: about one per four edges, but no more than keep the index near four entries per
    // edge.
    const double height = double(y1 - y0) + 1.0;
    double strips = std::max(1.0, std::min(double(segs.size()) / 4.0, 4.0 * double(segs.size()) * height / (spans + 1.0)));
    strips = std::min(strips, 1e6);
    const I64 h = std::max<I64>(1, I64(height / strips) + 1);
    const size_t count = size_t((y1 - y0) / h) + 1;
    std::vector<std::vector<int>> strip(count);
    for (size_t s = 0; s < segs.size(); ++s)
        for (size_t k = size_t((segs[s].lo.y - y0) / h), last = size_t((segs[s].hi.y - y0) / h); k <= last; ++k)
            strip[k].push_back(int(s));
    std::vector<int> hits;
    for (size_t hIdx = 0; hIdx < holes.size(); ++hIdx) {
        const std::vector<Pt>& v = holes[hIdx].v;
        const Pt p{v[0].x + v[1].x, v[0].y + v[1].y};
        if (p.y < y0 || p.y > y1)
            continue;
        hits.clear();
        for (int s : strip[size_t((p.y - y0) / h)]) {
            const Seg& g = segs[size_t(s)];
            if (g.lo.y <= p.y && p.y < g.hi.y && Cross(g.lo, g.hi, p) > 0)
                hits.push_back(g.outer);  // p lies left of the upward edge: a crossing to its right
        }
        std::sort(hits.begin(), hits.end());
        int best = -1;
        for (size_t k = 0; k < hits.size();) {
            size_t m = k;
            while (m < hits.size() && hits[m] == hits[k])
                ++m;
            if ((m - k) % 2 == 1 && (best < 0 || outers[size_t(hits[k])].area < outers[size_t(best)].area))
                best = hits[k];
            k = m;
        }
        owner[hIdx] = best;
    }
    return owner;
}

}  // namespace

namespace {

bool Overlap(const MV_Box& a, const MV_Box& b)
{
    return !(a.xMin > b.xMax || b.xMin > a.xMax || a.yMin > b.yMax || b.yMin > a.yMax);
}

bool Finite(const MV_Poly& poly)
{
    for (Int32 i = 0; i < poly.vertices.count; ++i)
        if (!std::isfinite(poly.vertices[i].x) || !std::isfinite(poly.vertices[i].y))
            return false;
    return true;
}

// The grid: x = xMin + X * 2^shift, with X and Y in [0, 2^kGridBits].
struct Grid {
    double xMin, yMin;
    double toGrid, fromGrid;  // 2^-shift and 2^shift
    Pt To(const API_Coord& c) const
    {
        const double x = (c.x - xMin) * toGrid, y = (c.y - yMin) * toGrid;
        Pt p{std::llrint(x), std::llrint(y)};
        p.fx = float(x - double(p.x));
        p.fy = float(y - double(p.y));
        return p;
    }
    API_Coord From(Pt p) const
    {
        return {xMin + (double(p.x) + double(p.fx)) * fromGrid, yMin + (double(p.y) + double(p.fy)) * fromGrid};
    }
};

void AddEdges(const MV_Poly& poly, unsigned bit, const Grid& grid, std::vector<Edge>& edges)
{
    const Int32 n = poly.vertices.count;
    for (Int32 i = 0; i < n; ++i) {
        Pt p = grid.To(poly.vertices[i]);
        Pt q = grid.To(poly.vertices[(i + 1) % n]);
        if (p.y == q.y)
            continue;
        if (p.y > q.y)
            std::swap(p, q);
        edges.push_back({p.x, p.y, q.x, q.y, q.x - p.x, q.y - p.y, p.fx, p.fy, q.fx, q.fy, bit});
    }
}

void ToPoly(const std::vector<Pt>& v, const Grid& grid, MV_Poly& poly)
{
    poly.Clear();
    poly.vertices.SetSize(Int32(v.size()), false);
    poly.edgeArcs.SetSize(Int32(v.size()), false);
    for (Int32 i = 0; i < poly.vertices.count; ++i)
        poly.vertices[i] = grid.From(v[size_t(i)]);
    for (Int32 i = 0; i < poly.edgeArcs.count; ++i)
        poly.edgeArcs[i] = -1;
    poly.UpdateClockwise();
}

}  // namespace

void ClipPolygons(const MV_List<MV_Poly>& subject, Int32 operation, const MV_List<MV_Poly>& clip,
                  MV_List<MV_HPoly>& result)
{
    result.Clear();
    if (operation < kClipDifference || operation > kClipUnion)
        operation = kClipUnion;
    const Int32 ns = subject.count, nc = clip.count;
    if ((ns == 0 && nc == 0) || (ns == 0 && operation <= kClipIntersection) ||
        (nc == 0 && operation == kClipIntersection))
        return;
    // Contours whose boxes meet nothing of the other set cannot change a difference or an
    // intersection.
    std::vector<char> useS(size_t(ns), 1), useC(size_t(nc), 1);
    for (Int32 i = 0; i < ns; ++i)
        useS[size_t(i)] = Finite(subject[i]);
    for (Int32 j = 0; j < nc; ++j)
        useC[size_t(j)] = Finite(clip[j]);
    if (operation <= kClipIntersection && ns > 0 && nc > 0) {
        std::vector<MV_Box> bs(static_cast<size_t>(ns)), bc(static_cast<size_t>(nc));
        for (Int32 i = 0; i < ns; ++i)
            bs[size_t(i)] = subject[i].GetBoundingBox();
        for (Int32 j = 0; j < nc; ++j)
            bc[size_t(j)] = clip[j].GetBoundingBox();
        std::vector<char> sHit(size_t(ns), 0), cHit(size_t(nc), 0);
        for (Int32 i = 0; i < ns; ++i)
            for (Int32 j = 0; j < nc; ++j)
                if (useS[size_t(i)] && useC[size_t(j)] && Overlap(bs[size_t(i)], bc[size_t(j)]))
                    sHit[size_t(i)] = cHit[size_t(j)] = 1;
        useC = cHit;
        if (operation == kClipIntersection)
            useS = sHit;
    }
    // The joint box of the vertices taken, and the power of two that brings it to the grid.
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int set = 0; set < 2; ++set) {
        const MV_List<MV_Poly>& list = set == 0 ? subject : clip;
        const std::vector<char>& use = set == 0 ? useS : useC;
        for (Int32 i = 0; i < list.count; ++i) {
            if (!use[size_t(i)])
                continue;
            for (Int32 k = 0; k < list[i].vertices.count; ++k) {
                const API_Coord c = list[i].vertices[k];
                if (!any) {
                    x0 = x1 = c.x;
                    y0 = y1 = c.y;
                    any = true;
                }
                x0 = std::min(x0, c.x);
                x1 = std::max(x1, c.x);
                y0 = std::min(y0, c.y);
                y1 = std::max(y1, c.y);
            }
        }
    }
    const double extent = std::max(x1 - x0, y1 - y0);
    if (!any || !(extent > 0.0))
        return;
    int exponent = 0;
    std::frexp(extent, &exponent);  // extent <= 2^exponent
    const Grid grid{x0, y0, std::ldexp(1.0, kGridBits - exponent),
                    std::ldexp(1.0, exponent - kGridBits)};

    std::vector<Edge> edges;
    for (Int32 i = 0; i < ns; ++i)
        if (useS[size_t(i)])
            AddEdges(subject[i], 1u, grid, edges);
    for (Int32 j = 0; j < nc; ++j)
        if (useC[size_t(j)])
            AddEdges(clip[j], 2u, grid, edges);
    if (edges.empty())
        return;
    {
        std::vector<std::pair<I64, int>> order(edges.size());
        for (size_t i = 0; i < edges.size(); ++i)
            order[i] = {edges[i].yb, int(i)};
        RadixSort(order);
        std::vector<Edge> sorted(edges.size());
        for (size_t i = 0; i < edges.size(); ++i)
            sorted[i] = edges[size_t(order[i].second)];
        edges.swap(sorted);
    }

    std::vector<Piece> pieces = Sweep(edges, operation).Run();
    std::vector<std::vector<Pt>> loops = Link(pieces);
    pieces.clear();
    pieces.shrink_to_fit();

    std::vector<Contour> outers, holes;
    for (std::vector<Pt>& loop : loops) {
        Simplify(loop);
        if (loop.size() < 3)
            continue;
        const I128 area = TwiceArea(loop);
        if (area == 0)
            continue;
        (area > 0 ? outers : holes).push_back({std::move(loop), area > 0 ? area : -area});
    }
    const std::vector<int> owner = OwnersOfHoles(outers, holes);
    std::vector<std::vector<size_t>> owned(outers.size());
    for (size_t h = 0; h < holes.size(); ++h) {
        // A hole of the result always lies inside one of its outer contours.
        assert(owner[h] >= 0 && "a result hole without an outer contour");
        if (owner[h] >= 0)
            owned[size_t(owner[h])].push_back(h);
    }
    result.SetSize(Int32(outers.size()), false);
    if (size_t(result.count) != outers.size())
        return;
    for (size_t o = 0; o < outers.size(); ++o) {
        MV_List<MV_Poly>& contours = result[Int32(o)].contours;
        contours.SetSize(Int32(1 + owned[o].size()), false);
        if (size_t(contours.count) != 1 + owned[o].size())
            continue;
        ToPoly(outers[o].v, grid, contours[0]);
        for (size_t k = 0; k < owned[o].size(); ++k)
            ToPoly(holes[owned[o][k]].v, grid, contours[Int32(k + 1)]);
        for (Int32 k = 0; k < contours.count; ++k)
            assert(contours[k].vertices.count >= 3 && "a result contour of fewer than three vertices");
    }
}
