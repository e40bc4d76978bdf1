/*
 * Looks up each listed entry point in turn, going on after a miss, and reports whether all were
 * found.
 */
#include "engine/sdl/GlFunctions.h"

namespace engine::gl {

bool Functions::Load(void* (*load)(const char*)) {
    bool ok = true;
#define SKYREND_GL_LOAD(type, name)                  \
    name = reinterpret_cast<type>(load("gl" #name)); \
    ok = ok && name != nullptr;
    SKYREND_GL_FUNCTIONS(SKYREND_GL_LOAD)
#undef SKYREND_GL_LOAD
    return ok;
}

}  // namespace engine::gl
