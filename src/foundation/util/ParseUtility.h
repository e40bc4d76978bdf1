#pragma once

#include <string_view>
#include <vector>

#include "foundation/logging/IZarvoLog.h"

namespace zarvo {

class ParseUtility {
public:
    // Fills `array` with the integers of the comma-separated text, one element per piece (empty
    // pieces count). The array is reused when its length already matches, else replaced. A piece
    // that is not a 32-bit integer (surrounding white space and a leading sign allowed) becomes 0 and
    // is logged as an error; the rest is still parsed. `logger` may be null.
    static void ParseCommaDelimitedIntString(IZarvoLog* logger, std::string_view text,
                                             std::vector<int>& array);

    static bool TryParseInt(std::string_view text, int& value);
};

}  // namespace zarvo
