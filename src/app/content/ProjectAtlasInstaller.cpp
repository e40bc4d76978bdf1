/*
 * Binds the atlas services so that they exist before their sprites do. A service is built around
 * an empty atlas from Requested, which asks the loader for the tag and later fills that same atlas
 * object in place. The first request also wires the shared loader with its services and
 * initializes it, so the order in which the services are made does not matter. From then on the
 * loader's callback carries the work: decode, replace the content, restore the name, notify.
 */
#include "app/content/ProjectAtlasInstaller.h"

#include <optional>

#include "app/content/AtlasLoader.h"
#include "app/content/Atlases.h"
#include "app/content/BindingIconAtlas.h"
#include "app/content/IAssetBundleService.h"
#include "app/content/ResourceService.h"
#include "app/content/SpriteAtlasReader.h"
#include "app/scenes/SceneLoader.h"
#include "data/staticdata/IDataService.h"
#include "engine/GameObject.h"
#include "engine/text/TextLayout.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::app {

void ProjectAtlasInstaller::InstallBindings(zarvo::IContainer& container) {
    // Has to come before the bindings, because their lambdas copy the pointer's value; a second
    // install on the same object reuses the component.
    if (_loader == nullptr) _loader = &GetGameObject().AddComponent<AtlasLoader>();
    // Made once every installer has run: the loader needs the content chain and the scene loader.
    zarvo::BindMade<GameModeSpriteAtlas>(container, [loader = _loader,
                                                     tag = _gameModeAtlas](zarvo::IContainer& c) {
        return std::make_shared<GameModeSpriteAtlas>(c.Get<zarvo::IZarvoLog>(), Requested(loader, c, tag));
    }).NonLazy();
    BindAtlas<BadgeAtlas>(container, _badgesAtlas);
    BindAtlas<RankAtlas>(container, _rankAtlas);
    BindAtlas<MedalsAtlas>(container, _medalsAtlas);
    BindAtlas<ClanAtlas>(container, _clanAtlas);
    BindAtlas<LeagueAtlas>(container, _leagueAtlas);
    BindAtlas<MapThumbAtlas>(container, _gameThumbAtlas);
    BindAtlas<WeaponTypeCategoryAtlas>(container, _weaponTypeCategoryAtlas);
    zarvo::BindMade<BindingIconAtlas>(container, [loader = _loader,
                                                  tag = _bindingIconAtlas](zarvo::IContainer& c) {
        return std::make_shared<BindingIconAtlas>(Requested(loader, c, tag), c.Get<zarvo::IZarvoLog>());
    }).NonLazy();
    zarvo::BindMade<EmojiAtlas>(container, [loader = _loader, tag = _emojiAtlas](zarvo::IContainer& c) {
        // The extra callback runs after the emoji atlas has been filled, so text laid out against
        // the empty atlas can be told that its glyphs changed.
        return std::make_shared<EmojiAtlas>(
            Requested(loader, c, tag, engine::MarkDefaultSpriteGlyphsChanged));
    }).NonLazy();
}

template <class T>
void ProjectAtlasInstaller::BindAtlas(zarvo::IContainer& container, const std::string& tag) {
    zarvo::BindMade<T>(container, [loader = _loader, tag](zarvo::IContainer& c) {
        auto atlas = std::make_shared<T>(Requested(loader, c, tag));
        // Chosen at compile time: only an atlas type with a DataService member gets one, and the
        // others need not declare it.
        if constexpr (requires { atlas->DataService; }) atlas->DataService = c.Get<data::IDataService>();
        return atlas;
    }).NonLazy();
}

std::shared_ptr<engine::SpriteAtlas> ProjectAtlasInstaller::Requested(AtlasLoader* loader,
                                                                      zarvo::IContainer& container,
                                                                      const std::string& tag,
                                                                      std::function<void()> arrived) {
    auto atlas = std::make_shared<engine::SpriteAtlas>();
    atlas->name = tag;
    // The pointer does not own the component, which may be destroyed before a service is made; the
    // service then keeps its named, empty atlas.
    if (!engine::IsAlive(loader)) return atlas;
    // A set bundle service marks the loader as wired, so later requests skip this block. The
    // members are assigned before Initialize is called on the loader.
    if (!loader->AssetBundleService) {
        loader->AssetBundleService = container.Get<IAssetBundleService>();
        loader->ResourceService = container.Get<ResourceService>();
        if (const std::shared_ptr<SceneLoader> scenes = container.Get<SceneLoader>()) {
            // Held weakly so that the loader does not keep the scene loader alive; once that is
            // gone, the answer is false.
            loader->IsLoadingScene = [scenes = std::weak_ptr<SceneLoader>(scenes)] {
                const std::shared_ptr<SceneLoader> sceneLoader = scenes.lock();
                return sceneLoader && sceneLoader->IsLoading();
            };
        }
        loader->Initialize();
    }
    const std::shared_ptr<zarvo::IZarvoLog> logger = container.Get<zarvo::IZarvoLog>();
    // The callback holds the atlas weakly: if its users have dropped it before the asset arrives,
    // the result is ignored.
    loader->OnSpriteAtlasRequested(tag, [target = std::weak_ptr<engine::SpriteAtlas>(atlas), logger, tag,
                                         arrived = std::move(arrived)](std::optional<BundleAsset> asset) {
        const std::shared_ptr<engine::SpriteAtlas> kept = target.lock();
        if (!kept) return;
        std::string error;
        std::optional<DecodedSpriteAtlas> decoded = asset ? ReadSpriteAtlas(*asset, error) : std::nullopt;
        if (!decoded || !decoded->Sprites) {
            // The reason comes from downloaded bytes: an argument, never the format.
            if (logger)
                logger->LogError("Sprite atlas was null for {0}",
                                 tag + (error.empty() ? "" : " (" + error + ")"));
            return;
        }
        *kept = std::move(*decoded->Sprites);
        kept->name = tag;
        if (arrived) arrived();
    });
    return atlas;
}

}  // namespace skyrend::app
