#pragma once
// The menus' squad chat button over every screen: shown while the squad service is connected (following
// the connection again 1 s after a resume), with the unread badge (from 100 on "99+") and a preview of the
// latest message (5 s) or emoji (until it has played; not on the home screen, where the emoji plays over
// the sender's pilot) while the chat is closed. Pressing it opens or closes the chat and clears the badge.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "netcode/service/ISceneLoader.h"
#include "online/party/PartyChatSignals.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class MenuChangedSignal;
struct MenuChangeData;
}  // namespace skyrend::app
namespace skyrend::data {
class AlertService;
class ApplicationPausedSignal;
}  // namespace skyrend::data
namespace skyrend::online {
class PartyService;
}

namespace skyrend::ui {

class AnimatedEmoji;
class AnimatedEmojiFactory;
class ChatNotification;
class SquadChatController;

// "99+" from `max` on, else the count.
std::string UnreadCountText(std::int32_t count, std::int32_t max = 100);

class TopBarChatBubble final : public zarvo::ZarvoBehaviour {
public:
    engine::GameObject* _bubble = nullptr;
    engine::ui::Text* _messageText = nullptr;
    engine::ui::Text* _aliasText = nullptr;
    engine::Transform* _emojiRoot = nullptr;

    bool Visible = false;
    // Texts are shown as given (the bar escapes player text).
    void PopulateMessage(std::string_view message, std::string_view alias);
    void PopulateEmoji(AnimatedEmoji* emoji, std::string_view alias);
    void DisableChatBubble();
};

class MenuTopBarChat final : public zarvo::ZarvoBehaviour {
public:
    static constexpr float TopBarChatBubbleDisplayTime = 5.0f;
    static constexpr std::int32_t MessageAlertMax = 100;

    engine::ui::Button* _chatButton = nullptr;
    ChatNotification* _chatNotification = nullptr;
    TopBarChatBubble* _topBarChatBubble = nullptr;
    std::function<void()> _chatMenuOpenAudioEvent;

    // Injected; each may be missing.
    std::shared_ptr<online::PartyService> PartyService;
    std::shared_ptr<online::PartyConnectionStateChangeSignal> PartyConnectionStateChanged;
    std::shared_ptr<online::ToggleSquadChatVisibilitySignal> ToggleSquadChatVisibilitySignal;
    std::shared_ptr<online::SquadChatMessageReceived> SquadChatMessageReceived;
    std::shared_ptr<online::HistoryMessageReceivedEvent> HistoryMessageReceivedEvent;
    std::shared_ptr<app::MenuChangedSignal> MenuChangedSignal;
    std::shared_ptr<data::ApplicationPausedSignal> ApplicationPausedSignal;
    std::shared_ptr<data::AlertService> AlertService;
    // The chat of the menus scene and its emojis, set when the scene composes them.
    std::function<bool()> ChatVisible;
    std::shared_ptr<AnimatedEmojiFactory> EmojiFactory;
    // The sender's alias from the squad's member list (the payload's name when unset).
    std::function<std::string(const online::PartyChatPayload&)> SenderAlias;
    // The stored squad of the seen count.
    std::function<std::optional<std::string>()> SeenPartyID;

    std::int32_t PendingMessageCount() const { return _pendingMessageCount; }
    bool ChatButtonShown() const;

    void OnChatButtonPressed();
    void OnPartyConnectionStateChanged(bool connected);
    void RefreshChatVisibility(bool show);
    // Hidden with the rest of the top bar, whatever the connection says.
    void SetHidden(bool hidden);
    void OnSquadChatHistoryReceived(const online::ChatHistoryPayload& history);
    void UpdateMessageAlerts(std::int32_t count);
    void OnSquadChatMessageReceived(const online::PartyChatPayload& payload);
    void OnMenuChanged(const app::MenuChangeData& change);
    void OnApplicationPaused(bool paused);
    void Advance(float seconds);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Listen(bool on);
    void ReturnPreviewEmoji();

    vireo::ScreenId _screen = vireo::ScreenId::Home;
    std::int32_t _pendingMessageCount = 0;
    float _previewElapsed = 0.0f;
    bool _autoRefresh = true;
    bool _connectedShown = false;  // what the connection last said
    bool _hidden = false;
    std::optional<float> _resumeIn;
    online::ChatEventType _currenChatEventType = online::ChatEventType::Undefined;
    AnimatedEmoji* _currentPlayingEmoji = nullptr;
    std::optional<engine::EventToken> _emojiToken;
    std::optional<engine::EventToken> _click;
    bool _listening = false;
};

}  // namespace skyrend::ui
