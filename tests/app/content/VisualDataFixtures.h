#pragma once
// The JSON documents under fixtures/ that the record tests read.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "BuildPaths.h"

namespace skyrend::app::test {

inline nlohmann::json Fixture(const std::string& name) {
    std::ifstream file(std::string(SKYREND_APP_CONTENT_FIXTURES) + "/" + name);
    EXPECT_TRUE(file.good()) << name;
    std::stringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse(text.str());
}

}  // namespace skyrend::app::test
