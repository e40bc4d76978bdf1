#pragma once
// Traffic figures of one message type over one completed one-second window of a NetworkMonitor.

#include <cstdint>
#include <string>
#include <utility>

namespace vireo {

class MessageStats {
public:
    MessageStats() = default;
    MessageStats(std::uint16_t msgCode, std::string msgName, float byteAvg, std::int32_t byteTotal,
                 std::int32_t msgCount)
        : _msgCode(msgCode),
          _msgName(std::move(msgName)),
          _byteAvg(byteAvg),
          _byteTotal(byteTotal),
          _msgCount(msgCount) {}

    std::uint16_t MessageCode() const { return _msgCode; }
    const std::string& MessageName() const { return _msgName; }
    // Per-frame running average, newest frame weighted one half; truncated.
    std::int32_t AverageBytes() const { return static_cast<std::int32_t>(_byteAvg); }
    std::int32_t TotalBytes() const { return _byteTotal; }
    std::int32_t MessageCount() const { return _msgCount; }

private:
    friend class NetworkMonitor;

    std::uint16_t _msgCode = 0;
    std::string _msgName;
    float _byteAvg = 0;
    std::int32_t _byteTotal = 0;
    std::int32_t _msgCount = 0;
};

}  // namespace vireo
