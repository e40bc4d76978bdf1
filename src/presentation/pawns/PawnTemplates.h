#pragma once
// The pawn's and the player's facade templates and the gameplay scene's bindings they pull.
//
// RegisterPawnTemplates registers, as engine prefabs (idempotent: a second call replaces them with the
// same recipes):
//   "Templates/Pawn"    a pawn facade on its own object context (PawnFacadeInstaller: the per-pawn
//                       signals), injected when the netcode service makes it;
//   "Templates/Player"  a player facade on its own object context;
//   "Templates/BotPlayer" the same for the bots' players.
// PawnPresentationInstaller goes on the gameplay scene's context: it binds what the pawn facade and its
// view pull beyond the project's bindings.

#include "foundation/di/Installers.h"

namespace skyrend::presentation {

inline constexpr const char* PawnTemplatePath = "Templates/Pawn";
inline constexpr const char* PlayerTemplatePath = "Templates/Player";
inline constexpr const char* BotPlayerTemplatePath = "Templates/BotPlayer";

void RegisterPawnTemplates();

// Binds, each one instance made on first request from what the containers above give:
//   IPawnVisuals      PilotVisuals over the resource service, the visual data service, the routine starter
//   IPawnViewParts    PilotViewParts (name tag, shadow, effects container) coloured by the palette, also
//                     bound as itself for installers that join parts of their own to it
//   ILaserSight       SceneLaserSight: the local pilot's aiming path, one for all views
//   IPresentationClock  the engine's clocks
//   PawnDisplaySettings the user's display settings (BindPawnDisplaySettings)
//   zarvo::CustomColors the shipped palette, unless a container above binds one
// Binds PawnDisplaySettings, one instance made on first request: copied from the user settings record
// (data::UserSettingsData) when the container has one, and again whenever one of the settings signals the
// container has fires (the settings screens store the record before they fire), ahead of the views that
// hear the same signal. Without a record: names and health bars shown, gore and decals on.
void BindPawnDisplaySettings(zarvo::IContainer& container);

class PawnPresentationInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::presentation
