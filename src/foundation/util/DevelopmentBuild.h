#pragma once
// Development builds (NDEBUG not set: the dev and ci presets) keep diagnostic checks that release builds
// leave out.

namespace zarvo {

#ifdef NDEBUG
inline constexpr bool IsDevelopmentBuild = false;
#else
inline constexpr bool IsDevelopmentBuild = true;
#endif

}  // namespace zarvo
