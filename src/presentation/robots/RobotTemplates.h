#pragma once
// The facade templates of robots and flames, registered as engine prefabs under "Templates/<name>" for
// every robot entity name of the server's content and for its flame. Each template is a facade with its
// own object context (the actor signals for a robot), injected from the scene when it is made: the robot
// facade needs IRobotVisuals (RobotVisualsInstaller) and the match seams of the gameplay scene.

#include <string>
#include <vector>

namespace skyrend::presentation {

// The template paths: the eight robots, then the flame.
std::vector<std::string> RobotTemplatePaths();

// The flame's fire effects and light, instantiated by the flame facade.
inline constexpr const char* FriendlyFlameEffectPath = "Robots/FriendlyFlame";
inline constexpr const char* EnemyFlameEffectPath = "Robots/EnemyFlame";
inline constexpr const char* FlameLightPath = "Robots/FlameLight";

// Idempotent: a second call registers the same recipes again.
void RegisterRobotTemplates();

}  // namespace skyrend::presentation
