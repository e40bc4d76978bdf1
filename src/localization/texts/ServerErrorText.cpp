/*
 * Turns a failed backend reply into display text through the catalogue, using the message itself
 * as a fallback when no parameter list came with it.
 */
#include "localization/texts/ServerErrorText.h"

#include "localization/catalogue/Loc.h"
#include "localization/catalogue/LocKeys.h"

namespace skyrend::localization {

std::optional<std::string> ServerErrorText::FromError(
    std::string_view message, const std::optional<std::vector<std::string>>& parameters) {
    if (parameters) return Loc::Translate(message, std::span<const std::string>(*parameters));
    std::string_view text;
    if (Loc::TryTranslate(message, text)) return std::string(text);
    return std::string(message);
}

std::optional<std::string> ServerErrorText::ForMissingError() {
    const auto text = Loc::Translate(Loc::Key::api::responseerror);
    // Copies the view into an owned string, so the result does not depend on the catalogue's
    // storage.
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace skyrend::localization
