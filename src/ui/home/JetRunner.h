#pragma once
// The jet runner: a one-button endless runner played while matchmaking searches. A pilot stays at a fixed
// x while a track of unit blocks scrolls left; holding thrust accelerates it upwards instead of gravity
// pulling it down. Touching a block, the floor or the ceiling ends the run (edges touching count); the
// score is the time survived and the best is kept. One second after a crash a new run starts.
// JetRunnerSimulation is the game without the engine, in the board's units (one per block cell);
// JetRunnerPopup draws it in a pop-up. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace skyrend::ui {

// Cells of one chunk layout, row by row from the top row, left to right; 1 is a block.
using JetRunnerLayout = std::vector<std::uint8_t>;

// Every run of width x height decimal digits is one layout (other characters are skipped; a last partial
// run is dropped).
std::vector<JetRunnerLayout> ParseJetRunnerLayouts(std::string_view text, int width, int height);
// Boxes by their corners; touching counts.
bool JetRunnerIntersects(engine::Vector2 aMin, engine::Vector2 aMax, engine::Vector2 bMin,
                         engine::Vector2 bMax);

struct JetRunnerTunables {
    float PlayerInitialY = 7.5f;
    engine::Vector2 PlayerVelocityInitial{0.0f, 3.0f};
    float TrackScrollSpeed = 10.0f;
    float Gravity = -20.0f;
    float Impulse = 30.0f;
    float FallingImpulseMultiplier = 1.3f;
    int ChunkWidth = 10;
    int ChunkHeight = 10;
    int ChunksToRender = 5;
    int EmptyInitialChunkCount = 1;
    int EasyChunkCount = 3;
    float CollisionPadding = 0.1f;
    float RestartDuration = 1.0f;
};

struct JetRunnerChunk {
    int Number = -1;
    // Each block's lower-left corner in track units; a block fills the unit square above and right.
    std::vector<engine::Vector2> Blocks;
};

// Whether the pilot's box (centred on `pilot`, shrunk by the padding on each side) touches a block of the
// track at `trackX`, the floor or the ceiling.
bool JetRunnerCrashes(const JetRunnerTunables& tunables, engine::Vector2 pilot, float trackX,
                      const std::vector<JetRunnerChunk>& chunks);

class JetRunnerSimulation {
public:
    using Chunk = JetRunnerChunk;
    struct Services {
        // A uniform integer in 0..maxInclusive.
        std::function<int(int maxInclusive)> Random;
        std::function<float()> GetHighScore;
        std::function<void(float)> SetHighScore;
    };

    // Each list must hold at least two layouts (a draw never repeats the previous pick).
    JetRunnerSimulation(JetRunnerTunables tunables, std::vector<JetRunnerLayout> easy,
                        std::vector<JetRunnerLayout> hard, Services services);

    // A new run with the pilot at board x `playerX`: chunks 0 to ChunksToRender - 1 generated.
    void Reset(float playerX);
    // One frame of `dt` seconds; `thrust` while the button is held (ignored while restarting).
    void Step(float dt, bool thrust);

    const JetRunnerTunables& Tunables() const { return _tunables; }
    const std::vector<Chunk>& Chunks() const { return _chunks; }
    float PlayerX() const { return _playerX; }
    float PlayerY() const { return _playerY; }
    float VelocityY() const { return _velocityY; }
    float TrackX() const { return _trackX; }
    float Time() const { return _time; }
    bool Resetting() const { return _isResetting; }
    bool Jetpacking() const { return _jetpacking; }
    int LastChunkGenerated() const { return _lastChunkGenerated; }

private:
    void Generate(int number);
    void Crash();

    JetRunnerTunables _tunables;
    std::vector<JetRunnerLayout> _easyLayouts;
    std::vector<JetRunnerLayout> _hardLayouts;
    Services _services;
    std::vector<Chunk> _chunks;
    float _playerX = 0.0f;
    float _playerY = 0.0f;
    float _velocityY = 0.0f;
    float _trackX = 0.0f;
    float _chunkStartX = 0.0f;
    float _time = 0.0f;
    float _resetTime = 0.0f;
    int _lastChunkGenerated = -1;
    int _lastLayoutPicked = -1;
    bool _isResetting = false;
    bool _jetpacking = false;
};

// The runner in a pop-up: the board (its width in units is the board rect's width over its cell size),
// the pilot and pooled block images, the run's time and the best. Pointer down and up on the board, the
// Space key and the gamepad's A button or right trigger give thrust.
class JetRunnerPopup : public OtherMenu {
public:
    static constexpr const char* HighScoreKey = "JetRunner.HighScore";
    static constexpr const char* EasyLayoutsPath = "Data/JetRunner/JetRunnerEasy.txt";
    static constexpr const char* HardLayoutsPath = "Data/JetRunner/JetRunnerHard.txt";

    // Designer references; any may be unset.
    engine::ui::Button* _closeButton = nullptr;
    engine::ui::RectTransform* _board = nullptr;
    engine::ui::RectTransform* _pilot = nullptr;
    engine::ui::Text* _mainTimer = nullptr;
    engine::ui::Text* _highScoreTimer = nullptr;
    // Board pixels per unit.
    float _cellSize = 40.0f;

    const JetRunnerSimulation* Simulation() const { return _game.get(); }
    // Thrust from a pointer held on the board.
    void SetTouchDown(bool down) { _touchDown = down; }

    void OnMenuOpened() override;
    void OnMenuClosed() override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

protected:
    void Update() override;

private:
    bool Thrust() const;
    void Draw();

    std::unique_ptr<JetRunnerSimulation> _game;
    std::vector<engine::GameObject*> _blocks;
    std::uint64_t _closeClick = 0;
    bool _touchDown = false;
};

}  // namespace skyrend::ui
