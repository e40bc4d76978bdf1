#include "foundation/util/PlayerText.h"

#include "engine/text/TextLayout.h"

namespace zarvo {

std::string PlayerText::Cap(std::string_view text, std::size_t maxChars) {
    return engine::CapPlayerText(text, maxChars);
}

std::string PlayerText::Name(std::string_view name) {
    return engine::EscapeMarkup(Cap(name, NameMaxChars));
}

std::string PlayerText::Chat(std::string_view line) {
    return engine::EscapeMarkup(Cap(line, ChatMaxChars));
}

}  // namespace zarvo
