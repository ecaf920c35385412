/*
 * Checks which addresses a request hands to the opener and what it reports back. The fixture
 * installs an opener that records addresses and launches nothing, so a test can compare what was
 * asked with what was passed on. The opener and the list of requests are static and outlive a
 * test, so both are reset around each one; the opener also captures the fixture and must be
 * removed before the fixture is destroyed.
 */
#include "engine/services/rate_prompt.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

using engine::RatePrompt;
using engine::Status;

class RatePromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        RatePrompt::ClearRequests();
        RatePrompt::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return Status::Ok();
        });
    }
    void TearDown() override {
        RatePrompt::SetOpener(nullptr);
        RatePrompt::ClearRequests();
    }
    std::vector<std::string> opened;
};

TEST_F(RatePromptTest, OpensOnlyWebAddresses) {
    struct Case {
        std::string url;
        bool opens;
    };
    // The upper-case scheme must be accepted, while an address without a host, or with a space or
    // line break in it, is refused even if its scheme is right.
    const std::vector<Case> cases = {
        {"https://store.example/apps/details?id=geo.quiz&hl=en", true},
        {"HTTP://store.example/app", true},
        {"http://", false},
        {"https:///path-only", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=geo.quiz", false},
        {"--help", false},
        {"https://store.example/app 'ls'", false},
        {"https://store.example/app\n--version", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        engine::LogCapture log;
        EXPECT_EQ(RatePrompt::Request(c.url).ok(), c.opens);
        if (c.opens) {
            EXPECT_EQ(opened, std::vector<std::string>{c.url});  // passed through unchanged
            EXPECT_TRUE(log.Contains("opening store page " + c.url));
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_TRUE(log.Contains("refusing"));
        }
    }
    // Only the two accepted addresses are listed; the nine refused ones leave no request.
    EXPECT_EQ(RatePrompt::Requests().size(), 2u);
}

TEST_F(RatePromptTest, OpenerFailureIsReported) {
    RatePrompt::SetOpener([](const std::string&) { return Status::Fail("no browser"); });
    auto status = RatePrompt::Request("https://store.example/app");
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.error(), "no browser");
}

}  // namespace
