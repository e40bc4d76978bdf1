/*
 * Stands in for the netcode service by answering queries with constants and dropping commands; the
 * one state it holds is the history of snapshot switches, which the matching getter reads back.
 */
#pragma once
// A netcode service that connects nowhere and sends nothing; it only keeps the snapshot switches it was
// given. Derive to record what a suite needs.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "netcode/io/DataWriter.h"
#include "netcode/service/IVireoService.h"

namespace skyrend::test {

class NullVireoService : public vireo::IVireoService {
public:
    // Every SetProcessSnapshots value, in order.
    std::vector<bool> snapshotSwitches;

    // Snapshots count as on until the first switch; after that the latest value wins, so true then
    // false reads false. The empty check must come first, since back() on an empty vector is
    // undefined.
    bool ProcessSnapshots() const override { return snapshotSwitches.empty() || snapshotSwitches.back(); }
    // Repeated values are appended too, so the list's size equals the number of calls.
    void SetProcessSnapshots(bool value) override { snapshotSwitches.push_back(value); }
    bool SpawnFacades() const override { return true; }
    // The value is dropped: SpawnFacades still answers true after a call with false.
    void SetSpawnFacades(bool) override {}
    double NetworkTime() const override { return 0; }
    bool AutoTickNetworkTime() const override { return false; }
    void SetAutoTickNetworkTime(bool) override {}
    void Connect(std::vector<vireo::connection::Endpoint>) override {}
    void Connect(std::span<const std::uint8_t>) override {}
    void CreateCustomGame(const vireo::CustomGameParameters&) override {}
    void ConnectWithServerID(const std::string&) override {}
    void ConnectWithServerCode(const std::string&) override {}
    void ConnectViaMatchmaking(std::int32_t) override {}
    void ConnectToLoopback() override {}
    void ConnectToSkillz(const std::string&, const std::optional<std::string>&,
                         const std::optional<std::string>&, const vireo::RoomParameters&) override {}
    void ConnectToPractice(const data::UserLoadoutData&, std::int32_t) override {}
    data::ServerUserData CreateOfflineUserData() const override { return {}; }
    void Disconnect() override {}
    vireo::IEntityFacade* GetEntityFacade(const vireo::INetworkedEntity&) const override { return nullptr; }
    void DespawnFacade(vireo::INetworkedEntity&) override {}
    void UnregisterFacade(vireo::INetworkedEntity&) override {}
    // Nothing is stored, so GetEntityFacade still returns null for an entity registered here.
    void RegisterFacade(vireo::INetworkedEntity&, vireo::IEntityFacade&) override {}
    vireo::IEntityFacade* SpawnFakeEntityFacade(vireo::INetworkedEntity&) override { return nullptr; }
    // Hands out a real pooled writer, so callers can write their payload as usual.
    vireo::Pooled<vireo::DataWriter> BeginMessage(std::uint16_t) override { return vireo::DataWriter::Get(); }
    // Taking the writer by value ends its lease here, and it returns to the pool with its contents
    // unread.
    void EndMessage(vireo::Pooled<vireo::DataWriter>, vireo::QoSChannel) override {}
    void AddMessageListener(std::uint16_t, const vireo::GameClientMessageHandler&) override {}
    void RemoveMessageListener(std::uint16_t, const vireo::GameClientMessageHandler&) override {}
};

}  // namespace skyrend::test
