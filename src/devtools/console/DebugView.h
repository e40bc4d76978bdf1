#pragma once
// The console's panel, built from the "DebugConsole" layout on a canvas of its own kept across scene
// loads. It lists the command buttons under category buttons ("All", "Favorites", then each named category
// in the order of its first button), narrows them by search text, category and favourites, keeps the log
// panel (the application log, tapped from the engine's log stream) with its copy action, and hosts the
// sub-menus. On mobile platforms a down, up and down again inside the double-tap region within one window
// opens it.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/console/ConsoleLog.h"
#include "devtools/console/DebugScripter.h"
#include "engine/Color.h"
#include "engine/Console.h"
#include "engine/Event.h"
#include "engine/Geometry.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class InputField;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace engine
namespace skyrend::ui {
class PressedButton;
class UiLayouts;
}  // namespace skyrend::ui

namespace skyrend::devtools {

class DebugMenuItem;

// Whether a button passes the filters: its label contains `filter` (ignoring case; an empty text is
// contained everywhere), its category equals `category` (ignoring case) when one is given, and it is a
// favourite when `favoritesOnly`.
bool MatchesFilter(std::string_view label, std::string_view itemCategory, bool isFavorite,
                   std::string_view filter, std::string_view category, bool favoritesOnly);

// The mobile double tap, on the caller's clock: a down, an up and a down inside the region within one window.
class DoubleTapGate {
public:
    explicit DoubleTapGate(float maxDuration) : _maxDuration(maxDuration) {}
    // One frame with the pointer inside the region; true when this frame completes the double tap.
    bool Step(float now, bool wentDown, bool wentUp);

private:
    float _maxDuration;
    float _firstTapTime = 0.0f;
    bool _doubleTapUp = false;
};

// The engine's log stream, chained before the handler in force; messages of any thread wait here until the
// main thread drains them.
class ConsoleLogTap final : public engine::ILogHandler {
public:
    ConsoleLogTap();
    ~ConsoleLogTap() override;
    ConsoleLogTap(const ConsoleLogTap&) = delete;
    ConsoleLogTap& operator=(const ConsoleLogTap&) = delete;

    void LogFormat(engine::LogType type, const engine::Object* context, std::string_view message) override;
    void LogException(const std::exception& exception, const engine::Object* context) override;
    // Moves the waiting messages into `log`; true when there were any.
    bool Drain(ConsoleLog& log);

private:
    engine::ILogHandler* _next;
    std::mutex _lock;
    std::vector<LogMessage> _pending;
};

class DebugView final : public zarvo::ZarvoBehaviour, public IDebugView {
public:
    static constexpr std::string_view Layout = "DebugConsole";
    static constexpr int SortingOrder = 950;

    // Layout fields.
    ui::PressedButton* _quitButton = nullptr;
    engine::ui::InputField* _searchInput = nullptr;
    engine::Transform* _debugMenuContainer = nullptr;
    engine::Transform* _mainMenuItemContainer = nullptr;
    engine::Transform* _categoriesItemContainer = nullptr;
    engine::GameObject* _mainMenuCanvasGroup = nullptr;
    engine::GameObject* _debugViewCanvasGroup = nullptr;
    engine::GameObject* _overallCanvasGroup = nullptr;
    engine::GameObject* _menusCanvasGroup = nullptr;
    engine::Transform* _canvasTransform = nullptr;
    engine::GameObject* _logPanel = nullptr;
    engine::ui::ScrollRect* _logScrollRect = nullptr;
    engine::ui::Text* _logText = nullptr;
    engine::ui::Button* _logButton = nullptr;
    engine::ui::Button* _copyButton = nullptr;
    std::string _itemLayout = "DebugMenuItem";
    std::string _categoryTemplate = "DebugCategoryItem";
    engine::GameObject* _favoritesTooltip = nullptr;
    engine::Color _allCategoryColor = engine::Color::White();
    engine::Color _favoriteCategoryColor = engine::Color::White();
    std::vector<engine::Color> _categoryColors;
    engine::Vector2 _doubleTapScreenRatio{0.0f, 0.0f};
    engine::Vector2 _doubleTapScreenMaxRatio{0.0f, 0.0f};
    float _doubleTapMaxDuration = 0.0f;
    // Injected.
    std::shared_ptr<ui::UiLayouts> Layouts;

    // ---- IDebugView ----
    void AddMenuItem(const std::string& name, const std::string& category, bool isFavorite,
                     DebugMenuItem& item) override;
    void ShowMenu(IDebugMenu& menu) override;
    void HideMenu() override;
    bool Accessible() const override { return _accessible; }
    void SetAccessible(bool accessible) override { _accessible = accessible; }
    void SetCategory(std::string_view category) override;
    void SetFavorite(DebugMenuItem& item, bool isFavorite) override;
    bool Visible() const override;
    void Display(bool show) override;

    // A command button made from the item layout under the button list, released; nullptr without the
    // layouts or the container.
    DebugMenuItem* MakeMenuItem();
    void AddCategory(std::string_view category);

    const std::vector<DebugMenuItem*>& Items() const { return _items; }
    const std::vector<DebugMenuItem*>& Categories() const { return _categories; }
    const ConsoleLog& Log() const { return _log; }
    const std::string& CurrentCategory() const { return _category; }
    bool FavoriteSearch() const { return _isFavoriteSearch; }

    // The handlers of the search box, the category buttons and the log and copy buttons.
    void OnSearchChanged(const std::string& filter);
    void OnCategoryPressed(DebugMenuItem& item);
    void OnLogButton();
    void OnCopyButton();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Filter(std::string_view filter, std::string_view category, bool favorites);
    void RefreshLog();
    void DoubleTap();
    std::string SearchText() const;

    std::vector<DebugMenuItem*> _items;
    std::vector<DebugMenuItem*> _categories;
    IDebugMenu* _activeMenu = nullptr;
    ConsoleLog _log;
    std::unique_ptr<ConsoleLogTap> _tap;
    std::unique_ptr<DoubleTapGate> _doubleTap;
    std::string _category;
    bool _isFavoriteSearch = false;
    bool _accessible = false;
    bool _shown = false;
    int _namedCategories = 0;
    std::vector<engine::EventToken> _tokens;
};

}  // namespace skyrend::devtools
