#pragma once
// Quality settings of the running engine that game code switches during play: the anti-aliasing
// level (0 off, else 2, 4 or 8 samples). Both executors draw without multisampling today; the level
// is kept for the code that switches it and restores it. Throws std::logic_error without an engine.

namespace engine {

class QualitySettings {
public:
    static constexpr int DefaultAntiAliasing = 2;
    static int AntiAliasing();
    // Other values than 0, 2, 4 and 8 are refused with a logged error.
    static void SetAntiAliasing(int samples);
};

}  // namespace engine
