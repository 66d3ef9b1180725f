#pragma once
// Runtime description of a component type: its name, a factory, the engine hooks it overrides,
// its authored fields (for copies and content) and its methods callable by name (persistent calls,
// animation events, buttons, delayed calls by name).
//
// A component describes itself with a static member template:
//     template <class B> static void Reflect(B& t) {
//         Base::Reflect(t);                       // when deriving from another reflected type
//         t.Field("speed", &Runner::speed);
//         t.Method("Jump", &Runner::Jump);
//     }
// and is registered by name once at start-up with `RegisterComponent<Runner>("Runner")`.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Argument.h"
#include "engine/FieldTraits.h"

namespace engine {

class Component;
class Collider;

// Engine hooks a component may override. Only components that override a hook are visited for it.
enum Hook : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookStart = 1u << 3,
    kHookTriggerEnter = 1u << 4,
    kHookTriggerStay = 1u << 5,
    kHookApplicationPause = 1u << 6,
};

class FieldBase {
public:
    explicit FieldBase(std::string name) : name_(std::move(name)) {}
    virtual ~FieldBase() = default;
    const std::string& Name() const { return name_; }
    virtual void Copy(Component& dst, const Component& src, const RefMap& map) const = 0;
    // Address of the member inside `c`, for the content loader's typed readers.
    virtual void* Address(Component& c) const = 0;
    virtual const std::type_info& ValueType() const = 0;
    // Reads the member from content; false after reporting the problem through `r`.
    virtual bool Read(Component& c, const Json& j, ContentReader& r) const = 0;
    // From now on a number read outside [min, max] is an error (numeric fields only).
    virtual void Limit(double min, double max) = 0;

private:
    std::string name_;
};

class MethodBase {
public:
    virtual ~MethodBase() = default;
    // Calls the method; false (and nothing called) when the argument kind does not fit.
    virtual bool Call(Component& c, const Argument& arg) const = 0;
    virtual Argument::Kind ArgumentKind() const = 0;
};

class TypeInfo {
public:
    const std::string& Name() const { return name_; }
    uint32_t Hooks() const { return hooks_; }
    std::unique_ptr<Component> Create() const;
    const std::vector<std::unique_ptr<FieldBase>>& Fields() const { return fields_; }
    const FieldBase* FindField(const std::string& name) const;
    const MethodBase* FindMethod(const std::string& name) const;
    // Registered types by name (content, persistent calls).
    static const TypeInfo* Find(const std::string& name);
    static std::vector<const TypeInfo*> All();

private:
    template <class T>
    friend class TypeBuilder;
    template <class T>
    friend TypeInfo& TypeOf();
    template <class T>
    friend void RegisterComponent(const std::string& name);
    static void RegisterName(const std::string& name, TypeInfo* info);

    std::string name_;
    uint32_t hooks_ = 0;
    std::function<std::unique_ptr<Component>()> create_;
    std::vector<std::unique_ptr<FieldBase>> fields_;
    std::map<std::string, std::unique_ptr<MethodBase>> methods_;
};

namespace detail {

template <class T, class M>
class MemberField : public FieldBase {
public:
    MemberField(std::string name, M T::*member) : FieldBase(std::move(name)), member_(member) {}
    void Copy(Component& dst, const Component& src, const RefMap& map) const override {
        FieldTraits<M>::Copy(static_cast<T&>(dst).*member_, static_cast<const T&>(src).*member_,
                             map);
    }
    void* Address(Component& c) const override { return &(static_cast<T&>(c).*member_); }
    const std::type_info& ValueType() const override { return typeid(M); }
    bool Read(Component& c, const Json& j, ContentReader& r) const override {
        M& v = static_cast<T&>(c).*member_;
        if (!FieldReader<M>::Read(v, j, r)) return false;
        if constexpr (std::is_arithmetic_v<M>)
            if (limited_ && (static_cast<double>(v) < min_ || static_cast<double>(v) > max_))
                return content::OutsideRange(r, j, min_, max_);
        return true;
    }
    void Limit(double min, double max) override {
        limited_ = std::is_arithmetic_v<M>;
        min_ = min;
        max_ = max;
    }

private:
    M T::*member_;
    bool limited_ = false;
    double min_ = 0.0, max_ = 0.0;
};

template <class A>
constexpr Argument::Kind KindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) return Argument::Kind::Int;
    if constexpr (std::is_same_v<D, float>) return Argument::Kind::Float;
    if constexpr (std::is_same_v<D, bool>) return Argument::Kind::Bool;
    if constexpr (std::is_same_v<D, std::string>) return Argument::Kind::String;
    return Argument::Kind::None;
}

template <class A>
decltype(auto) ArgValue(const Argument& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) return a.i;
    if constexpr (std::is_same_v<D, float>) return a.f;
    if constexpr (std::is_same_v<D, bool>) return a.b;
    if constexpr (std::is_same_v<D, std::string>) return (a.s);
}

template <class T, class Fn>
class Method0 : public MethodBase {
public:
    explicit Method0(Fn fn) : fn_(fn) {}
    bool Call(Component& c, const Argument&) const override {
        (static_cast<T&>(c).*fn_)();
        return true;
    }
    Argument::Kind ArgumentKind() const override { return Argument::Kind::None; }

private:
    Fn fn_;
};

template <class T, class A, class Fn>
class Method1 : public MethodBase {
public:
    explicit Method1(Fn fn) : fn_(fn) {}
    bool Call(Component& c, const Argument& a) const override {
        if (a.kind != KindOf<A>()) return false;
        (static_cast<T&>(c).*fn_)(ArgValue<A>(a));
        return true;
    }
    Argument::Kind ArgumentKind() const override { return KindOf<A>(); }

private:
    Fn fn_;
};

// The hook bits of T: a hook counts as overridden when &T::Hook is no longer Component's own.
template <class T>
constexpr uint32_t HookMaskOf();

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class C, class M>
    TypeBuilder& Field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields_.push_back(
            std::make_unique<detail::MemberField<T, M>>(name, static_cast<M T::*>(member)));
        return *this;
    }
    // Limits the field declared just before to [min, max]: authored numbers that size memory or
    // drive motion have a range (docs/content-format.md).
    TypeBuilder& Range(double min, double max) {
        if (!info_.fields_.empty()) info_.fields_.back()->Limit(min, max);
        return *this;
    }
    template <class C, class R>
    TypeBuilder& Method(const std::string& name, R (C::*fn)()) {
        info_.methods_[name] = std::make_unique<detail::Method0<C, R (C::*)()>>(fn);
        return *this;
    }
    template <class C, class R, class A>
    TypeBuilder& Method(const std::string& name, R (C::*fn)(A)) {
        info_.methods_[name] = std::make_unique<detail::Method1<C, A, R (C::*)(A)>>(fn);
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T, class = void>
struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T, std::void_t<decltype(&T::template Reflect<TypeBuilder<T>>)>> : std::true_type {
};

// The description of T, built on first use.
template <class T>
TypeInfo& TypeOf() {
    static TypeInfo* info = [] {
        auto* t = new TypeInfo();  // lives for the whole run, like the type itself
        t->name_ = typeid(T).name();
        t->hooks_ = detail::HookMaskOf<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t->create_ = [] { return std::unique_ptr<Component>(new T()); };
        else
            t->create_ = [] { return std::unique_ptr<Component>(); };
        if constexpr (HasReflect<T>::value) {
            TypeBuilder<T> b(*t);
            T::Reflect(b);
        }
        return t;
    }();
    return *info;
}

// Makes T known by name to content and persistent calls.
template <class T>
void RegisterComponent(const std::string& name) {
    TypeInfo& t = TypeOf<T>();
    t.name_ = name;
    TypeInfo::RegisterName(name, &t);
}

}  // namespace engine
