#pragma once
// The podium shown right after a public match (screen EndOfRoundShowcase): the winning side's header, the
// team or winner label, and one pilot per podium slot with its name, score line, placement and badge. The
// pilots stand on the slots' own stages (MenuPilotStage, each with its MenuAvatarShowcase). After the
// showcase time the screen pops to the root with the end-of-round rewards screen on top (home when the menus
// have no rewards screen).
//
// The emojis the match's server relays play in the bubble of their sender's slot (by the server's user id)
// and become lines of the match's chat; the emoji button opens a picker whose emoji goes to the match. Each
// emoji goes back to its pool once. The chat button opens the match's chat, which closes with the screen.
//
// BuildPodium is the screen's choice of pilots and texts from a finished match. The slots filled are capped
// by the slots the layout has; a pilot is counted only when its load starts, and with nothing to load the
// screen still announces its assets loaded, so the loading screen held for the menus always lifts.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "ui/menus/MenuView.h"
#include "ui/rewards/FinishedMatch.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace zarvo {
class CustomColors;
class ILocalization;
}  // namespace zarvo
namespace skyrend::app {
class EndRoundActiveSignal;
}
namespace skyrend::data {
class IDataService;
}
namespace skyrend::online {
class EmojiMessageReceivedSignal;
class InGameAnimatedEmojiButtonPressedSignal;
class ShowLoadingScreenSignal;
class ISkyrendClientService;
struct EmojiMessageReceivedInfo;
}  // namespace skyrend::online

namespace skyrend::ui {

class AnimatedEmojiFactory;
class EmojiChatBubble;
class EndRoundChat;
class IMenuItems;
class MenuAvatar;
class MenuAvatarShowcase;

// One podium slot as the screen fills it.
struct PodiumEntry {
    FinishedPlayer Player;
    std::int32_t Place = 0;  // 1 for the first slot
    std::string PlacementText;
    bool ShowPlacement = true;
    bool HidePlacementParent = false;  // the first slot of a tied team match: no banner
    bool ShowScorebacking = true;
    std::string ScoreLine;
    bool LocalName = false;   // the name in the palette's yellow
    bool Team1Score = false;  // the score line in the team-1 colour (else team 2)
};

struct Podium {
    bool TeamMode = false;
    bool Blue = false;
    std::string Header;
    std::string TeamLabel;
    std::string NonTeamLabel;
    std::size_t Wanted = 0;  // the pilots the match asks for, before the cap by slots
    std::vector<PodiumEntry> Entries;
};

// The podium of `match` over at most `slots` slots. Texts are translated (the keys without a localization).
Podium BuildPodium(const FinishedMatch& match, std::size_t slots, const zarvo::ILocalization* localization);

// One slot's labels and pictures; any may be unset.
struct PlacementInfo {
    engine::GameObject* Root = nullptr;  // the slot, hidden when it has no pilot
    engine::ui::Text* Placement = nullptr;
    engine::ui::Text* PlayerName = nullptr;
    engine::ui::Text* KillCount = nullptr;
    engine::ui::Image* BadgeImage = nullptr;
    engine::ui::Image* BadgeImagePremium = nullptr;
    engine::GameObject* Scorebacking = nullptr;
    EmojiChatBubble* ChatBubble = nullptr;  // carries the slot's player's user id
};

class EndOfRoundShowcaseMenu final : public MenuView {
public:
    static constexpr float MissingMatchElapsed = 10.0f;

    // The podium's slots, in podium order; the arrays below are read from them.
    std::vector<engine::GameObject*> _slots;
    // Designer references (parallel arrays, in podium order).
    std::vector<MenuAvatarShowcase*> _showcaseObjects;
    std::vector<PlacementInfo> _placementInfo;
    engine::Animator* _showcaseAnimator = nullptr;
    engine::ui::Text* _teamGameText = nullptr;
    engine::ui::Text* _nonTeamGameText = nullptr;
    engine::ui::Text* _headerText = nullptr;
    engine::ui::Button* _chatButton = nullptr;
    engine::ui::Button* _emojiButton = nullptr;
    engine::GameObject* _emojiMenu = nullptr;
    std::vector<engine::ui::Button*> _emojiButtons;  // emoji ids 1 upward
    float ShowcaseTime = 6.0f;

    // Injected; any may be missing.
    std::shared_ptr<FinishedMatchRecord> Record;
    std::shared_ptr<online::ISkyrendClientService> Client;
    std::shared_ptr<online::ShowLoadingScreenSignal> ShowLoadingScreenSignal;
    std::shared_ptr<app::EndRoundActiveSignal> EndRoundActiveSignal;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<const zarvo::CustomColors> Colors;
    std::shared_ptr<IMenuItems> Items;
    std::shared_ptr<online::EmojiMessageReceivedSignal> EmojiMessageReceivedSignal;
    std::shared_ptr<online::InGameAnimatedEmojiButtonPressedSignal> InGameAnimatedEmojiButtonPressed;
    // The menus scene's match chat, looked up when first needed.
    std::shared_ptr<EndRoundChat> MatchChat;
    std::function<std::shared_ptr<EndRoundChat>()> FindMatchChat;
    // The menus scene's emoji pools, looked up when first needed.
    std::shared_ptr<AnimatedEmojiFactory> EmojiFactory;
    std::function<std::shared_ptr<AnimatedEmojiFactory>()> FindEmojiFactory;
    // The menus' 3D layer animator (trigger "PilotShowcase"); none while the menus make no 3D layer.
    engine::Animator* UI3DAnimator = nullptr;
    // The frame's delta time; the engine's unscaled delta when unset.
    std::function<float()> DeltaTime;

    float ElapsedTime() const { return _showcaseElapsedTime; }
    bool TimerRunning() const { return _updateTime; }
    int PlayersToLoad() const { return _playersToLoad; }
    int LoadedAvatarCount() const { return _loadedAvatarCount; }

    void OnShowLoadingScreen(const bool& show);
    void OnEmojiMessageReceived(online::EmojiMessageReceivedInfo info);
    void OnAnimatedEmojiButtonPressed(std::int32_t emojiID);
    void OnEmojiMenuButtonPressed();
    void OnChatButtonPressed();

protected:
    void Initialize() override;
    void OnMenuTransitionIn(const void* context) override;
    void OnMenuTransitionOut() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowPodium(const FinishedMatch& match);
    void FillSlot(std::size_t slot, const PodiumEntry& entry, bool blue, bool teamMode);
    void OnAvatarLoaded(MenuAvatar& avatar);
    void AllAvatarsLoaded();
    void ListenForLoadingScreen(bool listen);
    AnimatedEmojiFactory* Factory();
    EndRoundChat* Chat();
    void TakeBackEmojis();

    float _showcaseElapsedTime = 0.0f;
    bool _updateTime = false;
    int _loadedAvatarCount = 0;
    int _playersToLoad = 0;
    std::uint32_t _visit = 0;  // loads of an earlier visit are not counted
    bool _listeningForLoadingScreen = false;
    bool _awaitingRewards = false;  // asked for the rewards screen last frame
    bool _listeningForEmojis = false;
    std::vector<std::pair<engine::ui::Button*, std::uint64_t>> _clicks;
};

}  // namespace skyrend::ui
