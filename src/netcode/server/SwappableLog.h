#pragma once
// A logger whose target can be replaced while other threads write through it. Holders keep a reference to
// this object, never to the target, so replacing the target cannot leave them a dangling logger. Without a
// target entries are dropped.

#include <memory>
#include <mutex>
#include <utility>

#include "foundation/logging/IZarvoLog.h"

namespace vireo {

class SwappableLog final : public zarvo::IZarvoLog {
public:
    using IZarvoLog::Log;
    using IZarvoLog::LogError;
    using IZarvoLog::LogException;
    using IZarvoLog::LogWarning;

    explicit SwappableLog(std::shared_ptr<zarvo::IZarvoLog> target) : _target(std::move(target)) {}

    void SetTarget(std::shared_ptr<zarvo::IZarvoLog> target) {
        std::lock_guard lock(_mutex);
        _target = std::move(target);
    }
    std::shared_ptr<zarvo::IZarvoLog> Target() const {
        std::lock_guard lock(_mutex);
        return _target;
    }

    void SetLogLevel(zarvo::LogLevel level) override {
        if (auto target = Target()) target->SetLogLevel(level);
    }
    void SetUserID(std::int32_t userID) override {
        if (auto target = Target()) target->SetUserID(userID);
    }
    void Log(std::string_view format, const zarvo::LogArgs& args) override {
        if (auto target = Target()) target->Log(format, args);
    }
    void LogError(std::string_view format, const zarvo::LogArgs& args) override {
        if (auto target = Target()) target->LogError(format, args);
    }
    void LogWarning(std::string_view format, const zarvo::LogArgs& args) override {
        if (auto target = Target()) target->LogWarning(format, args);
    }
    void LogException(const std::exception& exception) override {
        if (auto target = Target()) target->LogException(exception);
    }
    void LogException(std::string_view format, const zarvo::LogArgs& args) override {
        if (auto target = Target()) target->LogException(format, args);
    }

private:
    mutable std::mutex _mutex;
    std::shared_ptr<zarvo::IZarvoLog> _target;
};

}  // namespace vireo
