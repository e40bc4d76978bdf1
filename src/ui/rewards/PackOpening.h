#pragma once
// What an opened pack held: PackOpenContext, the shared record of the last opened pack's items with the
// player's blueprint counts and games played, and PackOpenView, a plain text screen listing those items one
// rarity-coloured line each (blueprint progress, "NEW UNLOCK!" and re-roll notes) with a collect button that
// pops back. The screen has no screen id of its own in the menus' list; it stands under PackOpenScreenId.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/webservices/PackItemData.h"
#include "engine/Event.h"
#include "ui/menus/MenuView.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace zarvo {
class CustomColors;
class IZarvoLog;
}  // namespace zarvo
namespace skyrend::data {
class IDataService;
class PlayerCache;
}  // namespace skyrend::data

namespace skyrend::ui {

class UiComponentRegistry;

// One of the ids the menus leave unused.
inline constexpr ScreenId PackOpenScreenId = static_cast<ScreenId>(6);

class IPackOpenContext {
public:
    virtual ~IPackOpenContext() = default;
    virtual const std::vector<data::PackItemData>& Items() const = 0;
    virtual void SetItems(std::vector<data::PackItemData> items) = 0;
    virtual std::int32_t TotalGames() const = 0;
    // The player's collected blueprints of a perk or a weapon type; 0 without a record.
    virtual std::int32_t GetPerkBlueprintCount(std::int32_t perkID) const = 0;
    virtual std::int32_t GetWeaponTypeBlueprintCount(std::int32_t weaponTypeID) const = 0;
};

class PackOpenContext final : public IPackOpenContext {
public:
    explicit PackOpenContext(std::shared_ptr<data::PlayerCache> cache);

    const std::vector<data::PackItemData>& Items() const override { return _items; }
    void SetItems(std::vector<data::PackItemData> items) override { _items = std::move(items); }
    std::int32_t TotalGames() const override;
    std::int32_t GetPerkBlueprintCount(std::int32_t perkID) const override;
    std::int32_t GetWeaponTypeBlueprintCount(std::int32_t weaponTypeID) const override;

private:
    std::shared_ptr<data::PlayerCache> _cache;
    std::vector<data::PackItemData> _items;
};

// The screen's text: "PACK OPEN", "YOU GOT:" and a line per item of the context. Without a context it logs
// "There were no pack items to show" and answers an empty text. A missing record shows as "#" and its id.
std::string PackOpenText(const IPackOpenContext* context, const data::IDataService* data,
                         const zarvo::CustomColors* colors, zarvo::IZarvoLog* logger);

class PackOpenView final : public MenuView {
public:
    // Designer references; any may be unset.
    engine::ui::Text* _contentText = nullptr;
    engine::ui::Button* _collectButton = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<IPackOpenContext> PackOpen;
    std::shared_ptr<data::IDataService> Data;
    std::shared_ptr<const zarvo::CustomColors> Colors;
    std::function<void()> CollectSound;

    void OnCollected();

protected:
    void Initialize() override;
    void OnMenuActive() override;
    void OnDestroy() override;

private:
    engine::EventToken _collectToken = 0;
};

// The layout component "PackOpenScreen" (fields in content/Ui/Components.json).
void RegisterPackOpenComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
