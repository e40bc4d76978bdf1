#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/DataService.h"
#include "data/storage/StorageService.h"
#include "data/webservices/OfflineAPIService.h"
#include "data/webservices/StaticDataFile.h"
#include "data/webservices/StaticDataResponse.h"
#include "data/webservices/WebTestSupport.h"

namespace skyrend::data {
namespace {

using skyrend::test::RecordingLog;

class OfflineAPIServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<OfflineAPIService> MakeService() {
        return std::make_unique<OfflineAPIService>(log, storage, dataService, settings, dispatcher);
    }

    test::TempDir folder;
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<zarvo::CallbackDispatcher> dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    std::shared_ptr<StorageService> storage =
        std::make_shared<StorageService>(folder.Path() / "root", folder.Path() / "data");
    std::shared_ptr<DataService> dataService = std::make_shared<DataService>(log);
    std::shared_ptr<APISettings> settings = test::MakeSettings("https://backend.test");
};

TEST_F(OfflineAPIServiceTest, ConfiguresFromTheStoredCopyWithoutContentAddress) {
    const std::string reply =
        R"({"success":true,"data":{"hash":"h0","cdn_url":"https://cdn.zero/","maps":[{"id":4,"asset":"Dunes"}]}})";
    ASSERT_TRUE(StaticDataFile::Write(*storage, settings->StaticDataFileName, reply).IsSuccess());
    auto service = MakeService();
    EXPECT_NE(dataService->GetMap(4), nullptr);
    EXPECT_EQ(dataService->CDNURL(), "");
    EXPECT_EQ(service->GetCDNLocation(), "");
}

TEST_F(OfflineAPIServiceTest, WithoutACopyItLogsAndStillAnswersStaticData) {
    auto service = MakeService();
    EXPECT_EQ(log->Count(zarvo::LogLevel::Log, "No static data found in storage. Cannot continue boot."), 1);
    EXPECT_EQ(dataService->CDNURL(), std::nullopt);

    for (bool early : {true, false}) {
        std::vector<StaticDataResponse> replies;
        service->GetStaticData(
            [&](const Response& r) { replies.push_back(dynamic_cast<const StaticDataResponse&>(r)); }, early,
            true);
        ASSERT_EQ(replies.size(), 1u);  // at once, on this thread
        EXPECT_TRUE(replies[0].Success());
        EXPECT_EQ(replies[0].ResponseText, "StaticDataNoChanges");
        EXPECT_EQ(replies[0].StaticData, nullptr);
    }
    service->GetStaticData({});  // no handler: nothing to do
}

TEST_F(OfflineAPIServiceTest, AnswersNoOtherRequest) {
    auto service = MakeService();
    int answered = 0;
    service->Post<test::NamePayload, Response>("/api/x", {}, [&](const Response&) { ++answered; });
    service->Get<Response>("/api/x", [&](const Response&) { ++answered; });
    service->APIPost<test::NamePayload, NoData>("/api/x", {},
                                                [&](const APIResponse<NoData>&) { ++answered; });
    service->APIDelete<NoData>("/api/x", [&](const APIResponse<NoData>&) { ++answered; });
    dispatcher->Update();
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(dispatcher->QueuedCount(), 0u);
}

TEST_F(OfflineAPIServiceTest, PrepareResponseOnlyReadsTheText) {
    auto service = MakeService();
    const Response empty = service->PrepareResponse<Response>("{}", 200);
    EXPECT_FALSE(empty.HasData);
    EXPECT_EQ(empty.StatusCode, 0);
    const Response read = service->PrepareResponse<Response>(R"({"success":true})", 200);
    EXPECT_TRUE(read.APISuccess);
    EXPECT_EQ(read.StatusCode, 0);
}

TEST_F(OfflineAPIServiceTest, UnreadableCopyLeavesTheDataServiceUnconfigured) {
    ASSERT_TRUE(StaticDataFile::Write(*storage, settings->StaticDataFileName, "{not json").IsSuccess());
    auto service = MakeService();
    EXPECT_EQ(test::LinesContaining(
                  *log, "Cached StaticDataResponse json string could not be deserialized. Exception: ")
                  .size(),
              1u);
    EXPECT_EQ(dataService->CDNURL(), std::nullopt);
}

}  // namespace
}  // namespace skyrend::data
