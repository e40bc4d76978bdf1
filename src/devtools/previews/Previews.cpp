/*
 * Turns the name given to --preview into a registered scene: menu previews come from the list
 * MenuPreviews gives, the others from the constants below. Listing, checking and the refusal text
 * all read PreviewNames, so they agree with one another. PreparePreview has its own chain of
 * comparisons, so a new fixed name needs an entry in both places; if only listed, it would pass
 * IsPreviewName and still yield no scene.
 */
#include "devtools/previews/Previews.h"

#include "devtools/previews/AssetsPreview.h"
#include "devtools/previews/MenuPreview.h"
#include "devtools/previews/NetcodeTestScene.h"
#include "devtools/previews/PopupPreviews.h"
#include "devtools/previews/VisualPreviews.h"

namespace skyrend::devtools {

namespace {

constexpr const char* NetcodeTestName = "NetcodeTest";
constexpr const char* MessageBoxName = "MessageBox";
constexpr const char* LoginName = "Login";
constexpr const char* ParticlesName = "Particles";
constexpr const char* ScrollListName = "ScrollList";
constexpr const char* EffectsName = "Effects";
constexpr const char* AssetsName = "Assets";

}  // namespace

std::vector<std::string> PreviewNames() {
    std::vector<std::string> names;
    for (const MenuPreview& preview : MenuPreviews()) names.push_back(preview.Name);
    names.emplace_back(MessageBoxName);
    names.emplace_back(LoginName);
    names.emplace_back(ParticlesName);
    names.emplace_back(ScrollListName);
    names.emplace_back(EffectsName);
    names.emplace_back(NetcodeTestName);
    names.emplace_back(AssetsName);
    return names;
}

bool IsPreviewName(std::string_view name) {
    for (const std::string& each : PreviewNames())
        if (each == name) return true;
    return false;
}

std::string UnknownPreviewError(std::string_view name) {
    std::string known;
    // The separator is empty only while nothing has been collected, so names A and B give "A, B".
    for (const std::string& each : PreviewNames()) known += (known.empty() ? "" : ", ") + each;
    return "unknown preview \"" + std::string(name) + "\"; the previews are: " + known;
}

std::optional<std::string> PreparePreview(std::string_view name, const PreviewOptions& options) {
    // Menu previews are tried first, so a menu sharing one of the fixed names would win. They all
    // return the same scene name; the registration carries which menu was chosen.
    for (const MenuPreview& preview : MenuPreviews()) {
        if (preview.Name != name) continue;
        RegisterMenuPreviewScene(preview, options.BundlePlatform);
        return MenuPreviewScene;
    }
    if (name == MessageBoxName || name == LoginName) {
        // Both pop-ups return one scene name too, so the choice between them travels only in this
        // argument.
        RegisterPopupPreviewScene(name == LoginName ? PopupPreview::Login : PopupPreview::MessageBox);
        return PopupPreviewScene;
    }
    if (name == EffectsName) {
        RegisterEffectsPreviewScene(options.BundlePlatform, options.EffectsGoStraightToBoot);
        return EffectsPreviewScene;
    }
    if (name == ScrollListName) {
        RegisterScrollListPreviewScene();
        return ScrollListPreviewScene;
    }
    if (name == ParticlesName) {
        RegisterParticlesPreviewScene();
        return ParticlesPreviewScene;
    }
    if (name == AssetsName) {
        RegisterAssetsPreviewScene(options.BundlePlatform);
        return AssetsPreviewScene;
    }
    if (name == NetcodeTestName) {
        RegisterNetcodeTestScene(options.BundlePlatform);
        return NetcodeTestScene;
    }
    return std::nullopt;
}

}  // namespace skyrend::devtools
