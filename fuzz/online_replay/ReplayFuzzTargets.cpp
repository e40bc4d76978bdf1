/*
 * Loads fuzz bytes as a replay file and checks that the outcome is either a refusal with a reason
 * or a recording with snapshots in it. There is no catch block, so an exception from the loader
 * escapes just like a failed check.
 */
#include "ReplayFuzzTargets.h"

#include <sstream>
#include <stdexcept>
#include <string>

#include "netcode/entities/EntityTable.h"
#include "online/client/ReplayFiles.h"
#include "support/ToyEntities.h"

namespace skyrend::online::fuzz {

namespace {

void Require(bool condition, const char* what) {
    if (!condition) throw std::logic_error(what);
}

const vireo::EntityTable& Table() {
    static const vireo::EntityTable table = [] {
        vireo::EntityTable t(vireo::test::ToyRegistry());
        t.LoadTypes(vireo::test::ToyManifest());
        return t;
    }();
    return table;
}

}  // namespace

void FuzzReplayFile(std::span<const std::uint8_t> data) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data.data()), data.size()));
    const ReplayLoad load = ReplayFiles::Load(in, Table());
    if (!load.Buffer) {
        Require(!load.Error.empty(), "refused without a reason");
        return;
    }
    // A buffer and an error text exclude each other, so callers may test either one.
    Require(load.Error.empty(), "loaded with an error");
    Require(load.Buffer->SnapshotCount() > 0, "loaded an empty recording");
    for (std::int32_t i = 0; i < load.Buffer->SnapshotCount(); ++i)
        Require(load.Buffer->FindRelative(i) != nullptr, "hole");
}

}  // namespace skyrend::online::fuzz
