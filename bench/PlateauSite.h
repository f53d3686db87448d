// bench/PlateauSite.h - what the earthwork benchmarks share: the add-on loaded in process as the
// host loads it, a survey-sized terrain made through its palette, plateaus and roads made through
// the palette and the dialogs as a user makes them, and the commands' clicks.
//
// The survey points and the outline fill are drawn in one user action (no part of any figure);
// everything after that is the user's clicks: the Terrain command, the contour-lines object,
// Earthmoving > Plateau or Road, Parameters > Calculate.
#pragma once

#include "Engine.h"

#include "hostcalls/HostCalls.h"
#include "model/ElemTag.h"

#include "StandIn.h"
#include "StandInDialogs.h"
#include "StandInLegacy.h"
#include "StandInProject.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef GLEBIXON_BUILD_DIR
#error "GLEBIXON_BUILD_DIR names the build folder with the add-on"
#endif

namespace plateau_site {

constexpr double kX0 = 5e5, kY0 = 6.6e6;

inline double Ms(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The ground: rolling hills between about 10 m and 30 m.
inline double Height(double x, double y)
{
    return 20.0 + 5.0 * std::sin((x - kX0) / 70.0) + 4.0 * std::cos((y - kY0) / 90.0);
}

// A circle of n vertices, counter-clockwise.
inline std::vector<API_Coord> Circle(double cx, double cy, double r, int n)
{
    std::vector<API_Coord> out;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.141592653589793 * i / n;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

// The command line: --smoke (small sizes), --points N, --plateaus K.
struct Options {
    bool smoke = false;
    size_t points = 500000;
    int plateaus = 20;
};

inline Options ReadOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--smoke")
            o.smoke = true;
        else if (arg == "--points" && i + 1 < argc)
            o.points = size_t(std::stoul(argv[++i]));
        else if (arg == "--plateaus" && i + 1 < argc)
            o.plateaus = std::max(1, std::stoi(argv[++i]));
    }
    if (o.smoke)
        o.points = 3000, o.plateaus = 4;
    return o;
}

// The reference: one plain corefinement of the whole terrain's body and the cut object's own
// body (the terrain minus the cut solid, not the engine's local boolean), timed; a negative
// time when the cut has no body or the boolean fails.
inline double OneBooleanMs(const StandIn::Body& terrain, const API_Guid& cut)
{
    StandIn::SharedBody op;
    if (StandIn::ElementBody(cut, false, &op) != NoError || !op)
        return -1.0;
    StandIn::Body carved;
    GSErrCode err = NoError;
    StandIn::UseLocalBooleans(false);
    const double ms = Ms([&] { err = StandIn::BodyBoolean(terrain, *op, false, &carved); });
    StandIn::UseLocalBooleans(true);
    return err == NoError ? ms : -1.0;
}

class Site {
public:
    Site()
    {
        prefs_ = std::filesystem::temp_directory_path() /
                 ("glebixon-plateau-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(prefs_);
    }
    ~Site()
    {
        addOn_.Unload();
        HostInterface::ClearToken();
        HostInterface::BindTable(nullptr);
        StandIn::ResetHost();
        std::filesystem::remove_all(prefs_);
    }
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    // A fresh host holding n random survey points inside a square of side metres (one on
    // each corner) and the outline fill over it, as a project opened with them would; then the
    // add-on started and its palette shown. False with a message.
    bool Start(size_t n, double side)
    {
        StandIn::ResetHost();
        static std::vector<void*> table;
        table = StandIn::BuildFunctionTable(0x160001);
        HostInterface::BindTable(table.data());
        StandIn::HostEnvironment().prefsFolder = prefs_.string();
        // Drawn before the add-on is there: its new-element handler would take them for points
        // the user placed one by one.
        const bool made = StandIn::UserAction("survey", [&] {
            std::vector<API_Coord3D> corners = {
                {kX0, kY0, 0}, {kX0 + side, kY0, 0}, {kX0 + side, kY0 + side, 0}, {kX0, kY0 + side, 0}};
            std::mt19937_64 rng(42);
            std::uniform_real_distribution<double> u(0.5, side - 0.5);
            bool ok = true;
            for (size_t i = 0; i < n + 4 && ok; ++i) {
                const API_Coord3D p =
                    i < 4 ? corners[i] : API_Coord3D{kX0 + u(rng), kY0 + u(rng), 0.0};
                ok = Tag(StandIn::DrawElement(API_HotspotID, {p}), API_HotspotID, ElemKindPoint,
                         Height(p.x, p.y));
            }
            outline_ = StandIn::DrawElement(API_HatchID, corners);
            return ok && Tag(outline_, API_HatchID, ElemKindOutline, 0.0);
        });
        if (!made)
            return Fail("the survey points were not made");
        std::string error;
        if (!addOn_.Load(GLEBIXON_BUILD_DIR "/libglebixon22.so", &error) ||
            !addOn_.Start(&error))
            return Fail(error);
        HostInterface::SetToken(addOn_.Token());
        for (const StandIn::MenuRegistration& menu : StandIn::RegisteredMenus())
            for (size_t i = 1; i < menu.texts.size(); ++i)
                if (menu.texts[i] == "Show Glebixon Palette")
                    return StandIn::SendMenuCommand(menu.listId, Int32(i)) == NoError &&
                           Checked("the palette");
        return Fail("no palette menu");
    }

    // The Terrain command on the outline fill.
    bool MakeTerrain()
    {
        StandIn::SetSelection({outline_});
        Answer("dialog 32547: click 1");
        Answer("alert");
        if (!Click(2, "Terrain"))
            return false;
        const std::vector<API_Guid> meshes = StandIn::ElementList(API_MeshID);
        if (meshes.size() != 1)
            return Fail("no terrain");
        terrain = meshes.front();
        return true;
    }

    // The terrain's contour-lines object, placed once with the default equidistance.
    bool MakeContourLines()
    {
        StandIn::SetSelection({terrain});
        Answer("dialog 32549: click 1");
        return Click(2, "Contour lines");
    }

    // A flat plateau over the outline through Earthmoving > Plateau, its level and angles (in
    // degrees) typed in the basic dialog; the new objects in the order made (cut, fill, result)
    // come back in made. The fill is drawn first (outside the timing when ms is given).
    bool Plateau(const std::vector<API_Coord>& outline, double level, double cutAngle,
                 double fillAngle, std::vector<API_Guid>* made = nullptr, double* ms = nullptr)
    {
        const API_Guid hatch = Drawn(API_HatchID, outline);
        if (hatch == APINULLGuid)
            return Fail("the plateau's fill was not drawn");
        char answer[160];
        std::snprintf(answer, sizeof(answer),
                      "dialog 32553: value 8 %.6f; value 18 %.6f; value 20 %.6f; click 1", level,
                      cutAngle, fillAngle);
        return Earthwork(hatch, answer, "Plateau", made, ms);
    }

    // A road along a polyline through Earthmoving > Road, its width typed in the road dialog
    // and the rest left at the defaults; the new objects as for Plateau. The polyline is drawn
    // first (outside the timing when ms is given).
    bool Road(const std::vector<API_Coord>& line, double width, std::vector<API_Guid>* made = nullptr,
              double* ms = nullptr)
    {
        const API_Guid polyline = Drawn(API_PolyLineID, line);
        if (polyline == APINULLGuid)
            return Fail("the road's polyline was not drawn");
        char answer[80];
        std::snprintf(answer, sizeof(answer), "dialog 32554: value 8 %.6f; click 1", width);
        return Earthwork(polyline, answer, "Road", made, ms);
    }

    // Parameters > Calculate.
    bool Calculate() { return Click(5, "Calculate"); }

    // The object among guids whose "operatore" is role.
    static API_Guid WithRole(const std::vector<API_Guid>& guids, const std::string& role)
    {
        for (const API_Guid& g : guids) {
            std::string text;
            if (StandIn::ElementParamText(g, "operatore", &text) && text == role)
                return g;
        }
        return APINULLGuid;
    }

    const std::string& Error() const { return error_; }

    API_Guid terrain = APINULLGuid;

private:
    // The element tagged as the add-on tags its site data, with a height.
    static bool Tag(const API_Guid& guid, Int16 typeID, Int32 kind, double height)
    {
        if (guid == APINULLGuid)
            return false;
        API_Elem_Head head{};
        head.typeID = typeID;
        head.guid = guid;
        ElemInfo info;
        ResetElemInfo(info);
        info.height = height;
        return WriteElemTag(info, kind, head);
    }

    // An element of the type drawn through the points in one user action; APINULLGuid on failure.
    static API_Guid Drawn(Int16 typeID, const std::vector<API_Coord>& plan)
    {
        std::vector<API_Coord3D> points;
        for (const API_Coord& p : plan)
            points.push_back({p.x, p.y, 0.0});
        API_Guid guid = APINULLGuid;
        StandIn::UserAction("draw", [&] {
            guid = StandIn::DrawElement(typeID, points);
            return guid != APINULLGuid;
        });
        return guid;
    }

    // The element selected, the dialog's answer queued and the Earthmoving button clicked
    // (timed into ms when given); the new objects in the order made, at least three.
    bool Earthwork(const API_Guid& selected, const std::string& answer, const std::string& button,
                   std::vector<API_Guid>* made, double* ms)
    {
        const std::vector<API_Guid> before = StandIn::ElementList(API_ObjectID);
        StandIn::SetSelection({selected});
        Answer(answer);
        bool clicked = false;
        const double t = Ms([&] { clicked = Click(3, button); });
        if (ms != nullptr)
            *ms = t;
        if (!clicked)
            return false;
        std::vector<API_Guid> added;
        for (const API_Guid& g : StandIn::ElementList(API_ObjectID))
            if (std::find(before.begin(), before.end(), g) == before.end())
                added.push_back(g);
        if (added.size() < 3)
            return Fail(button + " made " + std::to_string(added.size()) + " objects");
        if (made != nullptr)
            *made = added;
        return true;
    }

    void Answer(const std::string& text)
    {
        StandIn::DialogAnswer answer;
        std::string error;
        if (StandIn::ParseDialogAnswer(text, &answer, &error))
            StandIn::QueueDialogAnswer(answer);
        else
            Fail(text + ": " + error);
    }

    // The button with that tooltip, its sub-palette of the main palette opened first unless
    // it is open; false when either failed, an answer stayed unused or the host found a fault.
    bool Click(Int16 subPalette, const std::string& tooltip)
    {
        std::string error;
        if (!StandIn::ClickModelessTooltip(tooltip, 0, &error) &&
            (!StandIn::ClickModelessItem(32400, subPalette, 0, &error) ||
             !StandIn::ClickModelessTooltip(tooltip, 0, &error)))
            return Fail(tooltip + ": " + error);
        return Checked(tooltip);
    }

    bool Checked(const std::string& what)
    {
        std::string faults;
        for (const std::string& f : StandIn::TakeScenarioFailures())
            faults += " " + f;
        if (StandIn::PendingDialogAnswers() != 0)
            faults += " (an answer was not used)";
        return faults.empty() || Fail(what + ":" + faults);
    }

    bool Fail(const std::string& message)
    {
        error_ = message;
        return false;
    }

    StandIn::AddOn addOn_;
    API_Guid outline_ = APINULLGuid;
    std::filesystem::path prefs_;
    std::string error_;
};

}  // namespace plateau_site
