#pragma once
// Preformatted texts for labels that change every frame: integers 0..20000, tenths 0.0..20.9 and
// clock times "m:ss" 0:00..29:59. Values outside the tables are formatted directly, with a
// warning when a logger was given. The tables are built once (normally by Init at boot; any lookup
// before that builds them on the spot) and only read afterwards, so lookups are safe on any thread.
// Table texts are at most five characters, so returning them by value allocates nothing.

#include <memory>
#include <string>

#include "foundation/logging/IZarvoLog.h"

namespace zarvo {

class LUTUtility {
public:
    static constexpr int IntLookUpLimit = 20001;
    static constexpr int MinuteAndSecondsLookUpLimit = 1800;
    static constexpr float FloatLookUpLimit = 21.0f;
    static constexpr const char* NegativeSign = "-";
    static constexpr const char* FloatFormat = "N1";

    // The logger is held weakly: it warns while its owner keeps it.
    static void Init(std::shared_ptr<IZarvoLog> logger);
    // Builds the tables once; later calls change nothing.
    static void GenerateMaps();
    static bool IsInitialized();

    static std::string GetIntStringFromLUT(int value);
    // Only a value equal to a table key (the float nearest to k/10) is found.
    static std::string GetFloatStringFromLUT(float value);
    // A negative count shows as 0:00.
    static std::string GetMinuteAndSecondsString(int totalInSeconds);
};

}  // namespace zarvo
