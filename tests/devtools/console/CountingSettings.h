#pragma once
// The user-settings record the console's tests hand it: it counts its saves.

#include "data/caches/UserSettingsData.h"

namespace skyrend::devtools::test {

class CountingSettings final : public data::UserSettingsData {
public:
    int Saves = 0;
    void Save() override { ++Saves; }
};

}  // namespace skyrend::devtools::test
