#pragma once
// The project's registration scheme: what C++ lacks in reflection, each class declares next to itself.
//
//   class Foo : public IFoo, public IInitialize {
//   public:
//       Foo(std::shared_ptr<IBar> bar, int size);
//       std::shared_ptr<IZarvoLog> Logger;                  // injected
//       std::string Name;                                   // JSON "Name"
//       static void Describe(zarvo::BuilderOf<Foo> auto& t) {
//           t.Name("Skyrend.Foo").template Base<IFoo>();
//           t.template Constructor<std::shared_ptr<IBar>, int>(10);  // defaults bind to the last parameters
//           t.Inject("Logger", &Foo::Logger);
//           t.Field("Name", &Foo::Name);
//           t.Method("Pause", &Foo::Pause, attribute);     // by name; the attribute is optional
//       }
//   };
//
// `TypeOf<Foo>()` builds the description on first use (a function-local static: no static-initialisation
// order hazard) and records it in the runtime registry under typeid(Foo), so an object reached through a base
// pointer can find its exact type's description. Member pointers and constructor signatures are checked at
// compile time. The same description serves the container (construction forms, injected properties), JSON
// documents (fields by key, "$type" through a closed `PolymorphicRegistry`) and text commands (methods).

#include <cxxabi.h>
#include <any>
#include <cmath>
#include <concepts>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarvo {

class IContainer;

using TypeId = std::type_index;

template <class T>
TypeId TypeIdOf() {
    return TypeId(typeid(T));
}

// Readable name of a C++ type, for messages of types that declare no name.
inline std::string DemangledName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
inline std::string DemangledName(const std::type_info& info) {
    return DemangledName(info.name());
}

// The declared name of a described type, else the demangled C++ name.
inline std::string NameOf(TypeId id);

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

// What a constructor parameter or injected property resolves as: a shared object of a contract type,
// the injecting container, or a plain value.
enum class SlotKind { Object, Container, Value };

template <class P>
struct SlotTraits {
    static constexpr SlotKind Kind = SlotKind::Value;
    using Contract = P;
};
template <class C>
struct SlotTraits<std::shared_ptr<C>> {
    static constexpr SlotKind Kind = SlotKind::Object;
    using Contract = C;
};
template <>
struct SlotTraits<IContainer*> {
    static constexpr SlotKind Kind = SlotKind::Container;
    using Contract = IContainer;
};

enum class InjectMark { Inject, DelayInject };

struct PropertyInfo {
    std::string Name;
    TypeId Contract;
    SlotKind Kind;
    InjectMark Mark;
    // obj points to the described type; value holds std::shared_ptr<Contract> (or IContainer* for Container).
    std::function<void(void* obj, const std::any& value)> Set;
};

struct ParameterInfo {
    TypeId Contract;
    SlotKind Kind;
    std::optional<std::any> Default;  // holds the parameter type P itself
};

struct ConstructorInfo {
    std::vector<ParameterInfo> Parameters;
    // Each argument holds the parameter type P (empty any: value-initialised P). Returns std::shared_ptr<T>.
    std::function<std::any(std::vector<std::any>& arguments)> Invoke;
};

class TypeInfo;

// How a field can be walked in memory by its key (inventory-update paths walk the player's records).
// A Record field refers to one described record (a std::shared_ptr, std::optional or plain member); a
// Sequence is a std::optional<std::vector<E>> (an array that may be absent); every other field, a bare
// std::vector included, is a Value. The accessors take the member's address (FieldInfo::Address).
enum class FieldShape { Value, Record, Sequence };
// The kind of a value, or of a sequence's elements; Primitive: the other numbers and text.
enum class ValueKind { Int32, Boolean, Enumeration, Primitive, Record, Other };

struct FieldNavigation {
    FieldShape Shape = FieldShape::Value;
    ValueKind Kind = ValueKind::Other;
    // The described record type a Record field holds or a Sequence lists; null otherwise.
    const TypeInfo* (*RecordType)() = nullptr;
    // Record: the record, or null when absent.
    void* (*RecordOf)(void* member) = nullptr;
    // Sequence: its length (0 when absent), the record at an index (null when absent or not a record),
    // and a new element with every field at its default appended (the sequence created when absent).
    std::size_t (*Count)(const void* member) = nullptr;
    void* (*ElementAt)(void* member, std::size_t index) = nullptr;
    void* (*AppendDefault)(void* member) = nullptr;
};

class NestedClasses;

// A field that holds polymorphic objects: std::shared_ptr<B> or std::vector<std::shared_ptr<B>> of a class B
// with virtual members. Each object's class is chosen by its "$type" member among the classes a registry
// allows (B itself always); the reader works on the member's address (FieldInfo::Address).
struct NestedObjectSlot {
    std::function<void(void* member, const nlohmann::json& value, const NestedClasses* classes)> Read;
};

struct FieldInfo {
    std::string Key;
    TypeId Type;
    // Reads without a registry: nested objects can then only be of their declared class.
    std::function<void(void* obj, const nlohmann::json& value)> Read;
    std::function<void(const void* obj, nlohmann::json& out)> Write;
    std::function<void*(void* obj)> Address;
    FieldNavigation Navigation;
    std::optional<NestedObjectSlot> Nested;
};

struct MethodInfo {
    std::string Name;
    std::vector<TypeId> ParameterTypes;
    // Each argument holds the exact parameter type (decayed). Returns the result, or an empty any for void.
    std::function<std::any(void* obj, std::vector<std::any>& arguments)> Invoke;
    // What the registration attached to the method (a text command's name and context), or empty.
    std::any Attribute;
};

struct BaseInfo {
    TypeId Id;
    // std::any of std::shared_ptr<Derived> -> std::any of std::shared_ptr<Base>
    std::function<std::any(const std::any&)> UpcastShared;
};

class TypeInfo {
public:
    explicit TypeInfo(const std::type_info& info) : Id(info), Name(DemangledName(info)) {}

    TypeId Id;
    std::string Name;
    std::vector<BaseInfo> Bases;
    std::vector<ConstructorInfo> Constructors;  // declaration order
    std::vector<PropertyInfo> Properties;       // own, then inherited through Base<>()
    std::vector<FieldInfo> Fields;
    std::vector<MethodInfo> Methods;             // own and inherited through Base<>()
    std::function<std::any()> DefaultConstruct;  // std::shared_ptr<T>, when T is default-constructible

    const FieldInfo* FindField(std::string_view key) const {
        for (const auto& f : Fields) {
            if (f.Key == key) return &f;
        }
        return nullptr;
    }
    const MethodInfo* FindMethod(std::string_view name) const {
        for (const auto& m : Methods) {
            if (m.Name == name) return &m;
        }
        return nullptr;
    }
    const BaseInfo* FindBase(TypeId id) const {
        for (const auto& b : Bases) {
            if (b.Id == id) return &b;
        }
        return nullptr;
    }
};

// Runtime index: exact type -> description, filled as descriptions are built.
class TypeRegistry {
public:
    static const TypeInfo* Find(TypeId id) {
        auto& self = Instance();
        std::lock_guard lock(self._mutex);
        auto it = self._types.find(id);
        return it == self._types.end() ? nullptr : it->second;
    }
    static void Add(const TypeInfo& info) {
        auto& self = Instance();
        std::lock_guard lock(self._mutex);
        self._types.emplace(info.Id, &info);
    }

private:
    static TypeRegistry& Instance() {
        static TypeRegistry registry;
        return registry;
    }
    std::mutex _mutex;
    std::unordered_map<TypeId, const TypeInfo*> _types;
};

inline std::string NameOf(TypeId id) {
    const TypeInfo* info = TypeRegistry::Find(id);
    return info ? info->Name : DemangledName(id.name());
}

template <class T>
const TypeInfo& TypeOf();

class UnknownTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Type names may carry a module part after a comma ("Ns.Class, Module"); only the class part counts.
inline std::string_view TypeNameClassPart(std::string_view typeName) {
    auto comma = typeName.find(',');
    std::string_view cls = comma == std::string_view::npos ? typeName : typeName.substr(0, comma);
    while (!cls.empty() && cls.back() == ' ') cls.remove_suffix(1);
    while (!cls.empty() && cls.front() == ' ') cls.remove_prefix(1);
    return cls;
}

// The classes that a "$type" member may name for a nested object, by declared class name. Only classes
// added here can be created: a document cannot name an arbitrary type. A class is used for a member of
// base B when it declares Base<B>() in its description.
class NestedClasses {
public:
    struct Entry {
        const TypeInfo* Info;
        std::function<std::any()> Create;                // a default-constructed std::shared_ptr<D>
        std::function<void*(const std::any&)> ObjectOf;  // the D inside what Create made
    };

    template <class D>
    void Add() {
        static_assert(std::is_default_constructible_v<D> && !std::is_abstract_v<D>,
                      "nested classes are created by default construction");
        const TypeInfo& info = TypeOf<D>();
        _byName[info.Name] = Entry{&info, [] { return std::any(std::make_shared<D>()); },
                                   [](const std::any& made) -> void* {
                                       return std::any_cast<const std::shared_ptr<D>&>(made).get();
                                   }};
    }

    const Entry* Find(std::string_view typeName) const {
        auto it = _byName.find(TypeNameClassPart(typeName));
        return it == _byName.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Entry, std::less<>> _byName;
};

inline void ReadFieldsOf(const TypeInfo& info, void* obj, const nlohmann::json& j,
                         const NestedClasses* classes);

template <class M>
struct NestedPointer : std::false_type {};
template <class B>
struct NestedPointer<std::shared_ptr<B>> : std::bool_constant<std::is_polymorphic_v<B>> {
    using Base = B;
};

// Members read as nested polymorphic objects: a pointer to a class with virtual members, or a list of them,
// for which no JSON conversion of their own exists.
template <class M>
struct NestedList : std::false_type {};
template <class P>
struct NestedList<std::vector<P>> : NestedPointer<P> {};

template <class M>
concept HasJsonConversion = requires(const nlohmann::json& j, M& value) {
    j.get_to(value);
};

template <class M>
concept NestedObjectMember = (NestedPointer<M>::value || NestedList<M>::value) && !HasJsonConversion<M>;

// A nested object for a member declared as B: its "$type" names B itself or a class of `classes` that
// declares B as a base; without "$type" it is a B.
template <class B>
std::shared_ptr<B> ReadNestedObject(const nlohmann::json& j, const NestedClasses* classes) {
    const TypeInfo& declared = TypeOf<B>();
    if (!j.is_object()) throw UnknownTypeError("Expected a JSON object for " + declared.Name);
    auto it = j.find("$type");
    if (it != j.end()) {
        if (!it->is_string()) throw UnknownTypeError("Missing \"$type\"");
        const std::string& name = it->template get_ref<const std::string&>();
        if (TypeNameClassPart(name) != declared.Name) {
            const NestedClasses::Entry* entry = classes != nullptr ? classes->Find(name) : nullptr;
            if (entry == nullptr) throw UnknownTypeError("Unknown type: " + name);
            const BaseInfo* base = entry->Info->FindBase(declared.Id);
            if (base == nullptr) throw UnknownTypeError(entry->Info->Name + " is not a " + declared.Name);
            std::any made = entry->Create();
            ReadFieldsOf(*entry->Info, entry->ObjectOf(made), j, classes);
            return std::any_cast<std::shared_ptr<B>>(base->UpcastShared(made));
        }
    }
    if constexpr (std::is_default_constructible_v<B> && !std::is_abstract_v<B>) {
        auto made = std::make_shared<B>();
        ReadFieldsOf(declared, made.get(), j, classes);
        return made;
    } else {
        throw UnknownTypeError("Missing \"$type\" for " + declared.Name);
    }
}

template <class M>
void ReadNestedMember(const nlohmann::json& j, M& member, const NestedClasses* classes) {
    if constexpr (NestedPointer<M>::value) {
        member = j.is_null() ? nullptr : ReadNestedObject<typename NestedPointer<M>::Base>(j, classes);
    } else {
        if (!j.is_array()) throw UnknownTypeError("Expected a JSON array of objects");
        M list;
        list.reserve(j.size());
        for (const auto& element : j) {
            list.push_back(element.is_null()
                               ? nullptr
                               : ReadNestedObject<typename NestedList<M>::Base>(element, classes));
        }
        member = std::move(list);
    }
}

// Writes a nested object with its "$type" (its exact class's declared name) and described fields.
template <class B>
nlohmann::json WriteNestedObject(const std::shared_ptr<B>& object) {
    if (!object) return nullptr;
    const B& held = *object;
    const TypeId exact(typeid(held));
    const TypeInfo* info = TypeRegistry::Find(exact);
    if (info == nullptr && exact == TypeIdOf<B>()) info = &TypeOf<B>();
    if (info == nullptr) throw UnknownTypeError("Unregistered type: " + DemangledName(exact.name()));
    nlohmann::json out = nlohmann::json::object();
    out["$type"] = info->Name;
    // The fields of the exact class expect the address of the whole object.
    const void* whole = dynamic_cast<const void*>(&held);
    for (const auto& field : info->Fields) field.Write(whole, out);
    return out;
}

template <class M>
void WriteNestedMember(nlohmann::json& out, const M& member) {
    if constexpr (NestedPointer<M>::value) {
        out = WriteNestedObject(member);
    } else {
        out = nlohmann::json::array();
        for (const auto& element : member) out.push_back(WriteNestedObject(element));
    }
}

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsOptionalVector : std::false_type {};
template <class T, class A>
struct IsOptionalVector<std::optional<std::vector<T, A>>> : std::true_type {};

template <class T>
class TypeBuilder;

// A class's Describe takes `BuilderOf<Class> auto&`: as a template, its body is instantiated only where the
// class is described (TypeOf), not in every file that includes its header; the constraint admits only the
// class's own builder, so a derived class never takes its base's description for its own.
template <class B, class T>
concept BuilderOf = std::same_as<B, TypeBuilder<T>>;

template <class R>
concept DescribedRecord = requires(TypeBuilder<R>& builder) {
    R::Describe(builder);
};

template <class E>
constexpr ValueKind ValueKindOf() {
    if constexpr (std::is_same_v<E, std::int32_t>) {
        return ValueKind::Int32;
    } else if constexpr (std::is_same_v<E, bool>) {
        return ValueKind::Boolean;
    } else if constexpr (std::is_enum_v<E>) {
        return ValueKind::Enumeration;
    } else if constexpr (std::is_arithmetic_v<E> || std::is_same_v<E, std::string> ||
                         std::is_same_v<E, std::optional<std::string>>) {
        return ValueKind::Primitive;
    } else {
        return ValueKind::Other;
    }
}

// The record an element or member designates: R held by value, by std::shared_ptr or by std::optional.
template <class E>
struct RecordSlot {
    static constexpr bool IsRecord = false;
};
template <DescribedRecord R>
struct RecordSlot<R> {
    static constexpr bool IsRecord = true;
    using Type = R;
    static R* Get(R& slot) { return &slot; }
    static void Create(R& slot) { slot = R{}; }
};
template <DescribedRecord R>
struct RecordSlot<std::shared_ptr<R>> {
    static constexpr bool IsRecord = true;
    using Type = R;
    static R* Get(std::shared_ptr<R>& slot) { return slot.get(); }
    static void Create(std::shared_ptr<R>& slot) { slot = std::make_shared<R>(); }
};
template <DescribedRecord R>
struct RecordSlot<std::optional<R>> {
    static constexpr bool IsRecord = true;
    using Type = R;
    static R* Get(std::optional<R>& slot) { return slot ? &*slot : nullptr; }
    static void Create(std::optional<R>& slot) { slot.emplace(); }
};

template <class M>
FieldNavigation MakeFieldNavigation() {
    FieldNavigation navigation;
    if constexpr (RecordSlot<M>::IsRecord) {
        using R = typename RecordSlot<M>::Type;
        navigation.Shape = FieldShape::Record;
        navigation.Kind = ValueKind::Record;
        navigation.RecordType = [] { return &TypeOf<R>(); };
        navigation.RecordOf = [](void* member) -> void* {
            return RecordSlot<M>::Get(*static_cast<M*>(member));
        };
    } else if constexpr (IsOptionalVector<M>::value) {
        using E = typename M::value_type::value_type;
        navigation.Shape = FieldShape::Sequence;
        navigation.Count = [](const void* member) -> std::size_t {
            const M& sequence = *static_cast<const M*>(member);
            return sequence ? sequence->size() : 0;
        };
        navigation.AppendDefault = [](void* member) -> void* {
            M& sequence = *static_cast<M*>(member);
            if (!sequence) sequence.emplace();
            E& element = sequence->emplace_back();
            if constexpr (RecordSlot<E>::IsRecord) {
                RecordSlot<E>::Create(element);
                return RecordSlot<E>::Get(element);
            } else {
                return nullptr;
            }
        };
        if constexpr (RecordSlot<E>::IsRecord) {
            navigation.Kind = ValueKind::Record;
            navigation.RecordType = [] { return &TypeOf<typename RecordSlot<E>::Type>(); };
            navigation.ElementAt = [](void* member, std::size_t index) -> void* {
                M& sequence = *static_cast<M*>(member);
                if (!sequence || index >= sequence->size()) return nullptr;
                return RecordSlot<E>::Get((*sequence)[index]);
            };
        } else {
            navigation.Kind = ValueKindOf<E>();
            navigation.ElementAt = [](void*, std::size_t) -> void* { return nullptr; };
        }
    } else {
        navigation.Kind = ValueKindOf<M>();
    }
    return navigation;
}

// A list of numbers (not of flags): its elements are range-checked one by one.
template <class T>
struct IsNumberVector : std::false_type {};
template <class T, class A>
struct IsNumberVector<std::vector<T, A>>
    : std::bool_constant<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>> {};

// Whether the JSON number `j` converts to N without leaving N's range (a fraction is cut off towards
// zero, as the conversion does). Anything but a number is left to the conversion's own type check.
template <class N>
requires std::is_arithmetic_v<N> &&(!std::is_same_v<N, bool>)bool JsonNumberFits(const nlohmann::json& j) {
    using Limits = std::numeric_limits<N>;
    if (j.is_number_unsigned()) {
        return std::is_floating_point_v<N> ||
               j.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max());
    }
    if (j.is_number_integer()) {
        const std::int64_t v = j.get<std::int64_t>();
        if constexpr (std::is_floating_point_v<N>) {
            return true;
        } else if constexpr (std::is_unsigned_v<N>) {
            return v >= 0 && static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(Limits::max());
        } else {
            return v >= static_cast<std::int64_t>(Limits::min()) &&
                   v <= static_cast<std::int64_t>(Limits::max());
        }
    }
    if (j.is_number_float()) {
        const double v = j.get<double>();
        if constexpr (std::is_floating_point_v<N>) {
            return std::isfinite(v) && std::fabs(v) <= static_cast<double>(Limits::max());
        } else {
            // (min - 1, max + 1): what is left after the fraction is cut off lies in [min, max].
            return v > static_cast<double>(Limits::min()) - 1.0 &&
                   v < static_cast<double>(Limits::max()) + 1.0;
        }
    }
    return true;
}

// Reads `j` into `value` by nlohmann's conversions; a number outside the range of its target (also
// inside optionals and lists) is refused with json::out_of_range instead of wrapping or overflowing.
template <class M>
void ReadJsonValue(const nlohmann::json& j, M& value) {
    if constexpr (IsOptional<M>::value) {
        if (j.is_null()) {
            value.reset();
        } else {
            // Read aside: a refused value leaves the member as it was.
            typename M::value_type read{};
            ReadJsonValue(j, read);
            value = std::move(read);
        }
    } else if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
        if (j.is_number() && !JsonNumberFits<M>(j)) {
            throw nlohmann::json::out_of_range::create(406, "number " + j.dump() + " is out of range", &j);
        }
        j.get_to(value);
    } else if constexpr (IsNumberVector<M>::value) {
        if (!j.is_array()) {
            j.get_to(value);  // the conversion's own type error
            return;
        }
        M read;
        read.reserve(j.size());
        for (const nlohmann::json& element : j) ReadJsonValue(element, read.emplace_back());
        value = std::move(read);
    } else {
        j.get_to(value);
    }
}

template <class M>
void WriteJsonValue(nlohmann::json& out, const M& value) {
    if constexpr (IsOptional<M>::value) {
        if (value.has_value()) {
            WriteJsonValue(out, *value);
        } else {
            out = nullptr;
        }
    } else {
        out = value;
    }
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    TypeBuilder& Name(std::string name) {
        _info.Name = std::move(name);
        return *this;
    }

    // Declares a base (class or interface): its injected properties and fields are inherited, and a shared
    // pointer to T can be handed out as one to B.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base<B>() needs B to be a base of T");
        _info.Bases.push_back(BaseInfo{TypeIdOf<B>(), [](const std::any& derived) {
                                           return std::any(std::static_pointer_cast<B>(
                                               std::any_cast<const std::shared_ptr<T>&>(derived)));
                                       }});
        if constexpr (requires(TypeBuilder<B> & b) { B::Describe(b); }) {
            const TypeInfo& base = TypeOf<B>();
            for (const auto& p : base.Properties) {
                PropertyInfo copy = p;
                copy.Set = [set = p.Set](void* obj, const std::any& v) {
                    set(static_cast<B*>(static_cast<T*>(obj)), v);
                };
                _info.Properties.push_back(std::move(copy));
            }
            for (const auto& f : base.Fields) {
                FieldInfo copy = f;
                copy.Read = [read = f.Read](void* obj, const nlohmann::json& j) {
                    read(static_cast<B*>(static_cast<T*>(obj)), j);
                };
                copy.Write = [write = f.Write](const void* obj, nlohmann::json& j) {
                    write(static_cast<const B*>(static_cast<const T*>(obj)), j);
                };
                copy.Address = [address = f.Address](void* obj) {
                    return address(static_cast<B*>(static_cast<T*>(obj)));
                };
                _info.Fields.push_back(std::move(copy));
            }
            for (const auto& m : base.Methods) {
                MethodInfo copy = m;
                copy.Invoke = [invoke = m.Invoke](void* obj, std::vector<std::any>& args) {
                    return invoke(static_cast<B*>(static_cast<T*>(obj)), args);
                };
                AddMethod(std::move(copy));
            }
            for (const auto& b : base.Bases) {
                if (_info.FindBase(b.Id) == nullptr) {
                    _info.Bases.push_back(
                        BaseInfo{b.Id, [up = b.UpcastShared](const std::any& derived) {
                                     return up(std::any(std::static_pointer_cast<B>(
                                         std::any_cast<const std::shared_ptr<T>&>(derived))));
                                 }});
                }
            }
        }
        return *this;
    }

    // A construction form. `defaults` give the declared default values of the trailing parameters.
    template <class... Params, class... Defaults>
    TypeBuilder& Constructor(Defaults... defaults) {
        static_assert(std::is_constructible_v<T, Params...>, "no such constructor");
        static_assert(sizeof...(Defaults) <= sizeof...(Params), "more defaults than parameters");
        ConstructorInfo ctor;
        ctor.Parameters = {ParameterInfo{TypeIdOf<typename SlotTraits<Params>::Contract>(),
                                         SlotTraits<Params>::Kind, std::nullopt}...};
        constexpr std::size_t first = sizeof...(Params) - sizeof...(Defaults);
        SetDefaults<first, std::tuple<Params...>>(ctor, std::index_sequence_for<Defaults...>{}, defaults...);
        ctor.Invoke = [](std::vector<std::any>& args) -> std::any {
            return InvokeWith<Params...>(args, std::index_sequence_for<Params...>{});
        };
        _info.Constructors.push_back(std::move(ctor));
        return *this;
    }

    // An [Inject] property: std::shared_ptr<C> (resolved as contract C) or IContainer* (the injecting
    // container).
    template <class M>
    TypeBuilder& Inject(std::string name, M T::*member) {
        return Property(std::move(name), member, InjectMark::Inject);
    }
    // A [DelayInject] property.
    template <class M>
    TypeBuilder& DelayInject(std::string name, M T::*member) {
        return Property(std::move(name), member, InjectMark::DelayInject);
    }

    // A data member read from and written to JSON under `key` (nlohmann's conversions, or a described type).
    // A std::optional member reads JSON null as none and writes none as null.
    template <class M>
    TypeBuilder& Field(std::string key, M T::*member) {
        if constexpr (NestedObjectMember<M>) {
            NestedObjectSlot slot{[](void* member, const nlohmann::json& j, const NestedClasses* classes) {
                ReadNestedMember(j, *static_cast<M*>(member), classes);
            }};
            _info.Fields.push_back(
                FieldInfo{key, TypeIdOf<M>(),
                          [member](void* obj, const nlohmann::json& j) {
                              ReadNestedMember(j, static_cast<T*>(obj)->*member, nullptr);
                          },
                          [member, key](const void* obj, nlohmann::json& out) {
                              WriteNestedMember(out[key], static_cast<const T*>(obj)->*member);
                          },
                          [member](void* obj) -> void* { return &(static_cast<T*>(obj)->*member); },
                          MakeFieldNavigation<M>(), std::move(slot)});
        } else {
            _info.Fields.push_back(
                FieldInfo{key, TypeIdOf<M>(),
                          [member](void* obj, const nlohmann::json& j) {
                              ReadJsonValue(j, static_cast<T*>(obj)->*member);
                          },
                          [member, key](const void* obj, nlohmann::json& out) {
                              WriteJsonValue(out[key], static_cast<const T*>(obj)->*member);
                          },
                          [member](void* obj) -> void* { return &(static_cast<T*>(obj)->*member); },
                          MakeFieldNavigation<M>(), std::nullopt});
        }
        return *this;
    }

    // A method callable by name with type-erased arguments (text commands), with an optional attribute.
    // Methods are inherited through Base<>(); a method described under an inherited method's name
    // replaces it, as an override does.
    template <class R, class... Args>
    TypeBuilder& Method(std::string name, R (T::*method)(Args...), std::any attribute = {}) {
        AddMethod(MethodInfo{std::move(name),
                             {TypeIdOf<std::decay_t<Args>>()...},
                             [method](void* obj, std::vector<std::any>& args) -> std::any {
                                 return CallMethod<R, Args...>(static_cast<T*>(obj), method, args,
                                                               std::index_sequence_for<Args...>{});
                             },
                             std::move(attribute)});
        return *this;
    }

private:
    void AddMethod(MethodInfo method) {
        for (auto& existing : _info.Methods) {
            if (existing.Name == method.Name) {
                existing = std::move(method);
                return;
            }
        }
        _info.Methods.push_back(std::move(method));
    }

    template <class M>
    TypeBuilder& Property(std::string name, M T::*member, InjectMark mark) {
        using Traits = SlotTraits<M>;
        static_assert(Traits::Kind != SlotKind::Value,
                      "injected properties are std::shared_ptr<C> or IContainer*");
        _info.Properties.push_back(PropertyInfo{
            std::move(name), TypeIdOf<typename Traits::Contract>(), Traits::Kind, mark,
            [member](void* obj, const std::any& v) { static_cast<T*>(obj)->*member = std::any_cast<M>(v); }});
        return *this;
    }

    template <std::size_t First, class Tuple, class... Defaults, std::size_t... I>
    static void SetDefaults(ConstructorInfo& ctor, std::index_sequence<I...>, Defaults... defaults) {
        ((ctor.Parameters[First + I].Default =
              std::any(std::tuple_element_t<First + I, Tuple>(std::move(defaults)))),
         ...);
    }

    template <class... Params, std::size_t... I>
    static std::any InvokeWith(std::vector<std::any>& args, std::index_sequence<I...>) {
        return std::any(std::make_shared<T>(ArgAt<Params>(args[I])...));
    }

    template <class P>
    static P ArgAt(std::any& a) {
        if (!a.has_value()) return P{};
        return std::any_cast<P>(std::move(a));
    }

    template <class R, class... Args, std::size_t... I>
    static std::any CallMethod(T* obj, R (T::*method)(Args...), std::vector<std::any>& args,
                               std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            (obj->*method)(ArgAt<std::decay_t<Args>>(args[I])...);
            return {};
        } else {
            return std::any((obj->*method)(ArgAt<std::decay_t<Args>>(args[I])...));
        }
    }

    TypeInfo& _info;
};

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo* info = [] {
        // Leaked on purpose: descriptions live for the whole process and are shared by threads.
        auto* built = std::make_unique<TypeInfo>(typeid(T)).release();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            built->DefaultConstruct = [] { return std::any(std::make_shared<T>()); };
        }
        if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
            TypeBuilder<T> builder(*built);
            T::Describe(builder);
        }
        TypeRegistry::Add(*built);
        return built;
    }();
    return *info;
}

// Reads the described fields of an object of the described type `info` from a JSON object; absent members
// keep their values. Nested objects with a "$type" are created from `classes` (none: only their declared
// class).
inline void ReadFieldsOf(const TypeInfo& info, void* obj, const nlohmann::json& j,
                         const NestedClasses* classes) {
    for (const auto& field : info.Fields) {
        auto it = j.find(field.Key);
        if (it == j.end()) continue;
        if (field.Nested) {
            field.Nested->Read(field.Address(obj), *it, classes);
        } else {
            field.Read(obj, *it);
        }
    }
}

template <class T>
void ReadFields(T& obj, const nlohmann::json& j) {
    ReadFieldsOf(TypeOf<T>(), &obj, j, nullptr);
}

template <class T>
void WriteFields(const T& obj, nlohmann::json& j) {
    for (const auto& field : TypeOf<T>().Fields) field.Write(&obj, j);
}

// A closed set of classes derived from Base, chosen by name (a JSON "$type" member, for example). Only
// classes registered here can ever be created: a document cannot name an arbitrary type.
template <class Base>
class PolymorphicRegistry {
public:
    struct Entry {
        const TypeInfo* Info;
        std::function<std::unique_ptr<Base>()> Create;
        // Nested objects with a "$type" are created from the given classes.
        std::function<void(Base&, const nlohmann::json&, const NestedClasses&)> Read;
        std::function<void(const Base&, nlohmann::json&)> Write;
    };

    // A class a document may name at its top level; it may also be named by nested objects.
    template <class D>
    PolymorphicRegistry& Register() {
        static_assert(std::is_base_of_v<Base, D>, "registered classes derive from Base");
        const TypeInfo& info = TypeOf<D>();
        _byName[info.Name] =
            Entry{&info, [] { return std::make_unique<D>(); },
                  [](Base& b, const nlohmann::json& j, const NestedClasses& classes) {
                      ReadFieldsOf(TypeOf<D>(), &static_cast<D&>(b), j, &classes);
                  },
                  [](const Base& b, nlohmann::json& j) { WriteFields(static_cast<const D&>(b), j); }};
        _byType[info.Id] = info.Name;
        if constexpr (std::is_default_constructible_v<D> && !std::is_abstract_v<D>) _nested.Add<D>();
        return *this;
    }

    // A class that only nested objects of the documents may name (through "$type").
    template <class D>
    PolymorphicRegistry& RegisterNested() {
        _nested.Add<D>();
        return *this;
    }

    static std::string_view ClassPart(std::string_view typeName) { return TypeNameClassPart(typeName); }

    const Entry* Find(std::string_view typeName) const {
        auto it = _byName.find(std::string(ClassPart(typeName)));
        return it == _byName.end() ? nullptr : &it->second;
    }

    std::unique_ptr<Base> Create(std::string_view typeName) const {
        const Entry* entry = Find(typeName);
        if (entry == nullptr) throw UnknownTypeError("Unknown type: " + std::string(typeName));
        return entry->Create();
    }

    // Creates the class named by "$type" and reads its fields.
    std::unique_ptr<Base> FromJson(const nlohmann::json& j) const {
        if (!j.is_object()) throw UnknownTypeError("Expected a JSON object with \"$type\"");
        auto it = j.find("$type");
        if (it == j.end() || !it->is_string()) throw UnknownTypeError("Missing \"$type\"");
        const std::string& name = it->template get_ref<const std::string&>();
        const Entry* entry = Find(name);
        if (entry == nullptr) throw UnknownTypeError("Unknown type: " + name);
        auto obj = entry->Create();
        entry->Read(*obj, j, _nested);
        return obj;
    }

    nlohmann::json ToJson(const Base& obj) const {
        auto it = _byType.find(TypeId(typeid(obj)));
        if (it == _byType.end()) throw UnknownTypeError("Unregistered type: " + DemangledName(typeid(obj)));
        nlohmann::json j;
        j["$type"] = it->second;
        _byName.at(it->second).Write(obj, j);
        return j;
    }

private:
    std::map<std::string, Entry, std::less<>> _byName;
    std::unordered_map<TypeId, std::string> _byType;
    NestedClasses _nested;
};

}  // namespace zarvo
