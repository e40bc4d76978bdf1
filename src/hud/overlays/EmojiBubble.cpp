/*
 * Shows a relayed emoji above its sender for a few seconds. The controller passes each message to
 * the chat hook, then asks the sender lookup for a pawn object; without one it stops there.
 * Otherwise it reuses the bubble found on that object, or builds one beneath it, and hands it the
 * emoji id. The bubble turns the id into a picture or a word and starts a timed routine that
 * closes it, each new emoji restarting that timer.
 */
#include "hud/overlays/EmojiBubble.h"

#include <algorithm>

#include "app/boot/BootUi.h"
#include "engine/Object.h"
#include "engine/WaitInstructions.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/entities/PawnEntity.h"
#include "online/client/IClientPawn.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

namespace {

// Build scales the canvas by the inverse, so the 180 by 72 unit bubble measures 1.8 by 0.72 world
// units under an unscaled parent.
constexpr float CanvasUnitsPerWorldUnit = 100.0f;
constexpr engine::Vector2 BubbleSize{180.0f, 72.0f};

}  // namespace

std::optional<std::string_view> EmojiLabel(std::int32_t emojiID) {
    // Ids count from 1 and the array from 0: id 4 reads index 3, while 0 and 5 give no label.
    if (emojiID < 1 || emojiID > static_cast<std::int32_t>(EmojiLabels.size())) return std::nullopt;
    return EmojiLabels[static_cast<std::size_t>(emojiID - 1)];
}

// ---- bubble ----

void EmojiChatBubble::SetEmoji(std::optional<std::int32_t> emojiID) {
    const std::optional<std::string_view> label = emojiID ? EmojiLabel(*emojiID) : std::nullopt;
    if (!label) {
        Close();
        return;
    }
    _emoji = emojiID;
    // A known id may still lack a picture; the word then fills in and the image object is switched
    // off.
    std::shared_ptr<engine::Sprite> picture = Pictures ? Pictures(*emojiID) : nullptr;
    if (Picture != nullptr && engine::IsAlive(Picture)) {
        Picture->sprite = picture;
        Picture->GetGameObject().SetActive(picture != nullptr);
    }
    if (Label != nullptr && engine::IsAlive(Label))
        Label->SetText(picture ? std::string() : std::string(*label));
    if (Bubble != nullptr && engine::IsAlive(Bubble)) Bubble->SetActive(true);
    // The previous emoji's timer must go first, or it would close the new emoji early: one sent 2
    // seconds after another would vanish after 1.
    if (_closeRoutine) _closeRoutine->Stop();
    _closeRoutine.emplace(ZarvoStartCoroutine(CloseRoutine()));
}

engine::Routine EmojiChatBubble::CloseRoutine() {
    co_yield engine::WaitForSeconds{DisplayDuration};
    // The handle is dropped before Close so that Close finds nothing to stop; it would otherwise
    // stop the very routine it is being called from.
    _closeRoutine.reset();
    Close();
}

void EmojiChatBubble::Close() {
    if (_closeRoutine) _closeRoutine->Stop();
    _closeRoutine.reset();
    _emoji.reset();
    if (Bubble != nullptr && engine::IsAlive(Bubble)) Bubble->SetActive(false);
}

void EmojiChatBubble::OnDestroy() {
    ZarvoBehaviour::OnDestroy();
    if (_closeRoutine) _closeRoutine->Stop();
    _closeRoutine.reset();
}

EmojiChatBubble& EmojiChatBubble::Build(engine::Transform& parent, engine::Vector3 localPosition) {
    engine::GameObject& root = engine::GameObject::Create(std::string(presentation::EmojiBubbleName));
    root.GetTransform().SetParent(&parent, false);
    root.GetTransform().SetLocalPosition(localPosition);
    const float scale = 1.0f / CanvasUnitsPerWorldUnit;
    root.GetTransform().SetLocalScale({scale, scale, 1.0f});
    engine::ui::EnsureRectTransform(root).SetSizeDelta(BubbleSize);
    root.AddComponent<engine::ui::Canvas>().renderMode = engine::ui::RenderMode::WorldSpace;
    engine::GameObject& bubble = app::bootui::Child(root, "Bubble", {0.5f, 0.5f}, BubbleSize, {});
    bubble.AddComponent<engine::ui::Image>().color = {0.98f, 0.96f, 0.9f, 0.95f};
    engine::ui::Text& label = app::bootui::Label(bubble, "Emoji", BubbleSize, {}, 40);
    label.color = {0.1f, 0.1f, 0.12f, 1.0f};
    engine::GameObject& picture =
        app::bootui::Child(bubble, "Picture", {0.5f, 0.5f}, {BubbleSize.y, BubbleSize.y}, {});
    auto& image = picture.AddComponent<engine::ui::Image>();
    image.preserveAspect = true;
    picture.SetActive(false);
    bubble.SetActive(false);
    // The component sits on the root, which stays active; only the child is switched on and off,
    // so hiding the bubble does not deactivate the component that times it.
    auto& view = root.AddComponent<EmojiChatBubble>();
    view.Bubble = &bubble;
    view.Label = &label;
    view.Picture = &image;
    return view;
}

// ---- controller ----

void AnimatedEmojiController::Initialize() {
    // The flag is set only after a real registration, so a second call adds no second handler, and
    // Dispose after a skipped one does nothing.
    if (_registered || !EmojiMessageReceived) return;
    EmojiMessageReceived->Register(this, &AnimatedEmojiController::OnEmojiMessageReceived);
    _registered = true;
}

void AnimatedEmojiController::Dispose() {
    if (!_registered) return;
    EmojiMessageReceived->UnRegister(this, &AnimatedEmojiController::OnEmojiMessageReceived);
    _registered = false;
}

EmojiSenderLookup ClientEmojiSenders(std::shared_ptr<online::ISkyrendClientService> client) {
    // The lookup holds a share of the client and so keeps it alive for as long as the lookup
    // exists.
    return [client = std::move(client)](const online::EmojiMessageReceivedInfo& info) -> engine::GameObject* {
        if (!client || info.Player == nullptr) return nullptr;
        const online::IClientPawn* pawn = client->GetPlayerFacade(info.PlayerID);
        if (pawn == nullptr || pawn->SceneObject() == nullptr || !pawn->IsAlive() || pawn->IsGhosted())
            return nullptr;
        // Still the sender's: the listed pawn entity is owned by the sending player.
        const auto listed = client->PawnFacades();
        const auto entry = std::find_if(listed.begin(), listed.end(),
                                        [pawn](const online::PawnEntry& e) { return e.Pawn == pawn; });
        if (entry == listed.end() || entry->Entity == nullptr || entry->Entity->Owner() != info.Player)
            return nullptr;
        return pawn->SceneObject();
    };
}

void AnimatedEmojiController::OnEmojiMessageReceived(online::EmojiMessageReceivedInfo info) {
    if (ChatLine) ChatLine(info);
    engine::GameObject* sender = Senders ? Senders(info) : nullptr;
    if (sender == nullptr) return;
    presentation::IEmojiChatBubble* bubble = presentation::EmojiBubbleOn(*sender);
    if (bubble == nullptr) {
        const engine::Vector3 offset =
            GameSettings ? GameSettings->GameplayUISettings().EmojiPositionOffset() : engine::Vector3{};
        EmojiChatBubble& made = EmojiChatBubble::Build(sender->GetTransform(), offset);
        // The picture source has to be in place before SetEmoji below asks it for an image. Like
        // the offset, it is handed over only when the bubble is made.
        made.Pictures = Pictures;
        bubble = &made;
    }
    bubble->SetEmoji(info.EmojiID);
}

}  // namespace skyrend::hud
