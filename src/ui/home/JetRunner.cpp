/*
 * Runs the endless runner in two halves: a simulation with no drawing, and a pop-up that feeds it
 * time and input and copies its state to UI nodes. Opening the pop-up parses the layout files,
 * builds the simulation and calls Reset, which must precede Step because it fills the chunks and
 * places the pilot. Update then calls Step and Draw. Step scrolls the track, generates a chunk
 * when due, moves the pilot and tests for a crash; a crash starts a countdown that ends in another
 * Reset. Closing destroys the simulation but keeps the block images.
 */
#include "ui/home/JetRunner.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <utility>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace skyrend::ui {

std::vector<JetRunnerLayout> ParseJetRunnerLayouts(std::string_view text, int width, int height) {
    std::vector<JetRunnerLayout> layouts;
    // A cell count of zero would make a layout out of each digit, and a negative size would turn
    // into a huge count once cast, so both give an empty list.
    if (width <= 0 || height <= 0) return layouts;
    const auto cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    JetRunnerLayout layout;
    layout.reserve(cells);
    // Line breaks carry no meaning, just the running digit count does. For a 2 x 2 grid, "10", a
    // new line and "011" give one layout {1, 0, 0, 1}, and the fifth digit is dropped.
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        layout.push_back(static_cast<std::uint8_t>(c - '0'));
        if (layout.size() < cells) continue;
        layouts.push_back(std::move(layout));
        // A moved-from vector has no specified contents, so it is replaced before the next digit
        // is added.
        layout = {};
        layout.reserve(cells);
    }
    return layouts;
}

bool JetRunnerIntersects(engine::Vector2 aMin, engine::Vector2 aMax, engine::Vector2 bMin,
                         engine::Vector2 bMax) {
    // Two boxes meet when their spans overlap on both axes. Spans 0..1 and 1..2 share the point 1,
    // so the comparisons include equality.
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y;
}

JetRunnerSimulation::JetRunnerSimulation(JetRunnerTunables tunables, std::vector<JetRunnerLayout> easy,
                                         std::vector<JetRunnerLayout> hard, Services services)
    : _tunables(tunables),
      _easyLayouts(std::move(easy)),
      _hardLayouts(std::move(hard)),
      _services(std::move(services)),
      _chunks(static_cast<std::size_t>(std::max(tunables.ChunksToRender, 1))) {}

void JetRunnerSimulation::Reset(float playerX) {
    _playerX = playerX;
    _playerY = _tunables.PlayerInitialY;
    _velocityY = _tunables.PlayerVelocityInitial.y;
    _jetpacking = false;
    _trackX = playerX;
    // The start offset is kept because Step measures from it how far the track has scrolled.
    _chunkStartX = _trackX;
    // Each call replaces one record, so as many calls as there are records leave nothing of the
    // previous run.
    for (int n = 0; n < _tunables.ChunksToRender; ++n) Generate(n);
    _lastChunkGenerated = _tunables.ChunksToRender - 1;
    _lastLayoutPicked = -1;
    _time = 0.0f;
    _isResetting = false;
}

void JetRunnerSimulation::Generate(int number) {
    // The oldest record goes to the end with the new chunk's blocks.
    Chunk chunk = std::move(_chunks.front());
    // One record leaves the front and one joins the back, so the count stays fixed and the chunks
    // stay in ascending order. Moving the record also lets its block storage be used again after
    // the clear.
    _chunks.erase(_chunks.begin());
    chunk.Number = number;
    chunk.Blocks.clear();
    const int width = _tunables.ChunkWidth;
    if (number >= _tunables.EmptyInitialChunkCount) {
        // With the default tunables chunk 0 is empty, chunks 1 to 3 draw from the easy list and
        // chunk 4 onwards from the hard one. An empty list leaves the chunk without blocks.
        const bool easy = number < _tunables.EmptyInitialChunkCount + _tunables.EasyChunkCount;
        const std::vector<JetRunnerLayout>& layouts = easy ? _easyLayouts : _hardLayouts;
        const int count = static_cast<int>(layouts.size());
        if (count > 0) {
            int pick = 0;
            // With one layout the draw could never differ: it is taken again.
            do {
                pick = _services.Random ? _services.Random(count - 1) : 0;
            } while (count > 1 && pick == _lastLayoutPicked);
            _lastLayoutPicked = pick;
            const JetRunnerLayout& layout = layouts[static_cast<std::size_t>(pick)];
            for (std::size_t i = 0; i < layout.size(); ++i) {
                if (layout[i] != 1) continue;
                const auto cell = static_cast<int>(i);
                // Rows are stored from the top while y grows upwards, so the row is flipped. In a
                // 10 x 10 layout, cell 23 of chunk 2 is column 3 of row 2 and lands at x 23, y 7.
                chunk.Blocks.push_back({static_cast<float>(number * width + cell % width),
                                        static_cast<float>(_tunables.ChunkHeight - 1 - cell / width)});
            }
        }
    }
    _chunks.push_back(std::move(chunk));
}

bool JetRunnerCrashes(const JetRunnerTunables& tunables, engine::Vector2 pilot, float trackX,
                      const std::vector<JetRunnerChunk>& chunks) {
    const float p = tunables.CollisionPadding;
    const engine::Vector2 min{pilot.x - (0.5f - p), pilot.y - (0.5f - p)};
    const engine::Vector2 max{min.x + 1.0f - 2.0f * p, min.y + 1.0f - 2.0f * p};
    // With a padding of 0.1 the box reaches 0.4 from the centre, and the limits lie 0.1 outside
    // the board. On a board 10 high the pilot therefore crashes at a y of about 0.3 or below, or
    // 9.7 or above.
    if (min.y <= -p || max.y >= static_cast<float>(tunables.ChunkHeight) + p) return true;
    for (const JetRunnerChunk& chunk : chunks) {
        for (const engine::Vector2& block : chunk.Blocks) {
            // Blocks are stored in track units, so the scroll is added here and the stored
            // positions stay untouched while the track moves.
            const engine::Vector2 blockMin{trackX + block.x, block.y};
            if (JetRunnerIntersects(min, max, blockMin, {blockMin.x + 1.0f, blockMin.y + 1.0f})) return true;
        }
    }
    return false;
}

void JetRunnerSimulation::Crash() {
    _jetpacking = false;
    const float best = _services.GetHighScore ? _services.GetHighScore() : 0.0f;
    // An equal time does not count as a new best, so the score is written just when it rises. The
    // run's time is left alone and stays readable until Reset clears it.
    if (best < _time && _services.SetHighScore) _services.SetHighScore(_time);
    _isResetting = true;
    _resetTime = 0.0f;
}

void JetRunnerSimulation::Step(float dt, bool thrust) {
    // During the countdown the track, the clock and the pilot stand still. The step that calls
    // Reset also returns, so the new run first moves on the following step.
    if (_isResetting) {
        _resetTime += dt;
        if (_resetTime >= _tunables.RestartDuration) Reset(_playerX);
        return;
    }
    _time += dt;
    _trackX -= _tunables.TrackScrollSpeed * dt;
    const float width = static_cast<float>(_tunables.ChunkWidth);
    // Starting at x 10 with the default sizes, the track must reach -30 before chunk 5 is wanted:
    // -(-30 + 10 + 10) / 10 is 1, plus 4. Generating it discards chunk 0, by then far off the left
    // edge.
    const int wanted = static_cast<int>(std::floor(-(_trackX + _chunkStartX + width) / width)) +
                       _tunables.ChunksToRender - 1;
    if (wanted > _lastChunkGenerated) {
        Generate(wanted);
        _lastChunkGenerated = wanted;
    }
    // Thrust replaces gravity, stronger while falling.
    float dv = thrust ? _tunables.Impulse * dt : _tunables.Gravity * dt;
    // The test reads the velocity from before this step, so with the defaults a falling pilot
    // gains 39 units per second squared, and a rising one 30.
    if (thrust && _velocityY < 0.0f) dv *= _tunables.FallingImpulseMultiplier;
    _velocityY += dv;
    _jetpacking = thrust;
    _playerY += _velocityY * dt;
    if (JetRunnerCrashes(_tunables, {_playerX, _playerY}, _trackX, _chunks)) Crash();
}

// ---- the pop-up ----------------------------------------------------------------------------------------

namespace {

std::vector<JetRunnerLayout> LoadLayouts(const char* path, const JetRunnerTunables& tunables) {
    // A file that can't be loaded gives an empty list, and the game still runs with chunks that
    // hold no blocks.
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    return text ? ParseJetRunnerLayouts(*text, tunables.ChunkWidth, tunables.ChunkHeight)
                : std::vector<JetRunnerLayout>{};
}

// Minutes, seconds and hundredths ("1:05.25").
void ShowTime(engine::ui::Text* label, float seconds) {
    if (!engine::IsAlive(label)) return;
    const auto ms = static_cast<int>(seconds * 1000.0f);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%02d", ms / 60000, (ms / 1000) % 60, (ms % 1000) / 10);
    // The text is set again just when the shown hundredths differ, which spares the label needless
    // updates.
    if (label->GetText() != text) label->SetText(text);
}

}  // namespace

void JetRunnerPopup::OnMenuOpened() {
    if (engine::IsAlive(_closeButton)) _closeClick = _closeButton->onClick.Add([this] { Close(); });
    JetRunnerTunables tunables;
    JetRunnerSimulation::Services services;
    // The generator sits behind a shared pointer so that copies of this function advance one
    // common sequence.
    services.Random = [random = std::make_shared<std::mt19937>(std::random_device{}())](int maxInclusive) {
        return std::uniform_int_distribution<int>(0, maxInclusive)(*random);
    };
    services.GetHighScore = [] {
        return engine::PlayerPrefs::HasKey(HighScoreKey) ? engine::PlayerPrefs::GetFloat(HighScoreKey) : 0.0f;
    };
    services.SetHighScore = [](float best) {
        engine::PlayerPrefs::SetFloat(HighScoreKey, best);
        engine::PlayerPrefs::Save();
    };
    _game =
        std::make_unique<JetRunnerSimulation>(tunables, LoadLayouts(EasyLayoutsPath, tunables),
                                              LoadLayouts(HardLayoutsPath, tunables), std::move(services));
    // The board's width in units places the pilot a third of the way in: 1200 pixels at 40 per
    // unit give 30 units and a start of 9.9. The same 30 is used without a board.
    const float boardWidth = engine::IsAlive(_board) ? _board->GetSizeDelta().x / _cellSize : 30.0f;
    _game->Reset(boardWidth * 0.33f);
    ShowTime(_highScoreTimer, engine::PlayerPrefs::GetFloat(HighScoreKey, 0.0f));
    Draw();
}

void JetRunnerPopup::OnMenuClosed() {
    if (engine::IsAlive(_closeButton)) _closeButton->onClick.Remove(_closeClick);
    // Update and Draw test this pointer, so both do nothing until the next opening.
    _game.reset();
}

void JetRunnerPopup::OnPointerClick(engine::ui::PointerEventData&) {
    if (IsActiveAndEnabled()) Close();
}

bool JetRunnerPopup::Thrust() const {
    if (_touchDown) return true;
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    const engine::InputSystem* input = ui != nullptr ? ui->Input() : nullptr;
    if (input == nullptr) return false;
    if (input->GetKey(engine::KeyCode::Space)) return true;
    const engine::Gamepad* pad = input->CurrentGamepad();
    return pad != nullptr && (pad->IsPressed(engine::GamepadButton::South) || pad->RightTrigger() > 0.5f);
}

void JetRunnerPopup::Update() {
    if (!_game) return;
    const bool wasResetting = _game->Resetting();
    _game->Step(engine::Time::DeltaTime(), Thrust());
    ShowTime(_mainTimer, _game->Time());
    // The best time is read again when the countdown ends, so the label keeps the old value while
    // the pilot is hidden.
    if (wasResetting && !_game->Resetting())
        ShowTime(_highScoreTimer, engine::PlayerPrefs::GetFloat(HighScoreKey, 0.0f));
    Draw();
}

void JetRunnerPopup::Draw() {
    if (!engine::IsAlive(_board) || !_game) return;
    std::size_t used = 0;
    for (const JetRunnerSimulation::Chunk& chunk : _game->Chunks()) {
        for (const engine::Vector2& block : chunk.Blocks) {
            // The pool grows just when a frame needs more images than any before it; images are
            // reused by position, not tied to a given block.
            if (used == _blocks.size()) {
                engine::GameObject& object = engine::GameObject::Create("Block");
                auto& rect = engine::ui::EnsureRectTransform(object);
                rect.SetParent(_board, false);
                // Anchors and pivot at the lower-left corner make a position count from the
                // board's lower-left corner, as the simulation's units do.
                rect.SetAnchors({0, 0}, {0, 0});
                rect.SetPivot({0, 0});
                rect.SetSizeDelta({_cellSize, _cellSize});
                object.AddComponent<engine::ui::Image>().color = engine::Color{0.16f, 0.24f, 0.36f, 1.0f};
                _blocks.push_back(&object);
            }
            engine::GameObject* object = _blocks[used++];
            if (!engine::IsAlive(object)) continue;
            object->SetActive(true);
            // The x position is rounded down to a whole pixel: a track at 2.51 and a block at 3
            // give 220.4, drawn at 220.
            engine::ui::EnsureRectTransform(*object).SetAnchoredPosition(
                {std::floor((_game->TrackX() + block.x) * _cellSize), block.y * _cellSize});
        }
    }
    // Images left over from a fuller frame are hidden rather than destroyed, so they can serve
    // again.
    for (std::size_t i = used; i < _blocks.size(); ++i)
        if (engine::IsAlive(_blocks[i])) _blocks[i]->SetActive(false);
    if (engine::IsAlive(_pilot)) {
        _pilot->GetGameObject().SetActive(!_game->Resetting());
        _pilot->SetAnchoredPosition({_game->PlayerX() * _cellSize, _game->PlayerY() * _cellSize});
    }
}

}  // namespace skyrend::ui
