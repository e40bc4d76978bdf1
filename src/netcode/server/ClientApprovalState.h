#pragma once

#include <cstdint>

namespace vireo {

// Decision on a newly connected client. Only Pending and Suspended may still change.
enum class ClientApprovalState : std::int32_t { Suspended = -1, Pending = 0, Approved = 1, Denied = 2 };

const char* ToString(ClientApprovalState state);

}  // namespace vireo
