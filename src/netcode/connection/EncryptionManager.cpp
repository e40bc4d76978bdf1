#include "netcode/connection/EncryptionManager.h"

#include <sodium.h>

#include <algorithm>

#include "netcode/connection/MiscUtils.h"

namespace vireo::connection {

namespace {

bool IsPending(std::uint32_t clientID) {
    return clientID == PendingApprovalClientID;
}

}  // namespace

EncryptionManager::EncryptionManager(int maxEntries, ConsoleSink console)
    : _entries(static_cast<std::size_t>(std::max(maxEntries, 1))), _console(std::move(console)) {}

void EncryptionManager::Reset() {
    for (auto& entry : _entries) {
        Clear(entry);
    }
    _used = 0;
}

void EncryptionManager::Clear(Entry& entry) {
    sodium_memzero(entry.SendKey.data(), entry.SendKey.size());
    sodium_memzero(entry.ReceiveKey.data(), entry.ReceiveKey.size());
    entry = Entry{};
    entry.ExpireTime = -1;
    entry.LastAccessTime = -1000;
}

bool EncryptionManager::IsLive(int index, double now) const {
    const Entry& e = _entries.at(static_cast<std::size_t>(index));
    return (e.TimeoutSeconds < 0 || e.LastAccessTime + e.TimeoutSeconds >= now) &&
           (e.ExpireTime < 0 || e.ExpireTime >= now);
}

int EncryptionManager::FindEncryptionMapping(const Endpoint& address, double now) {
    for (const bool proposed : {false, true}) {
        for (int i = 0; i < _used; ++i) {
            Entry& e = _entries[static_cast<std::size_t>(i)];
            const auto& candidate = proposed ? e.ProposedAddress : e.Address;
            if (candidate && *candidate == address && IsLive(i, now)) {
                e.LastAccessTime = now;
                return i;
            }
        }
    }
    return -1;
}

int EncryptionManager::FindEncryptionMappingByToken(std::span<const std::uint8_t> privateToken, double now,
                                                    bool connectedOnly) {
    for (int i = 0; i < _used; ++i) {
        Entry& e = _entries[static_cast<std::size_t>(i)];
        if (connectedOnly && IsPending(e.ClientID)) {
            continue;
        }
        if (IsLive(i, now) && MiscUtils::CompareByteArraysConstantTime(e.PrivateToken, privateToken)) {
            e.LastAccessTime = now;
            return i;
        }
    }
    return -1;
}

bool EncryptionManager::HasEncryptionMapping(const Endpoint& address, double now) const {
    for (int i = 0; i < _used; ++i) {
        const Entry& e = _entries[static_cast<std::size_t>(i)];
        if (((e.Address && *e.Address == address) || (e.ProposedAddress && *e.ProposedAddress == address)) &&
            IsLive(i, now)) {
            return true;
        }
    }
    return false;
}

bool EncryptionManager::AddEncryptionMapping(const Endpoint& address, const NetcodeKey& sendKey,
                                             const NetcodeKey& receiveKey,
                                             std::span<const std::uint8_t> privateToken, double now,
                                             double expireTime, int timeoutSeconds, std::uint32_t clientID,
                                             std::uint64_t challengeSequenceMin) {
    const auto fill = [&](Entry& e) {
        Clear(e);
        e.ExpireTime = expireTime;
        e.LastAccessTime = now;
        e.TimeoutSeconds = timeoutSeconds;
        e.ClientID = clientID;
        e.Address = address;
        e.SendKey = sendKey;
        e.ReceiveKey = receiveKey;
        std::copy_n(privateToken.begin(), std::min(privateToken.size(), e.PrivateToken.size()),
                    e.PrivateToken.begin());
        e.ChallengeSequenceMin = challengeSequenceMin;
    };
    // A negative time-out would make "LastAccessTime + time-out >= now" fail for every entry, so that each
    // retried request of a never-expiring token took a new entry; such tokens reuse any live entry instead.
    const auto reusable = [&](int i) {
        const Entry& e = _entries[static_cast<std::size_t>(i)];
        if (!IsPending(e.ClientID)) {
            return false;  // a connected client's keys are never replaced by a request
        }
        return timeoutSeconds >= 0 ? e.LastAccessTime + timeoutSeconds >= now : IsLive(i, now);
    };
    for (int i = 0; i < _used; ++i) {
        const Entry& e = _entries[static_cast<std::size_t>(i)];
        if (e.Address && *e.Address == address && reusable(i)) {
            fill(_entries[static_cast<std::size_t>(i)]);
            return true;
        }
    }
    for (int i = 0; i < _used; ++i) {
        if (reusable(i) && MiscUtils::CompareByteArraysConstantTime(
                               _entries[static_cast<std::size_t>(i)].PrivateToken, privateToken)) {
            fill(_entries[static_cast<std::size_t>(i)]);
            return true;
        }
    }
    for (int i = 0; i < Capacity(); ++i) {
        if (!IsLive(i, now)) {
            fill(_entries[static_cast<std::size_t>(i)]);
            _used = std::max(_used, i + 1);
            return true;
        }
    }
    return false;
}

bool EncryptionManager::RemoveEncryptionMapping(const Endpoint& address, double now) {
    for (int i = 0; i < _used; ++i) {
        const Entry& e = _entries[static_cast<std::size_t>(i)];
        if (e.Address && *e.Address == address) {
            RemoveAt(i, now);
            return true;
        }
    }
    return false;
}

void EncryptionManager::RemoveAt(int index, double now) {
    if (index < 0 || index >= _used) {
        return;
    }
    Clear(_entries[static_cast<std::size_t>(index)]);
    if (index + 1 == _used) {
        Shrink(now);
    }
}

void EncryptionManager::Shrink(double now) {
    int last = -1;
    for (int i = 0; i < _used; ++i) {
        if (IsLive(i, now)) {
            last = i;
        }
    }
    _used = last + 1;
}

bool EncryptionManager::ValidIndex(int index, const char* what) const {
    if (index < 0 || index >= _used) {
        if (_console) {
            _console(std::string(what) + ", invalid idx: " + std::to_string(index));
        }
        return false;
    }
    return true;
}

void EncryptionManager::Touch(int index, const Endpoint& address, double now) {
    if (!ValidIndex(index, "Failed to touch encryption mapping")) {
        return;
    }
    Entry& e = _entries[static_cast<std::size_t>(index)];
    if (e.Address && *e.Address == address) {
        e.LastAccessTime = now;
        e.ExpireTime = now + (e.TimeoutSeconds < 1 ? NETCODE_TIMEOUT_SECONDS : e.TimeoutSeconds);
    }
}

void EncryptionManager::SetExpireTime(int index, double expireTime) {
    if (ValidIndex(index, "Failed to set expire time")) {
        _entries[static_cast<std::size_t>(index)].ExpireTime = expireTime;
    }
}

void EncryptionManager::SetClientID(int index, std::uint32_t clientID) {
    if (ValidIndex(index, "Failed to set client ID")) {
        _entries[static_cast<std::size_t>(index)].ClientID = clientID;
    }
}

void EncryptionManager::UpdateEndpoint(int index, const Endpoint& address) {
    if (ValidIndex(index, "Failed to update endpoint")) {
        Entry& e = _entries[static_cast<std::size_t>(index)];
        e.Address = address;
        e.ProposedAddress.reset();
    }
}

void EncryptionManager::ProposeEndpoint(int index, const Endpoint& address, std::uint64_t sequence) {
    if (ValidIndex(index, "Failed to update endpoint")) {
        Entry& e = _entries[static_cast<std::size_t>(index)];
        e.ProposedAddress = address;
        e.ProposedSequence = sequence;
    }
}

}  // namespace vireo::connection
