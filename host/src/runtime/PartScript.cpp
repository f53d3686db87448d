// host/src/runtime/PartScript.cpp - the statements of parts' 2D and 3D scripts.
//
// A script is lines of one statement each (ended by CR LF or LF); "!" starts a comment that
// runs to the end of the line; statement and parameter names are read without regard to case,
// arguments are separated by commas. 3D statements:
//   MULX e | MULY e | MULZ e | ADDX e | ADDY e | ADDZ e
//       a scaling or shift that applies to everything the script makes after it; of several,
//       the later one acts first on the model (nearest to it)
//   DEL n          drops the n latest of them
//   BINARY m[, s]  the model of the part's section '3DBN' number s (1 when left out), with its
//                  materials (m = 0) or with material 0 (m = 1)
//   NATIVE name    what the stand-in's routine of that name makes
//   END            ends the script
// 2D statements:
//   PROJECT2 v, a, m  the part's own 3D model seen from above (v = 3; other views are not
//                  drawn by this host), turned by a - 270 degrees: lines along the edges of
//                  what faces up and along the loose edges, each once; m is read, not used
//   NATIVE name | END
// Expressions: numbers (a point for decimals, an optional exponent), parameter names, + - * /,
// unary signs and parentheses; a division by zero or a result that is not finite is an error.
#include "PartRuntime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace StandIn {

namespace {

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '~';
}

class Expression {
public:
    Expression(std::string_view text, const ScriptParams& params) : text_(text), params_(params)
    {
    }

    bool Evaluate(double* value, std::string* error)
    {
        error_.clear();
        *value = Sum();
        Blanks();
        if (error_.empty() && at_ != text_.size())
            error_ = "unexpected \"" + std::string(text_.substr(at_)) + "\"";
        if (error_.empty() && !std::isfinite(*value))
            error_ = "the value is not finite";
        *error = error_;
        return error_.empty();
    }

private:
    void Blanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
            ++at_;
    }
    bool Take(char c)
    {
        Blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    double Sum()
    {
        double v = Product();
        while (error_.empty()) {
            if (Take('+'))
                v += Product();
            else if (Take('-'))
                v -= Product();
            else
                break;
        }
        return v;
    }
    double Product()
    {
        double v = Unary();
        while (error_.empty()) {
            if (Take('*')) {
                v *= Unary();
            } else if (Take('/')) {
                const double d = Unary();
                if (d == 0.0 && error_.empty())
                    error_ = "division by zero";
                v = error_.empty() ? v / d : 0.0;
            } else {
                break;
            }
        }
        return v;
    }
    double Unary()
    {
        if (++depth_ > 64) {
            error_ = "expression nested too deep";
            return 0.0;
        }
        double v = 0.0;
        if (Take('-'))
            v = -Unary();
        else if (Take('+'))
            v = Unary();
        else
            v = Primary();
        --depth_;
        return v;
    }
    double Primary()
    {
        if (!error_.empty())
            return 0.0;
        if (Take('(')) {
            const double v = Sum();
            if (error_.empty() && !Take(')'))
                error_ = "a \")\" is missing";
            return v;
        }
        Blanks();
        if (at_ >= text_.size()) {
            error_ = "a value is missing";
            return 0.0;
        }
        const char c = text_[at_];
        if ((c >= '0' && c <= '9') || c == '.') {
            double v = 0.0;
            const char* begin = text_.data() + at_;
            const auto [end, ec] =
                std::from_chars(begin, text_.data() + text_.size(), v, std::chars_format::general);
            if (ec != std::errc() || end == begin) {
                error_ = "bad number \"" + std::string(text_.substr(at_)) + "\"";
                return 0.0;
            }
            at_ += size_t(end - begin);
            return v;
        }
        if (!IsNameChar(c)) {
            error_ = std::string("unexpected \"") + c + "\"";
            return 0.0;
        }
        const size_t from = at_;
        while (at_ < text_.size() && IsNameChar(text_[at_]))
            ++at_;
        const std::string_view name = text_.substr(from, at_ - from);
        const PartFile::Param* p = params_.Find(name);
        if (p == nullptr || p->IsText() || p->numbers.empty()) {
            error_ = (p == nullptr ? "unknown name " : "not a number: ") + std::string(name);
            return 0.0;
        }
        return p->numbers[0];
    }

    std::string_view text_;
    const ScriptParams& params_;
    size_t at_ = 0;
    int depth_ = 0;
    std::string error_;
};

// One statement: its name (upper case) and its arguments' texts.
struct Statement {
    size_t line = 0;
    std::string name;
    std::vector<std::string> args;
};

std::string TrimBlanks(std::string_view s)
{
    size_t a = 0;
    size_t b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t'))
        --b;
    return std::string(s.substr(a, b - a));
}

std::vector<Statement> Statements(const std::string& text)
{
    std::vector<Statement> out;
    size_t line = 0;
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view row(text.data() + at, end - at);
        ++line;
        at = end + 1;
        if (!row.empty() && row.back() == '\r')
            row.remove_suffix(1);
        if (const size_t bang = row.find('!'); bang != std::string_view::npos)
            row = row.substr(0, bang);
        const std::string trimmed = TrimBlanks(row);
        if (trimmed.empty())
            continue;
        Statement s;
        s.line = line;
        size_t name = 0;
        while (name < trimmed.size() && IsNameChar(trimmed[name]))
            ++name;
        s.name = Upper(trimmed.substr(0, name));
        const std::string rest = TrimBlanks(std::string_view(trimmed).substr(name));
        if (!rest.empty()) {
            size_t from = 0;
            for (size_t i = 0; i <= rest.size(); ++i)
                if (i == rest.size() || rest[i] == ',') {
                    s.args.push_back(TrimBlanks(std::string_view(rest).substr(from, i - from)));
                    from = i + 1;
                }
        }
        out.push_back(std::move(s));
    }
    return out;
}

bool Fail(const Statement& s, std::string* error, const std::string& text)
{
    *error = "line " + std::to_string(s.line) + ": " + s.name + ": " + text;
    return false;
}

// The statement's arguments as numbers; false with *error for a wrong count or a bad value.
bool Numbers(const Statement& s, const ScriptParams& params, size_t least, size_t most,
             std::vector<double>* values, std::string* error)
{
    if (s.args.size() < least || s.args.size() > most)
        return Fail(s, error,
                    "takes " + std::to_string(least) +
                        (most > least ? " to " + std::to_string(most) : "") + " values, " +
                        std::to_string(s.args.size()) + " given");
    values->clear();
    for (const std::string& arg : s.args) {
        double v = 0.0;
        std::string why;
        if (!Expression(arg, params).Evaluate(&v, &why))
            return Fail(s, error, why);
        values->push_back(v);
    }
    return true;
}

bool WholeNumber(double v, double lo, double hi)
{
    return v == std::floor(v) && v >= lo && v <= hi;
}

// NATIVE name: the routine, or false.
bool Native(const Statement& s, const NativeScript** native, std::string* error)
{
    std::string name = s.args.size() == 1 ? s.args[0] : std::string();
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    if (s.args.size() != 1 || name.empty())
        return Fail(s, error, "takes the name of a routine");
    *native = FindNativeScript(name);
    return *native != nullptr || Fail(s, error, "no routine " + name);
}

void AppendModel(PartModel* out, const PartModel& model, const Transform3D& t, bool materials)
{
    for (const ModelBody& body : model.bodies) {
        ModelBody moved = TransformBody(body, t);
        if (!materials) {
            std::fill(moved.topMaterials.begin(), moved.topMaterials.end(), Int16(0));
            std::fill(moved.polygonMaterials.begin(), moved.polygonMaterials.end(), Int16(0));
        }
        out->bodies.push_back(std::move(moved));
    }
}

// The edges of a model seen from above, each once, turned by angle (radians).
void ProjectFromAbove(const PartModel& model, double angle, Drawing2D* out)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (const ModelBody& body : model.bodies) {
        std::vector<UInt64> keys;
        const auto side = [&](UInt32 a, UInt32 b) {
            keys.push_back(a < b ? (UInt64(a) << 32) | b : (UInt64(b) << 32) | a);
        };
        for (const auto& t : body.top)
            for (size_t i = 0; i < 3; ++i)
                side(t[i], t[(i + 1) % 3]);
        UInt32 begin = 0;
        for (UInt32 end : body.polygonEnds) {
            double area = 0.0;
            const API_Coord3D& o = body.vertices[body.corners[begin]];
            for (UInt32 i = begin + 1; i + 1 < end; ++i) {
                const API_Coord3D& a = body.vertices[body.corners[i]];
                const API_Coord3D& b = body.vertices[body.corners[i + 1]];
                area += (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
            }
            if (area > 0.0)
                for (UInt32 i = begin; i < end; ++i)
                    side(body.corners[i], body.corners[i + 1 < end ? i + 1 : begin]);
            begin = end;
        }
        for (const auto& e : body.edges)
            side(e[0], e[1]);
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (UInt64 key : keys) {
            Prim2D line;
            for (UInt32 v : {UInt32(key >> 32), UInt32(key & 0xFFFFFFFFu)}) {
                const API_Coord3D& p = body.vertices[v];
                line.points.push_back({c * p.x - s * p.y, s * p.x + c * p.y});
            }
            out->prims.push_back(std::move(line));
        }
    }
}

}  // namespace

bool Run3DScript(const PartContext& context, const std::string& text, PartModel* out,
                 std::string* error)
{
    out->bodies.clear();
    std::vector<Transform3D> stack;
    const auto current = [&] {
        Transform3D t;
        for (const Transform3D& m : stack)
            t = t.Then(m);
        return t;
    };
    std::vector<double> v;
    for (const Statement& s : Statements(text)) {
        const std::string& n = s.name;
        if (n == "END")
            break;
        if (n == "MULX" || n == "MULY" || n == "MULZ" || n == "ADDX" || n == "ADDY" ||
            n == "ADDZ") {
            if (!Numbers(s, context.params, 1, 1, &v, error))
                return false;
            const int axis = n[3] - 'X';
            Transform3D t;
            if (n[0] == 'M')
                t.m[axis][axis] = v[0];
            else
                t.m[axis][3] = v[0];
            stack.push_back(t);
            continue;
        }
        if (n == "DEL") {
            if (!Numbers(s, context.params, 1, 1, &v, error))
                return false;
            if (!WholeNumber(v[0], 0.0, double(stack.size())))
                return Fail(s, error,
                            "cannot drop " + std::to_string(v[0]) + " of " +
                                std::to_string(stack.size()) + " transformations");
            stack.resize(stack.size() - size_t(v[0]));
            continue;
        }
        if (n == "BINARY") {
            if (!Numbers(s, context.params, 1, 2, &v, error))
                return false;
            const double section = v.size() > 1 ? v[1] : 1.0;
            if (!WholeNumber(v[0], 0.0, 1.0) || !WholeNumber(section, 0.0, 32767.0))
                return Fail(s, error, "takes mode 0 or 1 and a section number");
            const PartFile::Section* found =
                PartFile::FindSection(*context.part, kModelSection, Int16(section));
            if (found == nullptr)
                return Fail(s, error, "the part has no model section " +
                                          std::to_string(Int32(section)));
            PartModel model;
            std::string why;
            if (!ReadModel(found->data, &model, &why))
                return Fail(s, error, why);
            AppendModel(out, model, current(), v[0] == 0.0);
            continue;
        }
        if (n == "NATIVE") {
            const NativeScript* native = nullptr;
            if (!Native(s, &native, error))
                return false;
            if (native->model3D == nullptr)
                continue;
            PartModel model;
            std::string why;
            if (!native->model3D(context, &model, &why))
                return Fail(s, error, why);
            AppendModel(out, model, current(), true);
            continue;
        }
        return Fail(s, error, "not a statement of 3D scripts");
    }
    return true;
}

bool Run2DScript(const PartContext& context, const std::string& text, Drawing2D* out,
                 std::string* error)
{
    out->prims.clear();
    std::vector<double> v;
    for (const Statement& s : Statements(text)) {
        const std::string& n = s.name;
        if (n == "END")
            break;
        if (n == "PROJECT2") {
            if (!Numbers(s, context.params, 3, 3, &v, error))
                return false;
            if (v[0] != 3.0)
                return Fail(s, error, "only the view from above (3) is drawn");
            std::shared_ptr<const PartModel> model;
            std::string why;
            if (!PartModelOf(context, &model, &why))
                return Fail(s, error, why);
            ProjectFromAbove(*model, (v[1] - 270.0) * std::numbers::pi / 180.0, out);
            continue;
        }
        if (n == "NATIVE") {
            const NativeScript* native = nullptr;
            if (!Native(s, &native, error))
                return false;
            Drawing2D drawn;
            std::string why;
            if (native->draw2D != nullptr && !native->draw2D(context, &drawn, &why))
                return Fail(s, error, why);
            out->prims.insert(out->prims.end(), drawn.prims.begin(), drawn.prims.end());
            continue;
        }
        return Fail(s, error, "not a statement of 2D scripts");
    }
    return true;
}

}  // namespace StandIn
