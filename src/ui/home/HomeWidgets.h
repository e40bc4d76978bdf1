#pragma once
// Small shared steps of the play flow's screens: a label written only when its text changes, an object
// shown or hidden only when that changes (either may be unset), and a term translated with its parameters
// (the key itself without a catalogue).

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"

namespace skyrend::ui::home {

inline void SetText(engine::ui::Text* label, const std::string& text) {
    if (engine::IsAlive(label) && label->GetText() != text) label->SetText(text);
}

inline void SetShown(engine::GameObject* object, bool shown) {
    if (engine::IsAlive(object) && object->ActiveSelf() != shown) object->SetActive(shown);
}

inline std::string Translate(const zarvo::ILocalization* localization, const std::string& key,
                             const std::vector<std::string>& parameters = {}) {
    return localization != nullptr ? localization->Translate(key, parameters) : key;
}

}  // namespace skyrend::ui::home
