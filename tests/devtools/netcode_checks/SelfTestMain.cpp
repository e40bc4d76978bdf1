// Runs the netcode self-test named on the command line (or all of them) and exits non-zero on a failure:
// the ctest entries of the self-tests.

#include <iostream>
#include <optional>
#include <string_view>

#include "devtools/netcode_checks/SelfTestRun.h"

int main(int argc, char** argv) {
    const std::optional<std::string_view> name =
        argc > 1 ? std::optional<std::string_view>(argv[1]) : std::nullopt;
    return vireo::debug::RunNetcodeSelfTests(name, std::cout, std::cerr);
}
