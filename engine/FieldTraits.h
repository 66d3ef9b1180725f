#pragma once
// How one authored field of a component (or asset, or plain record) is copied when a hierarchy is
// instantiated, and how it is read from content.
//
// Copy: references to objects inside the copied hierarchy are redirected into the copy;
// everything else is copied by value.
//
// Read: the JSON forms are described in docs/content-format.md. Every reader reports its own
// error (file and JSON path) through the ContentReader and returns false; the loader then
// abandons the item. A field type the loader does not know still compiles: reading it reports
// "cannot be authored".
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/Asset.h"
#include "engine/Color.h"
#include "engine/InspectorEvent.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;
class ContentReader;  // engine/content/ContentReader.h
// Content documents keep the authored order of keys (component order matters).
using Json = nlohmann::ordered_json;

// Maps an object of the source hierarchy to its copy (or returns the argument when it lies
// outside the hierarchy).
using RefMap = std::function<Object*(Object*)>;

// Names of an enum's values for content ("Filled" rather than 1). Specialise with
//     template <> struct engine::EnumNames<Image::Type> {
//         static std::vector<std::pair<std::string, Image::Type>> Values() {
//             return {{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}};
//         }
//     };
// Without a specialisation the enum is read by number only.
template <class E>
struct EnumNames {
    static std::vector<std::pair<std::string, E>> Values() { return {}; }
};

// --- Readers of the content loader (defined in engine/content/ContentReader.cpp) ------------
namespace content {

bool ReadBool(ContentReader& r, const Json& j, bool& out);
// Integral numbers only (2.0 is accepted, 2.5 is not), within [min, max].
bool ReadInteger(ContentReader& r, const Json& j, long long& out, long long min, long long max);
bool ReadUnsigned(ContentReader& r, const Json& j, unsigned long long& out, unsigned long long max);
bool ReadNumber(ContentReader& r, const Json& j, double& out);
bool ReadString(ContentReader& r, const Json& j, std::string& out);
// An array of exactly n numbers.
bool ReadFloats(ContentReader& r, const Json& j, float* out, int n);
bool ReadInts(ContentReader& r, const Json& j, int* out, int n);
// [x, y, z] Euler degrees or [x, y, z, w] quaternion components.
bool ReadRotation(ContentReader& r, const Json& j, glm::quat& out);
// [r, g, b], [r, g, b, a] (0-1) or "#RRGGBB" / "#RRGGBBAA".
bool ReadColor(ContentReader& r, const Json& j, Color& out);
bool ReadGradient(ContentReader& r, const Json& j, Gradient& out);
// An array of persistent calls; targets are resolved when the whole item is built.
bool ReadInspectorEvent(ContentReader& r, const Json& j, InspectorEvent& out);
// A name from `names` or a number.
bool ReadEnum(ContentReader& r, const Json& j, long long& out,
              const std::vector<std::pair<std::string, long long>>& names,
              const std::type_info& enumType);
// Checks that j is an array; n is its size.
bool ReadArraySize(ContentReader& r, const Json& j, size_t& n);
const Json& ArrayElement(const Json& j, size_t index);
// A path (string) to an object of the item being built, or null. `bind` runs once the whole
// item exists; it returns false when the object has no target of the wanted type.
bool ReadReference(ContentReader& r, const Json& j, const std::type_info& targetType,
                   std::function<bool(SceneObject&)> bind);
// A content path (string), an inline asset object with a "type", or null. With `placeholder`,
// a path whose asset is missing or does not load is one error line (once per path) and the
// placeholder, and the item goes on loading.
bool ReadAsset(ContentReader& r, const Json& j, std::shared_ptr<Asset>& out,
               const std::function<std::shared_ptr<Asset>()>& placeholder = {});

// Asset types with a stand-in for a broken file (`static std::shared_ptr<T> Placeholder()`).
template <class T, class = void>
struct HasPlaceholder : std::false_type {};
template <class T>
struct HasPlaceholder<T, std::void_t<decltype(T::Placeholder())>> : std::true_type {};
void ReportError(ContentReader& r, const std::string& message);
bool Unsupported(ContentReader& r, const std::type_info& type);
std::string TypeNameOf(const std::type_info& type);

// Extends the JSON path of error lines while alive ("/children/4", "/components/Bridge").
class PathScope {
public:
    PathScope(ContentReader& r, size_t index);
    PathScope(ContentReader& r, const std::string& key);
    ~PathScope();
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    ContentReader& r_;
};

// The fields of a plain record, an asset or any other non-component type with a Reflect.
struct StructField {
    std::string name;
    std::function<bool(void* object, const Json& j, ContentReader& r)> read;
    std::function<void(void* dst, const void* src, const RefMap& map)> copy;
    // The value as a number, for numeric fields (range checks).
    std::function<double(const void* object)> number;
};
// Wraps a field's reader so that a value outside [min, max] is an error.
void LimitRange(StructField& field, double min, double max);
// Reports `j` as outside [min, max]; returns false.
bool OutsideRange(ContentReader& r, const Json& j, double min, double max);
using StructFields = std::vector<StructField>;
// Reads a JSON object field by field; unknown keys are errors. `skipKey` (may be null) is a key
// that belongs to the caller (an asset's "type").
bool ReadStruct(ContentReader& r, const Json& j, void* object, const StructFields& fields,
                const char* skipKey);

template <class S>
class StructBuilder;

template <class S, class = void>
struct HasStructReflect : std::false_type {};
template <class S>
struct HasStructReflect<S, std::void_t<decltype(&S::template Reflect<StructBuilder<S>>)>>
    : std::true_type {};

template <class S>
const StructFields& StructFieldsOf();

// Resolves a reference target on the object a path named.
template <class T, class O>
T* RefTargetOn(O& object) {
    if constexpr (std::is_base_of_v<T, O>)
        return &object;
    else
        return object.template GetComponent<T>();
}

}  // namespace content

template <class M, class = void>
struct FieldTraits {
    static void Copy(M& dst, const M& src, const RefMap&) { dst = src; }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static void Copy(Ref<T>& dst, const Ref<T>& src, const RefMap& map) {
        T* target = src.Get();
        dst = target ? Ref<T>(static_cast<T*>(map(target))) : Ref<T>();
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, const RefMap& map) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(dst[i], src[i], map);
    }
};

// Persistent calls follow the copy; code listeners belong to the original's code and stay there.
template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_same_v<M, InspectorEvent>>> {
    static void Copy(M& dst, const M& src, const RefMap& map) {
        dst.persistentCalls = src.persistentCalls;
        for (auto& call : dst.persistentCalls)
            FieldTraits<decltype(call.target)>::Copy(call.target, call.target, map);
    }
};

// Plain records with a Reflect are copied field by field, so their references follow the copy.
template <class S>
struct FieldTraits<S, std::enable_if_t<content::HasStructReflect<S>::value>> {
    static void Copy(S& dst, const S& src, const RefMap& map) {
        dst = src;
        for (const auto& f : content::StructFieldsOf<S>()) f.copy(&dst, &src, map);
    }
};

// --- Reading ----------------------------------------------------------------------------------

template <class M, class = void>
struct FieldReader {
    static bool Read(M&, const Json&, ContentReader& r) {
        return content::Unsupported(r, typeid(M));
    }
};

template <>
struct FieldReader<bool> {
    static bool Read(bool& v, const Json& j, ContentReader& r) {
        return content::ReadBool(r, j, v);
    }
};

template <class I>
struct FieldReader<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static bool Read(I& v, const Json& j, ContentReader& r) {
        if constexpr (std::is_signed_v<I>) {
            long long x = 0;
            if (!content::ReadInteger(r, j, x, std::numeric_limits<I>::min(),
                                      std::numeric_limits<I>::max()))
                return false;
            v = static_cast<I>(x);
        } else {
            unsigned long long x = 0;
            if (!content::ReadUnsigned(r, j, x, std::numeric_limits<I>::max())) return false;
            v = static_cast<I>(x);
        }
        return true;
    }
};

template <class F>
struct FieldReader<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static bool Read(F& v, const Json& j, ContentReader& r) {
        double x = 0;
        if (!content::ReadNumber(r, j, x)) return false;
        v = static_cast<F>(x);
        return true;
    }
};

template <>
struct FieldReader<std::string> {
    static bool Read(std::string& v, const Json& j, ContentReader& r) {
        return content::ReadString(r, j, v);
    }
};

template <glm::length_t N>
struct FieldReader<glm::vec<N, float, glm::defaultp>> {
    static bool Read(glm::vec<N, float, glm::defaultp>& v, const Json& j, ContentReader& r) {
        return content::ReadFloats(r, j, &v[0], N);
    }
};

template <glm::length_t N>
struct FieldReader<glm::vec<N, int, glm::defaultp>> {
    static bool Read(glm::vec<N, int, glm::defaultp>& v, const Json& j, ContentReader& r) {
        return content::ReadInts(r, j, &v[0], N);
    }
};

template <>
struct FieldReader<glm::quat> {
    static bool Read(glm::quat& v, const Json& j, ContentReader& r) {
        return content::ReadRotation(r, j, v);
    }
};

template <>
struct FieldReader<Color> {
    static bool Read(Color& v, const Json& j, ContentReader& r) {
        return content::ReadColor(r, j, v);
    }
};

template <>
struct FieldReader<Gradient> {
    static bool Read(Gradient& v, const Json& j, ContentReader& r) {
        return content::ReadGradient(r, j, v);
    }
};

template <>
struct FieldReader<InspectorEvent> {
    static bool Read(InspectorEvent& v, const Json& j, ContentReader& r) {
        return content::ReadInspectorEvent(r, j, v);
    }
};

template <class E>
struct FieldReader<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(E& v, const Json& j, ContentReader& r) {
        std::vector<std::pair<std::string, long long>> names;
        for (const auto& [n, e] : EnumNames<E>::Values())
            names.emplace_back(n, static_cast<long long>(e));
        long long x = 0;
        if (!content::ReadEnum(r, j, x, names, typeid(E))) return false;
        v = static_cast<E>(x);
        return true;
    }
};

template <class T>
struct FieldReader<std::vector<T>> {
    static bool Read(std::vector<T>& v, const Json& j, ContentReader& r) {
        size_t n = 0;
        if (!content::ReadArraySize(r, j, n)) return false;
        // Sized once: deferred reference bindings keep the addresses of the elements.
        v.clear();
        v.resize(n);
        bool ok = true;
        for (size_t i = 0; i < n; ++i) {
            content::PathScope scope(r, i);
            ok = FieldReader<T>::Read(v[i], content::ArrayElement(j, i), r) && ok;
        }
        return ok;
    }
};

template <class T>
struct FieldReader<Ref<T>> {
    static bool Read(Ref<T>& v, const Json& j, ContentReader& r) {
        v = Ref<T>();
        Ref<T>* slot = &v;
        return content::ReadReference(r, j, typeid(T), [slot](SceneObject& o) {
            T* target = content::RefTargetOn<T>(o);
            *slot = Ref<T>(target);
            return target != nullptr;
        });
    }
};

template <class T>
struct FieldReader<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static bool Read(std::shared_ptr<T>& v, const Json& j, ContentReader& r) {
        std::shared_ptr<Asset> a;
        if constexpr (content::HasPlaceholder<T>::value) {
            // Images and sounds only decorate: a broken one is told and drawn as a placeholder.
            if (!content::ReadAsset(r, j, a,
                                    [] { return std::shared_ptr<Asset>(T::Placeholder()); }))
                return false;
        } else if (!content::ReadAsset(r, j, a)) {
            return false;
        }
        if (!a) {
            v.reset();
            return true;
        }
        v = std::dynamic_pointer_cast<T>(a);
        if (!v) {
            const Asset& loaded = *a;
            content::ReportError(r, "asset \"" + a->path + "\" is a " +
                                        content::TypeNameOf(typeid(loaded)) + ", not a " +
                                        content::TypeNameOf(typeid(T)));
            return false;
        }
        return true;
    }
};

template <class S>
struct FieldReader<S, std::enable_if_t<content::HasStructReflect<S>::value>> {
    static bool Read(S& v, const Json& j, ContentReader& r) {
        return content::ReadStruct(r, j, &v, content::StructFieldsOf<S>(), nullptr);
    }
};

namespace content {

// Collects the fields of S from its Reflect (methods are ignored: records have none to call).
template <class S>
class StructBuilder {
public:
    explicit StructBuilder(StructFields& fields) : fields_(fields) {}
    template <class C, class M>
    StructBuilder& Field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, S>);
        M S::*m = static_cast<M S::*>(member);
        fields_.push_back({name,
                           [m](void* o, const Json& j, ContentReader& r) {
                               return FieldReader<M>::Read(static_cast<S*>(o)->*m, j, r);
                           },
                           [m](void* d, const void* s, const RefMap& map) {
                               FieldTraits<M>::Copy(static_cast<S*>(d)->*m,
                                                    static_cast<const S*>(s)->*m, map);
                           },
                           {}});
        if constexpr (std::is_arithmetic_v<M>)
            fields_.back().number = [m](const void* o) {
                return static_cast<double>(static_cast<const S*>(o)->*m);
            };
        return *this;
    }
    // Limits the field declared just before to [min, max] (sliders of records and assets):
    //     t.Field("Chaos", &EnemyStats::Chaos).Range(0, 1);
    StructBuilder& Range(double min, double max) {
        if (!fields_.empty()) LimitRange(fields_.back(), min, max);
        return *this;
    }
    template <class... A>
    StructBuilder& Method(A&&...) {
        return *this;
    }

private:
    StructFields& fields_;
};

template <class S>
const StructFields& StructFieldsOf() {
    static const StructFields fields = [] {
        StructFields f;
        StructBuilder<S> b(f);
        S::Reflect(b);
        return f;
    }();
    return fields;
}

}  // namespace content

}  // namespace engine
