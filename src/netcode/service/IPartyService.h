#pragma once
// What the netcode service reads of the squad service.

#include <optional>
#include <string>

namespace vireo {

class IPartyService {
public:
    virtual ~IPartyService() = default;
    // The current squad's invite code while the squad channel is connected; none otherwise.
    virtual std::optional<std::string> InviteCode() const = 0;
};

}  // namespace vireo
