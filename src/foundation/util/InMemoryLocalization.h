#pragma once
// A term source held in memory: what the system uses until a full term catalogue is bound.

#include <map>
#include <string>

#include "foundation/util/ILocalization.h"

namespace zarvo {

class InMemoryLocalization : public ILocalization {
public:
    void SetTerm(std::string key, std::string text);
    std::string Translate(std::string_view key,
                          const std::vector<std::string>& parameters = {}) const override;

    // Fills {0}, {1}, ... in one pass: a parameter whose text holds a placeholder is not expanded
    // again. Placeholders without a parameter stay as written.
    static std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& parameters);

private:
    std::map<std::string, std::string, std::less<>> _terms;
};

}  // namespace zarvo
