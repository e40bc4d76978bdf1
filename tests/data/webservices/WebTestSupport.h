#pragma once
// Helpers shared by the transport tests: the main-thread pump, settings, a plain payload record, a gzip
// body fixture and a scan of log output for secrets.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/settings/APISettings.h"
#include "foundation/util/CallbackDispatcher.h"
#include "support/EngineTestSupport.h"
#include "support/RecordingLog.h"
#include "support/WaitUntil.h"

namespace skyrend::data::test {

using data::from_json;
using data::to_json;
using engine::test::TempDir;
using skyrend::test::RecordingLog;

// Runs the dispatcher on this (the main) thread until `done` holds or the limit passes.
inline bool PumpUntil(zarvo::CallbackDispatcher& dispatcher, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return skyrend::test::WaitUntil(
        [&] {
            dispatcher.Update();
            return done();
        },
        limit);
}

// Keeps pumping for a while, so that a second, unwanted delivery would show.
inline void PumpFor(zarvo::CallbackDispatcher& dispatcher, std::chrono::milliseconds duration) {
    PumpUntil(
        dispatcher, [] { return false; }, duration);
}

inline std::shared_ptr<APISettings> MakeSettings(const std::string& apiURL,
                                                 const std::string& fileName = "StaticData.dat") {
    return std::make_shared<APISettings>(fileName, apiURL, "", 12, AuthenticationType::desktop);
}

struct NamePayload {
    std::string Name;
    std::optional<std::string> Nickname;

    static void Describe(zarvo::TypeBuilder<NamePayload>& t) {
        t.Name("NamePayload").Field("name", &NamePayload::Name).Field("nickname", &NamePayload::Nickname);
    }
};

// gzip of {"success":true,"data":{"friend_id":42}}
inline std::string GzipFriendReply() {
    static constexpr unsigned char Bytes[] = {
        0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0xab, 0x56, 0x2a, 0x2e, 0x4d,
        0x4e, 0x4e, 0x2d, 0x2e, 0x56, 0xb2, 0x2a, 0x29, 0x2a, 0x4d, 0xd5, 0x51, 0x4a, 0x49, 0x2c,
        0x49, 0x54, 0xb2, 0xaa, 0x56, 0x4a, 0x2b, 0xca, 0x4c, 0xcd, 0x4b, 0x89, 0xcf, 0x4c, 0x51,
        0xb2, 0x32, 0x31, 0xaa, 0xad, 0x05, 0x00, 0x4d, 0x23, 0xc8, 0x85, 0x28, 0x00, 0x00, 0x00};
    return std::string(reinterpret_cast<const char*>(Bytes), sizeof(Bytes));
}

inline std::vector<std::string> LinesContaining(const RecordingLog& log, const std::string& needle) {
    std::vector<std::string> found;
    for (const auto& entry : log.Entries()) {
        if (entry.Text.find(needle) != std::string::npos) found.push_back(entry.Text);
    }
    return found;
}

}  // namespace skyrend::data::test
