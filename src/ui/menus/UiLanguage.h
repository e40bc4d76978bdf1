#pragma once
// How many times the labels' language has switched (the catalogue localizer's notifications): a screen
// keeps the texts it translated while this answers the same, and translates them again once it moves.
// TranslatedLabel keeps one label's term that way. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {
class Text;
}
namespace zarvo {
class ILocalization;
}

namespace skyrend::ui {

std::uint64_t UiLanguageRevision();

// A label that shows a term's text: Show translates it again only when the term, the language or the
// label's text changed since it last did.
class TranslatedLabel {
public:
    void Show(engine::ui::Text* text, const zarvo::ILocalization& localization, std::string_view term);

private:
    const engine::ui::Text* _text = nullptr;
    std::string _term;
    std::string _shown;
    std::optional<std::uint64_t> _language;
};

}  // namespace skyrend::ui
