#pragma once
// Object layers (0..31) by name. Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI"; the others are named per running engine with SetLayerName.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer.
    static std::string LayerToName(int layer);
    // Bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
