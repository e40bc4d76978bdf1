#pragma once
// The menus' animated emojis: a pooled emoji picture by id (the 1-based position of its template; 0 and ids
// without a template are no emoji), the speech bubble it pops up in over a pilot, and the factory that pools
// both. An emoji plays for its layout's Duration, then raises its completion; a bubble closes when its emoji
// has finished and raises its own completion once its closing has ended, still naming the emoji so that the
// owner can give it back. Whoever spawns an emoji returns it; a return detaches it and drops its
// completion handlers. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "foundation/di/Factories.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"

namespace engine::ui {
class Image;
}

namespace skyrend::ui {

class AnimatedEmoji final : public zarvo::MonoPoolable {
public:
    // Designer fields.
    engine::ui::Image* Picture = nullptr;
    float Duration = 2.0f;  // seconds the animation plays
    float PopTime = 0.2f;   // seconds it grows from PopScale to full size
    float PopScale = 0.4f;

    std::int32_t ID = 0;  // set by the factory on every spawn
    // The still picture, taken from the picture when the emoji is first made.
    std::shared_ptr<engine::Sprite> DefaultSprite;
    engine::Event<AnimatedEmoji&> EmojiAnimationCompleteEventHandler;

    void Create() override;
    void Release() override;
    // Plays the animation on by `seconds`; at its end the completion is raised once.
    void Advance(float seconds);
    // The animation's last frame.
    void EmojjiAnimationEventCompleteHandler();
    bool Playing() const { return _playing; }

protected:
    void Awake() override;
    void Update() override;

private:
    float _elapsed = 0.0f;
    bool _playing = false;
};

class EmojiChatBubble final : public zarvo::MonoPoolable {
public:
    // Designer fields: where the emoji sits (a bubble without one ignores every emoji), the bubble's
    // picture that its opening shows and its closing hides.
    engine::Transform* EmojiAnchor = nullptr;
    engine::GameObject* Bubble = nullptr;
    float CloseTime = 0.25f;  // seconds the closing plays

    std::int32_t ID = 0;  // the user id of the player it belongs to; 0: nobody
    engine::Event<EmojiChatBubble&> EmojiChatBubbleAnimationCompleteEventHandler;

    void InitBubble(std::int32_t id) { ID = id; }
    // An emoji opens the bubble with it (a close under way is cancelled); none closes it.
    void SetEmoji(AnimatedEmoji* emoji);
    AnimatedEmoji* CurrentEmoji() const { return _emoji; }
    // Lets go of the emoji its owner took back (the bubble then holds none).
    void ForgetEmoji();
    bool Open() const { return _open; }
    bool Closing() const { return _closing; }
    // Plays the closing on by `seconds`; at its end EmojiBubbleAnimationEventHandler runs.
    void Advance(float seconds);
    // The end of the closing.
    void EmojiBubbleAnimationEventHandler();

    void Release() override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnEmojiComplete(AnimatedEmoji& emoji);
    void Unsubscribe();

    AnimatedEmoji* _emoji = nullptr;
    std::optional<engine::EventToken> _emojiToken;
    bool _currentEmojiAnimationComplete = false;
    bool _open = false;
    bool _closing = false;
    float _closeElapsed = 0.0f;
};

class AnimatedEmojiFactory final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    static constexpr int EmojiPoolSize = 3;
    static constexpr int BubblePoolSize = 3;

    // The emoji templates in id order and the bubble's; kept here for the pools' life.
    AnimatedEmojiFactory(std::vector<engine::Prefab> emojiTemplates, engine::Prefab bubbleTemplate);

    void Initialize() override;
    void Dispose() override;

    std::int32_t EmojiCount() const { return static_cast<std::int32_t>(_emojiTemplates.size()); }
    // None for an id without a template (not logged).
    AnimatedEmoji* SpawnEmoji(std::int32_t emojiID);
    // Back to the pool of `emojiID` (the emoji's own ID); nothing for none.
    void DespawnEmoji(std::int32_t emojiID, AnimatedEmoji* emoji);
    // A bubble showing a fresh emoji of the id; none when the id has no emoji.
    EmojiChatBubble* SpawnEmojiChatBubble(std::int32_t emojiID);
    // The bubble's emoji back under `emojiID`, then the bubble back to its pool.
    void DespawnEmojiChatBubble(std::int32_t emojiID, EmojiChatBubble* bubble);

    // Emojis out of their pools.
    int ActiveEmojis() const;

private:
    std::vector<engine::Prefab> _emojiTemplates;
    engine::Prefab _bubbleTemplate;
    std::unique_ptr<zarvo::MonoDepot<AnimatedEmoji>> _emojiDepot;
    std::unique_ptr<zarvo::MonoFactory<EmojiChatBubble>> _chatBubbleFactory;
};

// The emoji `factory` took for `emoji` goes back under its own id, and the pointer is forgotten; nothing for
// none.
void ReturnEmoji(AnimatedEmojiFactory& factory, AnimatedEmoji*& emoji);

// The menus scene's emoji pools, looked up in the open scenes (for screens made before the scene's bindings).
std::shared_ptr<AnimatedEmojiFactory> SceneEmojiFactory();

// Gives back the emoji `bubble` still holds (before a new one or before the bubble goes); nothing for none.
void TakeBackEmoji(AnimatedEmojiFactory& factory, EmojiChatBubble& bubble);
// Plays a fresh emoji of `emojiID` in `bubble`, giving back the one it still holds first; an id without an
// emoji closes the bubble.
void PlayEmojiIn(AnimatedEmojiFactory& factory, EmojiChatBubble& bubble, std::int32_t emojiID);
// Gives back the finished emoji each time `bubble` has closed on it, while `factory` lives.
engine::EventToken ReturnEmojiOnClose(const std::shared_ptr<AnimatedEmojiFactory>& factory,
                                      EmojiChatBubble& bubble);

}  // namespace skyrend::ui
