// host/src/engine/View3D.cpp - the 3D window: what it shows, its view, and saving its model as a part.
//
// The window shows the floor plan's elements on shown layers that have a body (all of them, or
// only those selected when 'SS3D' asked so). 'SAVE' with the object-part file type writes the
// bodies it shows, with their links applied, into a part of the library store: the model in
// project coordinates in a binary section, and a 3D script whose transformation lines are the
// identity, so the part placed at the origin shows the model where it was; the add-on rewrites
// those lines to move and stretch the model with the placed object.
#include "Engine.h"
#include "Host.h"
#include "LibraryStore.h"
#include "PartModel.h"
#include "Project.h"
#include "StandIn.h"
#include "StandInModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_set>

namespace StandIn {

namespace {

// Packs four characters into one number, the first in the highest byte, so "2DSC" gives
// 0x32445343. The array reference of size 5 makes any literal that is not four characters long a
// compile error, and the casts to UInt8 keep a negative char from spreading its sign over the
// higher bytes.
constexpr UInt32 FourCC(const char (&s)[5])
{
    return (UInt32(UInt8(s[0])) << 24) | (UInt32(UInt8(s[1])) << 16) |
           (UInt32(UInt8(s[2])) << 8) | UInt32(UInt8(s[3]));
}

API_Tranmat Identity()
{
    API_Tranmat t{};
    // The twelve numbers are three rows of four, so the diagonal lies at every fifth index and the
    // last column, the translation, stays zero.
    t.tmx[0] = t.tmx[5] = t.tmx[10] = 1.0;
    return t;
}

bool IsFinite(const API_3DProjectionInfo& p)
{
    bool finite = std::isfinite(p.cameraZ) && std::isfinite(p.targetZ) && std::isfinite(p.viewCone);
    for (double a : p.angles)
        finite = finite && std::isfinite(a);
    for (int i = 0; i < 12; ++i)
        finite = finite && std::isfinite(p.view.tmx[i]) && std::isfinite(p.inverseView.tmx[i]);
    return finite;
}

// An element must pass the database and layer tests even when it was picked for the window, so
// hiding its layer later takes it out of the view. An unset onlyShown means no restriction, while
// a list that is set but empty would show nothing.
bool Shown(const StoredElement& stored)
{
    const View3D& view = Project().view3D;
    if (stored.database.typeID != APIDb_FloorPlanID ||
        !PassesFilter(stored, APIFilt_OnVisLayer, 0))
        return false;
    if (!view.onlyShown)
        return true;
    const auto& only = *view.onlyShown;
    return std::find(only.begin(), only.end(), stored.element.header.guid) != only.end();
}

// The GUIDs of the elements shown, in the host's order. With only some shown, no other element
// is opened.
std::vector<API_Guid> ShownGuids()
{
    const ProjectState& project = Project();
    std::vector<API_Guid> shown;
    if (!project.view3D.onlyShown) {
        for (const StoredElement& stored : project.model.elements)
            if (Shown(stored))
                shown.push_back(stored.element.header.guid);
        return shown;
    }
    // The walk goes over the model's GUIDs and only looks them up in the chosen ones, so the
    // result keeps the model's order and not that of the selection. GUIDs whose element has since
    // been deleted drop out here.
    const auto& only = *project.view3D.onlyShown;
    const std::unordered_set<API_Guid, GuidHash> wanted(only.begin(), only.end());
    for (const API_Guid& guid : project.model.elements.GuidsOfType(0)) {
        if (wanted.count(guid) == 0)
            continue;
        const StoredElement* stored = FindElement(guid);
        if (stored != nullptr && Shown(*stored))
            shown.push_back(guid);
    }
    return shown;
}

PartFile::Param Length(const char* name, const char* description, double value)
{
    PartFile::Param p;
    p.name = name;
    p.type = 2;
    p.description = FromUtf8(description);
    p.numbers = {value};
    return p;
}

// Checks the parameters, gathers the bodies with their common box, then builds the part in memory.
// SavePartFile comes last, so an element whose body fails, or a window with nothing to save, ends
// the call before it is reached.
GSErrCode SaveShownModel(const API_FileSavePars* save, const API_SavePars_Object* object)
{
    if (save == nullptr || save->file == nullptr || save->file->GetPathLength() == 0 ||
        save->fileTypeID != APIFType_ObjectPart || object == nullptr || object->kind != 3 ||
        !object->binaryModel)
        return APIERR_BADPARS;
    const std::string file = PartFilePath(*save->file);
    const std::filesystem::path path(file);
    std::error_code error;
    // The overload with an error code reports a missing folder as false and does not throw. A bare
    // file name has an empty parent path and ends here too.
    if (!std::filesystem::is_directory(path.parent_path(), error))
        return IO::IOErr_NotFound;

    PartModel model;
    // The box starts inside out so that the first vertex sets both bounds: x = 2 gives min(1e308,
    // 2) = 2 and max(-1e308, 2) = 2.
    API_Box3D box{1e308, 1e308, 1e308, -1e308, -1e308, -1e308};
    for (const API_Guid& guid : ShownGuids()) {
        SharedBody body;
        if (const GSErrCode err = ElementBody(guid, true, &body);
            err != NoError)
            return err;
        // Elements without a body, or with one that has no polygons, are passed over; only an
        // error from ElementBody stops the save.
        if (!body || body->PgonCount() == 0)
            continue;
        ModelBody saved = ModelFromBody(*body, object->materials);
        for (const API_Coord3D& v : saved.vertices) {
            box.xMin = std::min(box.xMin, v.x), box.yMin = std::min(box.yMin, v.y);
            box.zMin = std::min(box.zMin, v.z), box.xMax = std::max(box.xMax, v.x);
            box.yMax = std::max(box.yMax, v.y), box.zMax = std::max(box.zMax, v.z);
        }
        // The move empties saved, so its vertices have to be in the box by now.
        model.bodies.push_back(std::move(saved));
    }
    if (model.bodies.empty())
        return APIERR_GENERAL;

    const std::string fileName = path.filename().string();
    PartFile::Part part;
    part.typeID = LibType_Object;
    part.name = FromUtf8(path.stem().string());
    part.ownUnID = NewUnID();
    part.parentUnID = API_RootObjectUnID;
    // These are extents and not positions: a model from x = 2 to x = 5 gets A = 3, while its
    // vertices keep their project coordinates.
    const std::vector<PartFile::Param> params = {
        Length("A", "Width", box.xMax - box.xMin),
        Length("B", "Depth", box.yMax - box.yMin),
        Length("ZZYZX", "Height", box.zMax - box.zMin),
    };
    const auto text = [](const std::string& t) { return PartFile::Bytes(t.begin(), t.end()); };
    part.sections.push_back({PartFile::kParamSection, 0, PartFile::WriteParams(params)});
    part.sections.push_back({FourCC("2DSC"), 0, text("PROJECT2 3, 270, 2\r\n")});
    // The second number of the BINARY line is the 1 that the model section below is stored under;
    // the two must change together. The first is 0 when materials are saved and 1 when they are
    // not.
    part.sections.push_back(
        {FourCC("3DSC"), 0,
         text("! 3D model saved from the 3D window as " + fileName + "\r\n"
              "! The model is in project coordinates; the lines below place it.\r\n"
              "MULX 1\r\nMULY 1\r\nADDX 0\r\nADDY 0\r\nADDZ 0\r\n"
              "BINARY " + std::string(object->materials ? "0" : "1") + ", 1\r\n")});
    part.sections.push_back({kModelSection, 1, WriteModel(model)});
    Int32 index = 0;
    return SavePartFile(part, file, &index);
}

}  // namespace

API_3DProjectionInfo View3D::DefaultProjection()
{
    API_3DProjectionInfo p;
    // Clears the angles and whatever else is not set below, so the default passes the same
    // finiteness test as a projection handed in by a caller.
    std::memset(&p, 0, sizeof(p));
    p.perspective = true;
    p.view = Identity();
    p.inverseView = Identity();
    p.cameraZ = 1.7;
    p.targetZ = 1.7;
    p.viewCone = 60.0;
    return p;
}

// Returns whether the code was one of its own; the outcome goes into result, which stays untouched
// for other codes. For its own codes, par1 must point to an API_3DProjectionInfo, as the cast
// cannot check it.
bool View3DDatabaseCode(Int32 code, void* par1, GSErrCode* result)
{
    if (code != APICode("GP3D") && code != APICode("CP3D"))
        return false;
    auto* projection = static_cast<API_3DProjectionInfo*>(par1);
    View3D& view = Project().view3D;
    // A null pointer is refused for reading and writing alike. A projection with a NaN or an
    // infinity is refused before the assignment, so the stored view stays as it was.
    if (projection == nullptr)
        *result = APIERR_BADPARS;
    else if (code == APICode("GP3D"))
        *projection = view.projection, *result = NoError;
    else if (!IsFinite(*projection))
        *result = APIERR_BADPARS;
    else
        view.projection = *projection, *result = NoError;
    return true;
}

// Same contract as View3DDatabaseCode: false means the code belongs to someone else and result is
// unchanged. Only 'SAVE' reads par1 and par2.
bool View3DAutomateCode(Int32 code, void* par1, void* par2, GSErrCode* result)
{
    ProjectState& project = Project();
    if (code == APICode("SS3D")) {
        // The window keeps a copy of the selection as it is now; selecting something else later
        // does not change what is shown.
        std::vector<API_Guid> shown;
        for (const API_Guid& guid : project.selection)
            if (FindElement(guid) != nullptr)
                shown.push_back(guid);
        *result = shown.empty() ? APIERR_NOSEL : NoError;
        // With nothing usable selected, the window keeps what it showed before and the caller gets
        // APIERR_NOSEL. The result is set ahead of this step because the move empties the list.
        if (!shown.empty())
            project.view3D.onlyShown = std::move(shown);
        return true;
    }
    if (code == APICode("SA3D")) {
        project.view3D.onlyShown.reset();
        *result = NoError;
        return true;
    }
    if (code == APICode("SAVE")) {
        *result = SaveShownModel(static_cast<const API_FileSavePars*>(par1),
                                 static_cast<const API_SavePars_Object*>(par2));
        return true;
    }
    return false;
}

GSErrCode ShowIn3D(bool selectionOnly)
{
    GSErrCode result = NoError;
    // The null parameters are fine for these two codes, which do not read them.
    View3DAutomateCode(APICode(selectionOnly ? "SS3D" : "SA3D"), nullptr, nullptr, &result);
    return result;
}

// Fills in the kind, file type and binary flag that the other overload insists on, then calls it.
// The location is a local that save points to, so it has to live until that call returns.
GSErrCode SaveShownModel(const std::string& posixFile, bool materials)
{
    const std::u16string path = ToHostPath(posixFile);
    IO::Location location(path.c_str());
    API_FileSavePars save{};
    save.fileTypeID = APIFType_ObjectPart;
    save.file = &location;
    API_SavePars_Object object{};
    object.kind = 3;
    object.materials = materials;
    object.binaryModel = true;
    return SaveShownModel(&save, &object);
}

std::vector<API_Guid> ShownIn3D()
{
    return ShownGuids();
}

}  // namespace StandIn
