/*
 * Presents the card of whoever killed the local player. PlayerCardController checks each kill,
 * looks up weapon and badge, and passes the results to PlayerCardView, which only fills its
 * widgets. Two flags decide visibility: one says a card is up, the other that the in-game menu
 * covers it. Match and UI state changes take the card down, while the menu merely hides it.
 * Initialize comes before the signals take effect, and Dispose unregisters and lets go of the
 * view.
 */
#include "hud/overlays/PlayerCard.h"

#include "data/staticdata/Badge.h"
#include "data/staticdata/Weapon.h"
#include "foundation/util/PlayerText.h"

namespace skyrend::hud {

void PlayerCardView::Awake() {
    ZarvoBehaviour::Awake();
    if (BadgeImage == nullptr) LogError("Avatar image has not been hooked up in the inspector!");
    if (NameText == nullptr) LogError("Name text has not been hooked up in the inspector!");
}

namespace {

// The tiling and offset of the shine's "_MaskTex".
constexpr std::string_view MaskTexPlacement = "_MaskTex_ST";

// Maps the badge image's texture coordinates onto the whole mask: tiling x and y, then offset x and y.
engine::Vector4 MaskPlacement(const engine::Sprite& badge) {
    const engine::Rect rect = badge.GetRect();
    const engine::Texture2D* texture = badge.GetTexture().get();
    // Falls back to tiling 1 and offset 0, which leaves the coordinates unchanged and avoids
    // dividing by an empty rect.
    if (texture == nullptr || rect.width <= 0.0f || rect.height <= 0.0f) return {1.0f, 1.0f, 0.0f, 0.0f};
    // For a 128 x 128 badge at (256, 128) in a 1024 x 512 texture this gives tiling 8 and 4,
    // offset -2 and -1. The badge's left edge, u = 0.25, then maps to 0.25 * 8 - 2 = 0 and its
    // right edge, u = 0.375, to 1.
    return {static_cast<float>(texture->Width()) / rect.width,
            static_cast<float>(texture->Height()) / rect.height, -rect.x / rect.width, -rect.y / rect.height};
}

}  // namespace

void PlayerCardView::SetCard(const std::shared_ptr<engine::Sprite>& badge, const std::string& level,
                             const std::string& name, const data::Weapon* weapon, const std::string& clanTag,
                             bool isPassHolder) {
    // Without a badge the image and its shine are left as they are.
    if (badge) {
        if (BadgeImage != nullptr) {
            BadgeImage->sprite = badge;
            BadgeImage->GetGameObject().SetActive(true);
        }
        if (BadgeImageEffect != nullptr) {
            BadgeImageEffect->GetGameObject().SetActive(isPassHolder);
            if (isPassHolder) {
                // The image's own copy: made on the first shine, reused by every later one.
                BadgeImageEffect->GetMaterialCopy().SetVector(MaskTexPlacement, MaskPlacement(*badge));
                BadgeImageEffect->sprite = badge;
            }
        }
    }
    if (LevelText != nullptr) LevelText->SetText(level);
    if (WeaponText != nullptr) {
        WeaponText->GetGameObject().SetActive(true);
        // A null weapon or a negative RarityID blanks the name; the same test below keeps such a
        // weapon from reaching the weapon card.
        WeaponText->SetText(weapon != nullptr && weapon->RarityID >= 0 ? zarvo::PlayerText::Name(weapon->Name)
                                                                       : "");
    }
    if (WeaponCardView != nullptr) {
        WeaponCardView->Display(true);
        if (weapon != nullptr && weapon->RarityID >= 0) WeaponCardView->SetWeapon(*weapon, 0);
    }
    if (NameText != nullptr) NameText->SetText(zarvo::PlayerText::Name(name));
    if (ClanTagText != nullptr) ClanTagText->SetText(zarvo::PlayerText::Name(clanTag));
}

void PlayerCardView::Clear() {
    // Only the weapon parts need clearing, since SetCard may skip the weapon image; level, name
    // and clan tag are rewritten by every SetCard.
    if (WeaponText != nullptr) WeaponText->SetText("");
    if (WeaponCardView != nullptr) WeaponCardView->ClearWeaponImage();
}

using P = PlayerCardController;

void PlayerCardController::Initialize() {
    if (Match) {
        const online::MatchInfo info = Match->Match();
        // Sets _showPlayerCard from a match already running, without waiting for the next state
        // signal.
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
    // The handlers and RefreshDisplay test View for null, so a late call no longer reaches the
    // card.
    View = nullptr;
}

void PlayerCardController::RefreshDisplay() {
    // _isViewShown survives an open menu, so closing the menu brings the same card back.
    if (View != nullptr) View->Display(_isViewShown && !_isInGameMenuShown);
}

void PlayerCardController::HideCard() {
    _isViewShown = false;
    // View must not be null here; both callers check it first.
    View->Clear();
    RefreshDisplay();
}

void PlayerCardController::OnLocalPlayerKilled(online::LocalPlayerKilledInfo killInfo) {
    const game::PlayerEntity* killer = killInfo.Instigator;
    // A card needs a killer, a view, a weapon and a match state that allows cards. The Weapon test
    // also protects the ID read that follows.
    if (killer == nullptr || View == nullptr || !killInfo.Weapon || !_showPlayerCard) return;
    const std::int32_t weaponID = killInfo.Weapon->ID;
    if (weaponID == JetpackDeathWeaponID || weaponID == BombWeaponID || killer->PlayerName.empty()) return;
    // The kill's own weapon is used only when there is no DataService. A failed lookup may leave
    // this null, which SetCard accepts. The local pointer keeps the weapon alive while SetCard
    // uses the raw one.
    std::shared_ptr<const data::Weapon> weapon =
        DataService ? DataService->GetWeapon(weaponID) : killInfo.Weapon;
    _isViewShown = true;
    // With the menu open the card stays hidden but is still filled below, ready for when the menu
    // closes.
    RefreshDisplay();
    View->SetCard(GetBadge(killer), std::to_string(killer->LevelID), killer->PlayerName, weapon.get(),
                  killer->ClanTag, killer->IsPassHolder);
}

std::shared_ptr<engine::Sprite> PlayerCardController::GetBadge(const game::PlayerEntity* player) const {
    // Each missing piece, here or in the lookup below, ends in a null sprite, which SetCard takes
    // as no badge.
    if (player == nullptr || !DataService || !BadgeAtlas) return nullptr;
    const std::shared_ptr<const data::Badge> badge = DataService->GetBadge(player->BadgeID);
    return badge ? BadgeAtlas->GetSprite(std::string_view(badge->Asset)) : nullptr;
}

void PlayerCardController::OnGameStateChanged(game::GameState state) {
    using game::GameState;
    // Cards belong to these four states; a change to a different one takes down a visible card.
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
