/*
 * Turns JSON values into typed C++ values and reports problems with the file name and a JSON
 * Pointer to the spot. The Read functions share one ContentReader: PathScope pushes a step onto
 * its path before a nested value is read and pops it afterwards, so an error raised in between
 * names that value. Readers return false on failure, and many carry on after a fault so that one
 * pass reports several. References to objects cannot be bound while the tree is still being built,
 * so they are queued with Defer and DeferCall. SetRoots must supply the finished roots before
 * Resolve looks up the targets and runs the queue.
 */
#include "engine/content/ContentReader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/content/AssetTypes.h"
#include "engine/content/Assets.h"
#include "engine/content/Resources.h"

namespace engine {

namespace {

// Escapes a key as JSON Pointer asks, so that a slash inside a key is not taken for a step of the
// path: "a/b~c" becomes "a~1b~0c". Working character by character in a single pass keeps the "~"
// of an inserted "~1" from being escaped again.
std::string EscapePointer(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// The kind of a JSON value in words, for "expected a number, got a string".
std::string KindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

// Hands `ok` back after reporting, so a caller can use it as a guard and leave at once, before it
// calls a getter that would throw on the wrong kind of value.
bool Expect(ContentReader& r, const Json& j, bool ok, const std::string& what) {
    if (!ok) r.Error("expected " + what + ", got " + KindOf(j));
    return ok;
}

// Empty parts are dropped, so leading, trailing and doubled slashes do not matter: "/A//B/" gives
// "A" and "B", and an empty path gives an empty list.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ContentReader
// ---------------------------------------------------------------------------------------------

ContentReader::ContentReader(std::string file) : file_(std::move(file)) {}

// The steps were escaped when pushed and are only joined here: "objects" and "0" give
// "/objects/0". The document root gives an empty string, which ErrorAt leaves out of its line.
std::string ContentReader::Path() const {
    std::string out;
    for (const auto& p : path_) out += "/" + p;
    return out;
}

void ContentReader::PushKey(const std::string& key) {
    path_.push_back(EscapePointer(key));
}

void ContentReader::PushIndex(size_t index) {
    path_.push_back(std::to_string(index));
}

void ContentReader::Pop() {
    if (!path_.empty()) path_.pop_back();
}

// Uses the path as it stands now, so it is only right while the scopes around the faulty value are
// still open. Work that runs later has to keep the path itself and use ErrorAt, as Resolve does.
void ContentReader::Error(const std::string& message) {
    ErrorAt(Path(), message);
}

void ContentReader::ErrorAt(const std::string& path, const std::string& message) {
    ++errors_;
    Log::Error(file_ + ": " + (path.empty() ? "" : path + ": ") + message);
}

// The roots are taken by value and not owned: a root the caller creates later is not seen here,
// and the objects must stay alive until Resolve is done. `scene` decides how FindObject reads the
// first part of a path. This call also switches on the acceptance of references.
void ContentReader::SetRoots(std::vector<SceneObject*> roots, bool scene) {
    roots_ = std::move(roots);
    scene_ = scene;
    acceptsReferences_ = true;
}

// Stores the current JSON path with the binding, because by the time Resolve runs the scopes that
// led here are closed. `bind` returns false when the object lacks what is wanted, and Resolve then
// reports `targetType` as missing.
void ContentReader::Defer(const std::string& objectPath, std::string targetType,
                          std::function<bool(SceneObject&)> bind) {
    pending_.push_back({Path(), objectPath, std::move(targetType), std::move(bind), {}});
}

// Unlike a binding from Defer, this callback returns nothing and reports its own problems. The
// empty type name and empty `bind` are what make Resolve take its other branch.
void ContentReader::DeferCall(const std::string& objectPath,
                              std::function<void(SceneObject&)> bind) {
    pending_.push_back({Path(), objectPath, "", {}, std::move(bind)});
}

// Walks down by name, and the first match wins among siblings of the same name. In a scene the
// first part selects a root, so "Player/Arm" is the child Arm of the root Player. In a template
// the walk starts at the single root, whose name is not part of the path, so "Arm/Hand" begins
// with a child of the root. Returns nullptr as soon as a part has no match.
SceneObject* ContentReader::FindObject(const std::string& objectPath) const {
    const std::vector<std::string> parts = SplitPath(objectPath);
    SceneObject* at = nullptr;
    size_t first = 0;
    if (scene_) {
        if (parts.empty()) return nullptr;
        for (SceneObject* r : roots_)
            if (r->name == parts[0]) {
                at = r;
                break;
            }
        first = 1;
    } else {
        at = roots_.empty() ? nullptr : roots_[0];
    }
    // `first` is 1 in a scene, where the root has used up the first part, and 0 in a template. A
    // "." stays on the same object, so in a template both "." and an empty path give the root
    // itself.
    for (size_t i = first; at && i < parts.size(); ++i) {
        if (parts[i] == ".") continue;
        SceneObject* next = nullptr;
        for (Transform* c : at->transform().children())
            if (c->gameObject().name == parts[i]) {
                next = &c->gameObject();
                break;
            }
        at = next;
    }
    return at;
}

void ContentReader::Resolve() {
    // Bindings may be added while resolving (none today); walk by index.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // A copy, not a reference: a callback that queues another binding may make the vector
        // reallocate, which would leave a reference dangling in the middle of the call.
        Pending p = pending_[i];
        SceneObject* o = FindObject(p.objectPath);
        if (!o) {
            ErrorAt(p.jsonPath, "no object at \"" + p.objectPath + "\"");
            continue;
        }
        if (p.bind) {
            if (!p.bind(*o))
                ErrorAt(p.jsonPath,
                        "no " + p.targetType + " on the object at \"" + p.objectPath + "\"");
        } else if (p.call) {
            // The call reports its own problems at its path.
            const auto saved = path_;
            // Puts the reader back at the place in the document where the call was written, so the
            // ordinary Read functions report there. The stored steps are already escaped, so they
            // are set directly and not pushed again through PushKey. The old path is restored
            // afterwards.
            path_ = SplitPath(p.jsonPath);
            p.call(*o);
            path_ = saved;
        }
    }
    // Each binding runs once. The callbacks hold raw pointers into the objects that were read, so
    // they must not outlive this pass.
    pending_.clear();
}

namespace content {

// ---------------------------------------------------------------------------------------------
// Path scopes and plain helpers
// ---------------------------------------------------------------------------------------------

PathScope::PathScope(ContentReader& r, size_t index) : r_(r) {
    r_.PushIndex(index);
}
PathScope::PathScope(ContentReader& r, const std::string& key) : r_(r) {
    r_.PushKey(key);
}
// Pop removes whatever step is last, so scopes must close in the reverse order of opening. Keeping
// them as local variables ensures that, also on an early return.
PathScope::~PathScope() {
    r_.Pop();
}

void ReportError(ContentReader& r, const std::string& message) {
    r.Error(message);
}

// Gives the name that error lines show for a type. A registered asset type goes by its registered
// name, any other by its demangled C++ name.
std::string TypeNameOf(const std::type_info& type) {
    if (const AssetType* a = FindAssetType(type)) return a->name;
    int status = 0;
    // The demangler allocates the buffer with malloc and leaves it to the caller, hence std::free
    // below. On failure the pointer is null, the raw name is used and freeing null does nothing.
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && d) ? d : type.name();
    std::free(d);
    // Content names types without their namespace.
    if (name.find('<') == std::string::npos) {
        // "engine::Light" becomes "Light". Names with template arguments skip this step, since the
        // last "::" may lie inside the angle brackets and cutting there would leave only a piece
        // of an argument.
        const size_t colon = name.rfind("::");
        if (colon != std::string::npos) name = name.substr(colon + 2);
    }
    return name;
}

bool Unsupported(ContentReader& r, const std::type_info& type) {
    r.Error("a field of type " + TypeNameOf(type) + " cannot be authored");
    return false;
}

// ---------------------------------------------------------------------------------------------
// Scalars
// ---------------------------------------------------------------------------------------------

bool ReadBool(ContentReader& r, const Json& j, bool& out) {
    if (!Expect(r, j, j.is_boolean(), "true or false")) return false;
    out = j.get<bool>();
    return true;
}

// Accepts any JSON number with a whole value, so 3.0 reads as 3 while 3.5 is an error. Both bounds
// are inclusive, and `out` is written only on success.
bool ReadInteger(ContentReader& r, const Json& j, long long& out, long long min, long long max) {
    if (!Expect(r, j, j.is_number(), "an integer")) return false;
    long long v = 0;
    // The unsigned case must be tested first, because is_number_integer is true for unsigned
    // numbers as well. Comparing before the cast keeps a huge value from wrapping:
    // 18446744073709551615 would otherwise turn into -1 and could pass the range check.
    if (j.is_number_unsigned()) {
        const auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(max)) {
            r.Error(std::to_string(u) + " is out of range [" + std::to_string(min) + ", " +
                    std::to_string(max) + "]");
            return false;
        }
        v = static_cast<long long>(u);
    } else if (j.is_number_integer()) {
        v = j.get<long long>();
    } else {
        const double d = j.get<double>();
        // The limits lie just inside the range of long long, about 9.223e18, because casting a
        // double beyond that range is undefined behaviour. The cast below may only follow this
        // check.
        if (d != std::floor(d) || d < -9.2e18 || d > 9.2e18) {
            r.Error("expected an integer, got " + j.dump());
            return false;
        }
        v = static_cast<long long>(d);
    }
    if (v < min || v > max) {
        r.Error(std::to_string(v) + " is out of range [" + std::to_string(min) + ", " +
                std::to_string(max) + "]");
        return false;
    }
    out = v;
    return true;
}

// Separate from ReadInteger because values above the long long maximum are valid here. `out` is
// assigned before the comparison with `max`, so after a false result its content must not be used.
bool ReadUnsigned(ContentReader& r, const Json& j, unsigned long long& out,
                  unsigned long long max) {
    if (!Expect(r, j, j.is_number(), "an integer")) return false;
    if (j.is_number_unsigned()) {
        out = j.get<unsigned long long>();
    } else if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        if (v < 0) {
            r.Error(std::to_string(v) + " is negative; expected a count");
            return false;
        }
        out = static_cast<unsigned long long>(v);
    } else {
        const double d = j.get<double>();
        // 1.8e19 is just below 2^64, about 1.845e19, which keeps the cast to unsigned long long
        // defined.
        if (d != std::floor(d) || d < 0 || d > 1.8e19) {
            r.Error("expected a whole number, got " + j.dump());
            return false;
        }
        out = static_cast<unsigned long long>(d);
    }
    if (out > max) {
        r.Error(std::to_string(out) + " is out of range [0, " + std::to_string(max) + "]");
        return false;
    }
    return true;
}

bool ReadNumber(ContentReader& r, const Json& j, double& out) {
    if (!Expect(r, j, j.is_number(), "a number")) return false;
    out = j.get<double>();
    return true;
}

bool ReadString(ContentReader& r, const Json& j, std::string& out) {
    if (!Expect(r, j, j.is_string(), "a string")) return false;
    out = j.get<std::string>();
    return true;
}

namespace {
// A number that a float holds; larger magnitudes are content faults, not infinities that would
// later spread through positions and physics.
bool ReadFloat(ContentReader& r, const Json& j, float& out) {
    double d = 0;
    if (!ReadNumber(r, j, d)) return false;
    // Written as a negated "<=" so that a NaN, for which every comparison is false, is refused
    // too. The check is made on the double, before the narrowing cast.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        r.Error(j.dump() + " is beyond the range of a float");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}
}  // namespace

// `out` must have room for `n` floats, and the array must have exactly that many elements. Reading
// stops at the first bad element, whose index is in the error path; the elements before it have
// already been written.
bool ReadFloats(ContentReader& r, const Json& j, float* out, int n) {
    const std::string what = "an array of " + std::to_string(n) + " numbers";
    if (!Expect(r, j, j.is_array(), what)) return false;
    if (j.size() != static_cast<size_t>(n)) {
        r.Error("expected " + what + ", got " + std::to_string(j.size()));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const Json& e = j[static_cast<size_t>(i)];
        PathScope s(r, static_cast<size_t>(i));
        if (!e.is_number()) {
            r.Error("expected a number, got " + KindOf(e));
            return false;
        }
        if (!ReadFloat(r, e, out[i])) return false;
    }
    return true;
}

bool ReadInts(ContentReader& r, const Json& j, int* out, int n) {
    const std::string what = "an array of " + std::to_string(n) + " integers";
    if (!Expect(r, j, j.is_array(), what)) return false;
    if (j.size() != static_cast<size_t>(n)) {
        r.Error("expected " + what + ", got " + std::to_string(j.size()));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        PathScope s(r, static_cast<size_t>(i));
        long long v = 0;
        if (!ReadInteger(r, j[static_cast<size_t>(i)], v, INT32_MIN, INT32_MAX)) return false;
        out[i] = static_cast<int>(v);
    }
    return true;
}

// The array length selects the form: four numbers are a quaternion, three are Euler angles in
// degrees.
bool ReadRotation(ContentReader& r, const Json& j, glm::quat& out) {
    if (j.is_array() && j.size() == 4) {
        float q[4];
        if (!ReadFloats(r, j, q, 4)) return false;
        // The glm constructor takes w first, so the last authored number moves to the front.
        const glm::quat v(q[3], q[0], q[1], q[2]);  // authored x, y, z, w
        const float len = glm::length(v);
        // The length is the divisor below, so a quaternion near zero is refused. Others need not
        // be of unit length: [0, 0, 0, 2] has length 2 and becomes the identity rotation.
        if (!(len > 1e-6f)) {
            r.Error("a rotation quaternion cannot be zero");
            return false;
        }
        out = v / len;
        return true;
    }
    float e[3];
    if (!j.is_array() || j.size() != 3) {
        r.Error("expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got " +
                (j.is_array() ? "an array of " + std::to_string(j.size()) : KindOf(j)));
        return false;
    }
    if (!ReadFloats(r, j, e, 3)) return false;
    out = EulerToQuat(glm::vec3(e[0], e[1], e[2]));
    return true;
}

namespace {
// Returns -1 for anything but a hex digit, which ReadColor tests before it accepts the pair.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ReadColor(ContentReader& r, const Json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Only 7 or 9 characters pass, so the digits after the "#" always come in whole pairs and
        // s[i + 1] in the loop stays inside the string.
        const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        int bytes[4] = {0, 0, 0, 255};
        bool digitsOk = shapeOk;
        // Each step reads one byte, with i at 1, 3, 5 and, for nine characters, 7. "#FF8000" gives
        // 255, 128 and 0, and the alpha keeps its preset 255.
        for (size_t i = 1; digitsOk && i < s.size(); i += 2) {
            const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) digitsOk = false;
            bytes[(i - 1) / 2] = hi * 16 + lo;
        }
        if (!digitsOk) {
            r.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
            return false;
        }
        out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // The alpha starts at 1, so an array of three numbers gives an opaque colour. The
        // components are not limited to 0 to 1 here.
        float c[4] = {0, 0, 0, 1};
        if (!ReadFloats(r, j, c, static_cast<int>(j.size()))) return false;
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    r.Error("expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\", got " + KindOf(j));
    return false;
}

namespace {
// A missing time is reported at the key itself, a bad one at its "time" field, which is why the
// scope opens only after the lookup.
bool ReadKeyTime(ContentReader& r, const Json& key, float& time) {
    auto it = key.find("time");
    if (it == key.end()) {
        r.Error("a gradient key needs a \"time\" from 0 to 1");
        return false;
    }
    PathScope s(r, std::string("time"));
    double t = 0;
    if (!ReadNumber(r, *it, t)) return false;
    if (t < 0.0 || t > 1.0) {
        r.Error("a gradient key time must lie in [0, 1], got " + it->dump());
        return false;
    }
    time = static_cast<float>(t);
    return true;
}

// Goes through all fields even after a fault, so that each unknown one gets its own error line. It
// does not notice missing fields; the callers check those.
bool CheckKeys(ContentReader& r, const Json& key, std::initializer_list<const char*> allowed) {
    bool ok = true;
    for (auto it = key.begin(); it != key.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) {
            r.Error("unknown field \"" + it.key() + "\"");
            ok = false;
        }
    }
    return ok;
}
}  // namespace

bool ReadGradient(ContentReader& r, const Json& j, Gradient& out) {
    // Filled on the side and copied to `out` only when everything was read, so a faulty gradient
    // leaves the old one in place.
    Gradient g;
    if (j.is_array()) {
        // Shorthand: colours spread evenly from 0 to 1; their alphas make the alpha keys.
        const size_t n = j.size();
        if (n == 0) {
            r.Error("a gradient needs at least one colour");
            return false;
        }
        for (size_t i = 0; i < n; ++i) {
            PathScope s(r, i);
            Color c;
            if (!ReadColor(r, j[i], c)) return false;
            // Three colours land at 0, 0.5 and 1. A single colour is handled apart, since n - 1
            // would be zero.
            const float t = n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1);
            g.colorKeys.push_back({c.WithAlpha(1.0f), t});
            g.alphaKeys.push_back({c.a, t});
        }
        out = g;
        return true;
    }
    if (!Expect(r, j, j.is_object(), "a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}"))
        return false;
    // Both lists are optional. A list that is not an array ends the reading, while a fault inside
    // one key only clears `ok`, so the remaining keys are still checked.
    bool ok = CheckKeys(r, j, {"colorKeys", "alphaKeys"});
    if (auto it = j.find("colorKeys"); it != j.end()) {
        PathScope s(r, std::string("colorKeys"));
        size_t n = 0;
        if (!ReadArraySize(r, *it, n)) return false;
        for (size_t i = 0; i < n; ++i) {
            PathScope e(r, i);
            const Json& key = (*it)[i];
            if (!Expect(r, key, key.is_object(), "a colour key {\"color\": ..., \"time\": ...}")) {
                ok = false;
                continue;
            }
            // The reading call stands before "&& ok" here and below. The other way round, the
            // first fault would short-circuit the later reads and their problems would go
            // unreported.
            ok = CheckKeys(r, key, {"color", "time"}) && ok;
            Gradient::ColorKey k;
            auto c = key.find("color");
            if (c == key.end()) {
                r.Error("a colour key needs a \"color\"");
                ok = false;
            } else {
                PathScope cs(r, std::string("color"));
                ok = ReadColor(r, *c, k.color) && ok;
            }
            ok = ReadKeyTime(r, key, k.time) && ok;
            g.colorKeys.push_back(k);
        }
    }
    if (auto it = j.find("alphaKeys"); it != j.end()) {
        PathScope s(r, std::string("alphaKeys"));
        size_t n = 0;
        if (!ReadArraySize(r, *it, n)) return false;
        for (size_t i = 0; i < n; ++i) {
            PathScope e(r, i);
            const Json& key = (*it)[i];
            if (!Expect(r, key, key.is_object(), "an alpha key {\"alpha\": ..., \"time\": ...}")) {
                ok = false;
                continue;
            }
            ok = CheckKeys(r, key, {"alpha", "time"}) && ok;
            Gradient::AlphaKey k;
            auto a = key.find("alpha");
            if (a == key.end()) {
                r.Error("an alpha key needs an \"alpha\"");
                ok = false;
            } else {
                PathScope as(r, std::string("alpha"));
                float v = 1;
                ok = ReadFloat(r, *a, v) && ok;
                k.alpha = v;
            }
            ok = ReadKeyTime(r, key, k.time) && ok;
            g.alphaKeys.push_back(k);
        }
    }
    if (ok) out = g;
    return ok;
}

// Takes a name, matched exactly, or a number. With an empty `names` table there is nothing to
// check against: any 32-bit number is accepted, and a name fails with the advice to give the
// number.
bool ReadEnum(ContentReader& r, const Json& j, long long& out,
              const std::vector<std::pair<std::string, long long>>& names,
              const std::type_info& enumType) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const auto& [n, v] : names)
            if (n == s) {
                out = v;
                return true;
            }
        std::string known;
        for (const auto& [n, v] : names) known += (known.empty() ? "" : ", ") + n;
        r.Error("\"" + s + "\" is not a value of " + TypeNameOf(enumType) +
                (known.empty() ? " (give its number)" : " (one of " + known + ")"));
        return false;
    }
    if (j.is_number()) {
        // The number goes straight into `out`, so when it matches no entry below, `out` holds the
        // refused value although the result is false.
        if (!ReadInteger(r, j, out, INT32_MIN, INT32_MAX)) return false;
        if (names.empty()) return true;
        for (const auto& [n, v] : names)
            if (v == out) return true;
        r.Error(std::to_string(out) + " is not a value of " + TypeNameOf(enumType));
        return false;
    }
    r.Error("expected a name or number of " + TypeNameOf(enumType) + ", got " + KindOf(j));
    return false;
}

bool ReadArraySize(ContentReader& r, const Json& j, size_t& n) {
    if (!Expect(r, j, j.is_array(), "an array")) return false;
    n = j.size();
    return true;
}

// `index` must be below the size that ReadArraySize gave, since the const operator[] of the JSON
// library does not check it.
const Json& ArrayElement(const Json& j, size_t index) {
    return j[index];
}

// ---------------------------------------------------------------------------------------------
// References
// ---------------------------------------------------------------------------------------------

bool ReadReference(ContentReader& r, const Json& j, const std::type_info& targetType,
                   std::function<bool(SceneObject&)> bind) {
    // Null succeeds without queuing a binding, so the field keeps the value it already has.
    if (j.is_null()) return true;
    if (!Expect(r, j, j.is_string(), "a path to an object (or null)")) return false;
    if (!r.AcceptsReferences()) {
        r.Error("object references are only possible inside templates and scenes");
        return false;
    }
    // Success here only means that the path was queued. Whether the object exists, and has the
    // wanted type on it, shows when Resolve runs.
    r.Defer(j.get<std::string>(), TypeNameOf(targetType), std::move(bind));
    return true;
}

// Runs in two stages: the loop reads the texts of each call into its slot, and the deferred
// callback later finds the method on the target and converts the argument to the kind that method
// takes.
bool ReadInspectorEvent(ContentReader& r, const Json& j, InspectorEvent& out) {
    if (j.is_null()) {
        out.persistentCalls.clear();
        return true;
    }
    size_t n = 0;
    if (!ReadArraySize(r, j, n)) return false;
    if (n > 0 && !r.AcceptsReferences()) {
        r.Error("persistent calls are only possible inside templates and scenes");
        return false;
    }
    out.persistentCalls.clear();
    // The list gets its final size before any slot address is taken. The callbacks keep pointers
    // to these elements, so `out` must be neither moved nor resized until Resolve has run.
    // Clearing first makes each slot start from its defaults.
    out.persistentCalls.resize(n);
    bool ok = true;
    for (size_t i = 0; i < n; ++i) {
        PathScope s(r, i);
        const Json& call = j[i];
        if (!Expect(r, call, call.is_object(),
                    "a call {\"target\": path, \"method\": name, \"argument\": value}")) {
            ok = false;
            continue;
        }
        if (!CheckKeys(r, call, {"target", "component", "method", "argument"})) ok = false;
        PersistentCall& pc = out.persistentCalls[i];
        std::string target = ".";
        if (auto t = call.find("target"); t != call.end()) {
            PathScope ts(r, std::string("target"));
            ok = ReadString(r, *t, target) && ok;
        }
        if (auto c = call.find("component"); c != call.end()) {
            PathScope cs(r, std::string("component"));
            ok = ReadString(r, *c, pc.component) && ok;
        }
        auto m = call.find("method");
        if (m == call.end()) {
            r.Error("a call needs a \"method\"");
            ok = false;
            continue;
        }
        {
            // The extra block closes this scope before DeferCall stores the path. The callback's
            // errors therefore point at the whole call, such as ".../0", and not at its "method".
            PathScope ms(r, std::string("method"));
            if (!ReadString(r, *m, pc.method)) {
                ok = false;
                continue;
            }
        }
        Json argument;  // null: no argument
        if (auto a = call.find("argument"); a != call.end()) argument = *a;
        PersistentCall* slot = &pc;
        ContentReader* reader = &r;
        // Checked against the target's methods once the whole item exists.
        r.DeferCall(target, [slot, reader, argument, target](SceneObject& o) {
            slot->target = Ref<SceneObject>(o);
            const MethodBase* method = nullptr;
            for (const auto& c : o.components()) {
                // With no component named, the components are searched in order and the first one
                // that has the method supplies it. With a name, components of another type are
                // skipped.
                if (!slot->component.empty() && c->Type().Name() != slot->component) continue;
                method = c->Type().FindMethod(slot->method);
                if (method) break;
            }
            if (!method) {
                reader->Error("no " + (slot->component.empty() ? "component" : slot->component) +
                              " on the object at \"" + target + "\" has a method \"" +
                              slot->method + "\"");
                return;
            }
            Argument& a = slot->argument;
            const Argument::Kind kind = method->ArgumentKind();
            const std::string where = "\"" + slot->method + "\"";
            // The method decides how the argument is read, so the same JSON value 1 is fine for an
            // Int or Float method and an error for a Bool one. A null argument counts as none
            // given.
            if (kind == Argument::Kind::None) {
                if (!argument.is_null()) reader->Error(where + " takes no argument");
                a = Argument();
            } else if (argument.is_null()) {
                reader->Error(where + " needs an argument");
            } else if (kind == Argument::Kind::Int) {
                long long v = 0;
                if (ReadInteger(*reader, argument, v, INT32_MIN, INT32_MAX))
                    a = Argument::Int(static_cast<int>(v));
            } else if (kind == Argument::Kind::Float) {
                float v = 0;
                if (ReadFloat(*reader, argument, v)) a = Argument::Float(v);
            } else if (kind == Argument::Kind::Bool) {
                bool v = false;
                if (ReadBool(*reader, argument, v)) a = Argument::Bool(v);
            } else if (kind == Argument::Kind::String) {
                std::string v;
                if (ReadString(*reader, argument, v)) a = Argument::String(v);
            }
        });
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Assets and records
// ---------------------------------------------------------------------------------------------

std::shared_ptr<Asset> ReadInlineAsset(ContentReader& r, const Json& j);

// Null clears the reference, an object is an asset written in place, and a string is a content
// path. The placeholder only stands in for a path that gave no asset; a faulty inline asset fails
// the read.
bool ReadAsset(ContentReader& r, const Json& j, std::shared_ptr<Asset>& out,
               const std::function<std::shared_ptr<Asset>()>& placeholder) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (j.is_object()) {
        out = ReadInlineAsset(r, j);
        return out != nullptr;
    }
    if (!Expect(r, j, j.is_string(), "a content path of an asset (or an inline asset, or null)"))
        return false;
    const std::string path = j.get<std::string>();
    bool missing = false;
    out = Resources::LoadAssetQuiet(path, missing);
    if (!out && placeholder) {
        // A file that did not load was told by its loader; a missing one is told here, once.
        static std::set<std::string> told;
        // The set is static, so a missing path is told once per run, whichever document names it.
        // The line goes to Log::Error and not through the reader: the read succeeds with the
        // placeholder, so it must not add to the error count.
        if (missing && told.insert(path).second)
            Log::Error(r.File() + ": " + r.Path() + ": no asset at \"" + path +
                       "\"; a placeholder stands in");
        out = placeholder();
        return out != nullptr;
    }
    if (!out) {
        r.Error(missing ? "no asset at \"" + path + "\"" : "asset \"" + path + "\" did not load");
        return false;
    }
    return true;
}

std::shared_ptr<Asset> ReadInlineAsset(ContentReader& r, const Json& j) {
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) {
        r.Error("an asset needs a \"type\" naming its asset type");
        return nullptr;
    }
    const AssetType* type = FindAssetType(t->get<std::string>());
    if (!type) {
        PathScope s(r, std::string("type"));
        r.Error("unknown asset type \"" + t->get<std::string>() + "\"");
        return nullptr;
    }
    std::shared_ptr<Asset> a = type->create();
    // "type" is passed as the key to skip because it selects the asset type and is not one of its
    // fields; ReadStruct would report it as unknown.
    if (!ReadStruct(r, j, a.get(), *type->fields, "type")) return nullptr;
    // Comes after all fields are read, so OnLoaded sees the complete asset. If it refuses, its
    // reason is reported and the asset is dropped without being registered.
    if (std::string why; !a->OnLoaded(why)) {
        r.Error(why);
        return nullptr;
    }
    // An inline asset has no file of its own, so its path joins the document and the position in
    // it, in the form "file.json#/objects/0/...".
    a->path = r.File() + "#" + r.Path();
    Assets::Add(a);
    return a;
}

// Wraps the field's reader in one that checks the result. The old reader is copied first because
// field.read is replaced, and the new one has to call the old one and not itself. Limits set twice
// on a field both apply.
void LimitRange(StructField& field, double min, double max) {
    if (!field.number) return;  // only numbers have a range
    auto read = field.read;
    auto number = field.number;
    field.read = [read, number, min, max](void* o, const Json& j, ContentReader& r) {
        if (!read(o, j, r)) return false;
        // The value is taken back from the object after reading, so the check sees what was
        // actually stored. Both ends are allowed, and a refused value has already been written to
        // the field.
        const double v = number(o);
        if (v < min || v > max) return OutsideRange(r, j, min, max);
        return true;
    };
}

bool OutsideRange(ContentReader& r, const Json& j, double min, double max) {
    std::ostringstream s;
    // A stream prints the limits briefly, as in "1.5 is outside [0, 1]", where std::to_string
    // would give six decimals.
    s << j.dump() << " is outside [" << min << ", " << max << "]";
    r.Error(s.str());
    return false;
}

// The document drives the loop: fields it does not mention keep the values already in `object`,
// and none is required here. `object` must be of the type that `fields` was made for, since the
// readers only get a void pointer.
bool ReadStruct(ContentReader& r, const Json& j, void* object, const StructFields& fields,
                const char* skipKey) {
    if (!Expect(r, j, j.is_object(), "an object of fields")) return false;
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (skipKey && it.key() == skipKey) continue;
        const StructField* field = nullptr;
        for (const auto& f : fields)
            if (f.name == it.key()) {
                field = &f;
                break;
            }
        if (!field) {
            r.Error("unknown field \"" + it.key() + "\"");
            ok = false;
            continue;
        }
        PathScope s(r, it.key());
        // The read comes before "&& ok" so that later fields are still read and reported after a
        // fault. On a false result the object may be partly filled and should be discarded.
        ok = field->read(object, it.value(), r) && ok;
    }
    return ok;
}

}  // namespace content

}  // namespace engine
