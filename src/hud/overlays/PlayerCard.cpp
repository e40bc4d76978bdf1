#include "hud/overlays/PlayerCard.h"

#include "data/staticdata/Weapon.h"
#include "hud/state/PlayerText.h"

namespace skyrend::hud {

void PlayerCardView::Awake() {
    ZarvoBehaviour::Awake();
    if (NameText == nullptr) LogError("Name text has not been hooked up in the inspector!");
}

void PlayerCardView::SetCard(const std::string& level, const std::string& name, const data::Weapon* weapon,
                             const std::string& clanTag) {
    if (LevelText != nullptr) LevelText->SetText(level);
    if (WeaponText != nullptr) {
        WeaponText->GetGameObject().SetActive(true);
        WeaponText->SetText(weapon != nullptr && weapon->RarityID >= 0 ? PlayerText::Name(weapon->Name) : "");
    }
    if (WeaponCardView != nullptr) {
        WeaponCardView->Display(true);
        if (weapon != nullptr && weapon->RarityID >= 0) WeaponCardView->SetWeapon(*weapon, 0);
    }
    if (NameText != nullptr) NameText->SetText(PlayerText::Name(name));
    if (ClanTagText != nullptr) ClanTagText->SetText(PlayerText::Name(clanTag));
}

void PlayerCardView::Clear() {
    if (WeaponText != nullptr) WeaponText->SetText("");
    if (WeaponCardView != nullptr) WeaponCardView->ClearWeaponImage();
}

using P = PlayerCardController;

void PlayerCardController::Initialize() {
    if (Match) {
        const HudMatchInfo info = Match->Info();
        if (info.HasGameMode) OnGameStateChanged(info.State);
    }
    if (LocalPlayerKilledSignal) LocalPlayerKilledSignal->Register(this, &P::OnLocalPlayerKilled);
    if (GameplayUIStateChangeSignal)
        GameplayUIStateChangeSignal->Register(this, &P::OnGameplayUIStateChanged);
    if (GameStateChangedSignal) GameStateChangedSignal->Register(this, &P::OnGameStateChanged);
    if (InGameMenuToggledSignal) InGameMenuToggledSignal->Register(this, &P::OnInGameMenuToggled);
    _initialized = true;
    RefreshDisplay();
}

void PlayerCardController::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (LocalPlayerKilledSignal) LocalPlayerKilledSignal->UnRegister(this, &P::OnLocalPlayerKilled);
    if (GameplayUIStateChangeSignal)
        GameplayUIStateChangeSignal->UnRegister(this, &P::OnGameplayUIStateChanged);
    if (GameStateChangedSignal) GameStateChangedSignal->UnRegister(this, &P::OnGameStateChanged);
    if (InGameMenuToggledSignal) InGameMenuToggledSignal->UnRegister(this, &P::OnInGameMenuToggled);
    View = nullptr;
}

void PlayerCardController::RefreshDisplay() {
    if (View != nullptr) View->Display(_isViewShown && !_isInGameMenuShown);
}

void PlayerCardController::HideCard() {
    _isViewShown = false;
    View->Clear();
    RefreshDisplay();
}

void PlayerCardController::OnLocalPlayerKilled(online::LocalPlayerKilledInfo killInfo) {
    const game::PlayerEntity* killer = killInfo.Instigator;
    if (killer == nullptr || View == nullptr || !killInfo.Weapon || !_showPlayerCard) return;
    const std::int32_t weaponID = killInfo.Weapon->ID;
    if (weaponID == JetpackDeathWeaponID || weaponID == BombWeaponID || killer->PlayerName.empty()) return;
    std::shared_ptr<const data::Weapon> weapon =
        DataService ? DataService->GetWeapon(weaponID) : killInfo.Weapon;
    _isViewShown = true;
    RefreshDisplay();
    View->SetCard(std::to_string(killer->LevelID), killer->PlayerName, weapon.get(), killer->ClanTag);
}

void PlayerCardController::OnGameStateChanged(game::GameState state) {
    using game::GameState;
    _showPlayerCard = state == GameState::Skirmish || state == GameState::Progress ||
                      state == GameState::Overtime || state == GameState::SuddenDeath;
    if (View != nullptr && View->Visible() && !_showPlayerCard) HideCard();
}

void PlayerCardController::OnGameplayUIStateChanged(GameplayUIState state) {
    // Up: shown, or hidden only by an open sub-menu.
    if (View != nullptr && (View->Visible() || _isViewShown) && state != GameplayUIState::Dead) HideCard();
}

void PlayerCardController::OnInGameMenuToggled(bool isShown) {
    _isInGameMenuShown = isShown;
    RefreshDisplay();
}

}  // namespace skyrend::hud
