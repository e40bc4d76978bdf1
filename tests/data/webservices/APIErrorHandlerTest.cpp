#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/webservices/APIErrorHandler.h"
#include "support/RecordingLog.h"

namespace skyrend::data {
namespace {

class ShownBoxes final : public IMessageBox {
public:
    std::vector<std::pair<std::string, std::string>> shown;
    void Show(const std::string& title, const std::string& text, MessageBoxType type) override {
        EXPECT_EQ(type, MessageBoxType::Confirm);
        shown.emplace_back(title, text);
    }
};

TEST(APIErrorHandlerTest, ShowsFailuresExceptForTheCallsThatReportTheirOwn) {
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    auto boxes = std::make_shared<ShownBoxes>();
    APIErrorHandler handler(log, nullptr, boxes);
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"Error: Unable to find api service!"}));
    auto error = std::make_shared<ErrorResponse>();
    error->Message = "api/store.invalidItem";
    for (const char* silent : {"/api/account/access", "/api/static/data", "/api/user/edit/alias"}) {
        handler.OnPostError(silent, error);
    }
    EXPECT_TRUE(boxes->shown.empty());
    handler.OnPostError("/api/user/store/get", error);
    handler.OnPostError("/api/user/store/get", nullptr);
    EXPECT_EQ(boxes->shown, (std::vector<std::pair<std::string, std::string>>{
                                {"Error", "api/store.invalidItem"}, {"Error", "Unknown error occurred"}}));
}

}  // namespace
}  // namespace skyrend::data
