#include "ui/menus/UiLanguage.h"

#include "engine/text/TextLocalizer.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "ui/layout/UiLayouts.h"

namespace skyrend::ui {

namespace {

std::uint64_t switches = 0;

}  // namespace

std::uint64_t UiLanguageRevision() {
    // Made after the localizer, so it ends before the localizer does.
    static const engine::TextLocalizer::Subscription watch =
        UiCatalogueLocalizer().Subscribe([] { ++switches; });
    return switches;
}

void TranslatedLabel::Show(engine::ui::Text* text, const zarvo::ILocalization& localization,
                           std::string_view term) {
    if (text == nullptr) return;
    const std::uint64_t language = UiLanguageRevision();
    // The label's own text is the last translation while nothing else wrote it.
    if (_text == text && _language == language && _term == term && _shown == text->GetText()) return;
    std::string translated = localization.Translate(term);
    if (text->GetText() != translated) text->SetText(translated);
    _shown = std::move(translated);
    _text = text;
    _term = term;
    _language = language;
}

}  // namespace skyrend::ui
