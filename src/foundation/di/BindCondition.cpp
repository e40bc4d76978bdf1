/*
 * Hands out a binding's WithArguments values one by one, in order, to the container's constructor
 * injection, and queues the binding's provider for eager creation.
 */
#include "foundation/di/BindCondition.h"

#include "foundation/di/IContainer.h"

namespace zarvo {

std::optional<std::any> BindConditionBase::GetArgument(const ParameterInfo& parameter) {
    if (!_hasParameters || _lastParameterUsed >= static_cast<std::int32_t>(_parameters.size()))
        return std::nullopt;
    // The value counts as used before it is converted, so one that throws below is not offered
    // again.
    const std::int32_t index = _lastParameterUsed++;
    const ArgumentValue& value = _parameters[static_cast<std::size_t>(index)];
    if (value.IsEmpty()) return std::any();
    if (auto converted = value.ConvertTo(parameter)) return converted;
    throw TypeMismatchException("Type: " + NameOf(parameter.Contract) + " cannot be assigned for argument: " +
                                value.Text() + " Index: " + std::to_string(index + 1));
}

void BindConditionBase::MarkNonLazy() {
    if (_container != nullptr) _container->AddNonLazyObject(*this);
}

}  // namespace zarvo
