#pragma once
// Texts of localisation terms in the current language, by dotted key, with positional
// placeholders {0}, {1}, ... filled from the parameters in order.

#include <string>
#include <string_view>
#include <vector>

namespace zarvo {

class ILocalization {
public:
    virtual ~ILocalization() = default;
    // A key without a term gives the key itself.
    virtual std::string Translate(std::string_view key,
                                  const std::vector<std::string>& parameters = {}) const = 0;
};

}  // namespace zarvo
