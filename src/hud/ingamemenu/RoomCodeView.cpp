/*
 * Fills the room code and ping labels from the functions in Match, which ClientSource makes from
 * the client service and which may also be empty. Initialize registers for the post-join signal
 * and writes the code label once; the signal writes it again later. OnPostJoinRoom also stores the
 * latency text that Tick puts in front of the number. Tick remembers the last ping it wrote and
 * leaves the label alone while the number stays the same.
 */
#include "hud/ingamemenu/RoomCodeView.h"

#include <cmath>

#include "app/boot/BootUi.h"
#include "foundation/util/LUTUtility.h"
#include "foundation/util/NumberExtensions.h"
#include "game/core/IMatchClient.h"
#include "game/core/SkyrendGameCore.h"
#include "localization/catalogue/Loc.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

namespace {

// Milliseconds; a longer ping shows as this.
constexpr std::int32_t MaxPing = 999'999;

}  // namespace

RoomCodeView::Source RoomCodeView::ClientSource(std::shared_ptr<online::ISkyrendClientService> client) {
    Source source;
    // The lambda holds a shared reference, so the client service lives at least as long as the
    // source. Without a service the code is empty and the label is blank.
    source.ServerCode = [client] { return client ? client->ServerCode() : std::string{}; };
    source.RoundTripTime = [client]() -> std::optional<float> {
        const game::SkyrendGameCore* core = client ? client->GameInstance() : nullptr;
        if (core == nullptr || core->Client() == nullptr) return std::nullopt;
        return core->Client()->RTT();
    };
    return source;
}

RoomCodeView& RoomCodeView::Build(engine::GameObject& panel) {
    engine::GameObject& object =
        app::bootui::Child(panel, "RoomCode", {0.5f, 0.0f}, {600.0f, 40.0f}, {0.0f, 30.0f});
    auto& view = object.AddComponent<RoomCodeView>();
    view.CodeText = &app::bootui::Label(object, "Code", {300.0f, 36.0f}, {-150.0f, 0.0f}, 24);
    view.PingText = &app::bootui::Label(object, "Ping", {300.0f, 36.0f}, {150.0f, 0.0f}, 24);
    return view;
}

void RoomCodeView::Initialize() {
    // A second call must not register the handler twice; Dispose relies on the same flag.
    if (_initialized) return;
    _initialized = true;
    if (PostJoinRoomSignal) PostJoinRoomSignal->Register(this, &RoomCodeView::OnPostJoinRoom);
    if (Match.ServerCode) {
        // Writes the labels' texts now, so a room joined before the registration above still shows
        // its code.
        OnPostJoinRoom();
    } else {
        LogError("_clientService is null!");
    }
}

void RoomCodeView::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (PostJoinRoomSignal) PostJoinRoomSignal->UnRegister(this, &RoomCodeView::OnPostJoinRoom);
    PostJoinRoomSignal.reset();
}

void RoomCodeView::OnPostJoinRoom() {
    const std::string code = Match.ServerCode ? Match.ServerCode() : std::string{};
    if (CodeText != nullptr)
        CodeText->SetText(
            code.empty()
                ? std::string{}
                : Loc::Translate("game.keycode", {std::string_view(code)}).value_or("game.keycode " + code));
    // Translated with an empty argument, the term gives just the text around the number; Tick
    // appends the ping to it.
    _latencyString = Loc::Translate("game.latency", {std::string_view()}).value_or("");
}

void RoomCodeView::Tick() {
    const std::optional<float> rtt = Match.RoundTripTime ? Match.RoundTripTime() : std::nullopt;
    // A measurement that is not a positive number is no measurement.
    const std::optional<std::int32_t> half =
        rtt && *rtt > 0.0f ? zarvo::DoubleExtensions::ToClampedInt(*rtt * 0.5, 0, MaxPing) : std::nullopt;
    if (!half) {
        // The label is emptied once, when the measurement goes. Forgetting the last ping makes the
        // next one get written even if it is the same number.
        if (PingText != nullptr && _lastPing) PingText->SetText({});
        _lastPing.reset();
        return;
    }
    // A round trip of 85 ms halves to 42.5 and shows as 42; a following one of 84 ms also gives 42
    // and writes nothing.
    const std::int32_t ping = *half;
    if (_lastPing == ping) return;
    _lastPing = ping;
    if (PingText != nullptr) PingText->SetText(_latencyString + zarvo::LUTUtility::GetIntStringFromLUT(ping));
}

}  // namespace skyrend::hud
