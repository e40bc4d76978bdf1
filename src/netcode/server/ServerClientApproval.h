#pragma once
// The approval of one new connection, handed to the server's approval handlers. A handler decides at once
// (Approve, Deny) or defers (Suspend) and decides later from any thread; the server's pump thread acts on
// the decision at its next tick. The first decision stands: a later change is refused with a console line.

#include <memory>
#include <mutex>
#include <string>

#include "netcode/connection/ByteArrayReaderWriter.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/ObjectPool.h"
#include "netcode/server/ClientApprovalState.h"

namespace vireo {

class IServerClient;

class ServerClientApproval {
public:
    ServerClientApproval(std::shared_ptr<IServerClient> client, int slot);

    const std::shared_ptr<IServerClient>& Client() const noexcept { return _client; }
    int ClientSlot() const noexcept { return _clientSlot; }
    ClientApprovalState ApprovalState() const;
    std::string DenyReason() const;

    void Approve();
    void Deny(std::string reason);
    void Suspend();

    // Readers over the 256 bytes of user data of the client's connect token.
    Pooled<DataReader> GetUserDataReader() const;
    connection::ByteArrayReader GetUserDataSimpleReader() const;

private:
    // Moves to `next` from Pending or Suspended; refuses (with the console line) from a decided state.
    bool ChangeState(ClientApprovalState next);

    const std::shared_ptr<IServerClient> _client;
    mutable std::mutex _mutex;
    ClientApprovalState _approvalState = ClientApprovalState::Pending;
    std::string _denyReason;
    const int _clientSlot;
};

}  // namespace vireo
