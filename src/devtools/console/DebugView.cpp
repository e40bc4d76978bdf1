/*
 * Runs the console panel: makes its buttons, decides which of them show, hosts the sub-menus and
 * collects the log. Awake subscribes to the widgets, installs the log tap and adds the two fixed
 * category buttons, so the layout fields and Layouts must be set before it runs. Search and
 * category changes end in Filter, which records the current mode and switches each command button
 * on or off. Log messages wait in the tap, under its lock, until Update drains them into _log.
 * Update also feeds the pointer to the double-tap gate, which can open a hidden console.
 */
#include "devtools/console/DebugView.h"

#include <algorithm>
#include <cctype>

#include "devtools/console/DebugMenuItem.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/util/PlatformUtility.h"
#include "ui/layout/UiLayouts.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::devtools {

namespace {

// The size test has to come first, because std::equal reads as many characters of b as a has. The
// casts keep std::tolower defined for negative char values. Comparison goes byte by byte.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    // std::search finds an empty part at the start of the text, which for an empty text is also
    // its end and would read as "not found".
    if (part.empty()) return true;
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
    return found != text.end();
}

void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

}  // namespace

bool MatchesFilter(std::string_view label, std::string_view itemCategory, bool isFavorite,
                   std::string_view filter, std::string_view category, bool favoritesOnly) {
    if (!ContainsIgnoringCase(label, filter)) return false;
    if (!category.empty() && !EqualsIgnoringCase(category, itemCategory)) return false;
    return !favoritesOnly || isFavorite;
}

// The window opens by elapsed time, not by a press, and the frame that opens it ignores the
// buttons. With a duration of 0.5, a frame at 10.0 opens a window, an up at 10.1 arms the gate and
// a down at 10.3 returns true. Had that down come at 10.6, it would only have opened a new window.
bool DoubleTapGate::Step(float now, bool wentDown, bool wentUp) {
    if (now - _firstTapTime > _maxDuration) {
        _firstTapTime = now;
        _doubleTapUp = false;
        return false;
    }
    if (!_doubleTapUp && wentUp) {
        _doubleTapUp = true;
        return false;
    }
    if (_doubleTapUp && wentDown) {
        _firstTapTime = 0.0f;
        _doubleTapUp = false;
        return true;
    }
    return false;
}

// ---- the log stream ---------------------------------------------------------------------------------

ConsoleLogTap::ConsoleLogTap() : _next(&engine::Console::GetLogHandler()) {
    // _next was read in the initializer list, before this call. In the other order the tap would
    // be its own successor and each message would recurse without end.
    engine::Console::SetLogHandler(this);
}

ConsoleLogTap::~ConsoleLogTap() {
    // A handler chained after this one stays in force and still forwards here; it outlives us only in
    // tests that restore the console themselves.
    if (&engine::Console::GetLogHandler() == this) engine::Console::SetLogHandler(_next);
}

void ConsoleLogTap::LogFormat(engine::LogType type, const engine::Object* context, std::string_view message) {
    {
        // The lock covers the queue only and is released before forwarding. The mutex is not
        // recursive, so a later handler that logs in turn would otherwise block on it.
        const std::lock_guard lock(_lock);
        _pending.push_back({type, std::string(message), {}});
        // Past the limit the oldest waiting message is dropped, so the newest ones survive a long
        // gap between drains.
        if (_pending.size() > ConsoleLog::MaxEntries) _pending.erase(_pending.begin());
    }
    _next->LogFormat(type, context, message);
}

void ConsoleLogTap::LogException(const std::exception& exception, const engine::Object* context) {
    {
        const std::lock_guard lock(_lock);
        _pending.push_back({engine::LogType::Exception, exception.what(), {}});
    }
    _next->LogException(exception, context);
}

bool ConsoleLogTap::Drain(ConsoleLog& log) {
    std::vector<LogMessage> taken;
    {
        // Swapping keeps the lock short: the entries are added to the log after it is released, in
        // arrival order, and a message logged meanwhile waits for the next drain.
        const std::lock_guard lock(_lock);
        taken.swap(_pending);
    }
    for (const LogMessage& message : taken) log.Add(message.Type, message.LogString, message.StackTrace);
    return !taken.empty();
}

// ---- the view ---------------------------------------------------------------------------------------

void DebugView::Awake() {
    const std::string& name = GetGameObject().GetName();
    // A missing reference is only logged; Awake carries on, and the code that uses these fields
    // tests them for null.
    const auto missing = [this, &name](const void* reference, std::string_view text) {
        if (reference == nullptr) LogError("{0} {1}", std::string(text), name);
    };
    missing(_mainMenuCanvasGroup, "Main Menu canvas group reference not set!");
    missing(_mainMenuItemContainer, "Main menu item container reference not set!");
    missing(_debugMenuContainer, "debug menu container reference not set!");
    missing(_quitButton, "quit button reference not set!");
    missing(_searchInput, "_searchInput not set!");
    missing(_debugViewCanvasGroup, "Debug view canvas group reference not set!");
    missing(_menusCanvasGroup, "menu canvas group reference not set!");
    missing(_canvasTransform, "Canvas transform reference not set!");

    _doubleTap = std::make_unique<DoubleTapGate>(_doubleTapMaxDuration);
    if (_quitButton != nullptr)
        _tokens.push_back(_quitButton->ButtonPressed.Add([this](ui::PressedButton&) {
            if (QuitButtonPressed) QuitButtonPressed();
        }));
    if (_searchInput != nullptr)
        _tokens.push_back(
            _searchInput->onValueChanged.Add([this](const std::string& text) { OnSearchChanged(text); }));
    if (_logButton != nullptr) _tokens.push_back(_logButton->onClick.Add([this] { OnLogButton(); }));
    if (_copyButton != nullptr) _tokens.push_back(_copyButton->onClick.Add([this] { OnCopyButton(); }));
    if (_logText != nullptr) _logText->SetText({});
    SetActive(_logPanel, false);
    // Capture starts here, so the panel holds nothing logged before this point.
    _tap = std::make_unique<ConsoleLogTap>();
    AddCategory(AllCategory);
    AddCategory(FavoritesCategory);
}

void DebugView::OnDestroy() {
    // Ends the capture now rather than when the view itself is deleted; the tap's destructor puts
    // the former handler back if the tap is still in force.
    _tap.reset();
    // The buttons go with the panel; the tokens die with them.
    _tokens.clear();
}

std::string DebugView::SearchText() const {
    return _searchInput != nullptr ? _searchInput->text() : std::string();
}

DebugMenuItem* DebugView::MakeMenuItem() {
    if (!Layouts || _mainMenuItemContainer == nullptr) return nullptr;
    engine::GameObject* made = Layouts->Instantiate(_itemLayout, *_mainMenuItemContainer);
    DebugMenuItem* item = made != nullptr ? made->GetComponent<DebugMenuItem>() : nullptr;
    // A layout without the DebugMenuItem component gives no usable button, so the object just made
    // is destroyed instead of staying in the list's container.
    if (item == nullptr && made != nullptr) engine::Object::Destroy(*made);
    return item;
}

void DebugView::AddMenuItem(const std::string& name, const std::string& category, bool isFavorite,
                            DebugMenuItem& item) {
    // The list borrows the button, so the item must stay alive as long as Filter can run over it.
    _items.push_back(&item);
    item.Configure(name, category, _mainMenuItemContainer);
    item.SetFavorite(isFavorite);
    if (category.empty()) return;
    // Relies on Name() returning the category that AddCategory passed to Configure as the name.
    const bool known = std::any_of(_categories.begin(), _categories.end(),
                                   [&](const DebugMenuItem* button) { return button->Name() == category; });
    if (!known) AddCategory(category);
}

void DebugView::AddCategory(std::string_view category) {
    if (!Layouts || _categoriesItemContainer == nullptr) return;
    engine::GameObject* made = Layouts->Instantiate(_categoryTemplate, *_categoriesItemContainer);
    DebugMenuItem* button = made != nullptr ? made->GetComponent<DebugMenuItem>() : nullptr;
    if (button == nullptr) return;
    _categories.push_back(button);
    button->Configure(category, category, _categoriesItemContainer);
    button->MenuItemPressed = [this](DebugMenuItem& pressed) { OnCategoryPressed(pressed); };
    if (category == AllCategory) {
        button->SetColor(_allCategoryColor);
    } else if (category == FavoritesCategory) {
        button->SetColor(_favoriteCategoryColor);
    } else {
        // Colours repeat in turn: with three colours, the fourth named category has index 3 and 3
        // % 3 gives the first colour again. "All" and "Favorites" are not counted, and with no
        // colours the button keeps the one it has.
        if (!_categoryColors.empty())
            button->SetColor(
                _categoryColors[static_cast<std::size_t>(_namedCategories) % _categoryColors.size()]);
        ++_namedCategories;
    }
}

// The two fixed names are modes, not real categories, so they reach Filter as an empty category
// and differ only in the favourites flag. The current search text still applies.
void DebugView::SetCategory(std::string_view category) {
    if (category == AllCategory) {
        Filter(SearchText(), {}, false);
    } else if (category == FavoritesCategory) {
        Filter(SearchText(), {}, true);
    } else {
        Filter(SearchText(), category, false);
    }
}

void DebugView::OnSearchChanged(const std::string& filter) {
    // Typing searches the whole list: the chosen category and the favourites mode are both
    // dropped.
    Filter(filter, {}, false);
}

void DebugView::OnCategoryPressed(DebugMenuItem& item) {
    // Emptying the box refreshes the list by itself before the category narrows it.
    if (_searchInput != nullptr) _searchInput->SetText({});
    // Has to follow the clearing of the box, whose change handler resets the category to none.
    SetCategory(item.Category);
}

void DebugView::Filter(std::string_view filter, std::string_view category, bool favorites) {
    _isFavoriteSearch = favorites;
    _category = std::string(category);
    const bool everything = filter.empty() && category.empty() && !favorites;
    int shown = 0;
    for (DebugMenuItem* item : _items) {
        const bool show = everything || MatchesFilter(item->Name(), item->Category, item->IsFavorite, filter,
                                                      category, favorites);
        item->GetGameObject().SetActive(show);
        shown += show ? 1 : 0;
    }
    // The hint is for a player with no favourites at all, so a search that merely matches none of
    // them leaves it hidden.
    SetActive(_favoritesTooltip, favorites && filter.empty() && shown == 0);
}

void DebugView::SetFavorite(DebugMenuItem& item, bool isFavorite) {
    item.SetFavorite(isFavorite);
    // Only the favourites list depends on the flag; refiltering makes a button that just lost it
    // vanish at once.
    if (_isFavoriteSearch) Filter(SearchText(), {}, true);
}

void DebugView::ShowMenu(IDebugMenu& menu) {
    // A popup neither closes the current menu nor becomes it, so both can be on together. The
    // pointer is borrowed and is kept after HideMenu, which lets the next ordinary menu switch the
    // old one off.
    if (_activeMenu != nullptr && _activeMenu != &menu && !menu.Popup()) _activeMenu->Display(false);
    // Parents come before Display, since a menu may move itself between them when shown, as
    // FPSDebugMenu does.
    menu.Configure(_debugMenuContainer, _canvasTransform);
    menu.Display(true);
    if (!menu.Popup()) _activeMenu = &menu;
    SetActive(_menusCanvasGroup, true);
}

void DebugView::HideMenu() {
    SetActive(_menusCanvasGroup, false);
}

bool DebugView::Visible() const {
    return _shown && _debugViewCanvasGroup != nullptr && _debugViewCanvasGroup->ActiveInHierarchy();
}

void DebugView::Display(bool show) {
    SetActive(_mainMenuCanvasGroup, show);
    SetActive(_debugViewCanvasGroup, show);
    SetActive(_overallCanvasGroup, show);
    // Hidden on opening as well as on closing, so the console starts at its main list and not at
    // the last sub-menu.
    SetActive(_menusCanvasGroup, false);
    _shown = show;
}

void DebugView::OnLogButton() {
    if (_logPanel == nullptr) return;
    const bool show = !_logPanel->ActiveSelf();
    _logPanel->SetActive(show);
    if (!show) return;
    // Update leaves the text alone while the panel is closed, so it is brought up to date here,
    // before the scroll position is set against the new content.
    RefreshLog();
    if (_logScrollRect != nullptr) _logScrollRect->SetNormalizedPosition(0.0f);
}

void DebugView::OnCopyButton() {
    // Copies from the stored log, not from the panel's text, so it works without a text widget;
    // messages still waiting in the tap are not included.
    engine::Platform::SetClipboard(_log.CopyText());
}

void DebugView::RefreshLog() {
    if (_logText != nullptr) _logText->SetText(std::string(_log.PanelText()));
}

void DebugView::Update() {
    // Drain stands first in the condition so that it runs even with the panel closed. Behind the
    // panel checks, messages would pile up in the tap until the panel opened.
    if (_tap && _tap->Drain(_log) && _logPanel != nullptr && _logPanel->ActiveInHierarchy()) RefreshLog();
    DoubleTap();
}

void DebugView::DoubleTap() {
    if (Visible() || !_accessible || !_doubleTap) return;
    const int platform = zarvo::PlatformUtility::GetAuthenticationPlatform();
    if (platform != 1 && platform != 2) return;
    const engine::Camera* camera = engine::Camera::Main();
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    const engine::InputSystem* input = ui != nullptr ? ui->Input() : nullptr;
    if (camera == nullptr || input == nullptr) return;
    // The last touch in the list wins; without touches the mouse position is used.
    const engine::Vector2 pointer =
        input->TouchCount() > 0 ? input->GetTouch(input->TouchCount() - 1).position : input->MousePosition();
    const engine::Vector3 viewport = camera->ScreenToViewportPoint({pointer.x, pointer.y, 0.0f});
    // The bounds are viewport fractions and exclusive: with a minimum of 0.8 and a maximum of 1.0,
    // 0.9 is inside and 0.8 is not. Equal bounds, as in the defaults, leave no region at all.
    const bool inside = viewport.x > _doubleTapScreenRatio.x && viewport.y > _doubleTapScreenRatio.y &&
                        viewport.x < _doubleTapScreenMaxRatio.x && viewport.y < _doubleTapScreenMaxRatio.y;
    // Frames outside the region do not step the gate, but its window keeps running on the clock.
    if (!inside) return;
    if (_doubleTap->Step(engine::Time::ScaledTime(), input->GetMouseButtonDown(0),
                         input->GetMouseButtonUp(0)))
        Display(true);
}

}  // namespace skyrend::devtools
