#pragma once
// The signals through which the game-mode and session facades announce the running match: round state,
// pause state, round, timers, team scores and survival waves; game mode, map, mutator and custom-game host.
// They are declared once with the client game service (online/client/GameSignals.h), which binds them and
// hears the map change itself; this header names them for the presentation.

#include "online/client/GameSignals.h"

namespace skyrend::presentation {

using online::CustomGameHostChangedSignal;
using online::GameModeChangedSignal;
using online::GameStateChangedSignal;
using online::GameTimerChangedSignal;
using online::MapChangedSignal;
using online::MutatorChangedSignal;
using online::PauseStateChangedSignal;
using online::PauseTimerChangedSignal;
using online::PostGameTickSignal;
using online::RoundChangedSignal;
using online::TeamScoreChangedSignal;
using online::TimerStoppedChangedSignal;
using online::WaveChangedSignal;
using online::WaveEnemiesLeftSignal;
using online::WaveVariantsChangedSignal;

}  // namespace skyrend::presentation
