/*
 * Turns each telemetry call into a short text line, so a test can check the order of different
 * events in one list. Tutorial steps and opened packs also go into lists of their own, which hold
 * the values in typed form. Nothing clears the lists, so they grow for the object's lifetime.
 */
#pragma once
// A telemetry service that keeps what it was told: every call as a line in order, the tutorial steps as
// their numbers and the opened packs with their arguments.

#include <cstdint>
#include <string>
#include <vector>

#include "app/boot/Telemetry.h"

namespace skyrend::test {

class RecordingTelemetry : public app::ITelemetryService {
public:
    struct OpenedPack {
        std::int32_t BundleID = 0;
        std::int32_t CategoryID = 0;
        app::TelemetryPackType Type = app::TelemetryPackType::Shard;
        std::vector<data::PackItemData> Items;
    };

    std::vector<std::string> Calls;
    std::vector<int> Steps;
    std::vector<OpenedPack> Packs;

    // The number passed in is dropped; the line is the same for any value.
    void Boot(std::int32_t) override { Calls.push_back("boot"); }
    void MapVote(const std::string& mode, const std::string& map) override {
        Calls.push_back("map vote " + mode + " " + map);
    }
    void TutorialStarted() override { Calls.push_back("tutorial started"); }
    void TutorialCompleted(app::FTUEStep step) override {
        // Stored as a plain int for comparing with numbers, while the line below carries the
        // step's name.
        Steps.push_back(static_cast<int>(step));
        Calls.push_back("step " + std::string(app::FTUEStepName(step)));
    }
    void TutorialFinished() override { Calls.push_back("tutorial finished"); }
    void PackOpen(std::int32_t bundleID, std::int32_t categoryID, app::TelemetryPackType type,
                  const std::vector<data::PackItemData>& items) override {
        // Copies the items, so the record stays valid after the caller's vector is gone. The line
        // below names only the pack type; IDs and items are found here alone.
        Packs.push_back({bundleID, categoryID, type, items});
        Calls.push_back("pack " + std::string(app::TelemetryPackTypeName(type)));
    }
    void ClanJoinRequest(std::int32_t clanID, std::int32_t fromUserID, std::int32_t fromUserLevel) override {
        Calls.push_back("clan join request " + std::to_string(clanID) + " " + std::to_string(fromUserID) +
                        " " + std::to_string(fromUserLevel));
    }
};

}  // namespace skyrend::test
