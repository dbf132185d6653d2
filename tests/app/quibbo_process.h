#pragma once
// Runs the quibbo program as a real process (no display, no audio device) in a fresh
// temporary folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace app_test {

struct RunResult {
    int status;       // exit code, or -1 when the process did not exit normally
    std::string out;  // stdout and stderr together
};

RunResult Quibbo(const std::string& args);

class QuibboTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes a script file into the test's folder and gives its path.
    std::string Script(const std::string& text, const std::string& name = "s.txt");
    // "--headless --data-dir <the test's data dir> "
    std::string Common();
    // Every test's data folder starts with the consent panels and the tutorial completed
    // on an earlier start (SetUp); after ForgetConsent the next start asks for consent
    // and shows the tutorial, as a first start does.
    void SettleConsent();
    void ForgetConsent();
    // Script lines that accept both consent panels of a first start.
    static constexpr const char* kAcceptConsent =
        "wait 0.5\ntap PreloadScene/TermPanel/TermPanelBottomRT/AcceptButton\nwait 0.2\n"
        "tap PreloadScene/AdPanel/AdPanelBottomRT/AcceptButton\n";
    std::filesystem::path dir;
};

}  // namespace app_test
