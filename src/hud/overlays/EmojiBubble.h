#pragma once
// Emojis sent in a match: the bubble that pops up over the sender's pilot, and the controller that puts
// each emoji the server relays into the bubble of the sender's pawn (made on its first emoji under the pawn's
// object, named presentation::EmojiBubbleName, and found there by that name). A sender without a live,
// visible pawn shows no bubble.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/content/GameSettings.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/IPawnView.h"

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

// The picker's emojis, ids 1 to 4, as the picker and the bubble show them.
inline constexpr std::array<std::string_view, 4> EmojiLabels{"GG", "WOW", "OOPS", "NICE"};
std::optional<std::string_view> EmojiLabel(std::int32_t emojiID);
// Their pictures, in the same order, in the skin atlas.
inline constexpr std::string_view EmojiSpriteAtlas = "Skin";
inline constexpr std::array<std::string_view, 4> EmojiSpriteNames{"EmojiGG", "EmojiWow", "EmojiOops",
                                                                  "EmojiNice"};

class EmojiChatBubble final : public zarvo::ZarvoBehaviour, public presentation::IEmojiChatBubble {
public:
    static constexpr float DisplayDuration = 3.0f;  // seconds of game time an emoji stays up

    // Designer references.
    engine::GameObject* Bubble = nullptr;  // shown while an emoji is up
    engine::ui::Text* Label = nullptr;     // the emoji's word, where it has no picture
    engine::ui::Image* Picture = nullptr;
    // The emojis' pictures by id; none: the words show.
    std::function<std::shared_ptr<engine::Sprite>(std::int32_t)> Pictures;

    // A new emoji replaces the shown one and stays the full duration; none, or an id the picker does not
    // have, closes the bubble.
    void SetEmoji(std::optional<std::int32_t> emojiID) override;
    std::optional<std::int32_t> Emoji() const { return _emoji; }

    // The bubble in code under `parent` (named presentation::EmojiBubbleName): a world-space label at
    // `localPosition`.
    static EmojiChatBubble& Build(engine::Transform& parent, engine::Vector3 localPosition);

protected:
    void OnDestroy() override;

private:
    engine::Routine CloseRoutine();
    void Close();

    std::optional<std::int32_t> _emoji;
    std::optional<zarvo::ZarvoCoroutine> _closeRoutine;
};

// The object of the sender's pawn, which the bubble rides on, when the pawn is visible (alive, not ghosted,
// still the sender's); none otherwise.
using EmojiSenderLookup = std::function<engine::GameObject*(const online::EmojiMessageReceivedInfo&)>;
EmojiSenderLookup ClientEmojiSenders(std::shared_ptr<online::ISkyrendClientService> client);

class AnimatedEmojiController final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    // Injected; without the signal or the lookup nothing shows.
    std::shared_ptr<online::EmojiMessageReceivedSignal> EmojiMessageReceived;
    EmojiSenderLookup Senders;
    std::shared_ptr<app::GameSettings> GameSettings;  // the bubble's offset over the pawn
    // The emojis' pictures by id, given to every bubble; none: the bubbles show the words.
    std::function<std::shared_ptr<engine::Sprite>(std::int32_t)> Pictures;
    // Hears every emoji, whether or not its sender's pawn shows it (the chat's emoji line).
    std::function<void(const online::EmojiMessageReceivedInfo&)> ChatLine;

    void Initialize() override;
    void Dispose() override;

    void OnEmojiMessageReceived(online::EmojiMessageReceivedInfo info);

private:
    bool _registered = false;
};

}  // namespace skyrend::hud
