#pragma once
// Backend paths shared by every role, and those of the game-server role.

namespace skyrend::data {

struct SharedEndpoints {
    struct StaticDataEndPoints {
        static constexpr const char* StaticData = "/api/static/data";
    };
    struct CDNEndPoints {
        static constexpr const char* GetURL = "/api/cdn/get-url";
    };
};

struct ServerEndpoints : SharedEndpoints {
    static constexpr const char* UserData = "/api/server/user/data";
    static constexpr const char* SubmitScores = "/api/server/rooms/submit-scores";
};

}  // namespace skyrend::data
