/*
 * Tests the static data reader and writer by a round trip: bytes are parsed as JSON, read into a
 * StaticData, written, read again and written once more. Refused input returns quietly, while a
 * failure after the first read throws.
 */
#include "StaticDataFuzzTargets.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/staticdata/RecordJson.h"
#include "data/staticdata/StaticData.h"

namespace skyrend::data::fuzz {

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        throw std::logic_error(what);
    }
}

}  // namespace

void FuzzStaticData(std::span<const std::uint8_t> data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    // With exceptions off, a syntax error gives a discarded value instead of a throw.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        return;
    }
    StaticData read;
    try {
        ReadRecord(document, read);
    } catch (const RecordFormatError&) {
        return;  // refused, with the record and key named
    }
    const nlohmann::json written = WriteRecord(read);
    StaticData again;
    try {
        ReadRecord(written, again);
    } catch (const RecordFormatError& e) {
        throw std::logic_error(std::string("a written document does not read: ") + e.what());
    }
    // Compared as JSON values, so spacing and key order do not count.
    Check(WriteRecord(again) == written, "a document read back writes differently");
}

}  // namespace skyrend::data::fuzz
