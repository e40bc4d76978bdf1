#pragma once
// The store platform's sign-in as the game sees it: whether a platform user is signed in, its id and the
// platform's name for the backend ("gp", "steam"). SocialPlatformService signs in through a social platform
// (ISocialPlatform) when it is made and uploads the signed-in user's friends' ids to the backend
// ("/api/friend/upload"). A desktop has no such platform: it binds the service over FakeSocial, whose user
// is not signed in, so no account check or upload is made. FakeSocialPlatformService answers directly with
// the user it was made with.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class ClientAPIService;
}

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

// The engine's social-platform interface, as far as the sign-in uses it.
class ISocialPlatform {
public:
    virtual ~ISocialPlatform() = default;
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual bool Authenticated() const = 0;
    virtual std::string UserID() const = 0;
    virtual std::string UserName() const = 0;
    // The friends' ids once loaded; `done` with false when they could not be.
    virtual void LoadFriends(std::function<void(bool success, std::vector<std::string> ids)> done) = 0;
};

// A social platform for builds that have none: authenticating reports the user's flag, loading friends
// never answers.
class FakeSocial final : public ISocialPlatform {
public:
    static constexpr const char* FakeUserName = "rovedavav";

    FakeSocial(bool authenticated, std::string id) : _authenticated(authenticated), _id(std::move(id)) {}
    void Authenticate(std::function<void(bool)> done) override {
        if (done) done(_authenticated);
    }
    bool Authenticated() const override { return _authenticated; }
    std::string UserID() const override { return _id; }
    std::string UserName() const override { return FakeUserName; }
    void LoadFriends(std::function<void(bool, std::vector<std::string>)>) override {}

private:
    bool _authenticated;
    std::string _id;
};

class SocialPlatformService final : public IPlatformService {
public:
    SocialPlatformService(std::shared_ptr<ISocialPlatform> platform, std::shared_ptr<zarvo::IZarvoLog> logger,
                          std::shared_ptr<data::ClientAPIService> client);

    bool IsAuthenticated() const override;
    std::string UserID() const override;
    std::string PlatformType() const override { return "gp"; }

private:
    void OnAuthenticated(bool success);
    void OnFriendsLoaded(bool success, const std::vector<std::string>& ids);

    std::shared_ptr<ISocialPlatform> _platform;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<data::ClientAPIService> _client;
};

}  // namespace skyrend::platform
