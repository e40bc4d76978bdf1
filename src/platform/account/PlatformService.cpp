#include "platform/account/PlatformService.h"

#include <utility>

namespace skyrend::platform {

FakeSocialPlatformService::FakeSocialPlatformService(bool authenticated, std::string id,
                                                     std::string platformType)
    : _authenticated(authenticated), _id(std::move(id)), _platformType(std::move(platformType)) {}

}  // namespace skyrend::platform
