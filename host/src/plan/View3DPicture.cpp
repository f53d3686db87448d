// host/src/plan/View3DPicture.cpp - the 3D window's model as a shaded PNG picture.
//
// The bodies the 3D window shows (with their solid links applied) are projected in parallel
// along the viewing direction, fitted to the picture with a margin, and drawn into a depth
// buffer triangle by triangle: triangles as they are, convex polygons as fans, others
// ear-clipped in their plane. Each polygon is flat-shaded (Lambert, one light that keeps to the
// viewer's upper left) in its material's surface colour. Everything is computed relative to the
// model box's centre, so projected coordinates keep their precision in single-precision screen
// coordinates. A north arrow sits in the top right corner.
#include "StandInPlan.h"
#include "Engine.h"
#include "Host.h"
#include "Project.h"
#include "StandInDialogs.h"
#include "StandInModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <numbers>

namespace StandIn {

namespace {

using Rgb = std::array<UInt8, 3>;

constexpr Rgb kBackground = {244, 246, 248};
constexpr Rgb kArrow = {48, 52, 60};
constexpr double kNeutralGrey[3] = {0.72, 0.72, 0.72};
constexpr double kAmbient = 0.3;

struct Vec {
    double x, y, z;
};
double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Scaled(const Vec& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec Sum(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// The view: the right, up and towards-the-viewer directions of the picture in model space.
struct Basis {
    Vec right, up, toViewer;
};

Basis ViewBasis(double azimuthDegrees, double elevationDegrees)
{
    const double az = azimuthDegrees * std::numbers::pi / 180.0;
    const double el = elevationDegrees * std::numbers::pi / 180.0;
    const double sa = std::sin(az), ca = std::cos(az), se = std::sin(el), ce = std::cos(el);
    return {{-ca, sa, 0.0}, {-se * sa, -se * ca, ce}, {sa * ce, ca * ce, se}};
}

// A point on the screen: pixel coordinates (y down) and depth (larger: nearer the viewer).
struct ScreenPoint {
    float x, y, depth;
};

class Canvas {
public:
    Canvas(Int32 width, Int32 height)
        : width_(width), height_(height), rgb_(size_t(width) * size_t(height) * 3),
          depth_(size_t(width) * size_t(height), -std::numeric_limits<float>::infinity())
    {
        for (size_t i = 0; i < rgb_.size(); i += 3)
            std::copy(kBackground.begin(), kBackground.end(), rgb_.begin() + long(i));
    }

    // Fills the triangle's pixels (centres inside or on an edge) that lie nearer than what
    // is there, with their depth interpolated.
    void Triangle(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c, Rgb colour)
    {
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (!(std::fabs(area) > 1e-12f))
            return;
        const float x0 = std::max(0.0f, std::floor(std::min({a.x, b.x, c.x})));
        const float x1 = std::min(float(width_ - 1), std::ceil(std::max({a.x, b.x, c.x})));
        const float y0 = std::max(0.0f, std::floor(std::min({a.y, b.y, c.y})));
        const float y1 = std::min(float(height_ - 1), std::ceil(std::max({a.y, b.y, c.y})));
        if (x0 > x1 || y0 > y1)
            return;
        // Edge functions, positive inside whichever way the triangle turns.
        const float sign = area > 0 ? 1.0f : -1.0f;
        const auto edge = [&](const ScreenPoint& p, const ScreenPoint& q, float* dx, float* dy,
                              float* at) {
            *dx = -(q.y - p.y) * sign;
            *dy = (q.x - p.x) * sign;
            *at = ((x0 + 0.5f - p.x) * -(q.y - p.y) + (y0 + 0.5f - p.y) * (q.x - p.x)) * sign;
        };
        float adx, ady, a0, bdx, bdy, b0, cdx, cdy, c0;
        edge(b, c, &adx, &ady, &a0);  // weight of a
        edge(c, a, &bdx, &bdy, &b0);  // weight of b
        edge(a, b, &cdx, &cdy, &c0);  // weight of c
        const float inv = 1.0f / std::fabs(area);
        const Int32 ix0 = Int32(x0), ix1 = Int32(x1), iy0 = Int32(y0), iy1 = Int32(y1);
        for (Int32 y = iy0; y <= iy1; ++y) {
            float wa = a0, wb = b0, wc = c0;
            size_t at = size_t(y) * size_t(width_) + size_t(ix0);
            for (Int32 x = ix0; x <= ix1; ++x, ++at, wa += adx, wb += bdx, wc += cdx) {
                if (wa < 0 || wb < 0 || wc < 0)
                    continue;
                const float z = (wa * a.depth + wb * b.depth + wc * c.depth) * inv;
                if (z > depth_[at]) {
                    depth_[at] = z;
                    std::copy(colour.begin(), colour.end(), rgb_.begin() + long(at * 3));
                }
            }
            a0 += ady, b0 += bdy, c0 += cdy;
        }
    }

    // A 2D triangle over everything, for the picture's own marks.
    void Mark(double ax, double ay, double bx, double by, double cx, double cy, Rgb colour)
    {
        const float top = 1e30f;  // above every body
        Triangle({float(ax), float(ay), top}, {float(bx), float(by), top},
                 {float(cx), float(cy), top}, colour);
    }
    // A stroke of the given width as two triangles.
    void Stroke(double ax, double ay, double bx, double by, double width, Rgb colour)
    {
        const double len = std::hypot(bx - ax, by - ay);
        if (!(len > 0))
            return;
        const double nx = -(by - ay) / len * width / 2, ny = (bx - ax) / len * width / 2;
        Mark(ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, colour);
        Mark(ax + nx, ay + ny, bx - nx, by - ny, ax - nx, ay - ny, colour);
    }

    Int32 Width() const { return width_; }
    Int32 Height() const { return height_; }
    std::vector<UInt8>& Pixels() { return rgb_; }

private:
    Int32 width_, height_;
    std::vector<UInt8> rgb_;
    std::vector<float> depth_;
};

// The 2D coordinates of a polygon's corners in its own plane (the normal's largest axis left
// out), turned so that the polygon runs counter-clockwise.
std::vector<std::array<double, 2>> InPlane(const std::vector<Vec>& corners, const Vec& normal)
{
    const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    std::vector<std::array<double, 2>> flat;
    flat.reserve(corners.size());
    for (const Vec& v : corners) {
        if (az >= ax && az >= ay)
            flat.push_back({v.x, normal.z > 0 ? v.y : -v.y});
        else if (ax >= ay)
            flat.push_back({v.y, normal.x > 0 ? v.z : -v.z});
        else
            flat.push_back({v.z, normal.y > 0 ? v.x : -v.x});
    }
    return flat;
}

double Cross(const std::array<double, 2>& o, const std::array<double, 2>& a,
             const std::array<double, 2>& b)
{
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

bool InTriangle(const std::array<double, 2>& p, const std::array<double, 2>& a,
                const std::array<double, 2>& b, const std::array<double, 2>& c)
{
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Triangles (corner indices, three each) covering the polygon: a fan when it is convex, else
// ears clipped one by one; what is left when no ear is found (a polygon that crosses itself)
// closes as a fan.
void Triangulate(const std::vector<Vec>& corners, const Vec& normal, std::vector<Int32>* out)
{
    out->clear();
    const size_t n = corners.size();
    const auto fan = [&](const std::vector<Int32>& ring) {
        for (size_t i = 1; i + 1 < ring.size(); ++i)
            out->insert(out->end(), {ring[0], ring[i], ring[i + 1]});
    };
    std::vector<Int32> ring(n);
    for (size_t i = 0; i < n; ++i)
        ring[i] = Int32(i);
    if (n == 3)
        return fan(ring);
    const auto flat = InPlane(corners, normal);
    bool convex = true;
    for (size_t i = 0; i < n && convex; ++i)
        convex = Cross(flat[i], flat[(i + 1) % n], flat[(i + 2) % n]) >= 0;
    if (convex)
        return fan(ring);
    size_t misses = 0;
    for (size_t i = 0; ring.size() > 3 && misses < ring.size();) {
        const size_t m = ring.size();
        const Int32 a = ring[(i + m - 1) % m], b = ring[i % m], c = ring[(i + 1) % m];
        bool ear = Cross(flat[size_t(a)], flat[size_t(b)], flat[size_t(c)]) > 0;
        for (size_t k = 0; k < m && ear; ++k) {
            const Int32 p = ring[k];
            ear = p == a || p == b || p == c ||
                  Cross(flat[size_t(ring[(k + m - 1) % m])], flat[size_t(p)],
                        flat[size_t(ring[(k + 1) % m])]) > 0 ||  // a convex corner cannot cut
                  !InTriangle(flat[size_t(p)], flat[size_t(a)], flat[size_t(b)], flat[size_t(c)]);
        }
        if (ear) {
            out->insert(out->end(), {a, b, c});
            ring.erase(ring.begin() + long(i % m));
            misses = 0;
            i = i % (m - 1);
        } else {
            ++misses;
            i = (i + 1) % m;
        }
    }
    fan(ring);
}

// A material's surface colour (components 0 to 1); neutral grey for 0 and unknown indices.
std::array<double, 3> MaterialColour(Int16 index)
{
    const AttributeTable* table = FindAttributeTable(API_MaterialID);
    if (index >= 1 && table != nullptr && size_t(index) <= table->size() &&
        (*table)[size_t(index) - 1]) {
        const API_MaterialType& m = (*table)[size_t(index) - 1]->material;
        const auto unit = [](double c) { return std::isfinite(c) ? std::clamp(c, 0.0, 1.0) : 0.0; };
        return {unit(m.surfaceRed), unit(m.surfaceGreen), unit(m.surfaceBlue)};
    }
    return {kNeutralGrey[0], kNeutralGrey[1], kNeutralGrey[2]};
}

Rgb Shaded(const std::array<double, 3>& colour, double lambert)
{
    const double light = kAmbient + (1.0 - kAmbient) * std::max(0.0, lambert);
    Rgb out;
    for (size_t i = 0; i < 3; ++i)
        out[i] = UInt8(std::lround(std::clamp(colour[i] * light, 0.0, 1.0) * 255.0));
    return out;
}

// The bodies' box.
bool ModelBox(const std::vector<SharedBody>& bodies, API_Box3D* box)
{
    *box = API_Box3D{1e308, 1e308, 1e308, -1e308, -1e308, -1e308};
    bool any = false;
    for (const SharedBody& body : bodies)
        for (size_t i = 0; i + 1 < body->vertices.size(); ++i) {  // the last is the spare
            const API_Coord3D& v = body->vertices[i];
            box->xMin = std::min(box->xMin, v.x), box->yMin = std::min(box->yMin, v.y);
            box->zMin = std::min(box->zMin, v.z), box->xMax = std::max(box->xMax, v.x);
            box->yMax = std::max(box->yMax, v.y), box->zMax = std::max(box->zMax, v.z);
            any = true;
        }
    return any;
}

// The north arrow in the top right corner: north on the ground as the picture shows it (seen
// from low down flattened no further than to a quarter), and an upright "N" beyond its tip.
void DrawNorthArrow(Canvas& canvas, double azimuth, double elevation)
{
    const double r = std::max(10.0, 0.04 * std::min(canvas.Width(), canvas.Height()));
    const double cx = canvas.Width() - 1.8 * r - 6, cy = 1.8 * r + 6;
    const double az = azimuth * std::numbers::pi / 180.0;
    const double se = std::sin(elevation * std::numbers::pi / 180.0);
    const double flatten = se < 0 ? std::min(se, -0.25) : std::max(se, 0.25);
    double dx = std::sin(az), dy = flatten * std::cos(az);
    const double len = std::hypot(dx, dy);
    dx /= len, dy /= len;
    const double px = -dy, py = dx;
    // An arrowhead: the tip, the two barbs and the notch between them.
    const double tipX = cx + r * dx, tipY = cy + r * dy;
    const double notchX = cx - 0.3 * r * dx, notchY = cy - 0.3 * r * dy;
    for (const double side : {1.0, -1.0})
        canvas.Mark(tipX, tipY, notchX, notchY, cx - 0.6 * r * dx + side * 0.45 * r * px,
                    cy - 0.6 * r * dy + side * 0.45 * r * py, kArrow);
    const double nx = cx + 1.45 * r * dx, ny = cy + 1.45 * r * dy;
    const double h = 0.25 * r, w = 0.18 * r, stroke = std::max(2.0, 0.09 * r);
    canvas.Stroke(nx - w, ny + h, nx - w, ny - h, stroke, kArrow);
    canvas.Stroke(nx - w, ny - h, nx + w, ny + h, stroke, kArrow);
    canvas.Stroke(nx + w, ny + h, nx + w, ny - h, stroke, kArrow);
}

bool Fail(std::string* error, const std::string& message)
{
    *error = message;
    return false;
}

}  // namespace

bool View3DPicture(const View3DSettings& settings, std::vector<UInt8>* rgb, std::string* error)
{
    if (!std::isfinite(settings.azimuth))
        return Fail(error, "the azimuth is no number");
    if (!(settings.elevation >= -90.0 && settings.elevation <= 90.0))
        return Fail(error, "the elevation must lie from -90 to 90 degrees");
    if (!(settings.exaggeration > 0.0 && settings.exaggeration <= 1e6))
        return Fail(error, "the exaggeration must be a number above 0");
    if (settings.width < 16 || settings.height < 16 || settings.width > 8192 ||
        settings.height > 8192)
        return Fail(error, "a 3D picture of " + std::to_string(settings.width) + " x " +
                               std::to_string(settings.height) +
                               " pixels: each side from 16 to 8192");

    std::vector<SharedBody> bodies;
    for (const API_Guid& guid : ShownIn3D()) {
        SharedBody body;
        if (const GSErrCode err = ElementBody(guid, true, &body); err != NoError) {
            char code[16];
            std::snprintf(code, sizeof(code), "0x%08X", UInt32(err));
            return Fail(error, "the body of element " + GuidText(guid) + " fails: " + code);
        }
        if (body && body->PgonCount() > 0)
            bodies.push_back(std::move(body));
    }

    Canvas canvas(settings.width, settings.height);
    const Basis view = ViewBasis(settings.azimuth, settings.elevation);
    API_Box3D box;
    if (ModelBox(bodies, &box)) {
        const Vec centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2,
                         (box.zMin + box.zMax) / 2};
        const double zScale = settings.exaggeration;
        const auto local = [&](const API_Coord3D& v) {
            return Vec{v.x - centre.x, v.y - centre.y, (v.z - centre.z) * zScale};
        };
        // The fit: the box's corners on the screen, inside the margin.
        double r0 = 1e308, r1 = -1e308, u0 = 1e308, u1 = -1e308;
        for (int k = 0; k < 8; ++k) {
            const Vec p = local({k & 1 ? box.xMax : box.xMin, k & 2 ? box.yMax : box.yMin,
                                 k & 4 ? box.zMax : box.zMin});
            r0 = std::min(r0, Dot(p, view.right)), r1 = std::max(r1, Dot(p, view.right));
            u0 = std::min(u0, Dot(p, view.up)), u1 = std::max(u1, Dot(p, view.up));
        }
        const double margin = std::max(8.0, 0.08 * std::min(settings.width, settings.height));
        const double availW = settings.width - 2 * margin, availH = settings.height - 2 * margin;
        double scale = std::min(r1 - r0 > 0 ? availW / (r1 - r0) : 1e308,
                                u1 - u0 > 0 ? availH / (u1 - u0) : 1e308);
        if (!(scale < 1e308))
            scale = 1.0;
        const double midR = (r0 + r1) / 2, midU = (u0 + u1) / 2;
        const Vec light = Scaled(
            Sum(Sum(Scaled(view.right, -0.35), Scaled(view.up, 0.55)), Scaled(view.toViewer, 0.75)),
            1.0 / std::sqrt(0.35 * 0.35 + 0.55 * 0.55 + 0.75 * 0.75));

        std::vector<Vec> world;
        std::vector<ScreenPoint> screen;
        std::vector<Vec> corners;
        std::vector<Int32> cornerIndex, triangles;
        for (const SharedBody& body : bodies) {
            const size_t nv = body->vertices.size();
            world.resize(nv);
            screen.resize(nv);
            for (size_t i = 0; i < nv; ++i) {
                const Vec p = local(body->vertices[i]);
                world[i] = p;
                screen[i] = {float(settings.width / 2.0 + (Dot(p, view.right) - midR) * scale),
                             float(settings.height / 2.0 - (Dot(p, view.up) - midU) * scale),
                             float(Dot(p, view.toViewer) * scale)};
            }
            for (size_t k = 0; k < body->PgonCount(); ++k) {
                // The polygon's outer contour (a zero edge would start a hole), repeats left out.
                cornerIndex.clear();
                for (Int32 e = body->pgonFirst[k]; e < body->pgonFirst[k + 1]; ++e) {
                    const Int32 pedg = body->pedges[size_t(e)];
                    if (pedg == 0)
                        break;
                    if (size_t(pedg > 0 ? pedg : -pedg) > body->edges.size())
                        continue;
                    const Int32 v = body->StartOf(pedg);
                    if (v < 0 || size_t(v) >= nv)
                        continue;
                    if (cornerIndex.empty() || cornerIndex.back() != v)
                        cornerIndex.push_back(v);
                }
                while (cornerIndex.size() > 1 && cornerIndex.front() == cornerIndex.back())
                    cornerIndex.pop_back();
                if (cornerIndex.size() < 3)
                    continue;
                // Newell's normal; the side that faces the viewer is the one lit.
                Vec normal{0, 0, 0};
                for (size_t i = 0; i < cornerIndex.size(); ++i) {
                    const Vec& a = world[size_t(cornerIndex[i])];
                    const Vec& b = world[size_t(cornerIndex[(i + 1) % cornerIndex.size()])];
                    normal.x += (a.y - b.y) * (a.z + b.z);
                    normal.y += (a.z - b.z) * (a.x + b.x);
                    normal.z += (a.x - b.x) * (a.y + b.y);
                }
                const double length = std::sqrt(Dot(normal, normal));
                if (!(length > 0))
                    continue;
                const Vec unit = Scaled(normal, 1.0 / length);
                const double facing = Dot(unit, view.toViewer) < 0 ? -1.0 : 1.0;
                const Rgb colour = Shaded(MaterialColour(body->pgonMaterial[k]),
                                          facing * Dot(unit, light));
                if (cornerIndex.size() == 3) {
                    canvas.Triangle(screen[size_t(cornerIndex[0])], screen[size_t(cornerIndex[1])],
                                    screen[size_t(cornerIndex[2])], colour);
                    continue;
                }
                corners.clear();
                for (Int32 v : cornerIndex)
                    corners.push_back(world[size_t(v)]);
                Triangulate(corners, normal, &triangles);
                for (size_t t = 0; t + 2 < triangles.size(); t += 3)
                    canvas.Triangle(screen[size_t(cornerIndex[size_t(triangles[t])])],
                                    screen[size_t(cornerIndex[size_t(triangles[t + 1])])],
                                    screen[size_t(cornerIndex[size_t(triangles[t + 2])])],
                                    colour);
            }
        }
    }
    DrawNorthArrow(canvas, settings.azimuth, settings.elevation);
    *rgb = std::move(canvas.Pixels());
    return true;
}

bool WriteView3DPicture(const std::string& path, const View3DSettings& settings,
                        std::string* error)
{
    std::vector<UInt8> rgb;
    if (!View3DPicture(settings, &rgb, error))
        return false;
    const std::vector<UInt8> png = EncodePng(settings.width, settings.height, rgb);
    if (png.empty())
        return Fail(error, "the 3D picture could not be encoded");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    file.close();
    if (!file)
        return Fail(error, "cannot write the 3D picture " + path);
    return true;
}

}  // namespace StandIn
