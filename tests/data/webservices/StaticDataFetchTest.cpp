// The static data fetch against a real backend stand-in, with its file copy in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/staticdata/DataService.h"
#include "data/storage/StorageService.h"
#include "data/webservices/APIService.h"
#include "data/webservices/StaticDataFile.h"
#include "data/webservices/WebTestSupport.h"
#include "support/TestHttpServer.h"

namespace skyrend::data {
namespace {

using namespace std::chrono_literals;
using skyrend::test::RecordingLog;
using test::CannedReply;
using test::TestHttpServer;

constexpr const char* StaticDataPath = "/v12/api/static/data";
const std::string DocumentH1 =
    R"({"success":true,"data":{"hash":"h1","cdn_url":"https://cdn.one/","maps":[{"id":3,"asset":"Skyline"}]}})";
const std::string DocumentH0 =
    R"({"success":true,"data":{"hash":"h0","cdn_url":"https://cdn.zero/","maps":[{"id":4,"asset":"Dunes"}]}})";
const std::string NoChanges = R"({"success":true,"data":{"cached":true}})";

class StaticDataFetchTest : public ::testing::Test {
protected:
    std::unique_ptr<APIService> MakeService(const std::string& fileName = "StaticData.dat") {
        settings = test::MakeSettings(server.BaseUrl(), fileName);
        return std::make_unique<APIService>(log, storage, dataService, settings, dispatcher);
    }

    // The "data" member of the n-th request's body.
    nlohmann::json RequestData(std::size_t index) const {
        const auto requests = server.Requests();
        return index < requests.size() ? nlohmann::json::parse(requests[index].Body).at("data")
                                       : nlohmann::json();
    }

    // Each call is answered once by the backend, plus once early when it asks for that and a copy exists.
    void FetchAndWait(APIService& service, std::vector<std::string>& texts, bool early = false,
                      bool raw = false, bool hasCopy = false) {
        const std::size_t expected = texts.size() + 1 + (early && hasCopy ? 1 : 0);
        service.GetStaticData([&](const Response& r) { texts.push_back(r.ResponseText); }, early, raw);
        ASSERT_TRUE(test::PumpUntil(*dispatcher, [&] { return texts.size() >= expected; }));
        test::PumpFor(*dispatcher, 20ms);
        ASSERT_EQ(texts.size(), expected);
    }

    TestHttpServer server;
    test::TempDir folder;
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<zarvo::CallbackDispatcher> dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    std::shared_ptr<StorageService> storage =
        std::make_shared<StorageService>(folder.Path() / "root", folder.Path() / "data");
    std::shared_ptr<DataService> dataService = std::make_shared<DataService>(log);
    std::shared_ptr<APISettings> settings;
};

TEST_F(StaticDataFetchTest, NewDocumentIsWrittenConfiguredAndItsHashSentNext) {
    server.Route("POST", StaticDataPath, CannedReply{200, DocumentH1});
    auto service = MakeService();
    EXPECT_EQ(log->Count(zarvo::LogLevel::Log, "No static data found in storage"), 1);

    std::vector<std::string> texts;
    FetchAndWait(*service, texts, true, true);
    EXPECT_EQ(texts, std::vector<std::string>{"StaticDataWasUpdated"});
    EXPECT_EQ(RequestData(0), nlohmann::json::parse(R"({"raw_compressed":true})"));  // no copy, so no hash
    EXPECT_EQ(dataService->CDNURL(), "https://cdn.one/");
    EXPECT_NE(dataService->GetMap(3), nullptr);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Log, "New Static data found, writing data to storage"), 1);

    std::optional<std::string> stored;
    ASSERT_TRUE(StaticDataFile::Read(*storage, "StaticData.dat", stored).IsSuccess());
    EXPECT_EQ(stored, DocumentH1);

    server.Route("POST", StaticDataPath, CannedReply{200, NoChanges});
    FetchAndWait(*service, texts);
    EXPECT_EQ(RequestData(1), nlohmann::json::parse(R"({"hash":"h1","raw_compressed":false})"));
    EXPECT_EQ(texts.back(), "StaticDataNoChanges");
}

TEST_F(StaticDataFetchTest, StoredCopyAnswersEarlyThenTheBackendConfirmsIt) {
    ASSERT_TRUE(StaticDataFile::Write(*storage, "StaticData.dat", DocumentH0).IsSuccess());
    server.Route("POST", StaticDataPath, CannedReply{200, NoChanges});
    auto service = MakeService();

    std::vector<std::string> texts;
    service->GetStaticData([&](const Response& r) { texts.push_back(r.ResponseText); }, true, false);
    ASSERT_EQ(texts, std::vector<std::string>{"StaticDataLocalCache"});  // before GetStaticData returned
    EXPECT_EQ(dataService->CDNURL(), "https://cdn.zero/");
    ASSERT_TRUE(test::PumpUntil(*dispatcher, [&] { return texts.size() == 2; }));
    EXPECT_EQ(texts[1], "StaticDataNoChanges");
    EXPECT_EQ(dataService->CDNURL(), "https://cdn.zero/");
    EXPECT_NE(dataService->GetMap(4), nullptr);
    EXPECT_EQ(RequestData(0), nlohmann::json::parse(R"({"hash":"h0","raw_compressed":false})"));
}

TEST_F(StaticDataFetchTest, ConfirmedCopyWithoutEarlyAnswerLeavesTheDataServiceUnconfigured) {
    ASSERT_TRUE(StaticDataFile::Write(*storage, "StaticData.dat", DocumentH0).IsSuccess());
    server.Route("POST", StaticDataPath, CannedReply{200, NoChanges});
    auto service = MakeService();
    std::vector<std::string> texts;
    FetchAndWait(*service, texts);
    EXPECT_EQ(texts, std::vector<std::string>{"StaticDataNoChanges"});
    EXPECT_EQ(dataService->CDNURL(), std::nullopt);
}

TEST_F(StaticDataFetchTest, FailedRepliesKeepTheStoredDocument) {
    struct Case {
        CannedReply reply;
        std::string error;
    };
    const Case cases[] = {
        {{500, R"({"success":false})"}, "Response was not successful! Success: False Code: 500"},
        {{200, R"({"success":false,"data":{"hash":"hx"}})"},
         "Response was not successful! Success: False Code: 200"},
        {{200, R"({"success":true,"data":null})"}, "Static data is null! Success: True Code: 200"},
    };
    ASSERT_TRUE(StaticDataFile::Write(*storage, "StaticData.dat", DocumentH0).IsSuccess());
    auto service = MakeService();
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        server.Route("POST", StaticDataPath, cases[i].reply);
        FetchAndWait(*service, texts);
        EXPECT_EQ(log->Count(zarvo::LogLevel::Error, cases[i].error), 1) << cases[i].error;
        EXPECT_EQ(RequestData(i).at("hash"), "h0");
    }
    EXPECT_EQ(dataService->CDNURL(), std::nullopt);
    std::optional<std::string> stored;
    StaticDataFile::Read(*storage, "StaticData.dat", stored);
    EXPECT_EQ(stored, DocumentH0);
}

TEST_F(StaticDataFetchTest, UnwritableCopyLeavesTheNewDocumentUnused) {
    std::filesystem::create_directories(folder.Path() / "root" / "AppData" /
                                        "Blocked");  // a folder where the file goes
    server.Route("POST", StaticDataPath, CannedReply{200, DocumentH1});
    auto service = MakeService("Blocked");
    std::vector<std::string> texts;
    FetchAndWait(*service, texts);
    EXPECT_EQ(texts, std::vector<std::string>{DocumentH1});  // the raw reply text
    EXPECT_EQ(test::LinesContaining(*log, "Unable to write static data. Response: Code: ").size(), 1u);
    EXPECT_EQ(dataService->CDNURL(), std::nullopt);
    FetchAndWait(*service, texts);
    EXPECT_FALSE(RequestData(1).contains("hash"));
}

TEST_F(StaticDataFetchTest, EveryRequestAnswersItsOwnHandlerAndNoHandlerStillConfigures) {
    server.Route("POST", StaticDataPath, CannedReply{200, DocumentH1});
    auto service = MakeService();
    int first = 0;
    int second = 0;
    service->GetStaticData([&](const Response&) { ++first; });
    service->GetStaticData([&](const Response&) { ++second; });
    service->GetStaticData({});
    ASSERT_TRUE(
        test::PumpUntil(*dispatcher, [&] { return first + second == 2 && server.Requests().size() == 3; }));
    test::PumpFor(*dispatcher, 100ms);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(dataService->CDNURL(), "https://cdn.one/");
}

TEST_F(StaticDataFetchTest, ContentAddressPrefersTheOverride) {
    auto service = MakeService();
    EXPECT_EQ(service->GetCDNLocation(), "");
    auto document = std::make_shared<StaticData>();
    document->CDNURL = "https://cdn.doc/";
    dataService->Configure(document);
    EXPECT_EQ(service->GetCDNLocation(), "https://cdn.doc/");
    settings->OverrideCDNURL = "https://cdn.override/";
    EXPECT_EQ(service->GetCDNLocation(), "https://cdn.override/");
}

}  // namespace
}  // namespace skyrend::data
