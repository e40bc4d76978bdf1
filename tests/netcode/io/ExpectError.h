#pragma once
// Checks that a call raises the netcode error of the given kind with exactly the given text.

#include <gtest/gtest.h>

#include <string>

#include "netcode/io/NetcodeError.h"

namespace vireo::test {

template <class F>
void ExpectError(F&& call, ErrorKind kind, const std::string& text) {
    try {
        call();
        ADD_FAILURE() << "expected " << ToString(kind) << " \"" << text << "\"";
    } catch (const NetcodeError& e) {
        EXPECT_EQ(e.Kind(), kind) << e.what();
        EXPECT_EQ(std::string(e.what()), text);
    }
}

}  // namespace vireo::test
