// The desktop analytics and attribution also hand each event line to a configured
// collector: the same line as in the local file, attribution only with measurement
// consent, and a failing collector is logged once until it answers again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/io/data_dir.h"
#include "engine/net/http.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "sdk/app_services/desktop_analytics.h"
#include "sdk/attribution/desktop_attribution.h"
#include "support/local_http_server.h"

namespace {

namespace fs = std::filesystem;
using test_support::LocalHttpServer;

class EventCollectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("collector_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        ASSERT_TRUE(engine::SetDataDir(dir.string()));
        engine::HttpClient::SetMain(nullptr);
        engine::Log::SetQuiet(true);
        engine::Log::SetSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        // A fresh client closes the kept-alive connections, so the server stops at once.
        engine::HttpClient::SetMain(nullptr);
        engine::Settings::Main().Clear();
        engine::Log::SetSink(nullptr);
        engine::Log::SetQuiet(false);
        fs::remove_all(dir);
    }

    // Polls the client until `count` requests reached the server and every reply is in.
    void Deliver(size_t count) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while ((server.Requests().size() < count || engine::HttpClient::Main().InFlight() > 0) &&
               std::chrono::steady_clock::now() < end)
            engine::HttpClient::Main().Poll();
        ASSERT_EQ(server.Requests().size(), count);
    }
    std::vector<std::string> FileLines(const char* name) const {
        std::vector<std::string> out;
        std::ifstream in(dir / name);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    size_t LogCount(const std::string& part) const {
        size_t n = 0;
        for (const auto& line : log) n += line.find(part) != std::string::npos;
        return n;
    }

    fs::path dir;
    LocalHttpServer server;
    std::vector<std::string> log;
};

TEST_F(EventCollectorTest, EachLineOfTheFileReachesTheCollectorAttributionOnlyWithConsent) {
    engine::Settings::Main().Set("analytics_collector_url", server.Url() + "/analytics");
    engine::Settings::Main().Set("attribution_collector_url", server.Url() + "/attribution");
    sdk::DesktopAnalytics analytics;
    analytics.LogEvent("hint_used", {{"hint_type", std::string("QuickSolve")}, {"coin_cost", int64_t{45}}});

    sdk::DesktopAttribution refused;
    refused.SetMeasurementConsent(false);
    refused.Start({});
    refused.TrackEvent(sdk::AttributionEvent("NotSent"));
    sdk::DesktopAttribution granted;
    granted.SetMeasurementConsent(true);
    granted.Start({});
    granted.TrackEvent(sdk::AttributionEvent("LevelUp"));
    Deliver(2);

    // The two collectors answer in parallel: find each request by its path.
    std::map<std::string, test_support::RecordedRequest> byPath;
    for (const auto& request : server.Requests()) byPath[request.path] = request;
    const auto analyticsFile = FileLines("analytics.jsonl");
    const auto attributionFile = FileLines("attribution.jsonl");
    ASSERT_EQ(analyticsFile.size(), 1u);
    ASSERT_EQ(attributionFile.size(), 2u) << "the local file keeps every event";
    ASSERT_EQ(byPath.size(), 2u);
    EXPECT_EQ(byPath["/analytics"].method, "POST");
    EXPECT_EQ(byPath["/analytics"].Header("Content-Type"), "application/json");
    EXPECT_EQ(byPath["/analytics"].body, analyticsFile[0]);
    EXPECT_EQ(byPath["/attribution"].body, attributionFile[1]);
    EXPECT_NE(attributionFile[1].find("LevelUp"), std::string::npos);
}

TEST_F(EventCollectorTest, AFailingCollectorIsLoggedOnceUntilItAnswersAgain) {
    engine::Settings::Main().Set("analytics_collector_url", server.Url() + "/events");
    server.Respond("/events", {500, "down"});
    sdk::DesktopAnalytics analytics;
    for (int i = 0; i < 3; ++i) {
        analytics.LogEvent("session_start", {});
        Deliver(static_cast<size_t>(i) + 1);
    }
    EXPECT_EQ(LogCount("did not take an event"), 1u);

    server.Respond("/events", {200, "{}"});
    analytics.LogEvent("session_start", {});
    Deliver(4);
    EXPECT_EQ(LogCount("takes events again"), 1u);
    EXPECT_EQ(FileLines("analytics.jsonl").size(), 4u);

    // An address the game may not call is refused without a request, and said once.
    engine::Settings::Main().Set("analytics_collector_url", "http://collector.example/events");
    analytics.LogEvent("session_start", {});
    analytics.LogEvent("session_start", {});
    Deliver(4);
    EXPECT_EQ(LogCount("did not take an event"), 2u);
}

}  // namespace
