/*
 * Runs the form for creating or editing a clan, and the wrap-around picker it uses. Entry takes
 * the caller's ClanEditContext, puts a working clan in it if there is none, and fills the widgets
 * from that clan; the input handlers then write changes straight back into it. Confirm validates
 * the working clan, sends it through RemoteCache as a create or an edit, fetches the full clan
 * after a success and then requests the Social screen. The context is borrowed, so its owner must
 * keep it alive while the screen uses it.
 */
#include "ui/social/ClanEdit.h"

#include <algorithm>

#include "app/content/Atlases.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/ClanReplies.h"
#include "data/webservices/ClanTypeExtensions.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "ui/menus/ScreenIds.h"
#include "ui/social/ClanRules.h"
#include "ui/social/ClanTag.h"
#include "ui/social/SocialRules.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

constexpr const char* GoldSprite = "<sprite name=\"EmojiGold\">";
// Handed to the menu signal by address, so it has static storage; a local could be gone by the
// time a receiver reads it.
constexpr std::int32_t ClanTabContext = static_cast<std::int32_t>(SocialMenuTab::MainTabClan);

}  // namespace

// --- picker ---------------------------------------------------------------------------------------------

void ClanPicker::Awake() {
    if (_previous != nullptr)
        _previousToken = _previous->ButtonPressed.Add([this](PressedButton&) { Step(-1); });
    if (_next != nullptr) _nextToken = _next->ButtonPressed.Add([this](PressedButton&) { Step(1); });
    ZarvoBehaviour::Awake();
}

// The buttons are separate objects that may already be destroyed at this point, so each goes
// through AliveOrNull before its handler is removed. The handlers capture this, so a button that
// outlives the picker must not keep them.
void ClanPicker::OnDestroy() {
    if (PressedButton* held = engine::AliveOrNull(_previous)) held->ButtonPressed.Remove(_previousToken);
    if (PressedButton* held = engine::AliveOrNull(_next)) held->ButtonPressed.Remove(_nextToken);
    ZarvoBehaviour::OnDestroy();
}

// Fills one of the three option lists and empties the other two, as the other overloads do. Count
// and Draw rely on at most one list having entries. The position goes back to 0 without a Changed
// call, so a caller that wants another start must call SetIndex afterwards.
void ClanPicker::SetOptions(std::vector<std::string> texts) {
    _texts = std::move(texts);
    _sprites.clear();
    _colours.clear();
    SetIndex(0);
}

void ClanPicker::SetOptions(std::vector<std::shared_ptr<engine::Sprite>> sprites) {
    _sprites = std::move(sprites);
    _texts.clear();
    _colours.clear();
    SetIndex(0);
}

void ClanPicker::SetOptions(std::vector<engine::Color> colours) {
    _colours = std::move(colours);
    _texts.clear();
    _sprites.clear();
    SetIndex(0);
}

std::size_t ClanPicker::Count() const {
    // With one list filled and two empty, the largest size is the size of the list in use.
    return std::max({_texts.size(), _sprites.size(), _colours.size()});
}

void ClanPicker::SetIndex(std::size_t index) {
    // Clamps instead of wrapping: with 3 options an index of 7 becomes 2. The empty case is split
    // off because Count() - 1 would wrap around to a huge unsigned value.
    _index = Count() == 0 ? 0 : std::min(index, Count() - 1);
    Draw();
}

void ClanPicker::SetHighlighted(bool highlighted) {
    ShowNode(_highlight, highlighted);
}

void ClanPicker::Step(int delta) {
    // Focus is reported before the empty check, so a press on a picker without options still
    // focuses it.
    if (Focused) Focused();
    const auto count = static_cast<std::ptrdiff_t>(Count());
    if (count == 0) return;
    // Signed arithmetic lets a step back from the first entry wrap to the last: index 0, delta -1
    // and count 3 give -1 % 3 = -1, then (-1 + 3) % 3 = 2. Forward from 2 gives 3 % 3 = 0.
    _index =
        static_cast<std::size_t>(((static_cast<std::ptrdiff_t>(_index) + delta) % count + count) % count);
    Draw();
    if (Changed) Changed(_index);
}

void ClanPicker::Draw() {
    // With no options no branch here applies, so the label and the image keep what they last
    // showed.
    if (_index < _texts.size()) SetLabel(_label, _texts[_index]);
    if (_image == nullptr) return;
    if (_index < _sprites.size()) {
        _image->sprite = _sprites[_index];
        // Resets the tint, which a colour option drawn earlier on the same image would otherwise
        // leave on the sprite.
        _image->color = engine::Color::White();
    } else if (_index < _colours.size()) {
        // A colour option shows as the plain tinted image, so a sprite from an earlier option list
        // has to go.
        _image->sprite = nullptr;
        _image->color = _colours[_index];
    }
}

// --- edit screen ----------------------------------------------------------------------------------------

void ClanEditMenu::Awake() {
    // Keeps the texts in the order of MinValorOptions, because OnMinValorChanged uses the picker's
    // index directly on that list.
    for (std::int32_t value : ClanRules::MinValorOptions()) _valorTexts.push_back(std::to_string(value));
    // Stores each button with its token so that OnDestroy can undo the whole set in one loop. The
    // inner lambda copies the member pointer, so it stays valid after bind itself goes out of
    // scope.
    const auto bind = [this](PressedButton* button, void (ClanEditMenu::*action)()) {
        if (button != nullptr)
            _buttonTokens.emplace_back(
                button, button->ButtonPressed.Add([this, action](PressedButton&) { (this->*action)(); }));
    };
    bind(_confirmButton, &ClanEditMenu::OnConfirmPressed);
    bind(_changeNameButton, &ClanEditMenu::OnNameChangePressed);
    bind(_tagCustomizeButton, &ClanEditMenu::OnTagCustomizePressed);
    if (_createNameInput != nullptr)
        _nameToken = _createNameInput->onValueChanged.Add(
            [this](const std::string& text) { OnCreateNameEdited(text); });
    if (_mottoInput != nullptr)
        _mottoToken =
            _mottoInput->onValueChanged.Add([this](const std::string& text) { OnMottoEdited(text); });
    MenuView::Awake();
}

void ClanEditMenu::OnDestroy() {
    for (auto& [button, token] : _buttonTokens)
        if (PressedButton* held = engine::AliveOrNull(button)) held->ButtonPressed.Remove(token);
    _buttonTokens.clear();
    if (engine::ui::InputField* held = engine::AliveOrNull(_createNameInput))
        held->onValueChanged.Remove(_nameToken);
    if (engine::ui::InputField* held = engine::AliveOrNull(_mottoInput))
        held->onValueChanged.Remove(_mottoToken);
    // Expires the weak pointers held by pending RemoteCache callbacks. They test these before
    // touching this, so a late reply does nothing.
    _lifetime.reset();
    MenuView::OnDestroy();
}

// Picks the layout from what the context holds. A working clan that is already there is kept, so
// coming back with the same context does not lose unsaved edits.
void ClanEditMenu::OnMenuTransitionIn(const void* menuContext) {
    if (menuContext == nullptr) {
        _context = nullptr;
        LogError("A ClanEditContext is required for this screen");
        return;
    }
    // The const is cast away because the screen stores its working clan in the caller's context,
    // where the tag editor gets at it too.
    _context = const_cast<ClanEditContext*>(static_cast<const ClanEditContext*>(menuContext));
    if (_context->WorkingClan) {
        _createLayout = _context->IsNewClan();
    } else if (_context->InputClan) {
        _createLayout = false;
        // Edits go to a copy, which leaves InputClan with the values from before editing.
        _context->WorkingClan = std::make_shared<data::ClanData>(*_context->InputClan);
    } else {
        _createLayout = true;
        _context->WorkingClan = std::make_shared<data::ClanData>();
    }
    Populate();
}

void ClanEditMenu::Populate() {
    if (_context == nullptr || !_context->WorkingClan) return;
    data::ClanData& clan = *_context->WorkingClan;
    SetLabel(_header, Feedback.Translate(_createLayout ? "clans.createaclanheader" : "social.editclan"));
    // Symbol 0 counts as having no tag yet. Such a clan gets a random look and a translated
    // placeholder text; any other symbol leaves the tag alone, so populating again does not reroll
    // it.
    if (clan.TagSymbol == 0) {
        RandomizeClanTag();
        clan.tag = Feedback.Translate("newname.clan");
    }
    if (_createNameInput != nullptr) {
        ShowNode(&_createNameInput->GetGameObject(), _createLayout);
        // Set silently, since the text comes from the working clan and OnCreateNameEdited would
        // just write it back.
        _createNameInput->SetTextWithoutNotify(clan.Name);
    }
    ShowNode(_editNameContainer, !_createLayout);
    if (_changeNameButton != nullptr) ShowNode(&_changeNameButton->GetGameObject(), !_createLayout);
    // Names are typed by players, so markup in them is escaped to show as plain characters.
    if (!_createLayout && _context->InputClan)
        SetLabel(_editNameLabel, engine::EscapeMarkup(_context->InputClan->Name));
    if (_mottoInput != nullptr) _mottoInput->SetTextWithoutNotify(clan.Motto);

    // The order must follow the enum values, because positions convert to types by adding or
    // subtracting 1. The list is kept after the first populate.
    if (_typeTexts.empty())
        for (const data::ClanType type :
             {data::ClanType::Open, data::ClanType::InviteOnly, data::ClanType::Closed})
            _typeTexts.push_back(Feedback.Localization
                                     ? data::ClanTypeExtensions::GetName(type, *Feedback.Localization)
                                     : std::to_string(static_cast<int>(type)));
    // Type value 1 is position 0 and value 3 is position 2. A value of 0 would give -1, which max
    // raises to 0 before the cast to unsigned.
    const std::size_t typeStart = static_cast<std::size_t>(std::max(0, static_cast<int>(clan.ClanType) - 1));
    const std::size_t valorStart = ClanRules::ValorPosition(clan.MinValor);
    if (_clanTypePicker != nullptr) {
        // SetOptions moves the picker to 0, so the real start position has to be set after it.
        // Assigning Changed replaces the handler from an earlier populate, so handlers don't pile
        // up.
        _clanTypePicker->SetOptions(_typeTexts);
        _clanTypePicker->Changed = [this](std::size_t i) { OnClanTypeChanged(i); };
        _clanTypePicker->SetIndex(typeStart);
    }
    if (_valorPicker != nullptr) {
        _valorPicker->SetOptions(_valorTexts);
        _valorPicker->Changed = [this](std::size_t i) { OnMinValorChanged(i); };
        _valorPicker->SetIndex(valorStart);
    }
    // Starting a picker reports its position: the working clan takes both at once.
    OnClanTypeChanged(typeStart);
    // Writes the option at the start position into MinValor even if the player never touches the
    // picker.
    OnMinValorChanged(valorStart);

    const auto config = DataService ? DataService->GameConfig() : nullptr;
    // A new clan shows its gold cost on the button, with 0 standing in when no config is
    // available; an existing clan shows the save text.
    SetLabel(_priceLabel, _createLayout ? GoldSprite + std::to_string(config ? config->ClanCreateCost : 0)
                                        : Feedback.Translate("social.save"));
    RefreshClanTag();
    // Reads the texts of the input fields, so it must run after they have been filled above.
    RefreshConfirmButtonInteractability();
}

void ClanEditMenu::RandomizeClanTag() {
    if (_context == nullptr || !_context->WorkingClan) return;
    const ClanRules::TagLook look = ClanRules::RandomTag(Random);
    _context->WorkingClan->TagColor1 = look.Primary;
    _context->WorkingClan->TagColor2 = look.Secondary;
    _context->WorkingClan->TagSymbol = look.Symbol;
}

void ClanEditMenu::RefreshClanTag() {
    if (_tagPreview == nullptr || !ClanAtlas || !CustomColors || _context == nullptr) return;
    _tagPreview->Populate(*ClanAtlas, *CustomColors, _context->WorkingClan.get());
}

void ClanEditMenu::RefreshConfirmButtonInteractability() {
    if (_confirmButton == nullptr) return;
    // In the edit layout the name field is hidden but still holds the clan's name from Populate,
    // so this test works for both layouts. A missing field counts as filled, which leaves the
    // decision to ValidateClan.
    const bool named = _createNameInput == nullptr || !_createNameInput->text().empty();
    const bool motto = _mottoInput == nullptr || !_mottoInput->text().empty();
    _confirmButton->SetInteractable(named && motto);
}

// Shows a toast for the rule that failed and returns false. Without a working clan it returns
// false silently, which also protects the dereferences in OnConfirmPressed.
bool ClanEditMenu::ValidateClan() {
    if (_context == nullptr || !_context->WorkingClan) return false;
    switch (ClanRules::ValidateClan(*_context->WorkingClan)) {
        case ClanRules::ClanCheck::EnterName:
            Feedback.Toasted("social.enterclanname");
            return false;
        case ClanRules::ClanCheck::EnterMotto:
            Feedback.Toasted("social.enterclanmotto");
            return false;
        case ClanRules::ClanCheck::TagTooShort:
            Feedback.Toasted("clanedit.tagtooshort");
            return false;
        case ClanRules::ClanCheck::Valid:
            break;
    }
    return true;
}

void ClanEditMenu::OnConfirmPressed() {
    if (ValidateClan()) {
        if (!RemoteCache) {
            Feedback.Toasted("general.servicenotavailable");
        } else {
            // Turned on before the request goes out, so that a reply delivered immediately would
            // still be the last to set the spinner.
            Feedback.Spin(true, _confirmSpinner);
            const std::weak_ptr<int> weak = _lifetime;
            if (_createLayout)
                RemoteCache->CreateClan(
                    *_context->WorkingClan,
                    [this, weak](const data::APIResponse<data::CreateClanData>& response) {
                        if (!weak.expired()) OnClanCreated(response);
                    });
            else
                RemoteCache->EditClan(*_context->WorkingClan,
                                      [this, weak](const data::APIResponse<data::ClanEditData>& response) {
                                          if (!weak.expired()) OnClanEdited(response);
                                      });
        }
    }
    Sound(_buttonSound);
}

void ClanEditMenu::OnClanCreated(const data::APIResponse<data::CreateClanData>& response) {
    Feedback.Spin(false, _confirmSpinner);
    if (response.Success()) {
        const auto& made = response.Data ? response.Data->ClanData : nullptr;
        if (made && made->Clan) {
            // Turns the spinner back on for a second request, so it covers the roster fetch as
            // well.
            OnOpenClanRoster(made->Clan->ClanID);
            if (RefreshCurrency) RefreshCurrency();
        } else {
            LogError("CreateClanResponse could not be parsed, payload is: {0}", response.ResponseText);
        }
    } else {
        Feedback.ServerError(response);
    }
    Sound(_createClanSound);
}

void ClanEditMenu::OnClanEdited(const data::APIResponse<data::ClanEditData>& response) {
    Feedback.Spin(false, _confirmSpinner);
    if (!response.Success()) {
        Feedback.ServerError(response);
        return;
    }
    Feedback.Toasted("clanedit.saved");
    const auto& edited = response.Data ? response.Data->Clan : nullptr;
    // A successful reply without a clan still shows the saved toast but leaves the player on this
    // screen.
    if (edited && edited->Clan) OnOpenClanRoster(edited->Clan->ClanID);
}

void ClanEditMenu::OnOpenClanRoster(std::int32_t clanID) {
    // Without a cache this takes the same path as a failed fetch, which clears the spinner and
    // shows the failure toast.
    if (!RemoteCache) return OnFullClanReceived(nullptr);
    Feedback.Spin(true, _confirmSpinner);
    RemoteCache->RequestFullClanWithMembers(
        clanID, [this, weak = std::weak_ptr<int>(_lifetime)](std::shared_ptr<data::RemoteClanData> data) {
            if (!weak.expired()) OnFullClanReceived(data);
        });
}

// The fetched clan serves just as proof that the load worked; the signal carries the tab constant
// and not the clan.
void ClanEditMenu::OnFullClanReceived(const std::shared_ptr<data::RemoteClanData>& data) {
    Feedback.Spin(false, _confirmSpinner);
    if (!data) {
        Feedback.Toasted("social.retrieveprofilefailure");
        return;
    }
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::PopToRoot, vireo::ScreenId::Social,
                                      &ClanTabContext);
}

void ClanEditMenu::OnNameChangePressed() {
    if (_context != nullptr && _context->WorkingClan) {
        // Kept in a member because the signal receives its address. It shares ownership of the
        // working clan with the edit context.
        _nameChangeContext = NameChangeContext{SocialMenuContext::Clan, _context->WorkingClan};
        if (RequestActiveMenuSignal)
            RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::NameChange,
                                          &_nameChangeContext);
    }
    Sound(_buttonSound);
}

void ClanEditMenu::OnTagCustomizePressed() {
    // Passes on the same context object, so the tag editor works on this screen's working clan.
    if (_context != nullptr && _context->WorkingClan && RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::ClanTagEdit,
                                      _context);
    Sound(_buttonSound);
}

void ClanEditMenu::OnCreateNameEdited(const std::string& text) {
    if (_context != nullptr && _context->WorkingClan) _context->WorkingClan->Name = text;
    RefreshConfirmButtonInteractability();
}

void ClanEditMenu::OnMottoEdited(const std::string& text) {
    if (_context != nullptr && _context->WorkingClan) _context->WorkingClan->Motto = text;
    RefreshConfirmButtonInteractability();
}

void ClanEditMenu::OnClanTypeChanged(std::size_t index) {
    if (index >= 3) {
        LogError("You should not be able to select an index outside the array");
        return;
    }
    // Position 2 becomes type value 3, the reverse of the subtraction in Populate.
    if (_context != nullptr && _context->WorkingClan)
        _context->WorkingClan->ClanType = static_cast<data::ClanType>(static_cast<int>(index) + 1);
}

void ClanEditMenu::OnMinValorChanged(std::size_t index) {
    const auto& options = ClanRules::MinValorOptions();
    if (index >= options.size()) {
        LogError("You should not be able to select an index outside the array");
        return;
    }
    if (_context != nullptr && _context->WorkingClan) _context->WorkingClan->MinValor = options[index];
}

}  // namespace skyrend::ui
