#pragma once
// The item rewards screen (screen ItemRewards) every reward path of the menus ends on, entered with a
// RewardsMenuContext. It plays the visit through ItemRewardsFlow and is the flow's presenter: the four
// header labels with the rarity-coloured name, the reward's picture (the menus' item pictures,
// ItemSpriteLoader; ready when the sprite has arrived, a placeholder when there is no picture to load),
// the reveal, ring and summary animators, the pack opening (its animator's rarity trigger held for the
// size's length), the summary grid of picture and amount entries, and the continue button. After a shard
// pack a second button may stand beside a blue continue button: a free video pack, a featured special offer
// or more packs in the store; it first continues, then opens its offer. When the visit ends it pops back
// with the hand-back context, which it keeps alive.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/FountainUse.h"
#include "engine/Event.h"
#include "engine/ObjectRef.h"
#include "ui/menus/MenuView.h"
#include "ui/rewards/ItemRewards.h"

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
namespace skyrend::data {
class ClientAPIService;
class IDataService;
class PlayerCache;
class RedeemAdResponse;
class ServerTime;
}  // namespace skyrend::data
namespace vireo {
class IBlockingMessage;
}
namespace skyrend::presentation {
class ParticleAttractor;
}

namespace skyrend::ui {

class IAdService;
class IMenuItems;
class IPurchaseRoutes;
class ItemSpriteLoader;

// The term of a reward's category line and of its name, and its rarity (0 when unknown).
struct RewardTexts {
    std::string CategoryTerm;
    std::string NameTerm;
    std::int32_t RarityID = 0;
};
RewardTexts DescribeReward(data::StoreBundleItemType type, std::int32_t id, const data::IDataService* data,
                           const IMenuItems* items);

struct SummaryEntry {
    engine::GameObject* Root = nullptr;
    ItemSpriteLoader* Picture = nullptr;
    engine::ui::Text* Amount = nullptr;
};

class RewardsMenu final : public MenuView, public IRewardPresenter {
public:
    static constexpr std::array<float, 4> PackOpeningSeconds{0.0f, 1.5f, 2.0f, 2.5f};
    static constexpr std::int32_t PacksCategoryID = 4;  // the store category "more packs" opens at

    // Designer references; any may be unset.
    engine::ui::Text* _categoryHeader = nullptr;
    engine::ui::Text* _nameHeader = nullptr;
    engine::ui::Text* _descriptionHeader = nullptr;
    engine::ui::Text* _countHeader = nullptr;
    engine::ui::Text* _duplicateGoldAmountHeader = nullptr;
    ItemSpriteLoader* _picture = nullptr;
    engine::GameObject* _placeholder = nullptr;
    engine::GameObject* _packOpening = nullptr;
    engine::ui::Button* _skipAdvanceButton = nullptr;
    engine::ui::Button* _summaryContinueButton = nullptr;
    engine::ui::Button* _summaryContinueButtonBlue = nullptr;  // shown instead while an offer is shown
    engine::ui::Button* _offerButton = nullptr;
    engine::ui::Text* _offerText = nullptr;
    engine::ui::Text* _offerDiscountText = nullptr;
    engine::GameObject* _offerDiscountObject = nullptr;
    engine::GameObject* _offerVideoReward = nullptr;
    engine::GameObject* _offerPackBuster = nullptr;
    engine::GameObject* _offerPackMegaton = nullptr;
    ItemSpriteLoader* _offerPilotIcon = nullptr;
    ItemSpriteLoader* _offerWeaponIcon = nullptr;
    ItemSpriteLoader* _offerPerkIcon = nullptr;
    engine::GameObject* _summary = nullptr;
    std::vector<engine::GameObject*> _summaryItemRows;
    std::vector<SummaryEntry> _summaryEntries;  // SummaryItemsPerRow a row, in row order
    engine::Animator* _rewardDisplayAnimator = nullptr;
    engine::Animator* _ringRarityAnimator = nullptr;
    engine::Animator* _summaryAnimator = nullptr;
    engine::Animator* _packOpeningAnimator = nullptr;
    std::string _summaryMenuBackgroundTrigger;
    ItemRewardsTunables Tunables;

    // Injected; any may be missing.
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<const zarvo::CustomColors> Colors;
    std::shared_ptr<data::IDataService> Data;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    // Hears the opened packs and the tap-through and leaving tutorial steps.
    std::shared_ptr<app::ITelemetryService> TelemetryService;
    std::shared_ptr<IMenuItems> Items;
    // The offer after a shard pack: the rewarded video, its redemption, the live special offers.
    std::shared_ptr<IAdService> AdService;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<::vireo::IBlockingMessage> BlockingMessage;
    // The screens an offer opens: the purchase confirmation, the store's packs, the video's rewards.
    std::shared_ptr<IPurchaseRoutes> Routes;
    // Seconds of the frame clock; the engine's unscaled time when unset.
    std::function<double()> Clock;

    const ItemRewardsFlow* Flow() const { return _flow.get(); }
    const RewardsMenuContext& HandBack() const { return _handBack; }
    void OnAdvanceButtonPressed();
    void OnContinueButtonPressed();
    // Continues, then opens the offer shown.
    void OnOfferButtonPressed();
    const OfferChoice& Offer() const { return _offer; }

    // IRewardPresenter
    void ShowReward(const data::PackItemData& reward, data::StoreBundleItemType displayType,
                    std::int32_t displayID, bool blueprintReward) override;
    void ShowPlaceholder() override;
    void ClearReward() override;
    void RevealTrigger(std::string_view trigger) override;
    void RingTrigger(std::string_view trigger) override;
    float PlayPackOpening(PackDisplaySize size, data::ItemRarity rarity) override;
    void EndPackOpening() override;
    void ShowSummary(int rows, const std::vector<data::PackItemData>& items) override;
    void HideSummary() override;
    void ShowContinueButton(bool show) override;
    void SetAdvanceInteractable(bool interactable) override;
    void Leave(const RewardsMenuContext& handBack) override;

protected:
    void Initialize() override;
    void OnMenuTransitionIn(const void* context) override;
    void OnMenuTransitionOut() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::string Translate(std::string_view key, const std::vector<std::string>& parameters = {}) const;
    std::string CountText(const data::PackItemData& reward, data::StoreBundleItemType type) const;
    void MakeFlow();
    OfferFacts CurrentOfferFacts() const;
    void SetOfferButtonState(const OfferChoice& offer);
    void OnRewardedAdSucceeded();
    void OnRewardedAdFailed();
    void OnAdRedeemed(const data::RedeemAdResponse& response);

    std::unique_ptr<ItemRewardsFlow> _flow;
    RewardsMenuContext _handBack;
    bool _awaitingPicture = false;
    engine::EventToken _advanceToken = 0;
    engine::EventToken _continueToken = 0;
    engine::EventToken _continueBlueToken = 0;
    engine::EventToken _offerToken = 0;
    OfferChoice _offer;
    std::function<void()> _offerButtonAction;
    // A video this screen asked for: only its success is redeemed here.
    bool _videoRequested = false;
    // The blueprint bar's fountain of the reward shown, stopped with the reward.
    presentation::FountainUse _blueprintFountain;
};

}  // namespace skyrend::ui
