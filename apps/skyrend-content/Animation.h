#pragma once
// The animator controllers of content/Animation: one source per controller, "<AssetName>.json", holding
// the bundle it ships in ("Bundle"), whether its curves animate the pilot rig's bones ("PilotRig") and
// the controller itself ("Controller", in the engine's controller form). Each is checked here, so that a
// controller the client would refuse never ships, and published as an "AnimatorController" asset.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/content/AssetBundleArchive.h"

namespace skyrend::content {

inline constexpr const char* AnimatorControllerType = "AnimatorController";

struct PublishedController {
    std::string Bundle;
    app::BundleAsset Asset;
};

// Every controller of `contentRoot`/Animation, in file-name order. Throws ContentError naming the file
// and the fault: an unknown parameter type, condition mode or transform property, a parameter, clip or
// state named twice, a state playing an unknown clip or taking its speed from no Float parameter, a
// transition to an unknown state, a condition on an unknown parameter or one its kind cannot be tested by,
// a blend by no Float parameter, of an unknown clip or with descending thresholds, keys out of time order
// or outside the clip, a clip event calling no operation, outside the clip or with a parameter of the wrong
// kind, or (with "PilotRig") a curve path that is no chain of the rig's bones from its root.
std::vector<PublishedController> BuildAnimatorControllers(const std::filesystem::path& contentRoot);

// Whether a curve's property names a transform's (localPosition, localEulerAngles or localScale by axis).
bool IsTransformProperty(const std::string& property);

// One controller checked against the bone paths it may name (none: any path); throws ContentError with
// `where` in front of the fault.
void CheckAnimatorController(const nlohmann::json& controller, const std::vector<std::string>* bonePaths,
                             const std::string& where);

}  // namespace skyrend::content
