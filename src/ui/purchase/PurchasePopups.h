#pragma once
// The partner promotion's pop-up: the promotion's weapon mod (weapon 1730) with collect and cancel. A
// collect spins over its button and claims the promotion, one claim at a time; a claim granted closes the
// pop-up. Only the server's own refusal says "You have already redeemed this promotion" (and closes it); a
// claim that failed on the way (no answer, a dropped connection, a reply that cannot be read) toasts the
// server's error and keeps the pop-up for another try.

#include <cstdint>
#include <functional>
#include <memory>

#include "data/webservices/UserResponses.h"
#include "engine/Event.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace engine::ui {
class Button;
}
namespace skyrend::data {
class ClientAPIService;
}  // namespace skyrend::data

namespace skyrend::ui {

class CardView;
class SpinnerTarget;

class RazerPromotionPopup final : public OtherMenu {
public:
    static constexpr std::int32_t RazerModID = 1730;
    static constexpr const char* AlreadyRedeemedText = "You have already redeemed this promotion";

    // Designer data; any may be missing.
    engine::ui::Button* _collectButton = nullptr;
    engine::ui::Button* _cancelButton = nullptr;
    SpinnerTarget* _collectSpinnerTarget = nullptr;
    CardView* _card = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<data::ClientAPIService> APIService;
    std::shared_ptr<IMenuToast> BlockingMessage;
    // Shows (true) or hides (false) the busy spinner over a target, with its input blocker.
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;

    // Told as the pop-up closes (before its system closes it).
    std::function<void()> Closing;

    void OnCollectPressed();
    void OnCollectAnswered(const data::CollectChromaResponse& response);
    void OnCancelPressed() { Close(); }
    void Close() override;
    bool Collecting() const { return _collecting; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool _collecting = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    engine::EventToken _collectClick = 0;
    engine::EventToken _cancelClick = 0;
};

}  // namespace skyrend::ui
