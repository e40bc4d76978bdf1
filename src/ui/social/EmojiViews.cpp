/*
 * Plays pooled emojis inside speech bubbles and hands both back to their pools. PlayEmojiIn spawns
 * an emoji and gives it to a bubble, which subscribes to its completion; when the emoji ends, the
 * bubble starts closing, and at the end of that it raises its own event, where the handler from
 * ReturnEmojiOnClose returns the emoji. Time enters through Update, which passes the frame's delta
 * to Advance on both types. A bubble merely points to its emoji, so the owner has to return that
 * before the bubble is released.
 */
#include "ui/social/EmojiViews.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/SceneContext.h"

namespace skyrend::ui {

// ---- emoji ----

void AnimatedEmoji::Awake() {
    MonoPoolable::Awake();
    if (Picture != nullptr) DefaultSprite = Picture->sprite;
}

// A pooled instance still carries the state of its last use, so the clock, the playing flag, the
// picture's size and the scale are set again on each spawn.
void AnimatedEmoji::Create() {
    MonoPoolable::Create();
    _elapsed = 0.0f;
    _playing = true;
    if (Picture != nullptr) {
        if (auto* rect = Picture->GetGameObject().GetComponent<engine::ui::RectTransform>())
            rect->SetSizeDelta({0.0f, 0.0f});
    }
    if (IsAlive()) GetTransform().SetLocalScale({PopScale, PopScale, 1.0f});
}

// The handlers are dropped here because the same instance may next play in another bubble; a
// handler left behind would tell the old bubble about an emoji that it no longer holds.
void AnimatedEmoji::Release() {
    MonoPoolable::Release();
    _playing = false;
    if (IsAlive()) GetTransform().SetParent(nullptr, false);
    EmojiAnimationCompleteEventHandler.Clear();
}

void AnimatedEmoji::Update() {
    if (_playing) Advance(engine::Time::DeltaTime());
}

void AnimatedEmoji::Advance(float seconds) {
    if (!_playing) return;
    _elapsed += seconds;
    // Linear growth, capped at full size. With PopTime 0.2 and PopScale 0.4, 0.1 seconds in gives
    // grown 0.5 and a scale of 0.4 + 0.6 * 0.5 = 0.7. A PopTime of zero or less skips the growth
    // instead of dividing by it.
    const float grown = PopTime > 0.0f ? std::min(_elapsed / PopTime, 1.0f) : 1.0f;
    const float scale = PopScale + (1.0f - PopScale) * grown;
    if (IsAlive()) GetTransform().SetLocalScale({scale, scale, 1.0f});
    if (_elapsed >= Duration) EmojjiAnimationEventCompleteHandler();
}

void AnimatedEmoji::EmojjiAnimationEventCompleteHandler() {
    if (!_playing) return;
    // Cleared before the handlers run, so a second call, from a handler or from Advance, returns
    // at once and the completion is raised once per play.
    _playing = false;
    EmojiAnimationCompleteEventHandler.Invoke(*this);
}

// ---- bubble ----

void EmojiChatBubble::SetEmoji(AnimatedEmoji* emoji) {
    if (emoji == nullptr) {
        // Closing; what the bubble holds stays until the closing ends.
        if (_open && !_closing) {
            _closing = true;
            _closeElapsed = 0.0f;
        }
        return;
    }
    if (EmojiAnchor == nullptr) return;
    _currentEmojiAnimationComplete = false;
    // Another emoji's handler must go while _emoji still points to the old one, since Unsubscribe
    // reads that pointer.
    if (_emoji != emoji) Unsubscribe();
    _emoji = emoji;
    // The token is still set here only when the same emoji is given again; removing it first keeps
    // a single handler on the emoji.
    if (_emojiToken) emoji->EmojiAnimationCompleteEventHandler.Remove(*_emojiToken);
    _emojiToken =
        emoji->EmojiAnimationCompleteEventHandler.Add([this](AnimatedEmoji& done) { OnEmojiComplete(done); });
    emoji->GetTransform().SetParent(EmojiAnchor, false);
    emoji->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    emoji->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Ends a close under way without running its end step, so the bubble stays up and raises no
    // event for it.
    _closing = false;
    _open = true;
    if (Bubble != nullptr) Bubble->SetActive(true);
}

void EmojiChatBubble::OnEmojiComplete(AnimatedEmoji& emoji) {
    if (&emoji != _emoji) return;
    // Marks this close as one that follows a finished emoji. EmojiBubbleAnimationEventHandler
    // raises the bubble's event only then, and _emoji stays set until that moment.
    _currentEmojiAnimationComplete = true;
    SetEmoji(nullptr);
    Unsubscribe();
}

void EmojiChatBubble::ForgetEmoji() {
    Unsubscribe();
    _emoji = nullptr;
    _currentEmojiAnimationComplete = false;
}

void EmojiChatBubble::Unsubscribe() {
    // The emoji may have been destroyed before the bubble, so it is touched only while alive; the
    // token is forgotten either way.
    if (_emoji != nullptr && _emojiToken && engine::IsAlive(_emoji))
        _emoji->EmojiAnimationCompleteEventHandler.Remove(*_emojiToken);
    _emojiToken.reset();
}

void EmojiChatBubble::Update() {
    if (_closing) Advance(engine::Time::DeltaTime());
}

void EmojiChatBubble::Advance(float seconds) {
    if (!_closing) return;
    _closeElapsed += seconds;
    if (_closeElapsed >= CloseTime) EmojiBubbleAnimationEventHandler();
}

void EmojiChatBubble::EmojiBubbleAnimationEventHandler() {
    if (!_closing) return;
    _closing = false;
    _open = false;
    if (Bubble != nullptr) Bubble->SetActive(false);
    // A bubble closed while its emoji was still playing, or after ForgetEmoji, ends here: it is
    // hidden but raises no event, and an emoji it still holds stays with it.
    if (!_currentEmojiAnimationComplete) return;
    // The owner hears the bubble with its finished emoji still named, so that it can give it back.
    if (EmojiAnchor != nullptr) {
        while (EmojiAnchor->ChildCount() > 0) EmojiAnchor->GetChild(0).SetParent(nullptr, false);
    }
    // The pointer is cleared only after the handlers have run, because they read CurrentEmoji to
    // know what to return.
    EmojiChatBubbleAnimationCompleteEventHandler.Invoke(*this);
    _emoji = nullptr;
    _currentEmojiAnimationComplete = false;
}

// Resets the bubble for its next use but does not return the emoji; after this the bubble no
// longer knows which one it held.
void EmojiChatBubble::Release() {
    MonoPoolable::Release();
    Unsubscribe();
    _emoji = nullptr;
    _open = _closing = _currentEmojiAnimationComplete = false;
    EmojiChatBubbleAnimationCompleteEventHandler.Clear();
    ID = 0;
}

// The emoji's handler captures this bubble, so it has to be removed before the bubble is gone.
void EmojiChatBubble::OnDestroy() {
    Unsubscribe();
    MonoPoolable::OnDestroy();
}

// ---- factory ----

AnimatedEmojiFactory::AnimatedEmojiFactory(std::vector<engine::Prefab> emojiTemplates,
                                           engine::Prefab bubbleTemplate)
    : _emojiTemplates(std::move(emojiTemplates)), _bubbleTemplate(std::move(bubbleTemplate)) {}

// Builds the pools once; a repeated call changes nothing until Dispose has dropped them. The pools
// are given pointers to the templates, so _emojiTemplates must not be resized while they exist.
// Ids start at 1: the template at index 0 is emoji 1.
void AnimatedEmojiFactory::Initialize() {
    if (_emojiDepot) return;
    _emojiDepot =
        std::make_unique<zarvo::MonoDepot<AnimatedEmoji>>(zarvo::MonoDepot<AnimatedEmoji>::DefaultPoolSize);
    _chatBubbleFactory =
        std::make_unique<zarvo::MonoFactory<EmojiChatBubble>>(&_bubbleTemplate, BubblePoolSize);
    _chatBubbleFactory->Initialize();
    for (std::size_t i = 0; i < _emojiTemplates.size(); ++i)
        _emojiDepot->AddFactory(static_cast<std::int32_t>(i) + 1, &_emojiTemplates[i], EmojiPoolSize);
}

void AnimatedEmojiFactory::Dispose() {
    if (_emojiDepot) _emojiDepot->Dispose();
    if (_chatBubbleFactory) _chatBubbleFactory->Dispose();
    _emojiDepot.reset();
    _chatBubbleFactory.reset();
}

AnimatedEmoji* AnimatedEmojiFactory::SpawnEmoji(std::int32_t emojiID) {
    if (!_emojiDepot || !_emojiDepot->Contains(emojiID)) return nullptr;
    AnimatedEmoji* emoji = _emojiDepot->Spawn(emojiID);
    if (emoji != nullptr) emoji->ID = emojiID;
    return emoji;
}

void AnimatedEmojiFactory::DespawnEmoji(std::int32_t emojiID, AnimatedEmoji* emoji) {
    if (_emojiDepot && emoji != nullptr) _emojiDepot->Despawn(emojiID, emoji);
}

EmojiChatBubble* AnimatedEmojiFactory::SpawnEmojiChatBubble(std::int32_t emojiID) {
    AnimatedEmoji* emoji = SpawnEmoji(emojiID);
    if (emoji == nullptr || !_chatBubbleFactory) return nullptr;
    EmojiChatBubble* bubble = _chatBubbleFactory->Spawn();
    if (bubble != nullptr) bubble->SetEmoji(emoji);
    return bubble;
}

void AnimatedEmojiFactory::DespawnEmojiChatBubble(std::int32_t emojiID, EmojiChatBubble* bubble) {
    if (bubble == nullptr) return;
    // The emoji goes first, since releasing the bubble clears the pointer read here.
    DespawnEmoji(emojiID, bubble->CurrentEmoji());
    if (_chatBubbleFactory) _chatBubbleFactory->Despawn(bubble);
}

int AnimatedEmojiFactory::ActiveEmojis() const {
    int active = 0;
    if (!_emojiDepot) return active;
    for (const auto& [id, pool] : _emojiDepot->Depot()) active += pool ? pool->GetTotalActive() : 0;
    return active;
}

void ReturnEmoji(AnimatedEmojiFactory& factory, AnimatedEmoji*& emoji) {
    if (emoji == nullptr) return;
    factory.DespawnEmoji(emoji->ID, emoji);
    emoji = nullptr;
}

std::shared_ptr<AnimatedEmojiFactory> SceneEmojiFactory() {
    for (zarvo::SceneContext* scene : engine::FindObjectsOfType<zarvo::SceneContext>())
        if (zarvo::IContainer* container = scene->GetContainer())
            if (auto found = container->Get<AnimatedEmojiFactory>()) return found;
    return nullptr;
}

// The order matters: the pointer is read before ForgetEmoji clears it, and the bubble unsubscribes
// before the emoji returns to its pool, where it may be spawned again.
void TakeBackEmoji(AnimatedEmojiFactory& factory, EmojiChatBubble& bubble) {
    AnimatedEmoji* shown = bubble.CurrentEmoji();
    if (shown == nullptr) return;
    bubble.ForgetEmoji();
    ReturnEmoji(factory, shown);
}

void PlayEmojiIn(AnimatedEmojiFactory& factory, EmojiChatBubble& bubble, std::int32_t emojiID) {
    if (bubble.CurrentEmoji() != nullptr) {
        TakeBackEmoji(factory, bubble);
        // Starts a close that the next call cancels if the spawn succeeds. For an id without an
        // emoji the close simply runs on, without an event because the old emoji is already back.
        bubble.SetEmoji(nullptr);
    }
    bubble.SetEmoji(factory.SpawnEmoji(emojiID));
}

engine::EventToken ReturnEmojiOnClose(const std::shared_ptr<AnimatedEmojiFactory>& factory,
                                      EmojiChatBubble& bubble) {
    return bubble.EmojiChatBubbleAnimationCompleteEventHandler.Add(
        [weak = std::weak_ptr(factory)](EmojiChatBubble& closed) {
            AnimatedEmoji* emoji = closed.CurrentEmoji();
            if (const auto held = weak.lock()) ReturnEmoji(*held, emoji);
        });
}

}  // namespace skyrend::ui
