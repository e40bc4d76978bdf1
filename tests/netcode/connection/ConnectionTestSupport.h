/*
 * Gives connection tests a log they can search, repeatable keys and tokens, and a bounded wait for
 * work on other threads. Tokens are built with the same protocol ID and, by default, the same key
 * that tests pass to the packet functions, so both sides agree without further setup. The log
 * guards its lines with one mutex, so a test may read while other threads write.
 */
#pragma once
// Shared helpers of the connection-layer tests: a capturing logger, test keys and tokens, waiting.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/logging/IZarvoLog.h"
#include "netcode/connection/ConnectTokenUserData.h"
#include "netcode/connection/Defines.h"
#include "netcode/connection/Endpoint.h"
#include "netcode/connection/NetcodePublicConnectToken.h"
#include "netcode/connection/TokenFactory.h"

namespace vireo::connection::test {

// Eight different bytes make a wrong byte order visible: written little-endian, it starts with
// 0x88, 0x77.
inline constexpr std::uint64_t TestProtocolID = 0x1122334455667788ull;

// A fixed key for tests only; production keys come from settings.
inline NetcodeKey TestKey(std::uint8_t seed = 7) {
    NetcodeKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        // The cast wraps modulo 256: seed 7 gives 7, 20, 33 and so on, and index 20 gives 267 -
        // 256 = 11. Two different seeds differ in every byte, so TestKey(8) serves as a wrong key
        // for TestKey().
        key[i] = static_cast<std::uint8_t>(seed + 13 * i);
    }
    return key;
}

// Keeps every line written to it (placeholders filled in), for assertions.
class CapturingLog final : public zarvo::IZarvoLog {
public:
    using zarvo::IZarvoLog::Log;
    using zarvo::IZarvoLog::LogError;
    using zarvo::IZarvoLog::LogException;
    using zarvo::IZarvoLog::LogWarning;

    // The level is ignored, so lines of every severity are kept.
    void SetLogLevel(zarvo::LogLevel) override {}
    void SetUserID(std::int32_t) override {}
    void Log(std::string_view format, const zarvo::LogArgs& args) override { Add(format, args); }
    void LogError(std::string_view format, const zarvo::LogArgs& args) override { Add(format, args); }
    void LogWarning(std::string_view format, const zarvo::LogArgs& args) override { Add(format, args); }
    // The text goes in as a format with no arguments, so braces in an exception message stay as
    // they are.
    void LogException(const std::exception& e) override { Add(e.what(), {}); }
    void LogException(std::string_view format, const zarvo::LogArgs& args) override { Add(format, args); }

    bool Contains(std::string_view text) const {
        std::lock_guard lock(mutex_);
        for (const auto& line : lines_) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // Counts matching lines, not occurrences: a line holding the text twice adds one.
    std::size_t Count(std::string_view text) const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const auto& line : lines_) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // logging.
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    void Add(std::string_view format, const zarvo::LogArgs& args) {
        std::string line(format);
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string mark = "{" + std::to_string(i) + "}";
            // The search resumes behind the inserted text, so an argument that contains its own
            // placeholder cannot loop forever: "{0} left" with the argument "{0}" ends as "{0}
            // left".
            for (auto at = line.find(mark); at != std::string::npos;
                 at = line.find(mark, at + args[i].size())) {
                line.replace(at, mark.size(), args[i]);
            }
        }
        // Only the append needs the lock; the line is formatted in a local string first.
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Polls on the calling thread about every 2 ms and returns as soon as the condition holds.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last check after the deadline, so a condition met during the final sleep still counts
    // and a zero timeout tests once.
    return done();
}

inline ConnectTokenBytes MakeToken(const std::vector<Endpoint>& servers, std::uint64_t clientID,
                                   int expirySeconds = 600, std::int32_t timeout = NETCODE_TIMEOUT_SECONDS,
                                   const NetcodeKey& key = TestKey()) {
    TokenFactory factory(TestProtocolID, key);
    // The user data keeps only the low 32 bits of the client ID, while the factory gets all 64:
    // 0x100000005 is written here as 5.
    const UserDataBytes userData =
        ConnectTokenUserData::Write(static_cast<std::int32_t>(clientID), "test.jwt", "INVITE");
    return factory.GenerateConnectToken(servers, expirySeconds, timeout, clientID, clientID, userData);
}

// Dereferences the result unchecked, so pass only tokens that Read accepts, such as those from
// MakeToken.
inline NetcodePublicConnectToken ParseToken(const ConnectTokenBytes& token) {
    return *NetcodePublicConnectToken::Read(token);
}

}  // namespace vireo::connection::test
