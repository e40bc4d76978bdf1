/*
 * Gives tests a scratch directory that lives as long as its object, and a reachability source
 * whose answer is a plain field the test assigns.
 */
#pragma once
// Doubles shared by the content suites: a folder removed afterwards and a device network set by hand.

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "netcode/service/IReachabilityVerifier.h"

namespace skyrend::app::doubles {

class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        // Two random numbers in the name keep tests that run at the same time out of each other's
        // folder.
        _path = std::filesystem::temp_directory_path() /
                ("skyrend_content_" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the test program.
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    // A copy would remove the same folder a second time, while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

class ManualReachability : public vireo::IReachabilityVerifier {
public:
    vireo::MulticastEvent<vireo::ReachabilityStatus>& StatusChanged() override { return _changed; }
    vireo::DeviceReachability Reachability() const override { return Current; }
    vireo::ReachabilityStatus Status() const override { return vireo::ReachabilityStatus::Verified; }
    // Read afresh on each Reachability() call. Assigning it does not raise StatusChanged.
    vireo::DeviceReachability Current = vireo::DeviceReachability::LocalAreaNetwork;

private:
    vireo::MulticastEvent<vireo::ReachabilityStatus> _changed;
};

}  // namespace skyrend::app::doubles
