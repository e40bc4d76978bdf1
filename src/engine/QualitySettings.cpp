/*
 * Keeps the anti-aliasing level in a struct obtained from the running engine, so reading it or
 * storing an accepted value needs a current engine.
 */
#include "engine/QualitySettings.h"

#include <stdexcept>
#include <string>

#include "engine/Console.h"
#include "engine/Engine.h"

namespace engine {

namespace {

struct Quality {
    int antiAliasing = QualitySettings::DefaultAntiAliasing;
};

Quality& Current() {
    Engine* running = Engine::Current();
    if (running == nullptr) {
        throw std::logic_error("QualitySettings needs a running engine");
    }
    return running->Local<Quality>();
}

}  // namespace

int QualitySettings::AntiAliasing() {
    return Current().antiAliasing;
}

// Checks the value before calling Current(), so a refused one such as 3 is logged and leaves the
// stored level unchanged.
void QualitySettings::SetAntiAliasing(int samples) {
    if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
        Console::LogError("Anti-aliasing must be 0, 2, 4 or 8 samples, not " + std::to_string(samples));
        return;
    }
    Current().antiAliasing = samples;
}

}  // namespace engine
