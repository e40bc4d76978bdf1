/*
 * Keeps the decision on one connecting client behind a mutex, so that a handler on one thread can
 * decide while another thread polls the state. Approve, Deny and Suspend all go through
 * ChangeState, which lets Pending and Suspended move on and refuses any change once the client is
 * approved or denied.
 */
#include "netcode/server/ServerClientApproval.h"

#include <string>

#include "engine/Console.h"
#include "netcode/server/IServerClient.h"

namespace vireo {

const char* ToString(ClientApprovalState state) {
    switch (state) {
        case ClientApprovalState::Suspended:
            return "Suspended";
        case ClientApprovalState::Pending:
            return "Pending";
        case ClientApprovalState::Approved:
            return "Approved";
        case ClientApprovalState::Denied:
            return "Denied";
    }
    return "Unknown";
}

ServerClientApproval::ServerClientApproval(std::shared_ptr<IServerClient> client, int slot)
    : _client(std::move(client)), _clientSlot(slot) {}

ClientApprovalState ServerClientApproval::ApprovalState() const {
    std::lock_guard lock(_mutex);
    return _approvalState;
}

std::string ServerClientApproval::DenyReason() const {
    std::lock_guard lock(_mutex);
    return _denyReason;
}

// The caller must hold _mutex. Pending to Suspended to Approved passes; Approved to Denied returns
// false and leaves the state as it was.
bool ServerClientApproval::ChangeState(ClientApprovalState next) {
    if (_approvalState != ClientApprovalState::Pending && _approvalState != ClientApprovalState::Suspended) {
        engine::Console::Log(std::string("Cannot change approval status from ") + ToString(_approvalState));
        return false;
    }
    _approvalState = next;
    return true;
}

void ServerClientApproval::Approve() {
    std::lock_guard lock(_mutex);
    ChangeState(ClientApprovalState::Approved);
}

void ServerClientApproval::Deny(std::string reason) {
    std::lock_guard lock(_mutex);
    // The reason is stored under the same lock as the state and just when the change is accepted,
    // so a thread that has seen Denied can then read the matching reason.
    if (ChangeState(ClientApprovalState::Denied)) _denyReason = std::move(reason);
}

void ServerClientApproval::Suspend() {
    std::lock_guard lock(_mutex);
    ChangeState(ClientApprovalState::Suspended);
}

Pooled<DataReader> ServerClientApproval::GetUserDataReader() const {
    const std::span<const std::uint8_t> userData = _client->UserData();
    return DataReader::Get(userData, std::int32_t(userData.size()));
}

connection::ByteArrayReader ServerClientApproval::GetUserDataSimpleReader() const {
    return connection::ByteArrayReader(_client->UserData());
}

}  // namespace vireo
