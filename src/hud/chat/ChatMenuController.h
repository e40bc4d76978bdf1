#pragma once
// The in-game chat: the history of the last lines (players' lines, server commands and emoji lines) and
// the one-line input that sends a line. Opening the input starts the text routine, which waits while the
// chat view is open (its close button or the end of editing closes it), then sends what was typed, cut to
// the chat's cap on a code-point boundary. While the input is open every held line shows with its timer
// paused; closed, the newest four show until their time is up. The Return key opens the input in custom
// and player-versus-environment matches; the gameplay settings screen keeps the chat closed while shown.
// The chat comes with the scene but its history does not go with it: the project's ChatHistory takes the
// lines when the scene goes and the next scene's chat shows them again. The menus have a chat of their own
// (EntersMatch false): the same history, opened only by the screens that offer it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/input/InputSystem.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/PlayerText.h"
#include "hud/chat/AnimatedChatEntry.h"
#include "hud/chat/ChatEntry.h"
#include "hud/chat/ChatHistory.h"
#include "hud/menu/IDisplayable.h"
#include "hud/state/HudSignals.h"
#include "netcode/messages/MulticastEvent.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class IChatMenuView : public IDisplayable {
public:
    virtual void ShowInput(bool show) = 0;
    virtual std::string GetChatMessage() const = 0;
    // Takes a history line into the view's list, newest last.
    virtual void Add(ChatEntry& /*entry*/) {}
    // Draws the whole chat, history and input, or none of it.
    virtual void ToggleVisibility(bool /*visible*/) {}
};

// The running match as the chat reads it.
struct ChatMatchInfo {
    bool Connected = false;
    // Neither a custom game nor a player-versus-environment mode: the Return key does not open the chat.
    bool PublicVersus = false;
    std::optional<std::int32_t> LocalUserID;  // the signed-in user's account id
    bool GamepadDrivesUI = false;
};

class ChatMenuController final : public zarvo::ZarvoBehaviour, public IDisplayable {
public:
    static constexpr std::size_t MaxMessageSize = zarvo::PlayerText::ChatMaxChars;
    static constexpr std::size_t MaxChatlines = 10;
    static constexpr std::size_t MaxVisibleChatLine = 4;
    static constexpr float ChatDisplayTime = 10.0f;
    static constexpr const char* ColonSeparator = ": ";
    static constexpr const char* SystemNotificationPrefix = "> ";
    static constexpr float SystemNoticeTime = 10.0f;

    // Injected; any may be missing.
    IChatMenuView* View = nullptr;
    std::shared_ptr<vireo::SendChatMessageSignal> SendChatMessageSignal;
    std::shared_ptr<online::SendChatWindowToggledSignal> SendChatWindowToggledSignal;
    std::shared_ptr<online::ChatMessageReceivedSignal> ChatMessageReceivedSignal;
    std::shared_ptr<online::PowerUpHUDOccupiedSpaceChangedSignal> PowerUpHUDOccupiedSpaceChangedSignal;
    std::shared_ptr<vireo::PostFacadeSpawnedSignal> PostFacadeSpawnedSignal;
    std::shared_ptr<vireo::EntityDespawnedSignal> EntityDespawnedSignal;
    std::shared_ptr<vireo::LeftRoomSignal> LeftRoomSignal;
    std::shared_ptr<vireo::JoinedRoomSignal> JoinedRoomSignal;
    std::shared_ptr<ChatHistory> ProjectHistory;  // the lines that outlive the scene
    std::shared_ptr<HideChatMenuSignal> HideChatMenu;
    std::shared_ptr<ShowPlayerChatMessageSignal> ShowPlayerChatMessage;
    std::shared_ptr<const zarvo::CustomColors> Colors;
    const engine::InputSystem* Keyboard = nullptr;
    std::function<ChatMatchInfo()> Match;
    // Makes a pooled history line (the entry template); none leaves the history empty.
    std::function<ChatEntry*()> MakeEntry;
    // Makes a pooled emoji line (the emoji entry template); none: emoji lines are not shown.
    std::function<AnimatedChatEntry*()> MakeAnimatedEntry;
    float ChatEntryInitialWidth = 0.0f;  // the full width of a line
    bool ShowPlayerChatMessages = true;  // the user's chat setting at the start
    // The chat of the gameplay scene; false for the menus' chat, which the Return key does not open and
    // which announces nobody coming or going.
    bool EntersMatch = true;

    vireo::MulticastEvent<> MenuOpened;
    vireo::MulticastEvent<> MenuClosed;

    bool Visible() const override { return View != nullptr && View->Visible(); }
    void Display(bool show) override;
    // The chat key opens the input by itself.
    void Open();
    // Stops the input and hides the view and the history without sending or announcing anything.
    void ForceChatMenuClose();
    bool IsProcessingInput() const { return _processingInput; }
    // The whole chat drawn or not (the view's ToggleVisibility).
    void ToggleChatVisibility(bool show) {
        if (View != nullptr) View->ToggleVisibility(show);
    }

    // Keeps at most MaxMessageSize code points; never splits a character.
    static std::string CutMessage(std::string_view message);

    void AddEntry(std::string message, engine::Color colour, float duration);
    // An emoji a player sent: the sender's name and the emoji, in the local player's colour for the local
    // player (its entity, or its user id without one), shown even while the settings screen hides the chat
    // and whatever the chat setting says. `player` may be none (the sender is not in the match).
    void AddEmojiEntry(const game::PlayerEntity* player, std::string_view ownerName,
                       std::shared_ptr<const AnimatedEmoji> emoji, std::int32_t userID);
    void AddAnimatedEntry(std::string_view ownerName, std::shared_ptr<const AnimatedEmoji> emoji,
                          engine::Color colour, float duration);
    const std::deque<ChatEntry*>& History() const { return _history; }
    // Pooled lines, in the history or free.
    const std::vector<ChatEntry*>& Pool() const { return _pool; }

    void OnHideChatMenu(bool hide);
    void OnMessageReceived(game::PlayerEntity* const& player, const std::string& name,
                           const std::string& text, const std::int32_t& userID);
    void OnPowerUpHUDOccupiedSpaceChanged(float width);
    void OnShowPlayerChatMessage(bool show) { ShowPlayerChatMessages = show; }
    // The Return key (or the keypad's Enter) opens the input where the match allows it.
    void CheckChatKey();
    // Entering the match: the Return key opens the chat, and players joining and leaving are announced,
    // unless it is a public versus match.
    void OnMatchEntered();
    // A player's view object appeared (joined the match or a team) or its entity went (left).
    void OnEntitySpawned(const vireo::EntityRef& entity);
    void OnEntityDespawned(const vireo::EntityRef& entity);
    // Leaving the room empties the history and stops the notices.
    void OnLeftRoom();
    void OnJoinedRoom(const vireo::DataReader::ReaderState&,
                      const std::reference_wrapper<vireo::DataReader>&) {
        ClearEntries();
    }
    void ClearEntries();

protected:
    void Start() override;
    void Update() override { CheckChatKey(); }
    void OnDestroy() override;

private:
    engine::Routine GetText();
    void StopTextRoutine();
    void Listen(bool add);
    ChatMatchInfo Info() const { return Match ? Match() : ChatMatchInfo{}; }
    template <class Entry>
    Entry* SpawnEntry(std::vector<Entry*>& pool, const std::function<Entry*()>& make);
    // The project's lines into this scene's history, and back when the scene goes.
    void RestoreHistory();
    void SaveHistory();
    void ProcessEntry(ChatEntry& entry);
    void UpdateEntryVisibility();
    // The local player's colour for the local player (its entity, or its user id without one), else the
    // others'.
    engine::Color SenderColour(const game::PlayerEntity* player, std::int32_t userID) const;
    engine::Color Palette(const engine::Color& (zarvo::CustomColors::*colour)() const,
                          engine::Color fallback) const;

    bool _processingInput = false;
    bool _hidden = false;     // the settings screen is shown
    bool _allowChat = false;  // the Return key may open the input
    bool _showJoinsAndLeaves = false;
    std::optional<zarvo::ZarvoCoroutine> _textRoutine;
    std::deque<ChatEntry*> _history;  // oldest first
    std::vector<ChatEntry*> _pool;
    std::vector<AnimatedChatEntry*> _animatedPool;
    float _occupiedWidth = 0.0f;
};

}  // namespace skyrend::hud
