#pragma once
// The season road's pop-ups: SeasonPassPopup presents the running season's pass and buys its bundle with
// game currency through the purchase path (a success plays the pass rewards on the item rewards screen, a
// failure toasts "season.activatepopuperror" and stays); NewSeasonPopup shows the league and valor
// ranking the previous season ended with and its paragon reward, and collects that reward (closing either
// way: a failed collect leaves it for the road's next visit).

#include <cstdint>
#include <memory>
#include <string>

#include "data/webservices/PlayerItemData.h"
#include "data/webservices/StoreResponses.h"
#include "data/webservices/UserResponses.h"
#include "engine/Event.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/rewards/ItemRewards.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class RequestActiveMenuSignal;
}
namespace skyrend::data {
class ClientAPIService;
class IDataService;
class PlayerCache;
struct StoreBundleData;
}  // namespace skyrend::data
namespace skyrend::online {
class ShowStoreCoinFountainSignal;
}
namespace vireo {
class IBlockingMessage;
}
namespace zarvo {
class ILocalization;
}

namespace skyrend::ui {

class PurchaseHelper;
class SpinnerTarget;

class SeasonPassPopup final : public OtherMenu {
public:
    static constexpr const char* Layout = "SeasonPassPopup";
    static constexpr const char* ErrorTerm = "season.activatepopuperror";

    // Designer references; any may be missing.
    engine::ui::Text* _seasonNameText = nullptr;
    engine::ui::Text* _seasonContentText = nullptr;
    engine::ui::Button* _activateButton = nullptr;
    engine::ui::Text* _activateText = nullptr;
    engine::ui::Button* _exitButton = nullptr;
    SpinnerTarget* _spinnerTarget = nullptr;
    // Injected.
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<PurchaseHelper> Purchases;
    std::shared_ptr<vireo::IBlockingMessage> BlockingMessage;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;

    void Initialize() override;
    void Dispose() override;
    void OnMenuOpened() override;
    void OnPassActivatePressed();
    void OnPassPurchased(const data::PurchaseWithGameCurrencyResponse& response);

    const std::string& PriceText() const { return _priceText; }
    const RewardsMenuContext& RewardsContext() const { return *_rewardsContext; }

private:
    std::string Translate(const std::string& key) const;

    std::shared_ptr<const data::StoreBundleData> _passBundle;
    std::string _priceText;
    // Outlives the pop-up: the rewards screen reads it after the pop-up closed.
    std::shared_ptr<RewardsMenuContext> _rewardsContext = std::make_shared<RewardsMenuContext>();
    engine::EventToken _activateClick = 0, _exitClick = 0;
};

class NewSeasonPopup final : public OtherMenu {
public:
    static constexpr const char* Layout = "NewSeasonPopup";

    // Designer references; any may be missing.
    engine::ui::Text* _leagueText = nullptr;
    engine::ui::Text* _valorText = nullptr;
    engine::ui::Text* _noLeagueValorText = nullptr;
    engine::ui::Text* _descriptionText = nullptr;
    engine::GameObject* _rewardsObject = nullptr;
    engine::ui::Text* _rewardsText = nullptr;
    engine::ui::Button* _button = nullptr;
    engine::ui::Text* _buttonText = nullptr;
    SpinnerTarget* _spinnerTarget = nullptr;
    // Injected.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<online::ShowStoreCoinFountainSignal> ShowStoreFountainSignal;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;
    std::function<bool()> ServiceAvailable;

    void Initialize() override;
    void Dispose() override;
    void OnMenuOpened() override;
    void OnContinuePressed();
    void OnSeasonRewardCollected(const data::CollectSeasonRewardResponse& response);

private:
    std::string Translate(const std::string& key) const;

    std::shared_ptr<data::PlayerSeasonData> _previousPlayerSeason;
    bool _collecting = false;
    engine::EventToken _click = 0;
};

}  // namespace skyrend::ui
