#pragma once

namespace zarvo {

struct GlobalConstants {
    // The largest friend list: no request is sent or accepted beyond it.
    static constexpr int MaxFriends = 500;
};

}  // namespace zarvo
