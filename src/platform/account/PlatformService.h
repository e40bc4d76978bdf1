#pragma once
// The store platform's sign-in as the game sees it: whether a platform user is signed in, its id and the
// platform's name for the backend ("gp", "steam"). A desktop build without a store platform binds
// FakeSocialPlatformService, whose user is whatever it was made with (by default nobody signed in).

#include <string>

namespace skyrend::platform {

class IPlatformService {
public:
    virtual ~IPlatformService() = default;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string UserID() const = 0;
    virtual std::string PlatformType() const = 0;
};

class FakeSocialPlatformService final : public IPlatformService {
public:
    static constexpr const char* UserName = "rovedavav";

    FakeSocialPlatformService() = default;
    FakeSocialPlatformService(bool authenticated, std::string id, std::string platformType = "gp");

    bool IsAuthenticated() const override { return _authenticated; }
    std::string UserID() const override { return _id; }
    std::string PlatformType() const override { return _platformType; }

private:
    bool _authenticated = false;
    std::string _id;
    std::string _platformType = "gp";
};

}  // namespace skyrend::platform
