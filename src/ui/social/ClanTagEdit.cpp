/*
 * Edits a clan's tag on a copy of its values and writes them back only on confirmation. Opening
 * the menu stores the tag both as the current choice and as the opening one; picker and text
 * events then change the current choice and redraw the preview. Confirming compares the two and
 * either applies the tag at once or sends it to the server and applies it after a successful
 * answer. The context belongs to the caller and is held by plain pointer, so it must outlive its
 * use here.
 */
#include "ui/social/ClanTagEdit.h"

#include <algorithm>

#include "app/content/Atlases.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "ui/menus/ScreenIds.h"
#include "ui/social/ClanEdit.h"
#include "ui/social/ClanTag.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

constexpr const char* GoldSprite = "<sprite name=\"EmojiGold\"/>";

// Keeps a negative value from wrapping to a huge position: symbol 0 asks for position -1 and lands
// on 0.
std::size_t Position(std::int32_t value) {
    return static_cast<std::size_t>(std::max(0, value));
}

}  // namespace

void ClanTagEditMenu::Awake() {
    if (_confirmButton != nullptr)
        _confirmToken = _confirmButton->ButtonPressed.Add([this](PressedButton&) { OnConfirmPressed(); });
    if (_tagInput != nullptr) {
        _textToken =
            _tagInput->onValueChanged.Add([this](const std::string& text) { OnTagTextChanged(text); });
        // Runs for each typed character; a result of 0 means the character is dropped.
        _tagInput->onValidateInput = [](std::string_view, int, char32_t typed) {
            return ClanRules::TagCharacter(typed);
        };
    }
    MenuView::Awake();
}

void ClanTagEditMenu::OnDestroy() {
    // The widgets may be destroyed before this menu, so each is checked before its handler is
    // taken off. The handlers capture this menu and must not outlive it.
    if (PressedButton* held = engine::AliveOrNull(_confirmButton)) held->ButtonPressed.Remove(_confirmToken);
    if (engine::ui::InputField* held = engine::AliveOrNull(_tagInput)) {
        held->onValueChanged.Remove(_textToken);
        held->onValidateInput = nullptr;
    }
    // Expires the weak pointer held by a pending tag request, so an answer that arrives later does
    // not touch the destroyed menu.
    _lifetime.reset();
    MenuView::OnDestroy();
}

void ClanTagEditMenu::Initialize() {
    // Runs its body once, however often the menu is opened; the options and handlers stay in place
    // between openings.
    if (_initialized) return;
    _initialized = true;
    if (_symbolCarousel != nullptr) {
        // Position i is symbol i + 1; the atlas holds the blank plate and the plate beside the symbols.
        std::vector<std::shared_ptr<engine::Sprite>> sprites;
        // With 62 sprites in the atlas, 60 symbols are offered. The size is tested first because
        // subtracting 2 from a smaller unsigned count would wrap.
        const std::size_t count = ClanAtlas && ClanAtlas->Count() > 2 ? ClanAtlas->Count() - 2 : 0;
        for (std::size_t i = 0; i < count; ++i)
            sprites.push_back(ClanAtlas->GetSprite(static_cast<std::int32_t>(i) + 1));
        _symbolCarousel->SetOptions(std::move(sprites));
        _symbolCarousel->Changed = [this](std::size_t i) { OnSymbolChanged(i); };
        _symbolCarousel->Focused = [this] { Focus(_symbolCarousel); };
    }
    const std::vector<engine::Color> colours =
        CustomColors ? CustomColors->ClanColors() : std::vector<engine::Color>{};
    if (_primaryCarousel != nullptr) {
        _primaryCarousel->SetOptions(colours);
        _primaryCarousel->Changed = [this](std::size_t i) { OnPrimaryColorChanged(i); };
        _primaryCarousel->Focused = [this] { Focus(_primaryCarousel); };
    }
    if (_secondaryCarousel != nullptr) {
        _secondaryCarousel->SetOptions(colours);
        _secondaryCarousel->Changed = [this](std::size_t i) { OnSecondaryColorChanged(i); };
        _secondaryCarousel->Focused = [this] { Focus(_secondaryCarousel); };
    }
}

void ClanTagEditMenu::OnMenuTransitionIn(const void* menuContext) {
    if (menuContext == nullptr) {
        LogError("A ClanEditContext is required to open this menu");
        return;
    }
    // A void pointer carries no type to check, so the caller must pass a ClanEditContext.
    // Constness is cast away because the menu keeps a mutable pointer to it.
    auto* context = const_cast<ClanEditContext*>(static_cast<const ClanEditContext*>(menuContext));
    if (!context->WorkingClan) {
        LogError("A ClanEditContext is required to open this menu");
        return;
    }
    // The pickers need their options before Populate sets their positions.
    Initialize();
    _context = context;
    _isNewClan = context->IsNewClan();
    const data::ClanData& clan = *context->WorkingClan;
    _choice = {clan.TagSymbol, clan.TagColor1, clan.TagColor2, clan.tag};
    // The snapshot that confirmation compares against; it stays as it is while the player edits.
    _opening = _choice;
    Populate();
}

std::string ClanTagEditMenu::InputText() const {
    return _tagInput != nullptr ? _tagInput->text() : _choice.Text;
}

void ClanTagEditMenu::Populate() {
    if (_context == nullptr) return;
    if (_symbolCarousel != nullptr) _symbolCarousel->SetIndex(Position(_choice.Symbol - 1));
    if (_primaryCarousel != nullptr) _primaryCarousel->SetIndex(Position(_choice.Primary));
    if (_secondaryCarousel != nullptr) _secondaryCarousel->SetIndex(Position(_choice.Secondary));
    // Set without notifying, so filling the field does not count as an edit; the preview is
    // redrawn explicitly below.
    if (_tagInput != nullptr) _tagInput->SetTextWithoutNotify(_context->WorkingClan->tag);
    RefreshStrikethrough();
    RefreshClanTag();
    const auto config = DataService ? DataService->GameConfig() : nullptr;
    // A new clan's button reads as a plain save, since nothing is bought yet. Otherwise it shows
    // the gold cost, or 0 while no game config is available.
    SetLabel(_costLabel, _isNewClan
                             ? Feedback.Translate("social.save")
                             : GoldSprite + std::to_string(config ? config->ClanTagChangeGoldCost : 0));
}

void ClanTagEditMenu::RefreshClanTag() {
    if (_preview == nullptr || !ClanAtlas || !CustomColors || _context == nullptr) return;
    const std::string text = InputText();
    // An emptied field previews the working clan's tag, so the preview keeps its letters while the
    // player retypes. This affects the drawing only: confirming still checks the empty text.
    _preview->Populate(*ClanAtlas, *CustomColors, text.empty() ? _context->WorkingClan->tag : text,
                       _choice.Symbol, _choice.Primary, _choice.Secondary);
}

void ClanTagEditMenu::RefreshStrikethrough() {
    const bool same = _choice.Primary == _choice.Secondary;
    ShowNode(_primaryStrikethrough, same);
    ShowNode(_secondaryStrikethrough, same);
}

void ClanTagEditMenu::Focus(ClanPicker* focused) const {
    // Highlights the focused picker and clears the others in one pass, so at most one is lit.
    for (ClanPicker* picker : {_symbolCarousel, _primaryCarousel, _secondaryCarousel})
        if (picker != nullptr) picker->SetHighlighted(picker == focused);
}

void ClanTagEditMenu::OnSymbolChanged(std::size_t index) {
    // Undoes the shift of the picker positions: position 0 is symbol 1. Colours need no shift.
    _choice.Symbol = static_cast<std::int32_t>(index) + 1;
    RefreshClanTag();
}

void ClanTagEditMenu::OnPrimaryColorChanged(std::size_t index) {
    _choice.Primary = static_cast<std::int32_t>(index);
    RefreshStrikethrough();
    RefreshClanTag();
}

void ClanTagEditMenu::OnSecondaryColorChanged(std::size_t index) {
    _choice.Secondary = static_cast<std::int32_t>(index);
    RefreshStrikethrough();
    RefreshClanTag();
}

void ClanTagEditMenu::OnTagTextChanged(const std::string& text) {
    // Pasted text passes no per-character check: it is cleaned here the same way.
    const std::string cleaned = ClanRules::TagText(text);
    // Written back only when cleaning changed something, and without notifying, so this handler is
    // not entered again. "ab<c" becomes "ABC".
    if (cleaned != text && _tagInput != nullptr) _tagInput->SetTextWithoutNotify(cleaned);
    _choice.Text = cleaned;
    RefreshClanTag();
}

void ClanTagEditMenu::OnConfirmPressed() {
    if (_context == nullptr) return;
    ClanRules::TagChoice now = _choice;
    now.Text = InputText();
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    // Decides between buying and applying locally, and rests on the player's cached clan, not on
    // the context.
    const bool hasClan = user != nullptr && user->ClanData && user->ClanData->Clan;
    switch (ClanRules::CheckTag(now, _opening, hasClan)) {
        case ClanRules::TagCheck::SameColor:
            // Each refusal leaves before the spinner starts and before anything is sent, so the
            // menu stays open with the choice intact.
            return Feedback.Toasted("clanedit.tagsamecolor");
        case ClanRules::TagCheck::NoChanges:
            return Feedback.Toasted("clanedit.nochanges");
        case ClanRules::TagCheck::Length:
            return Feedback.Toasted("clanedit.tagtooshort");
        case ClanRules::TagCheck::ApplyLocally:
            return ChangeClanTag();
        case ClanRules::TagCheck::Send:
            break;
    }
    if (!ClientAPIService) return Feedback.Toasted("general.servicenotavailable");
    Feedback.Spin(true, _confirmSpinner);
    ClientAPIService->EditClanTag(
        _context->WorkingClan->ClanID, now.Text, now.Symbol, now.Primary, now.Secondary,
        [this,
         weak = std::weak_ptr<int>(_lifetime)](const data::APIResponse<data::responses::EditClanTagData>& r) {
            if (!weak.expired()) OnPurchaseConfirmed(r);
        });
}

void ClanTagEditMenu::OnPurchaseConfirmed(
    const data::APIResponse<data::responses::EditClanTagData>& response) {
    // Stopped before the result is looked at, so a failed purchase does not leave it spinning. On
    // failure neither clan record is changed and the menu stays open.
    Feedback.Spin(false, _confirmSpinner);
    if (!response.Success()) return Feedback.ServerError(response);
    ChangeClanTag();
}

void ClanTagEditMenu::ChangeClanTag() {
    if (_context == nullptr) return;
    const std::string text = InputText();
    // One writer for both the working clan and the cached one, so the two cannot end up with
    // different tags.
    const auto apply = [&](data::ClanData& clan) {
        clan.TagSymbol = _choice.Symbol;
        clan.TagColor1 = _choice.Primary;
        clan.TagColor2 = _choice.Secondary;
        clan.tag = text;
    };
    // Written before the menu is popped, so a screen that redraws on return already finds the new
    // tag in the working clan.
    apply(*_context->WorkingClan);
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Pop, vireo::ScreenId::Back, nullptr);
    // A clan still being created has no cached record to update and nothing was bought, so the
    // message is skipped too.
    if (_isNewClan) return;
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    // Updates the player's cached clan in place, so views that read the cache get the new tag
    // without a fetch.
    if (user != nullptr && user->ClanData && user->ClanData->Clan) apply(*user->ClanData->Clan);
    Feedback.Toasted("social.clantagchanged");
}

}  // namespace skyrend::ui
