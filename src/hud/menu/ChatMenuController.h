#pragma once
// The in-game chat: opening it starts the text-input routine, which waits while the chat view is open
// (its close button or the end of editing closes it), then sends what was typed, cut to the chat's cap
// on a code-point boundary. The gameplay settings screen keeps the chat closed while it is shown.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/PlayerText.h"
#include "hud/menu/IDisplayable.h"
#include "hud/state/HudSignals.h"
#include "netcode/messages/MulticastEvent.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::hud {

class IChatMenuView : public IDisplayable {
public:
    virtual void ShowInput(bool show) = 0;
    virtual std::string GetChatMessage() const = 0;
};

class ChatMenuController final : public zarvo::ZarvoBehaviour, public IDisplayable {
public:
    static constexpr std::size_t MaxMessageSize = zarvo::PlayerText::ChatMaxChars;

    // Injected; any may be missing.
    IChatMenuView* View = nullptr;
    std::shared_ptr<vireo::SendChatMessageSignal> SendChatMessageSignal;
    std::shared_ptr<HideChatMenuSignal> HideChatMenu;

    vireo::MulticastEvent<> MenuOpened;
    vireo::MulticastEvent<> MenuClosed;

    bool Visible() const override { return View != nullptr && View->Visible(); }
    void Display(bool show) override;
    // The chat key opens the input by itself.
    void Open();
    // Stops the input and hides the view without sending.
    void ForceChatMenuClose();
    bool IsProcessingInput() const { return _processingInput; }

    // Keeps at most MaxMessageSize code points; never splits a character.
    static std::string CutMessage(std::string_view message);

    void OnHideChatMenu(bool hide);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine GetText();
    void StopTextRoutine();

    bool _processingInput = false;
    bool _hidden = false;  // the settings screen is shown
    std::optional<zarvo::ZarvoCoroutine> _textRoutine;
};

}  // namespace skyrend::hud
