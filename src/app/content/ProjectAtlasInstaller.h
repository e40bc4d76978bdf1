#pragma once
// The project's sprite atlases that outlive every scene. Each atlas service is bound at once, holding an
// atlas that is empty until its published atlas arrives through the atlas loader on the installer's own
// object (after the bundle service has loaded); an atlas that cannot be found or decoded stays empty and
// is logged. Lookups before the arrival find no sprite.

#include <functional>
#include <memory>
#include <string>

#include "foundation/di/Installers.h"

namespace engine {
class SpriteAtlas;
}
namespace zarvo {
class IZarvoLog;
}

namespace skyrend::app {

class AtlasLoader;

class ProjectAtlasInstaller : public zarvo::MonoInstaller {
public:
    // Designer values: the sprite atlas tag of each service.
    std::string _gameModeAtlas = "GameModes";
    std::string _badgesAtlas = "Badges";
    std::string _rankAtlas = "Ranks";
    std::string _medalsAtlas = "Medals";
    std::string _clanAtlas = "Clan";
    std::string _leagueAtlas = "Leagues";
    std::string _gameThumbAtlas = "MapThumbs";
    std::string _weaponTypeCategoryAtlas = "ArmoryIcons";
    // The control glyphs of the settings screens and prompts (BindingIconAtlas).
    std::string _bindingIconAtlas = "BindingIcons";
    // The inline sprites of rich texts (EmojiAtlas).
    std::string _emojiAtlas = "Emoji";

    void InstallBindings(zarvo::IContainer& container) override;

private:
    // Binds T, constructed with the atlas of `tag` (and, where T reads the static data, its DataService).
    template <class T>
    void BindAtlas(zarvo::IContainer& container, const std::string& tag);
    // An empty atlas bound now and filled in place once `tag` has arrived through `loader` and decoded
    // (then `arrived` runs).
    static std::shared_ptr<engine::SpriteAtlas> Requested(AtlasLoader* loader, zarvo::IContainer& container,
                                                          const std::string& tag,
                                                          std::function<void()> arrived = nullptr);

    AtlasLoader* _loader = nullptr;
};

}  // namespace skyrend::app
