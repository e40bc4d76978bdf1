#pragma once
// How the next visit of a road screen scrolls: kept between visits for the menus' run, set to a collect
// scroll after a successful collect on either road, put back to the initial scroll by whichever road
// screen reads it.

#include <cstdint>
#include <string_view>

namespace skyrend::ui {

enum class ValorRoadAutoScrollType : std::int32_t { InitialScroll = 0, CollectScroll = 1 };

std::string_view ValorRoadAutoScrollTypeName(ValorRoadAutoScrollType type);

struct ValorRoadContext {
    ValorRoadAutoScrollType ScrollType = ValorRoadAutoScrollType::InitialScroll;
};

}  // namespace skyrend::ui
