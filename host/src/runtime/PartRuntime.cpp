// host/src/runtime/PartRuntime.cpp - parts evaluated with their parameters, cached; placed objects.
//
// Part files are read once per content (path, size, time, the library's write count); models
// and drawings once per part content and parameter values. The caches hold a few entries each,
// so a plan of many objects of a few parts reads each part once.
#include "PartRuntime.h"
#include "LibraryStore.h"
#include "StandIn.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <list>
#include <utility>

namespace StandIn {

namespace {

// A caller at depth 7 can still call a macro; one at depth 8 is refused.
constexpr int kMacroDepth = 8;
constexpr size_t kCacheEntries = 8;

// A small cache that keeps the most recently used entries.
template <typename Value>
class RecentCache {
public:
    // A hit moves to the front, which keeps the list ordered by last use. Splicing relinks the
    // entry without copying it. The pointer is good until the entry is pushed out or cleared, so
    // callers copy the shared pointer straight away.
    const Value* Find(const std::string& key)
    {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) {
                entries_.splice(entries_.begin(), entries_, it);
                return &entries_.front().second;
            }
        return nullptr;
    }
    // Adds without looking for the key, so it belongs after a Find that missed. The ninth entry
    // pushes out the one unused for longest.
    void Put(const std::string& key, Value value)
    {
        entries_.emplace_front(key, std::move(value));
        if (entries_.size() > kCacheEntries)
            entries_.pop_back();
    }
    void Clear() { entries_.clear(); }

private:
    std::list<std::pair<std::string, Value>> entries_;
};

// The values are shared pointers to constant data: a result in use outlives its entry here, and
// nobody who holds one can alter it for the others.
struct RuntimeState {
    RecentCache<std::shared_ptr<const PartFile::Part>> parts;
    RecentCache<std::shared_ptr<const PartModel>> models;
    RecentCache<std::shared_ptr<const Drawing2D>> drawings;
};

RuntimeState& Runtime()
{
    static RuntimeState state;
    return state;
}

// Folds the letters A to Z and leaves every other character alone.
char16_t Fold(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Going through UInt8 keeps bytes above 127 from turning negative before they are
               // widened. Names are compared byte by byte, so "offset_z" matches "offset_Z", while
               // accented letters must agree exactly.
               return Fold(char16_t(UInt8(x))) == Fold(char16_t(UInt8(y)));
           });
}

// The part of an index with the key of its file's content; false when there is none.
bool LoadIndexed(Int32 libInd, std::shared_ptr<const PartFile::Part>* part, std::string* key)
{
    const LibraryPart* known = PartAt(libInd);
    if (known == nullptr || !PartIsPresent(*known) || !known->isPartFile)
        return false;
    // The forms with an error code are used so that a file that cannot be examined does not throw
    // here.
    std::error_code error;
    const auto size = std::filesystem::file_size(known->file, error);
    const auto time = std::filesystem::last_write_time(known->file, error);
    *key = NormalPath(known->file) + "|" + std::to_string(size) + "|" +
           std::to_string(time.time_since_epoch().count()) + "|" +
           std::to_string(LibraryGeneration());
    // A file that has changed gets a new key and misses; the entry under the old key simply ages
    // out.
    if (const auto* cached = Runtime().parts.Find(*key)) {
        *part = *cached;
        return true;
    }
    auto read = std::make_shared<PartFile::Part>();
    if (LoadPart(libInd, read.get()) != NoError)
        return false;
    *part = read;
    // Stored after a successful load, so a failed one is tried again next time.
    Runtime().parts.Put(*key, *part);
    return true;
}

// A key of the parameter values.
std::string ParamsKey(const ScriptParams& params)
{
    // The written form of the whole list serves as the key, so a change to any value it holds
    // leads to another entry. Building the string from a range keeps zero bytes in it.
    const PartFile::Bytes bytes = PartFile::WriteParams(params.All());
    return std::string(bytes.begin(), bytes.end());
}

std::string ScriptText(const PartFile::Part& part, UInt32 type, bool* present)
{
    // The present flag tells a part without this script from one whose script is empty; the text
    // is empty in both cases.
    const PartFile::Section* section = PartFile::FindSection(part, type, 0);
    *present = section != nullptr;
    return section ? std::string(section->data.begin(), section->data.end()) : std::string();
}

constexpr UInt32 kScript2D = (UInt32('2') << 24) | (UInt32('D') << 16) | (UInt32('S') << 8) |
                             UInt32('C');
constexpr UInt32 kScript3D = (UInt32('3') << 24) | (UInt32('D') << 16) | (UInt32('S') << 8) |
                             UInt32('C');

// The part's own parameters (none without a parameter section).
bool DefaultParams(const PartFile::Part& part, std::vector<PartFile::Param>* params,
                   std::string* error)
{
    // A missing section counts as success and leaves params as it was; false means that a section
    // is there but cannot be read.
    const PartFile::Section* pard = PartFile::FindSection(part, PartFile::kParamSection, 0);
    return pard == nullptr || PartFile::ReadParams(pard->data, params, error);
}

// The context of a placed object: its part and its parameters (the memo's, else the part's).
bool PlacedContext(const StoredElement& stored, PartContext* context, std::string* error)
{
    // Returns without setting a text when the part cannot be loaded. ObjectSymbol and ObjectBody
    // clear the error first, so their callers then see false with an empty one.
    if (!LoadIndexed(stored.element.object.libInd, &context->part, &context->fileKey))
        return false;
    std::vector<PartFile::Param> params;
    bool present = false;
    if (!ElementParams(stored, &params, &present)) {
        *error = "the element's parameters are damaged";
        return false;
    }
    // The part's defaults stand in just when the element carries no parameters; the two lists are
    // not merged.
    if (!present && !DefaultParams(*context->part, &params, error))
        return false;
    context->params = ScriptParams(std::move(params));
    return true;
}

// Plan placement of a placed object: moved to its position, turned by its angle, mirrored.
API_Coord Place(const API_ObjectType& object, const API_Coord& p)
{
    // The order is mirror, turn, move: x changes sign in the object's own axes before the turn.
    // Mirrored and turned by 90 degrees, the point (1, 0) lands at pos plus (0, -1). ObjectBody
    // builds the same map as a matrix, and the two must agree or plan and 3D drift apart.
    const double c = std::cos(object.angle);
    const double s = std::sin(object.angle);
    const double x = object.reflected ? -p.x : p.x;
    return {object.pos.x + c * x - s * p.y, object.pos.y + s * x + c * p.y};
}

std::string PartName(const PartContext& context)
{
    return ToUtf8(context.part->name);
}

}  // namespace

const PartFile::Param* ScriptParams::Find(std::string_view name) const
{
    // The first match wins. The result points into the list, so a later SetNumber that adds a
    // parameter can make it invalid.
    for (const PartFile::Param& p : params_)
        if (SameName(p.name, name))
            return &p;
    return nullptr;
}

double ScriptParams::Number(std::string_view name, double fallback) const
{
    const PartFile::Param* p = Find(name);
    // An array gives its first cell. A missing name, a text or an empty list gives the fallback.
    return p != nullptr && !p->IsText() && !p->numbers.empty() ? p->numbers[0] : fallback;
}

std::u16string ScriptParams::Text(std::string_view name) const
{
    const PartFile::Param* p = Find(name);
    return p != nullptr && p->IsText() && !p->texts.empty() ? p->texts[0] : std::u16string();
}

void ScriptParams::SetNumber(std::string_view name, double value)
{
    // Overwrites the first cell and leaves the rest of an array alone. When no number goes by that
    // name, one is added at the end.
    for (PartFile::Param& p : params_)
        if (SameName(p.name, name) && !p.IsText() && !p.numbers.empty()) {
            p.numbers[0] = value;
            return;
        }
    PartFile::Param p;
    p.name = std::string(name);
    p.type = 2;  // a length
    p.numbers = {value};
    params_.push_back(std::move(p));
}

bool PartModelOf(const PartContext& context, std::shared_ptr<const PartModel>* model,
                 std::string* error)
{
    const std::string key = context.fileKey + "|3D|" + ParamsKey(context.params);
    if (const auto* cached = Runtime().models.Find(key)) {
        *model = *cached;
        return true;
    }
    bool present = false;
    const std::string text = ScriptText(*context.part, kScript3D, &present);
    auto made = std::make_shared<PartModel>();
    // A part without a 3D script passes as an empty model, which is cached like any other.
    if (present && !Run3DScript(context, text, made.get(), error)) {
        *error = PartName(context) + " 3D script: " + *error;
        // Nothing is cached on failure, so the script runs again at the next request. When the
        // failure comes from a macro, its own name is already in the text and this one goes in
        // front of it.
        return false;
    }
    *model = made;
    Runtime().models.Put(key, *model);
    return true;
}

namespace {

// The object part named name with its default parameters.
bool DefaultContext(const std::u16string& name, PartContext* context, std::string* error)
{
    const Int32 index = FindPartIndex(name, LibType_Object);
    // Index 0 means that no such part was found, and the test comes first so that it is not looked
    // up.
    if (index == 0 || !LoadIndexed(index, &context->part, &context->fileKey)) {
        *error = "no macro " + ToUtf8(name);
        return false;
    }
    std::vector<PartFile::Param> params;
    if (!DefaultParams(*context->part, &params, error))
        return false;
    context->params = ScriptParams(std::move(params));
    return true;
}

}  // namespace

bool PartDefaults(const std::u16string& name, ScriptParams* out, std::string* error)
{
    // Works on a context of its own, so out stays untouched on failure.
    PartContext context;
    if (!DefaultContext(name, &context, error))
        return false;
    *out = std::move(context.params);
    return true;
}

bool CallMacro(const PartContext& caller, const std::u16string& name,
               const std::vector<std::string>& passed, std::shared_ptr<const PartModel>* model,
               std::string* error)
{
    // Ends a chain of macros that call each other in a circle, which would otherwise recurse
    // without end.
    if (caller.depth + 1 > kMacroDepth) {
        *error = "macros call deeper than " + std::to_string(kMacroDepth);
        return false;
    }
    PartContext context;
    context.depth = caller.depth + 1;
    if (!DefaultContext(name, &context, error))
        return false;
    // Just the first number of each name is handed on. A name the caller lacks, or holds as a
    // text, keeps the macro's default. The values end up in the model's key, so calls with
    // different numbers get models of their own.
    for (const std::string& p : passed)
        if (const PartFile::Param* value = caller.params.Find(p);
            value != nullptr && !value->IsText() && !value->numbers.empty())
            context.params.SetNumber(p, value->numbers[0]);
    return PartModelOf(context, model, error);
}

std::vector<ObjectNode> ObjectNodes(const StoredElement& stored)
{
    std::vector<ObjectNode> nodes;
    if (stored.element.header.typeID != API_ObjectID)
        return nodes;
    Drawing2D symbol;
    std::string error;
    // Any failure gives an empty list and the error text is dropped. The points come back already
    // placed, so the nodes are in plan coordinates.
    if (!ObjectSymbol(stored, &symbol, &error))
        return nodes;
    for (const Prim2D& prim : symbol.prims)
        if (prim.kind == Prim2D::Kind::Point && prim.node > 0 && !prim.points.empty())
            nodes.push_back({prim.points[0], prim.node});
    return nodes;
}

bool ObjectSymbol(const StoredElement& stored, Drawing2D* out, std::string* error)
{
    error->clear();
    out->prims.clear();
    PartContext context;
    if (!PlacedContext(stored, &context, error))
        return false;
    // The cached drawing is in the part's own coordinates, without position or angle, so objects
    // with equal parameters share it wherever they stand.
    const std::string key = context.fileKey + "|2D|" + ParamsKey(context.params);
    std::shared_ptr<const Drawing2D> drawing;
    if (const auto* cached = Runtime().drawings.Find(key)) {
        drawing = *cached;
    } else {
        bool present = false;
        const std::string text = ScriptText(*context.part, kScript2D, &present);
        // A part without a 2D script gives false with an empty error, which sets it apart from a
        // script that failed.
        if (!present)
            return false;
        auto made = std::make_shared<Drawing2D>();
        if (!Run2DScript(context, text, made.get(), error)) {
            *error = PartName(context) + " 2D script: " + *error;
            return false;
        }
        drawing = made;
        Runtime().drawings.Put(key, drawing);
    }
    out->prims.reserve(drawing->prims.size());
    for (const Prim2D& prim : drawing->prims) {
        // A copy, because the cached drawing is shared and has to stay unplaced.
        Prim2D placed = prim;
        for (API_Coord& p : placed.points)
            p = Place(stored.element.object, p);
        // Texts turn with the object and keep reading left to right when it is mirrored.
        placed.angle = stored.element.object.angle +
                       (stored.element.object.reflected ? -prim.angle : prim.angle);
        out->prims.push_back(std::move(placed));
    }
    return true;
}

bool ObjectBody(const StoredElement& stored, double storyLevel, SharedBody* out,
                std::string* error)
{
    error->clear();
    out->reset();
    PartContext context;
    if (!PlacedContext(stored, &context, error))
        return false;
    std::shared_ptr<const PartModel> model;
    if (!PartModelOf(context, &model, error))
        return false;
    // Nothing to show is reported as false with no error text, unlike a failed script.
    if (model->bodies.empty())
        return false;
    const API_ObjectType& object = stored.element.object;
    const double c = std::cos(object.angle);
    const double s = std::sin(object.angle);
    const double mirror = object.reflected ? -1.0 : 1.0;
    Transform3D t;
    // The matrix form of Place: mirror first, then turn, then shift. At angle 0 and mirrored, x
    // becomes pos.x - x and y becomes pos.y + y. The determinant is then -1, which makes
    // TransformBody turn the polygons round.
    t.m[0][0] = c * mirror, t.m[0][1] = -s, t.m[0][3] = object.pos.x;
    t.m[1][0] = s * mirror, t.m[1][1] = c, t.m[1][3] = object.pos.y;
    // Height is just shifted: m[2][2] keeps its starting value of 1.
    t.m[2][3] = storyLevel + object.level;
    PartModel placed;
    // Empty bodies are left out, so that vertices without faces or edges do not stretch the box of
    // the merged body.
    for (const ModelBody& body : model->bodies)
        if (!body.Empty())
            placed.bodies.push_back(TransformBody(body, t));
    if (placed.bodies.empty())
        return false;
    *out = std::make_shared<Body>(BodyFromModel(placed));
    return true;
}

void ResetPartRuntime()
{
    // Bodies and drawings already handed out stay valid, since their holders share ownership or
    // have copies. The next request reads the part and runs its scripts again.
    Runtime().parts.Clear();
    Runtime().models.Clear();
    Runtime().drawings.Clear();
}

}  // namespace StandIn
