/*
 * Signs the platform user in as soon as the service is built, then loads the friends' ids and
 * uploads them to the backend. Each step starts from the success of the one before, and a failure
 * is logged and ends the chain without a retry. IsAuthenticated and UserID ask the platform at
 * each call, so they follow its current state; the fake service is built from fixed values.
 */
#include "platform/account/PlatformService.h"

#include <utility>

#include "data/webservices/ClientAPIService.h"
#include "data/webservices/SocialResponses.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::platform {

FakeSocialPlatformService::FakeSocialPlatformService(bool authenticated, std::string id,
                                                     std::string platformType)
    : _authenticated(authenticated), _id(std::move(id)), _platformType(std::move(platformType)) {}

SocialPlatformService::SocialPlatformService(std::shared_ptr<ISocialPlatform> platform,
                                             std::shared_ptr<zarvo::IZarvoLog> logger,
                                             std::shared_ptr<data::ClientAPIService> client)
    : _platform(std::move(platform)), _logger(std::move(logger)), _client(std::move(client)) {
    // Started in the body, after the members are set, so a callback that came at once would find
    // the logger and client ready.
    if (_platform) _platform->Authenticate([this](bool success) { OnAuthenticated(success); });
}

bool SocialPlatformService::IsAuthenticated() const {
    return _platform && _platform->Authenticated();
}

std::string SocialPlatformService::UserID() const {
    return _platform ? _platform->UserID() : std::string();
}

void SocialPlatformService::OnAuthenticated(bool success) {
    if (!success) {
        if (_logger) _logger->Log("gp authentication failed");
        return;
    }
    if (_logger) _logger->Log("gp authenticated user {0} ({1})", _platform->UserName(), _platform->UserID());
    _platform->LoadFriends(
        [this](bool loaded, std::vector<std::string> ids) { OnFriendsLoaded(loaded, ids); });
}

void SocialPlatformService::OnFriendsLoaded(bool success, const std::vector<std::string>& ids) {
    if (!success) {
        if (_logger) _logger->Log("gp load friends failed");
        return;
    }
    if (_logger) _logger->Log("{0} friends loaded {1} friends", "gp", ids.size());
    if (ids.empty() || !_client) return;
    // Captures the logger and not this, so the reply can be handled even after the service is
    // gone.
    _client->UploadFriends(ids, "gp", [logger = _logger](const data::RequestFriendResponse& response) {
        if (!response.Success() && logger) logger->LogError("Upload friends error: {0}", response.ToString());
    });
}

}  // namespace skyrend::platform
