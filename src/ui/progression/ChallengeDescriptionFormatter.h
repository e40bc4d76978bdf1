#pragma once
// The display text of a challenge: its description key translated with the requirement (highlighted) as
// parameter one, and every condition token "{TypeName}" of the text replaced by the highlighted names or
// numbers of that condition's values ("/"-separated). A problem (an empty translation, a token naming no
// type or a type the challenge lacks, an unsupported type, a wrong number of values) gives an empty text
// in its place and an error log. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/Challenge.h"
#include "hud/controls/GameplayChallengeView.h"

namespace skyrend::data {
class IDataService;
}
namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo

namespace skyrend::ui {

class ChallengeDescriptionFormatter final : public hud::IChallengeDescriptionFormatter {
public:
    // The text of one value; none when the value has no record.
    using GetItemDelegate = std::function<std::optional<std::string>(std::int32_t value)>;

    std::string HighlightColor = "FFFFFFFF";
    // Injected; any may be missing.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<zarvo::IZarvoLog> Logger;

    std::string FormatDescription(const data::Challenge& challenge) const override;
    std::string GetConditionString(const std::string& token, const data::Challenge& challenge) const;
    std::string ConstructConditionList(const std::vector<std::int32_t>& values,
                                       const GetItemDelegate& getItem) const;
    std::string Highlight(const std::string& text) const;

    // The tokens of a text in one left-to-right scan: each "}" after some "{" closes a token that starts
    // at the latest "{" (a lone "}" closes the longer one from the same "{").
    static std::vector<std::string> Tokens(const std::string& text);
    static std::optional<data::ChallengeConditionType> ParseConditionType(const std::string& name);

private:
    void LogError(const std::string& message) const;
    std::string Translate(const std::string& key, const std::vector<std::string>& parameters = {}) const;
};

}  // namespace skyrend::ui
