// common/PolyClip.cpp - the scanbeam sweep behind ClipPolygons.
//
// The contours' non-horizontal edges enter an active edge table at their bottom heights; the
// sweep runs over the scanbeams between consecutive vertex heights, splits a scanbeam at the
// crossings found by comparing the edge order at its bottom and at its top, and walks each band
// left to right with an even-odd parity per input set. Coincident edges are taken together as a
// bundle. The inside spans of the bands give the result's boundary: the span sides, and the
// horizontal runs where the inside differs between a band and the one above. The boundary
// pieces are linked into loops (each loop is split where it meets itself, so every loop is
// simple), counter-clockwise loops become outer contours and each clockwise loop the hole of
// the smallest outer contour around it.
#include "common/PolyClip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

constexpr double kPi = 3.1415926535897932384626433832795;
// Relative distance below which two heights or two x of one height are taken as one.
constexpr double kSnap = 1e-12;

struct Edge {
    double xb, yb, xt, yt;  // bottom and top end
    double dx;              // dx / dy
    int owner;              // 0 subject, 1 clip
    int id;
    double XAt(double y) const
    {
        if (y == yb)
            return xb;
        if (y == yt)
            return xt;
        return xb + (y - yb) * dx;
    }
};

// A directed piece of the result's boundary, the inside on its left. tag: the edge it runs
// along, or -1 for a horizontal run.
struct Piece {
    API_Coord a, b;
    int tag;
};

bool Inside(Int32 operation, int s, int c)
{
    switch (operation) {
        case kClipDifference: return s && !c;
        case kClipIntersection: return s && c;
        case kClipXor: return s != c;
        default: return s || c;
    }
}

bool Overlap(const MV_Box& a, const MV_Box& b)
{
    return !(a.xMin > b.xMax || b.xMin > a.xMax || a.yMin > b.yMax || b.yMin > a.yMax);
}

void AddEdges(const MV_Poly& poly, int owner, std::vector<Edge>& edges)
{
    const Int32 n = poly.vertices.count;
    for (Int32 i = 0; i < n; ++i)
        if (!std::isfinite(poly.vertices[i].x) || !std::isfinite(poly.vertices[i].y))
            return;
    for (Int32 i = 0; i < n; ++i) {
        API_Coord p = poly.vertices[i];
        API_Coord q = poly.vertices[(i + 1) % n];
        if (p.y == q.y)
            continue;
        if (p.y > q.y)
            std::swap(p, q);
        edges.push_back({p.x, p.y, q.x, q.y, (q.x - p.x) / (q.y - p.y), owner, int(edges.size())});
    }
}

// Finds the result's boundary pieces band by band.
class Sweep {
public:
    Sweep(std::vector<Edge>& edges, Int32 operation) : edges_(edges), op_(operation) {}

    std::vector<Piece> Run();

private:
    void Band(double lo, double hi);
    // Left-to-right order in a band: by x at the bottom, then at the top.
    bool Before(int a, int b) const
    {
        return xLo_[a] < xLo_[b] || (xLo_[a] == xLo_[b] && xHi_[a] < xHi_[b]);
    }
    // Restores the order by insertion: the table is nearly sorted, swaps are crossings.
    void SortBand()
    {
        for (size_t i = 1; i < active_.size(); ++i)
            for (size_t j = i; j > 0 && Before(active_[j], active_[j - 1]); --j)
                std::swap(active_[j], active_[j - 1]);
    }
    // Adds the runs; through receives the x where one side passes on unchanged (nothing else
    // there), in order.
    void Horizontal(double y, const std::vector<std::pair<double, double>>& below,
                    const std::vector<std::pair<double, double>>& above,
                    std::vector<double>* through = nullptr);
    void FlushTop(double nextLo);
    // Sets tied when edges crossing at the bottom were made to meet there: sort and try again.
    void Crossings(double lo, double hi, std::vector<std::pair<double, std::pair<int, int>>>& out,
                   bool& tied);

    std::vector<Edge>& edges_;
    Int32 op_;
    std::vector<int> active_;
    std::vector<double> xLo_, xHi_;  // per edge: x at the band's bottom and top
    std::vector<Piece> pieces_;
    std::vector<std::pair<double, double>> top_;  // inside runs at the last band's top
    double topY_ = 0.0;
    bool haveTop_ = false;
    std::vector<int> scratch_;
    std::vector<int> group_;  // per edge: the crossing group it joins
    std::vector<double> vertexXs_;  // x of the vertices at the top of the current vertex band
    double vertexY_ = 0.0;          // their height
    std::vector<double> through_;
    std::vector<int> open_;         // per edge: its last side piece, or -1
    std::vector<int> openSide_;     // that piece's side: 0 left, 1 right
    std::vector<double> openY_;     // the height its top has reached
};

// Inverted pairs between the order at the band's bottom and the order by x at its top, as
// crossing heights strictly inside the band.
void Sweep::Crossings(double lo, double hi, std::vector<std::pair<double, std::pair<int, int>>>& out,
                      bool& tied)
{
    const size_t n = active_.size();
    bool sorted = true;
    for (size_t i = 1; i < n && sorted; ++i)
        sorted = xHi_[active_[i - 1]] <= xHi_[active_[i]];
    if (sorted)
        return;
    // Merge sort by top x, reporting every inverted pair.
    std::vector<int> a(active_), tmp(n);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t from = 0; from < n; from += 2 * width) {
            const size_t mid = std::min(from + width, n), to = std::min(from + 2 * width, n);
            size_t i = from, j = mid, k = from;
            while (i < mid || j < to) {
                if (j >= to || (i < mid && xHi_[a[i]] <= xHi_[a[j]])) {
                    tmp[k++] = a[i++];
                    continue;
                }
                for (size_t m = i; m < mid; ++m) {
                    const Edge& e = edges_[a[m]];
                    const Edge& f = edges_[a[j]];
                    const double den = e.dx - f.dx;
                    if (den == 0.0)
                        continue;
                    const double y = lo + (xLo_[a[j]] - xLo_[a[m]]) / den;
                    // A crossing within rounding of the band's top counts as at the top; one
                    // within rounding of its bottom makes the two edges meet at the bottom.
                    const double tol = kSnap * (1.0 + std::fabs(y));
                    if (y > lo + tol && y < hi - tol) {
                        out.push_back({y, {a[m], a[j]}});
                    } else if (!(y > lo + tol)) {
                        xLo_[a[j]] = xLo_[a[m]] = std::min(xLo_[a[j]], xLo_[a[m]]);
                        tied = true;
                    }
                }
                tmp[k++] = a[j++];
            }
        }
        a.swap(tmp);
    }
}

std::vector<Piece> Sweep::Run()
{
    std::vector<double> ys;
    ys.reserve(edges_.size() * 2);
    for (const Edge& e : edges_) {
        ys.push_back(e.yb);
        ys.push_back(e.yt);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<int> byBottom(edges_.size());
    for (size_t i = 0; i < byBottom.size(); ++i)
        byBottom[i] = int(i);
    std::sort(byBottom.begin(), byBottom.end(),
              [&](int a, int b) { return edges_[a].yb < edges_[b].yb; });
    xLo_.assign(edges_.size(), 0.0);
    xHi_.assign(edges_.size(), 0.0);
    open_.assign(edges_.size(), -1);
    openSide_.assign(edges_.size(), 0);
    openY_.assign(edges_.size(), 0.0);
    size_t next = 0;
    std::vector<std::pair<double, std::pair<int, int>>> cross;
    for (size_t yi = 0; yi + 1 < ys.size(); ++yi) {
        const double y = ys[yi];
        const double yTop = ys[yi + 1];
        // Edges ending here leave; the local minima and the bounds' next edges enter.
        active_.erase(std::remove_if(active_.begin(), active_.end(),
                                     [&](int e) { return edges_[e].yt <= y; }),
                      active_.end());
        std::vector<int> entering;
        while (next < byBottom.size() && edges_[byBottom[next]].yb <= y) {
            const int e = byBottom[next++];
            xLo_[e] = edges_[e].xb;
            entering.push_back(e);
        }
        for (int e : active_)
            xLo_[e] = xHi_[e];
        for (int e : entering)
            xHi_[e] = edges_[e].XAt(yTop);
        for (int e : active_)
            xHi_[e] = edges_[e].XAt(yTop);
        std::sort(entering.begin(), entering.end(), [&](int a, int b) { return Before(a, b); });
        scratch_.resize(active_.size() + entering.size());
        std::merge(active_.begin(), active_.end(), entering.begin(), entering.end(),
                   scratch_.begin(), [&](int a, int b) { return Before(a, b); });
        active_.swap(scratch_);
        SortBand();
        if (active_.empty())
            continue;
        // The vertices at the band's top, where passing edges are snapped to.
        vertexXs_.clear();
        vertexY_ = yTop;
        for (size_t k = next; k < byBottom.size() && edges_[byBottom[k]].yb == yTop; ++k)
            vertexXs_.push_back(edges_[byBottom[k]].xb);
        for (int e : active_)
            if (edges_[e].yt == yTop)
                vertexXs_.push_back(edges_[e].xt);
        std::sort(vertexXs_.begin(), vertexXs_.end());
        for (int pass = 0; pass < 4; ++pass) {
            bool tied = false;
            cross.clear();
            Crossings(y, yTop, cross, tied);
            if (!tied)
                break;
            SortBand();
        }
        if (cross.empty()) {
            Band(y, yTop);
            continue;
        }
        group_.resize(edges_.size());
        std::sort(cross.begin(), cross.end());
        for (size_t k = 1; k < cross.size(); ++k)
            if (cross[k].first - cross[k - 1].first <= kSnap * (1.0 + std::fabs(cross[k].first)))
                cross[k].first = cross[k - 1].first;
        size_t c = 0;
        double lo = y;
        while (lo < yTop) {
            const double hi = c < cross.size() ? cross[c].first : yTop;
            for (int e : active_)
                xHi_[e] = edges_[e].XAt(hi);
            // Edges crossing at this height meet at one point: the x of the lowest-numbered edge
            // of each group that crosses there.
            const size_t first = c;
            for (; c < cross.size() && cross[c].first == hi; ++c) {
                const int e = cross[c].second.first, f = cross[c].second.second;
                group_[e] = e;
                group_[f] = f;
            }
            for (bool joined = true; joined;) {
                joined = false;
                for (size_t k = first; k < c; ++k) {
                    int& ge = group_[cross[k].second.first];
                    int& gf = group_[cross[k].second.second];
                    if (ge != gf) {
                        ge = gf = std::min(ge, gf);
                        joined = true;
                    }
                }
            }
            for (size_t k = first; k < c; ++k)
                for (int e : {cross[k].second.first, cross[k].second.second})
                    xHi_[e] = edges_[group_[e]].XAt(hi);
            SortBand();
            Band(lo, hi);
            if (hi < yTop)
                for (int e : active_)
                    xLo_[e] = xHi_[e];
            lo = hi;
        }
    }
    FlushTop(std::numeric_limits<double>::infinity());
    return std::move(pieces_);
}

void Sweep::FlushTop(double nextLo)
{
    if (haveTop_ && topY_ != nextLo) {
        Horizontal(topY_, top_, {});
        top_.clear();
        haveTop_ = false;
    }
}

// One band between lo and hi with the active edges in left-to-right order.
void Sweep::Band(double lo, double hi)
{
    FlushTop(lo);
    struct Bundle {
        size_t from, to;  // its edges in active_
        double x0, x1;    // its x at the bottom and the top
        bool ends;        // an edge of it ends at the top: x1 is a vertex
    };
    std::vector<Bundle> sides;  // left and right side of each span, in order
    int parity[2] = {0, 0};
    bool inside = false;
    const size_t n = active_.size();
    for (size_t i = 0; i < n;) {
        // A bundle: edges that run together through the band.
        const int rep = active_[i];
        const double tl = kSnap * (1.0 + std::fabs(xLo_[rep]));
        const double th = kSnap * (1.0 + std::fabs(xHi_[rep]));
        Bundle b{i, i, xLo_[rep], xHi_[rep], false};
        for (; b.to < n; ++b.to) {
            const int e = active_[b.to];
            if (std::fabs(xLo_[e] - b.x0) > tl || std::fabs(xHi_[e] - xHi_[rep]) > th)
                break;
            parity[edges_[e].owner] ^= 1;
            if (!b.ends && edges_[e].yt == hi) {
                b.ends = true;
                b.x1 = xHi_[e];
            }
        }
        i = b.to;
        const bool now = Inside(op_, parity[0], parity[1]);
        if (now != inside)
            sides.push_back(b);
        inside = now;
    }
    // Tops within rounding of a vertex go to the vertex.
    if (hi == vertexY_)
        for (Bundle& b : sides) {
            if (b.ends)
                continue;
            const double tol = kSnap * (1.0 + std::fabs(b.x1));
            auto it = std::lower_bound(vertexXs_.begin(), vertexXs_.end(), b.x1 - tol);
            if (it != vertexXs_.end() && *it <= b.x1 + tol) {
                b.x1 = *it;
                b.ends = true;
            }
        }
    // The tops must not cross: raise each top to the one on its left, but keep vertices and
    // lower the computed tops before them instead; tops within rounding of each other meet.
    double floor = -std::numeric_limits<double>::infinity();
    for (Bundle& b : sides)
        if (b.ends)
            floor = std::max(floor, b.x1);
        else
            b.x1 = std::max(b.x1, floor);
    double ceiling = std::numeric_limits<double>::infinity();
    for (size_t k = sides.size(); k-- > 0;)
        if (sides[k].ends)
            ceiling = std::min(ceiling, sides[k].x1);
        else
            sides[k].x1 = std::min(sides[k].x1, ceiling);
    for (size_t k = 1; k < sides.size(); ++k)
        sides[k].x1 = std::max(sides[k].x1, sides[k - 1].x1);
    for (size_t k = 1; k < sides.size(); ++k) {
        Bundle& a = sides[k - 1];
        Bundle& b = sides[k];
        if (b.x1 - a.x1 <= kSnap * (1.0 + std::fabs(b.x1))) {
            if (b.ends && !a.ends)
                a.x1 = b.x1;
            else
                b.x1 = a.x1;
        }
    }
    for (Bundle& b : sides)
        for (size_t k = b.from; k < b.to; ++k) {
            xLo_[active_[k]] = b.x0;
            xHi_[active_[k]] = b.x1;
        }
    std::vector<std::pair<double, double>> bottom;
    bottom.reserve(sides.size() / 2);
    for (size_t k = 0; k + 1 < sides.size(); k += 2)
        bottom.push_back({sides[k].x0, sides[k + 1].x0});
    through_.clear();
    Horizontal(lo, haveTop_ ? top_ : std::vector<std::pair<double, double>>(), bottom, &through_);
    top_.clear();
    // A side that goes on along the same edge, with nothing else at its point, lengthens its
    // piece from the band below.
    for (size_t k = 0; k < sides.size(); ++k) {
        const Bundle& b = sides[k];
        const int e = active_[b.from];
        const int side = int(k % 2);
        const int open = open_[e];
        const bool left = side == 0;
        if (open >= 0 && openY_[e] == lo && openSide_[e] == side &&
            (left ? pieces_[open].a.x : pieces_[open].b.x) == b.x0 &&
            std::binary_search(through_.begin(), through_.end(), b.x0)) {
            (left ? pieces_[open].a : pieces_[open].b) = {b.x1, hi};
        } else {
            open_[e] = int(pieces_.size());
            openSide_[e] = side;
            if (left)
                pieces_.push_back({{b.x1, hi}, {b.x0, lo}, edges_[e].id});
            else
                pieces_.push_back({{b.x0, lo}, {b.x1, hi}, edges_[e].id});
        }
        openY_[e] = hi;
    }
    for (size_t k = 0; k + 1 < sides.size(); k += 2)
        top_.push_back({sides[k].x1, sides[k + 1].x1});
    topY_ = hi;
    haveTop_ = true;
}

// The horizontal runs at height y that are inside on one side only: inside below runs right to
// left, inside above left to right.
void Sweep::Horizontal(double y, const std::vector<std::pair<double, double>>& below,
                       const std::vector<std::pair<double, double>>& above,
                       std::vector<double>* through)
{
    struct Event {
        double x;
        int side;   // 0 below, 1 above
        int delta;  // -1 end, +1 start, 0 a point
    };
    // Both lists run left to right, so their events come sorted and only need merging. A run
    // of no width still ends a run there: a boundary may touch it from that side.
    std::vector<Event> one[2];
    for (int side = 0; side < 2; ++side)
        for (const auto& r : side == 0 ? below : above) {
            const bool wide = r.first < r.second;
            one[side].push_back({r.first, side, wide ? 1 : 0});
            one[side].push_back({r.second, side, wide ? -1 : 0});
        }
    std::vector<Event> ev(one[0].size() + one[1].size());
    std::merge(one[0].begin(), one[0].end(), one[1].begin(), one[1].end(), ev.begin(),
               [](const Event& a, const Event& b) {
                   return a.x < b.x || (a.x == b.x && a.delta < b.delta);
               });
    int cover[2] = {0, 0};
    for (size_t i = 0; i < ev.size();) {
        const double x = ev[i].x;
        const size_t first = i;
        for (; i < ev.size() && ev[i].x == x; ++i)
            cover[ev[i].side] += ev[i].delta;
        if (through != nullptr && i - first == 2 && ev[first].side != ev[first + 1].side &&
            ev[first].delta == ev[first + 1].delta && ev[first].delta != 0)
            through->push_back(x);
        if (i == ev.size())
            break;
        const double x2 = ev[i].x;
        const bool b = cover[0] > 0, a = cover[1] > 0;
        if (b && !a)
            pieces_.push_back({{x2, y}, {x, y}, -1});
        else if (a && !b)
            pieces_.push_back({{x, y}, {x2, y}, -1});
    }
}

bool Less(const API_Coord& a, const API_Coord& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }
bool Same(const API_Coord& a, const API_Coord& b) { return a.x == b.x && a.y == b.y; }

double SignedArea(const std::vector<API_Coord>& v)
{
    double s = 0.0;
    for (size_t i = 0, n = v.size(); i < n; ++i) {
        const API_Coord& p = v[i];
        const API_Coord& q = v[(i + 1) % n];
        s += p.x * q.y - q.x * p.y;
    }
    return s / 2.0;
}

struct Loop {
    std::vector<API_Coord> v;
    std::vector<int> tag;     // tag of the piece leaving v[i]
    std::vector<char> pinch;  // v[i] is shared with another loop or with itself: it stays
};

// Drops the vertices inside a straight run (between two pieces of one edge, or two horizontal
// runs the same way), vertices within rounding of the one before, and the tips of spikes.
// Tag -2: a piece that runs along no single edge.
void Simplify(Loop& loop)
{
    auto near = [](const API_Coord& a, const API_Coord& b) {
        return std::fabs(a.x - b.x) <= kSnap * (1.0 + std::fabs(a.x)) &&
               std::fabs(a.y - b.y) <= kSnap * (1.0 + std::fabs(a.y));
    };
    bool changed = true;
    while (changed && loop.v.size() >= 3) {
        changed = false;
        const size_t n = loop.v.size();
        std::vector<char> drop(n, 0);
        std::vector<int> tag(loop.tag);
        // Vertex 0 last, and only when neither neighbour went.
        for (size_t k = 1; k <= n; ++k) {
            const size_t i = k % n;
            const size_t p = (i + n - 1) % n;
            if (drop[p] || (i == 0 && drop[1]) || loop.pinch[i])
                continue;
            const API_Coord& a = loop.v[p];
            const API_Coord& b = loop.v[i];
            const API_Coord& c = loop.v[(i + 1) % n];
            const bool sameEdge = loop.tag[p] >= 0 && loop.tag[p] == loop.tag[i];
            const bool sameRun = loop.tag[p] < 0 && loop.tag[i] < 0 && a.y == b.y && b.y == c.y &&
                                 (b.x - a.x) * (c.x - b.x) > 0.0;
            if (sameEdge || sameRun || near(a, b) || Same(a, c)) {
                drop[i] = 1;
                changed = true;
                // The piece that now leaves a runs along no single edge.
                if (!sameEdge && !sameRun)
                    tag[p] = -2;
            }
        }
        Loop kept;
        for (size_t i = 0; i < n; ++i)
            if (!drop[i]) {
                kept.v.push_back(loop.v[i]);
                kept.tag.push_back(tag[i]);
                kept.pinch.push_back(loop.pinch[i]);
            }
        loop.v.swap(kept.v);
        loop.tag.swap(kept.tag);
        loop.pinch.swap(kept.pinch);
    }
}

// Links the pieces into simple loops.
std::vector<Loop> Link(const std::vector<Piece>& pieces)
{
    const size_t n = pieces.size();
    std::vector<int> byStart(n);
    for (size_t i = 0; i < n; ++i)
        byStart[i] = int(i);
    std::sort(byStart.begin(), byStart.end(),
              [&](int a, int b) { return Less(pieces[a].a, pieces[b].a); });
    // At each end point take the outgoing piece that turns least clockwise from the way back,
    // so that loops meeting at a point touch without crossing.
    std::vector<int> next(n, -1);
    std::vector<char> taken(n, 0);
    std::vector<char> pinch(n, 0);  // per piece: its start has more than one outgoing piece
    for (size_t i = 1; i < n; ++i)
        if (Same(pieces[byStart[i]].a, pieces[byStart[i - 1]].a))
            pinch[byStart[i]] = pinch[byStart[i - 1]] = 1;
    for (size_t i = 0; i < n; ++i) {
        const Piece& e = pieces[i];
        auto it = std::lower_bound(byStart.begin(), byStart.end(), e.b,
                                   [&](int p, const API_Coord& q) { return Less(pieces[p].a, q); });
        const double back = std::atan2(e.a.y - e.b.y, e.a.x - e.b.x);
        double best = 10.0;
        for (; it != byStart.end() && Same(pieces[*it].a, e.b); ++it) {
            if (taken[*it])
                continue;
            const Piece& f = pieces[*it];
            double cw = back - std::atan2(f.b.y - f.a.y, f.b.x - f.a.x);
            while (cw <= 0.0)
                cw += 2.0 * kPi;
            while (cw > 2.0 * kPi)
                cw -= 2.0 * kPi;
            if (cw < best) {
                best = cw;
                next[i] = *it;
            }
        }
        if (next[i] >= 0)
            taken[next[i]] = 1;
    }
    std::vector<Loop> loops;
    std::vector<char> done(n, 0);
    std::vector<int> cycle;
    for (size_t s = 0; s < n; ++s) {
        if (done[s])
            continue;
        cycle.clear();
        int p = int(s);
        while (p >= 0 && !done[p]) {
            done[p] = 1;
            cycle.push_back(p);
            p = next[p];
        }
        if (p != int(s))
            continue;  // an open chain: not a boundary
        // Split where the loop meets itself: a point seen again closes the part since then.
        std::vector<API_Coord> points;
        points.reserve(cycle.size());
        for (int piece : cycle)
            points.push_back(pieces[piece].a);
        std::sort(points.begin(), points.end(), Less);
        const bool repeats = std::adjacent_find(points.begin(), points.end(), Same) != points.end();
        std::vector<int> stack;
        std::map<API_Coord, size_t, bool (*)(const API_Coord&, const API_Coord&)> seen(Less);
        auto emit = [&](size_t from) {
            Loop loop;
            for (size_t k = from; k < stack.size(); ++k) {
                loop.v.push_back(pieces[stack[k]].a);
                loop.tag.push_back(pieces[stack[k]].tag);
                loop.pinch.push_back(pinch[stack[k]]);
                seen.erase(pieces[stack[k]].a);
            }
            stack.resize(from);
            loops.push_back(std::move(loop));
        };
        for (int piece : cycle) {
            if (repeats) {
                const API_Coord& a = pieces[piece].a;
                auto it = seen.find(a);
                if (it != seen.end())
                    emit(it->second);
                seen[a] = stack.size();
            }
            stack.push_back(piece);
        }
        if (!stack.empty())
            emit(0);
    }
    return loops;
}

bool PointInLoop(const std::vector<API_Coord>& v, API_Coord p)
{
    bool in = false;
    for (size_t i = 0, n = v.size(), j = n - 1; i < n; j = i++) {
        const API_Coord& a = v[i];
        const API_Coord& b = v[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

MV_Box LoopBox(const std::vector<API_Coord>& v)
{
    MV_Box box{v[0].x, v[0].y, v[0].x, v[0].y};
    for (const API_Coord& p : v) {
        box.xMin = std::min(box.xMin, p.x);
        box.yMin = std::min(box.yMin, p.y);
        box.xMax = std::max(box.xMax, p.x);
        box.yMax = std::max(box.yMax, p.y);
    }
    return box;
}

void ToPoly(const std::vector<API_Coord>& v, MV_Poly& poly)
{
    poly.Clear();
    poly.vertices.SetSize(Int32(v.size()), false);
    poly.edgeArcs.SetSize(Int32(v.size()), false);
    for (Int32 i = 0; i < poly.vertices.count; ++i)
        poly.vertices[i] = v[size_t(i)];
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
    if (operation <= kClipIntersection && ns > 0 && nc > 0) {
        std::vector<MV_Box> bs(static_cast<size_t>(ns)), bc(static_cast<size_t>(nc));
        for (Int32 i = 0; i < ns; ++i)
            bs[size_t(i)] = subject[i].GetBoundingBox();
        for (Int32 j = 0; j < nc; ++j)
            bc[size_t(j)] = clip[j].GetBoundingBox();
        std::vector<char> sHit(size_t(ns), 0), cHit(size_t(nc), 0);
        for (Int32 i = 0; i < ns; ++i)
            for (Int32 j = 0; j < nc; ++j)
                if (Overlap(bs[size_t(i)], bc[size_t(j)]))
                    sHit[size_t(i)] = cHit[size_t(j)] = 1;
        useC = cHit;
        if (operation == kClipIntersection)
            useS = sHit;
    }
    std::vector<Edge> edges;
    for (Int32 i = 0; i < ns; ++i)
        if (useS[size_t(i)])
            AddEdges(subject[i], 0, edges);
    for (Int32 j = 0; j < nc; ++j)
        if (useC[size_t(j)])
            AddEdges(clip[j], 1, edges);
    if (edges.empty())
        return;

    Sweep sweep(edges, operation);
    std::vector<Loop> loops = Link(sweep.Run());

    struct Contour {
        std::vector<API_Coord> v;
        double area;
        MV_Box box;
    };
    std::vector<Contour> outers, holes;
    for (Loop& loop : loops) {
        Simplify(loop);
        if (loop.v.size() < 3)
            continue;
        const double area = SignedArea(loop.v);
        if (area == 0.0)
            continue;
        MV_Box box = LoopBox(loop.v);
        (area > 0.0 ? outers : holes).push_back({std::move(loop.v), std::fabs(area), box});
    }
    // Each hole goes to the smallest outer contour around the middle of its first edge.
    std::vector<std::vector<size_t>> owned(outers.size());
    for (size_t h = 0; h < holes.size(); ++h) {
        const API_Coord p{(holes[h].v[0].x + holes[h].v[1].x) / 2.0,
                          (holes[h].v[0].y + holes[h].v[1].y) / 2.0};
        size_t best = outers.size();
        for (size_t o = 0; o < outers.size(); ++o) {
            const MV_Box& b = outers[o].box;
            if (p.x < b.xMin || p.x > b.xMax || p.y < b.yMin || p.y > b.yMax)
                continue;
            if ((best == outers.size() || outers[o].area < outers[best].area) &&
                PointInLoop(outers[o].v, p))
                best = o;
        }
        if (best < outers.size())
            owned[best].push_back(h);
    }
    for (size_t o = 0; o < outers.size(); ++o) {
        MV_HPoly hpoly;
        MV_Poly poly;
        ToPoly(outers[o].v, poly);
        hpoly.contours.Insert(poly, -1);
        for (size_t h : owned[o]) {
            ToPoly(holes[h].v, poly);
            hpoly.contours.Insert(poly, -1);
        }
        result.Insert(hpoly, -1);
    }
}
