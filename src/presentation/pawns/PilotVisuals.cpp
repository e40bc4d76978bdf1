/*
 * Loads pilot views for the game, one coroutine per request, and keeps the books on what each view
 * borrowed. LoadInGameAvatar checks what it can at once and starts LoadPilot, which first settles
 * the documents shared by all pilots, then fetches the atlases, instantiates the view and hands it
 * to the caller's callback. Bundle references, decoded atlases and handed-out views live in one
 * State that the service and its running loads share. A view goes back through
 * ReleaseInGameAvatar, and Dispose takes back whatever is still out. Loads that resume after the
 * dispose return their own references and end without calling back.
 */
#include "presentation/pawns/PilotVisuals.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/content/AnimatorControllerContent.h"
#include "app/content/GibSettings.h"
#include "app/content/IVisualDataService.h"
#include "app/content/ResourceCache.h"
#include "app/content/ResourceService.h"
#include "app/content/SpriteAtlasReader.h"
#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "engine/Routine.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PilotContent.h"
#include "presentation/pawns/PilotView.h"

namespace skyrend::presentation {

namespace {

using Request = std::shared_ptr<app::AssetBundleLoadAsyncOperation>;

// One reference taken on a bundle by a request that delivered its asset.
struct BundleHold {
    std::string Bundle;
};

// What one handed-out view has to give back. It is filled by LoadPilot, moved into State::Views,
// and emptied by a release or by the dispose.
struct OutView {
    // Weak: the view may go with its facade's scene before it is given back.
    engine::ObjectRef<engine::GameObject> Object;
    // One entry per atlas that arrived, so a full set is three. The same bundle may appear twice
    // and is then unloaded twice, once for each reference taken.
    std::vector<BundleHold> Holds;
    // Keeps the shared atlases alive while the view draws from them.
    std::shared_ptr<const app::DecodedSpriteAtlas> PilotAtlas;
    std::shared_ptr<const app::DecodedSpriteAtlas> WeaponAtlas;
    std::shared_ptr<const app::DecodedSpriteAtlas> EffectsAtlas;
};

}  // namespace

// Lives behind a shared pointer because a LoadPilot routine in flight holds it too: the service
// may be destroyed while the routine still has to read the flag and return its references.
struct PilotVisuals::State {
    std::shared_ptr<app::ResourceService> Resources;
    std::shared_ptr<app::IVisualDataService> VisualData;
    std::shared_ptr<zarvo::CoroutineStarter> Routines;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<app::ISoundPlayer> Sounds;
    std::function<void(std::shared_ptr<const engine::SpriteAtlas>)> EffectsAtlasDecoded;
    std::function<void(PilotEffectsControllers)> EffectsControllerRead;
    // Set once and never cleared. Routines test it after their waits, since the dispose can happen
    // during any of them.
    bool Disposed = false;

    // Read once; empty after a failed read.
    std::optional<std::vector<PilotRig>> Rigs;
    // Each document pairs a request with its optional. Both empty: not asked yet. Request set: in
    // flight. Optional set: answered, even if with an empty value, so it is not asked again.
    Request RigsRequest;
    std::optional<std::map<int, std::string>> WeaponTypeSprites;
    Request WeaponIndexRequest;
    // Read once and shared by every pilot; none after a failed read.
    std::optional<std::shared_ptr<engine::AnimatorController>> BodyController;
    // The published gib settings: the boot's cached copy (given back at the dispose), else read once.
    std::shared_ptr<const effects::GibSettings> Gibs;
    // True only when Gibs came from the resource cache and so has a counted use to return; a copy
    // from GibSettings::Load has none.
    bool GibsCached = false;
    Request BodyControllerRequest;
    std::optional<std::shared_ptr<engine::AnimatorController>> EffectsController;
    Request EffectsControllerRequest;
    std::optional<std::shared_ptr<engine::AnimatorController>> ObjectiveArrowController;
    Request ObjectiveArrowControllerRequest;
    std::optional<std::shared_ptr<engine::AnimatorController>> BombModelController;
    Request BombModelControllerRequest;
    std::optional<std::shared_ptr<engine::AnimatorController>> WeaponModelController;
    Request WeaponModelControllerRequest;
    // Decoded atlases by bundle and name, each decoded once and shared by every view until the dispose.
    std::map<std::string, std::shared_ptr<const app::DecodedSpriteAtlas>, std::less<>> Atlases;
    // Keyed by address, which serves for lookup only and is not dereferenced, so an entry may
    // outlast a view destroyed with its scene.
    std::map<const IPawnView*, OutView> Views;
    // Raised in LoadInGameAvatar and lowered in LoadPilot, at the exit for a missing rig or a
    // dispose, or once the atlases have arrived.
    int LoadsRunning = 0;

    template <class... A>
    void Error(std::string_view format, const A&... args) const {
        if (Logger) Logger->LogError(format, args...);
    }

    // Unloads one reference per entry and leaves the list as it is, so the caller must drop the
    // holds afterwards or they would be returned twice.
    void GiveBack(const std::vector<BundleHold>& holds) const {
        if (!Resources) return;
        for (const BundleHold& hold : holds) Resources->UnloadAssetBundle(hold.Bundle, false);
    }

    // Null both before the rigs are read and for an unknown ID. The pointer leads into Rigs, which
    // is not refilled once set, so LoadPilot may keep it across its later waits. The first of
    // several rigs with the same ID wins.
    const PilotRig* FindRig(int avatarID) const {
        if (!Rigs) return nullptr;
        const auto it = std::find_if(Rigs->begin(), Rigs->end(),
                                     [avatarID](const PilotRig& rig) { return rig.AvatarID == avatarID; });
        return it != Rigs->end() ? &*it : nullptr;
    }

    // The decoded atlas of an arrived asset, decoded the first time only; none, logged
    // with its reason, when it does not decode.
    std::shared_ptr<const app::DecodedSpriteAtlas> Decoded(const std::string& bundle,
                                                           const app::BundleAsset& asset) {
        // For a bundle "vfx" and an asset named "Effects" the key is "vfx/Effects". The lookup
        // creates an empty slot when there is none; a failed decode leaves it empty, so the next
        // load tries, and logs, again.
        std::shared_ptr<const app::DecodedSpriteAtlas>& slot = Atlases[bundle + "/" + asset.Name];
        if (slot) return slot;
        std::string error;
        std::optional<app::DecodedSpriteAtlas> decoded = app::ReadSpriteAtlas(asset, error);
        if (!decoded) {
            Error("Unable to decode the pilot content {0} from {1}: {2}", asset.Name, bundle, error);
            return nullptr;
        }
        auto shared = std::make_shared<const app::DecodedSpriteAtlas>(std::move(*decoded));
        slot = shared;
        return shared;
    }
};

namespace {

using State = PilotVisuals::State;

// No request counts as nothing to wait for: another load may already have taken the document and
// reset the shared request.
bool Waiting(const Request& request) {
    return request && !request->IsDone();
}

// Reads a one-off document and gives its bundle reference back at once.
template <class T, class Read>
void TakeDocument(State& state, Request& request, std::optional<T>& into, const char* bundle,
                  const char* what, Read read) {
    // Several loads can wake for the same request. The first takes the document; the others find
    // the value set and the request gone, and pass through.
    if (into || !request || !request->IsDone()) return;
    const std::optional<app::BundleAsset>& asset = request->Asset();
    // Only a request that delivered its asset took a bundle reference, so a failed one gives
    // nothing back.
    if (asset) {
        into = read(asset->Bytes);
        state.GiveBack({{bundle}});
    }
    if (!into) {
        state.Error("Unable to read the pilot content {0} from {1}", what, bundle);
        // A failure is stored as an empty value (no rigs, no sprites, a null controller), which
        // stops later loads from asking and logging again.
        into = T{};
    }
    // Comes last because `asset` refers into the request and would dangle after the reset.
    request.reset();
}

// Reads a controller once, as TakeDocument does; a refused one is logged with its reason (once: it is
// taken as none).
void TakeController(State& state, Request& request,
                    std::optional<std::shared_ptr<engine::AnimatorController>>& into, const char* bundle,
                    const char* what) {
    TakeDocument(
        state, request, into, bundle, what,
        [&state, bundle,
         what](const std::string& bytes) -> std::optional<std::shared_ptr<engine::AnimatorController>> {
            std::string error;
            auto controller = app::ReadAnimatorController(bytes, error);
            if (!controller)
                state.Error("Unable to read the animator controller {0} from {1}: {2}", what, bundle, error);
            return controller;
        });
}

// The parameters are taken by value, as the coroutine outlives the call that started it:
// references would be dead after the first yield. The shared state also keeps the rigs and atlases
// alive until the load ends.
engine::Routine LoadPilot(std::shared_ptr<State> state, int avatarID, IPawnVisuals::ViewLoaded loaded) {
    // The shared documents first: every load waits for the one request of each.
    if (!state->Rigs && !state->RigsRequest)
        state->RigsRequest =
            state->Resources->GetAsset(PilotContentNames::AvatarBundle, PilotContentNames::Rigs);
    if (!state->WeaponTypeSprites && !state->WeaponIndexRequest)
        state->WeaponIndexRequest =
            state->Resources->GetAsset(PilotContentNames::WeaponBundle, PilotContentNames::WeaponSprites);
    if (!state->BodyController && !state->BodyControllerRequest)
        state->BodyControllerRequest =
            state->Resources->GetAsset(PilotContentNames::AvatarBundle, PilotContentNames::BodyController);
    // The effects controller stands for all three here: they are requested together and taken
    // together, so testing one tells whether the group was asked for.
    const bool effectsAsked = !state->EffectsController && !state->EffectsControllerRequest;
    if (effectsAsked) {
        state->EffectsControllerRequest = state->Resources->GetAsset(PilotContentNames::EffectsBundle,
                                                                     PilotContentNames::EffectsController);
        state->ObjectiveArrowControllerRequest = state->Resources->GetAsset(
            PilotContentNames::EffectsBundle, PilotContentNames::ObjectiveArrowController);
        state->BombModelControllerRequest = state->Resources->GetAsset(
            PilotContentNames::EffectsBundle, PilotContentNames::BombModelController);
    }
    if (!state->WeaponModelController && !state->WeaponModelControllerRequest)
        state->WeaponModelControllerRequest = state->Resources->GetAsset(
            PilotContentNames::EffectsBundle, PilotContentNames::WeaponModelController);
    while (Waiting(state->RigsRequest) || Waiting(state->WeaponIndexRequest) ||
           Waiting(state->BodyControllerRequest) || Waiting(state->EffectsControllerRequest) ||
           Waiting(state->ObjectiveArrowControllerRequest) || Waiting(state->BombModelControllerRequest) ||
           Waiting(state->WeaponModelControllerRequest))
        co_yield engine::WaitForNextFrame{};
    TakeDocument(*state, state->RigsRequest, state->Rigs, PilotContentNames::AvatarBundle,
                 PilotContentNames::Rigs, [](const std::string& bytes) { return ReadPilotRigs(bytes); });
    TakeDocument(*state, state->WeaponIndexRequest, state->WeaponTypeSprites, PilotContentNames::WeaponBundle,
                 PilotContentNames::WeaponSprites,
                 [](const std::string& bytes) { return ReadWeaponTypeSprites(bytes); });
    TakeController(*state, state->BodyControllerRequest, state->BodyController,
                   PilotContentNames::AvatarBundle, PilotContentNames::BodyController);
    TakeController(*state, state->WeaponModelControllerRequest, state->WeaponModelController,
                   PilotContentNames::EffectsBundle, PilotContentNames::WeaponModelController);
    // True just for the load that takes the group, since TakeController resets the requests. The
    // listener therefore hears of the controllers once, not with every pilot.
    if (state->EffectsControllerRequest || state->ObjectiveArrowControllerRequest ||
        state->BombModelControllerRequest) {
        TakeController(*state, state->EffectsControllerRequest, state->EffectsController,
                       PilotContentNames::EffectsBundle, PilotContentNames::EffectsController);
        TakeController(*state, state->ObjectiveArrowControllerRequest, state->ObjectiveArrowController,
                       PilotContentNames::EffectsBundle, PilotContentNames::ObjectiveArrowController);
        TakeController(*state, state->BombModelControllerRequest, state->BombModelController,
                       PilotContentNames::EffectsBundle, PilotContentNames::BombModelController);
        PilotEffectsControllers read{state->EffectsController.value_or(nullptr),
                                     state->ObjectiveArrowController.value_or(nullptr),
                                     state->BombModelController.value_or(nullptr)};
        // With all three missing the listener is not called. With some missing it is, and gets
        // null in their places.
        if ((read.Effects || read.ObjectiveArrow || read.BombModel) && state->EffectsControllerRead &&
            !state->Disposed)
            state->EffectsControllerRead(std::move(read));
    }

    const PilotRig* rig = state->FindRig(avatarID);
    // An ID unknown to the rigs can get this far when the load began before they were read. The
    // caller then hears of the failure through the callback, but after a dispose it hears nothing.
    if (rig == nullptr || state->Disposed) {
        --state->LoadsRunning;
        if (rig == nullptr) state->Error("No rig found for InGame Avatar! ID: {0}", avatarID);
        if (!state->Disposed) loaded(nullptr, false);
        co_return;
    }

    // Each view holds its own reference on each atlas's bundle.
    const Request pilotAtlas = state->Resources->GetAsset(PilotContentNames::AvatarBundle, rig->Atlas);
    const Request weaponAtlas =
        state->Resources->GetAsset(PilotContentNames::WeaponBundle, PilotContentNames::WeaponAtlas);
    const Request effectsAtlas =
        state->Resources->GetAsset(PilotContentNames::EffectsBundle, PilotContentNames::EffectsAtlas);
    while (Waiting(pilotAtlas) || Waiting(weaponAtlas) || Waiting(effectsAtlas))
        co_yield engine::WaitForNextFrame{};
    // Lowered here for all remaining exits; nothing below yields, so the rest runs in one go.
    --state->LoadsRunning;

    OutView out;
    // The hold is recorded before decoding, because the reference was taken when the asset arrived
    // and is owed even if the decode fails.
    if (pilotAtlas->Asset()) {
        out.Holds.push_back({PilotContentNames::AvatarBundle});
        out.PilotAtlas = state->Decoded(PilotContentNames::AvatarBundle, *pilotAtlas->Asset());
    }
    if (weaponAtlas->Asset()) {
        out.Holds.push_back({PilotContentNames::WeaponBundle});
        out.WeaponAtlas = state->Decoded(PilotContentNames::WeaponBundle, *weaponAtlas->Asset());
    }
    if (effectsAtlas->Asset()) {
        out.Holds.push_back({PilotContentNames::EffectsBundle});
        out.EffectsAtlas = state->Decoded(PilotContentNames::EffectsBundle, *effectsAtlas->Asset());
        // Runs for each load that gets the atlas, not only the first, so the listener must accept
        // the same shared sprites repeatedly.
        if (out.EffectsAtlas && state->EffectsAtlasDecoded)
            state->EffectsAtlasDecoded(out.EffectsAtlas->Sprites);
    }
    // Only the pilot's atlas is essential. Without the weapon or effects atlas the view is still
    // made, with an empty weapon table or no flash frames.
    if (!out.PilotAtlas || state->Disposed) {
        state->GiveBack(out.Holds);
        if (state->Disposed) co_return;
        state->Error("Avatar was null when loaded: {0}", rig->Atlas);
        loaded(nullptr, false);
        co_return;
    }

    auto weapons = std::make_shared<WeaponSpriteTable>();
    // A weapon type whose sprite the atlas lacks gets no entry, and a sprite without a barrel tip
    // point uses (0, 0).
    if (out.WeaponAtlas && state->WeaponTypeSprites) {
        for (const auto& [type, sprite] : *state->WeaponTypeSprites)
            if (auto drawing = out.WeaponAtlas->Sprites->GetSprite(sprite))
                (*weapons)[type] = {
                    std::move(drawing),
                    out.WeaponAtlas->Point(sprite, PilotContentNames::BarrelTip).value_or(engine::Vector2{})};
    }
    auto flashes = std::make_shared<MuzzleFlashFrames>();
    if (out.EffectsAtlas) {
        flashes->Flame = out.EffectsAtlas->Sprites->GetFrames(PilotContentNames::MuzzleFlash);
        flashes->Energy = out.EffectsAtlas->Sprites->GetFrames(PilotContentNames::MuzzleFlashEnergy);
    }
    engine::GameObject& object = engine::Object::Instantiate(
        PilotViewRecipe({rig, out.PilotAtlas->Sprites, std::move(weapons), std::move(flashes), state->Sounds,
                         state->BodyController.value_or(nullptr), state->Gibs,
                         state->WeaponModelController.value_or(nullptr)}));
    auto* view = object.GetComponent<PawnView>();
    out.Object = engine::ObjectRef<engine::GameObject>(&object);
    // Registered before the callback runs, so that a caller who releases the view from inside it
    // finds it in Views.
    state->Views.emplace(view, std::move(out));
    loaded(view, true);
}

}  // namespace

PilotVisuals::PilotVisuals(std::shared_ptr<app::ResourceService> resources,
                           std::shared_ptr<app::IVisualDataService> visualData,
                           std::shared_ptr<zarvo::CoroutineStarter> routines,
                           std::shared_ptr<zarvo::IZarvoLog> logger,
                           std::shared_ptr<app::ISoundPlayer> sounds)
    : _state(std::make_shared<State>()) {
    _state->Sounds = std::move(sounds);
    _state->Resources = std::move(resources);
    _state->VisualData = std::move(visualData);
    _state->Routines = std::move(routines);
    _state->Logger = std::move(logger);
    if (_state->Resources && _state->Resources->ResourceCache)
        _state->Gibs =
            _state->Resources->ResourceCache->GetAsset<const app::GibSettings>(app::GibSettings::Location);
    // Must be noted before the fallback below fills Gibs, or the dispose would treat a copy loaded
    // here as one borrowed from the cache.
    _state->GibsCached = _state->Gibs != nullptr;
    if (!_state->Gibs) _state->Gibs = app::GibSettings::Load();
}

PilotVisuals::~PilotVisuals() {
    Dispose();
}

// Set this before the first load finishes its documents; the controllers are not announced again
// to a listener set later.
void PilotVisuals::OnEffectsControllerRead(std::function<void(PilotEffectsControllers)> read) {
    _state->EffectsControllerRead = std::move(read);
}

void PilotVisuals::OnEffectsAtlasDecoded(
    std::function<void(std::shared_ptr<const engine::SpriteAtlas>)> decoded) {
    _state->EffectsAtlasDecoded = std::move(decoded);
}

// False means the load was refused and `loaded` will not be called. True means it will be called
// with a view or with null, unless the service is disposed first.
bool PilotVisuals::LoadInGameAvatar(std::int32_t avatarID, ViewLoaded loaded) {
    State& state = *_state;
    if (state.Disposed || !state.Resources || !state.Routines || !loaded) {
        state.Error("Unable to load InGame Avatar without the content chain! ID: {0}", avatarID);
        return false;
    }
    // The catalogue is consulted only once it has loaded; before that an ID is left for the rigs
    // to judge.
    if (state.VisualData && state.VisualData->Loaded() && state.VisualData->GetAvatar(avatarID) == nullptr) {
        state.Error("Avatar visual data is null");
        return false;
    }
    // After a failed read the rigs are an empty list, so every later load is refused here.
    if (state.Rigs && state.FindRig(avatarID) == nullptr) {
        state.Error("No rig found for InGame Avatar! ID: {0}", avatarID);
        return false;
    }
    ++state.LoadsRunning;
    state.Routines->StartCoroutine(LoadPilot(_state, avatarID, std::move(loaded)));
    return true;
}

// Forgets the view as it gives it back, so a second release of the same view is logged as unknown
// and returns no references twice.
void PilotVisuals::ReleaseInGameAvatar(std::int32_t avatarID, IPawnView& view) {
    State& state = *_state;
    if (state.Disposed) return;  // everything went back at the dispose
    const auto it = state.Views.find(&view);
    if (it == state.Views.end()) {
        state.Error("Unable to release an InGame Avatar this service did not hand out! ID: {0}", avatarID);
        return;
    }
    // The object may already be gone with its scene; its bundle references are still owed and are
    // returned either way.
    if (engine::GameObject* object = it->second.Object.Get()) engine::Object::Destroy(*object);
    state.GiveBack(it->second.Holds);
    state.Views.erase(it);
}

// Null when there is no visual data service or it does not know the weapon.
WeaponVisualRecord PilotVisuals::GetWeaponVisualData(std::int32_t weaponID) const {
    const std::shared_ptr<app::IVisualDataService>& service = _state->VisualData;
    const app::WeaponVisualData* record = service ? service->GetWeapon(weaponID) : nullptr;
    // The catalogue owns its records for the run; the handle keeps the catalogue.
    return record != nullptr ? WeaponVisualRecord(service, record) : nullptr;
}

void PilotVisuals::Dispose() {
    State& state = *_state;
    if (state.Disposed) return;
    // Set before the views are destroyed: a release triggered by their destruction then returns
    // early instead of erasing from the map being walked.
    state.Disposed = true;
    for (auto& [view, out] : state.Views) {
        if (engine::GameObject* object = out.Object.Get()) engine::Object::Destroy(*object);
        state.GiveBack(out.Holds);
    }
    state.Views.clear();
    state.Atlases.clear();
    if (state.GibsCached && state.Resources && state.Resources->ResourceCache) {
        // Only while the cache still holds the copy taken: one cleared and filled again since (a reload)
        // counts this service no more. The look counts one use, given back with it.
        app::ResourceCache& cache = *state.Resources->ResourceCache;
        // If the cache still holds our copy, two uses go back: this look's and the constructor's.
        // If it holds another copy, only this look's does; if it holds none, nothing is released.
        const auto held = cache.GetAsset<const app::GibSettings>(app::GibSettings::Location);
        if (held) cache.ReleaseAsset(app::GibSettings::Location);
        if (held == state.Gibs) cache.ReleaseAsset(app::GibSettings::Location);
    }
}

// Counts views not yet given back, including those whose object was already destroyed with its
// scene.
std::size_t PilotVisuals::ViewsOut() const {
    return _state->Views.size();
}

std::size_t PilotVisuals::LoadsRunning() const {
    // The clamp comes before the cast because a count of -1 would turn into a huge unsigned
    // number.
    return static_cast<std::size_t>(std::max(0, _state->LoadsRunning));
}

}  // namespace skyrend::presentation
