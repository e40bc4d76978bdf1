#pragma once
// The killer's card: when another player's weapon (or the local player's own) kills the local player
// during play, the card shows the killer's name, clan tag, level and the weapon of the kill, while the
// player is dead, the round is in play and no in-game sub-menu is open. Names and tags are player text:
// capped and escaped before they reach a label. A pass holder's badge carries a shine whose mask is fitted
// to the badge's place in its atlas, on the shine image's own material copy (made once, reused by every
// later card). The clan symbol is not drawn.

#include <memory>
#include <string>

#include "app/content/Atlases.h"
#include "data/staticdata/IDataService.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameState.h"
#include "hud/menu/IDisplayable.h"
#include "hud/overlays/AnimatedWeaponCard.h"
#include "hud/state/HudServices.h"
#include "hud/state/HudSignals.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class PlayerCardView final : public zarvo::ZarvoBehaviour, public IDisplayable {
public:
    // Designer references.
    engine::GameObject* Card = nullptr;
    engine::ui::Text* LevelText = nullptr;
    engine::ui::Text* NameText = nullptr;
    engine::ui::Text* ClanTagText = nullptr;
    engine::ui::Text* WeaponText = nullptr;  // a card without a weapon card: the weapon's name alone
    WeaponCard* WeaponCardView = nullptr;
    engine::ui::Image* BadgeImage = nullptr;
    engine::ui::Image* BadgeImageEffect = nullptr;  // the pass holder's shine; its material has "_MaskTex"

    // `name` and `clanTag` as the player typed them; no `badge`: the badge image is left as it was.
    void SetCard(const std::shared_ptr<engine::Sprite>& badge, const std::string& level,
                 const std::string& name, const data::Weapon* weapon, const std::string& clanTag,
                 bool isPassHolder);
    void Clear();
    bool Visible() const override { return Card != nullptr && Card->ActiveSelf(); }
    void Display(bool show) override {
        if (Card != nullptr) Card->SetActive(show);
    }

protected:
    void Awake() override;
};

class PlayerCardController final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    static constexpr std::int32_t JetpackDeathWeaponID = 1001;
    static constexpr std::int32_t BombWeaponID = 1013;

    explicit PlayerCardController(PlayerCardView* view) : View(view) {}

    PlayerCardView* View;

    // Injected; any may be missing.
    std::shared_ptr<const data::IDataService> DataService;
    std::shared_ptr<const app::BadgeAtlas> BadgeAtlas;
    std::shared_ptr<online::LocalPlayerKilledSignal> LocalPlayerKilledSignal;
    std::shared_ptr<hud::GameplayUIStateChangeSignal> GameplayUIStateChangeSignal;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<hud::InGameMenuToggledSignal> InGameMenuToggledSignal;
    std::shared_ptr<online::ISkyrendClientService> Match;

    void Initialize() override;
    void Dispose() override;
    void RefreshDisplay();
    // The badge the player wears, from the static data and the badge atlas; none when either has none.
    std::shared_ptr<engine::Sprite> GetBadge(const game::PlayerEntity* player) const;

    void OnLocalPlayerKilled(online::LocalPlayerKilledInfo killInfo);
    void OnGameStateChanged(game::GameState state);
    void OnGameplayUIStateChanged(GameplayUIState state);
    void OnInGameMenuToggled(bool isShown);

private:
    void HideCard();

    bool _showPlayerCard = false;
    bool _isViewShown = false;
    bool _isInGameMenuShown = false;
    bool _initialized = false;
};

}  // namespace skyrend::hud
