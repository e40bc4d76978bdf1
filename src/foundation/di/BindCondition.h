#pragma once
// The record of one binding: its provider and the WithArguments values handed to constructor
// parameters the container cannot resolve.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/di/Exceptions.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Providers.h"
#include "foundation/logging/LogText.h"
#include "foundation/util/Reflection.h"

namespace zarvo {

class IContainer;

// One WithArguments value, with the conversions its static type allows.
class ArgumentValue {
public:
    template <class V>
    static ArgumentValue Of(V value) {
        ArgumentValue arg;
        using D = std::decay_t<V>;
        if constexpr (std::is_same_v<D, std::nullptr_t>) {
            return arg;  // empty
        } else if constexpr (IsSharedPtr<D>::value) {
            using E = typename IsSharedPtr<D>::Element;
            if (!value) return arg;
            arg._text = TypeOf<E>().Name;
            arg._empty = false;
            arg._convert = [value](const ParameterInfo& p) -> std::optional<std::any> {
                if (p.Kind != SlotKind::Object) return std::nullopt;
                if (p.Contract == TypeIdOf<E>()) return std::any(value);
                if (const BaseInfo* base = TypeOf<E>().FindBase(p.Contract))
                    return base->UpcastShared(std::any(value));
                return std::nullopt;
            };
        } else if constexpr (std::is_convertible_v<D, std::string_view> && !std::is_same_v<D, std::string>) {
            return Of(std::string(value));
        } else {
            if constexpr (detail::Streamable<D> || std::is_arithmetic_v<D> || std::is_enum_v<D>) {
                arg._text = ToLogText(value);
            } else {
                arg._text = TypeOf<D>().Name;
            }
            arg._empty = false;
            arg._convert = [value](const ParameterInfo& p) -> std::optional<std::any> {
                if (p.Kind == SlotKind::Value && p.Contract == TypeIdOf<D>()) return std::any(value);
                return std::nullopt;
            };
        }
        return arg;
    }

    bool IsEmpty() const { return _empty; }
    const std::string& Text() const { return _text; }
    std::optional<std::any> ConvertTo(const ParameterInfo& parameter) const {
        return _convert ? _convert(parameter) : std::nullopt;
    }

private:
    bool _empty = true;
    std::string _text;
    std::function<std::optional<std::any>(const ParameterInfo&)> _convert;
};

class BindConditionBase : public IDisposable {
public:
    BindConditionBase(IContainer* container, TypeId contractType, std::shared_ptr<IProvider> provider)
        : _container(container), _contractType(contractType), _provider(std::move(provider)) {}

    const std::shared_ptr<IProvider>& Provider() const { return _provider; }
    TypeId ContractType() const { return _contractType; }

    // The next WithArguments value for a parameter the container could not resolve: nullopt when none is
    // left, an empty std::any for an empty value, else the value as the parameter's type. Each value is
    // handed out once over the binding's life.
    std::optional<std::any> GetArgument(const ParameterInfo& parameter);

    void SetArguments(std::vector<ArgumentValue> arguments) {
        _parameters = std::move(arguments);
        _hasParameters = true;
    }
    void MarkNonLazy();
    void Dispose() override {
        _parameters.clear();
        _hasParameters = false;
        _container = nullptr;
    }

private:
    std::vector<ArgumentValue> _parameters;
    bool _hasParameters = false;
    IContainer* _container;
    TypeId _contractType;
    std::shared_ptr<IProvider> _provider;
    std::int32_t _lastParameterUsed = 0;
};

// What a terminal binder call returns: refine the binding with WithArguments and NonLazy.
template <class T>
class BindCondition {
public:
    explicit BindCondition(std::shared_ptr<BindConditionBase> condition) : _condition(std::move(condition)) {}

    template <class... Args>
    BindCondition& WithArguments(Args&&... args) {
        _condition->SetArguments({ArgumentValue::Of(std::forward<Args>(args))...});
        return *this;
    }
    BindCondition& NonLazy() {
        _condition->MarkNonLazy();
        return *this;
    }
    template <class TBase, class TProvider>
    BindCondition& BindBase() {
        throw std::runtime_error("This doesn't work :(");
    }
    const std::shared_ptr<BindConditionBase>& Internal() const { return _condition; }

private:
    std::shared_ptr<BindConditionBase> _condition;
};

}  // namespace zarvo
