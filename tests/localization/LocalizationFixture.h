#pragma once
// A package built from inline language texts and bound to Loc for the test's lifetime, and the
// global logger pointed at a recording log.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "foundation/logging/GlobalLogger.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"
#include "support/RecordingLog.h"

namespace skyrend::localization::test {

class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override { zarvo::GlobalLogger::Set(&log); }
    void TearDown() override { zarvo::GlobalLogger::ClearIfCurrent(&log); }

    void Load(std::string_view text) {
        const LoadStatus status = package.LoadLanguage(text, "test");
        ASSERT_TRUE(status.Ok()) << to_string(status.Error) << " at line " << status.Line;
    }

    static std::string Text(const std::optional<std::string_view>& text) {
        return text ? std::string(*text) : std::string("<none>");
    }
    static std::string Text(const std::optional<std::string>& text) {
        return text ? *text : std::string("<none>");
    }

    LocalizationPackage package;
    Loc::PackageScope scope{package};
    skyrend::test::RecordingLog log;
};

}  // namespace skyrend::localization::test
