#pragma once
// The clan rename's confirmation (ClanNameChangePopup): the new name and its paragon cost, sent on confirm
// with "/api/clan/edit-name". A success renames the player's own clan record and goes back from the rename
// screen; either way the pop-up closes. The rename screen opens it with what it checked.

#include <cstdint>
#include <memory>
#include <string>

#include "data/webservices/APIResponse.h"
#include "data/webservices/SocialReplies.h"
#include "engine/Event.h"
#include "ui/menus/MenuNavigation.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/social/ClanFeedback.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui
namespace skyrend::data {
class ClientAPIService;
class IDataService;
class PlayerCache;
}  // namespace skyrend::data

namespace skyrend::ui {

class PressedButton;
class SpinnerTarget;
struct OverlayLayer;

inline constexpr const char* ClanNameChangePopupLayout = "ClanNameChangePopup";

struct ClanNameChangeConfirmContext {
    std::int32_t ClanID = 0;
    std::string Name;
};

class ClanNameChangePopup final : public OtherMenu {
public:
    // Designer references; any may be missing.
    SpinnerTarget* _confirmSpinner = nullptr;
    engine::ui::Text* _nameLabel = nullptr;
    engine::ui::Text* _costLabel = nullptr;
    PressedButton* _closeButton = nullptr;
    PressedButton* _confirmButton = nullptr;
    // Injected; any may be missing (without the backend client confirm shows a failed call's message).
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    ClanFeedback Feedback;

    void Show(const ClanNameChangeConfirmContext& context);
    const ClanNameChangeConfirmContext& Confirmed() const { return _context; }
    void OnConfirmPressed();
    void OnClanNameChanged(const data::APIResponse<data::responses::EditClanNameData>& response);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ClanNameChangeConfirmContext _context;
    engine::EventToken _confirmToken = 0, _closeToken = 0;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

// Opens the pop-up on the overlay layer for `context`; nullptr without the layer or the layout.
ClanNameChangePopup* OpenClanNameChangePopup(const std::shared_ptr<OverlayLayer>& layer,
                                             const ClanNameChangeConfirmContext& context);

}  // namespace skyrend::ui
