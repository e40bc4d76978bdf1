/*
 * Drives two season pop-ups, one selling the current season's pass and one closing out the
 * previous season. Each looks up its data and hooks its buttons in Initialize, fills its
 * data-dependent labels in OnMenuOpened, and unhooks the buttons in Dispose. A button press starts
 * an asynchronous request whose reply comes back through a weak object reference. The season
 * pop-up closes on any reply, while the pass pop-up stays open when the purchase fails so the
 * player can retry.
 */
#include "ui/progression/SeasonPopups.h"

#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/League.h"
#include "data/staticdata/Season.h"
#include "data/staticdata/StoreBundleData.h"
#include "data/staticdata/StoreBundleExtensions.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/StoreResponses.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "online/client/GameSignals.h"
#include "ui/menus/ScreenIds.h"
#include "ui/overlays/MenuToast.h"
#include "ui/progression/ValorRoad.h"
#include "ui/purchase/PurchaseHelper.h"

namespace skyrend::ui {

using valor_road::SetLabel;
using valor_road::Show;

namespace {

// Inline sprite tags, put before an amount with a space between, as in GoldTag followed by " 500".
constexpr const char* ParagonTag = "<sprite name=\"EmojiParagon\">";
constexpr const char* GoldTag = "<sprite name=\"EmojiGold\">";
constexpr const char* ValorTag = "<sprite name=\"EmojiValor\">";

}  // namespace

// --- the season pass ---

std::string SeasonPassPopup::Translate(const std::string& key) const {
    // Without a localization service the raw key is shown instead of an empty label.
    return Localization ? Localization->Translate(key) : key;
}

void SeasonPassPopup::Initialize() {
    OtherMenu::Initialize();
    const auto config = DataService ? DataService->GameConfig() : nullptr;
    const auto season = config ? DataService->GetSeason(config->SeasonID) : nullptr;
    if (season) {
        // Set only when the running season resolves; otherwise it stays null, which leaves the
        // price blank and makes a press on the button stop early.
        _passBundle = DataService->GetStoreBundleData(config->SeasonPassBundleID);
        SetLabel(_seasonNameText, Translate(season->Name));
        // The key is the season's Description with "content" appended directly, so a Description
        // of "s1." looks up "s1.content".
        SetLabel(_seasonContentText, "\n" + Translate(season->Description + "content"));
    }
    // The handlers capture this directly, so the tokens are kept for Dispose to remove them.
    if (_exitButton != nullptr) _exitClick = _exitButton->onClick.Add([this] { Close(); });
    if (_activateButton != nullptr)
        _activateClick = _activateButton->onClick.Add([this] { OnPassActivatePressed(); });
}

void SeasonPassPopup::Dispose() {
    // A non-null pointer may still refer to a destroyed engine object, hence the second test.
    if (_exitButton != nullptr && engine::IsAlive(_exitButton)) _exitButton->onClick.Remove(_exitClick);
    if (_activateButton != nullptr && engine::IsAlive(_activateButton))
        _activateButton->onClick.Remove(_activateClick);
    OtherMenu::Dispose();
}

void SeasonPassPopup::OnMenuOpened() {
    // The first matching price wins: free, then gold, then paragon. A bundle priced at 500 gold
    // and 20 paragon shows only the gold. With no bundle or no price the label is cleared.
    _priceText.clear();
    if (_passBundle) {
        if (data::StoreBundleDataExtensions::IsFree(*_passBundle))
            _priceText = Translate("store.free");
        else if (_passBundle->PriceGold >= 1)
            _priceText = std::string(GoldTag) + " " + std::to_string(_passBundle->PriceGold);
        else if (_passBundle->PriceParagon >= 1)
            _priceText = std::string(ParagonTag) + " " + std::to_string(_passBundle->PriceParagon);
    }
    SetLabel(_activateText, _priceText);
}

void SeasonPassPopup::OnPassActivatePressed() {
    if (!_passBundle) {
        LogError("The pack bundle could not be found, we can't purchase it");
        return;
    }
    if (!Purchases) {
        if (BlockingMessage) BlockingMessage->Display(Translate(ErrorTerm), ToastDuration);
        return;
    }
    // The reply can arrive after the pop-up is destroyed; Get then yields null and the reply is
    // dropped.
    engine::ObjectRef<SeasonPassPopup> self(this);
    Purchases->Purchase(_passBundle, _spinnerTarget,
                        [self](const data::PurchaseWithGameCurrencyResponse& reply) {
                            if (SeasonPassPopup* popup = self.Get()) popup->OnPassPurchased(reply);
                        });
}

void SeasonPassPopup::OnPassPurchased(const data::PurchaseWithGameCurrencyResponse& response) {
    if (Spinner) Spinner(false, _spinnerTarget);
    if (!response.Success()) {
        if (BlockingMessage) BlockingMessage->Display(Translate(ErrorTerm), ToastDuration);
        return;
    }
    *_rewardsContext = RewardsMenuContext{};
    // The context was just reset, so a reply without PackItems opens the rewards screen with none
    // left over from an earlier purchase.
    if (response.Data && response.Data->PackItems) _rewardsContext->Rewards = *response.Data->PackItems;
    Close();
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, ScreenId::ItemRewards,
                                      _rewardsContext.get());
}

// --- the new season ---

std::string NewSeasonPopup::Translate(const std::string& key) const {
    return Localization ? Localization->Translate(key) : key;
}

void NewSeasonPopup::Initialize() {
    OtherMenu::Initialize();
    const auto config = DataService ? DataService->GameConfig() : nullptr;
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    // Stays null when the player has no record for the previous season; OnMenuOpened then treats
    // ranking and reward as zero.
    if (config && user && user->Seasons)
        for (const auto& record : *user->Seasons)
            if (record && record->ID == config->PreviousSeasonID) _previousPlayerSeason = record;
    if (_button != nullptr) _click = _button->onClick.Add([this] { OnContinuePressed(); });
}

void NewSeasonPopup::Dispose() {
    if (_button != nullptr && engine::IsAlive(_button)) _button->onClick.Remove(_click);
    OtherMenu::Dispose();
}

void NewSeasonPopup::OnMenuOpened() {
    const std::int32_t ranking = _previousPlayerSeason ? _previousPlayerSeason->ValorRanking : 0;
    const std::int32_t reward = _previousPlayerSeason ? _previousPlayerSeason->RewardParagon : 0;
    const data::League* league = nullptr;
    // Keeps the last row whose requirement is met, so the table must be in ascending order. With
    // requirements of 100, 200 and 300, a ranking of 250 picks the 200 row, and 50 picks none.
    if (const auto leagues = DataService ? DataService->Leagues() : nullptr)
        for (const auto& row : *leagues)
            if (row && row->ValorRequired <= ranking) league = row.get();
    SetLabel(_leagueText, league != nullptr ? Translate(league->Name) : std::string());
    const std::string valor = std::string(ValorTag) + " " + std::to_string(ranking);
    // The ranking appears in exactly one of the two labels, and the other is blanked.
    SetLabel(_valorText, league != nullptr ? valor : std::string());
    SetLabel(_noLeagueValorText, league != nullptr ? std::string() : valor);
    // The description and the rewards object are alternatives, and the button caption follows the
    // same choice. The press handler does not: it requests a collect even when the reward is zero.
    const bool rewarded = reward >= 1;
    if (_descriptionText != nullptr) Show(&_descriptionText->GetGameObject(), !rewarded);
    Show(_rewardsObject, rewarded);
    if (rewarded) SetLabel(_rewardsText, std::string(ParagonTag) + " " + std::to_string(reward));
    SetLabel(_buttonText, Translate(rewarded ? "valorroad.collect" : "qxid.ok"));
}

void NewSeasonPopup::OnContinuePressed() {
    // Ignores further presses until the reply arrives, so one opening cannot send overlapping
    // collect requests.
    if (_collecting) return;
    // Without the backend the reward waits for the next visit online.
    if (!ClientAPIService || (ServiceAvailable && !ServiceAvailable())) {
        Close();
        return;
    }
    _collecting = true;
    if (Spinner) Spinner(true, _spinnerTarget);
    engine::ObjectRef<NewSeasonPopup> self(this);
    ClientAPIService->CollectSeasonReward([self](const data::CollectSeasonRewardResponse& reply) {
        if (NewSeasonPopup* popup = self.Get()) popup->OnSeasonRewardCollected(reply);
    });
}

void NewSeasonPopup::OnSeasonRewardCollected(const data::CollectSeasonRewardResponse& response) {
    _collecting = false;
    // The fountain plays only when the reply carries entries; an empty or failed reply goes
    // straight to closing.
    if (response.Data && !response.Data->empty() && ShowStoreFountainSignal)
        ShowStoreFountainSignal->Fire(*response.Data);
    if (Spinner) Spinner(false, _spinnerTarget);
    Close();
}

}  // namespace skyrend::ui
