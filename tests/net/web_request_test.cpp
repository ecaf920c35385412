/*
 * Exercises the HTTP client against a real server on the loopback address, so statuses, redirects,
 * time-outs and large bodies pass through actual sockets. The server answers on its own thread,
 * while the test runs the frame hooks by hand until a request is done; the blocking calls need no
 * such loop. One server serves the whole suite, and each test ends by cancelling what is still
 * pending, so no request runs on into the next test.
 */
#include "engine/net/web_request.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/frame_hooks.h"
#include "support/loopback_port.h"

namespace {

using engine::FrameHooks;
using engine::WebRequest;
using engine::WebRequestOptions;
using engine::WebResponse;

// Large enough that the transfer has to spread over several frames.
constexpr size_t kBigBody = 10 * 1024 * 1024;

// A loopback HTTP server living for one test suite.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Quiz", "flags");
            res.set_content("hello", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such file", "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        // Redirects to itself, so only the client's redirect limit ends the chain.
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server_.Get("/echo-header", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Version"), "text/plain");
        });
        // Holds the answer back until the destructor sets release_, or for 10 s at most. The
        // predicate makes an early wake-up go back to waiting and lets a handler that arrives
        // after the release pass straight through.
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            std::string body(kBigBody, '\0');
            // Letters repeat every 23 bytes, a period that doesn't divide power-of-two buffer
            // sizes, so a lost or repeated block shifts the pattern. Byte 25 is 'c', since 25 % 23
            // = 2.
            for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 23);
            res.set_content(body, "application/octet-stream");
        });
        // The system picks a free port, so parallel runs don't collide. Binding before the thread
        // starts means the port is known when Url is first used, and the wait below keeps the
        // first request from arriving before the server runs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters: handlers held in /stall are released first, because the listening thread
    // ends only after its handlers have, and join would otherwise wait for their 10 s. The lock is
    // given up before the join since a waking handler needs the same mutex.
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};


// Runs frames until done; the number of frames it took, 0 if it never finished.
int RunFramesUntilDone(const engine::AsyncOp<WebResponse>& op, int limit = 20000) {
    // Counts from 1 so that 0 can mean "never finished", which is why callers check for more than
    // 0. At 1 ms or more per frame the default limit allows at least 20 s, longer than the 10 s
    // stall.
    for (int frame = 1; frame <= limit; ++frame) {
        FrameHooks::RunAll();
        if (op.IsDone()) return frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

class WebRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new LoopbackServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void TearDown() override { WebRequest::CancelAll(); }
    static LoopbackServer* server;
};
LoopbackServer* WebRequestTest::server = nullptr;

TEST_F(WebRequestTest, AnswersAndErrorStatuses) {
    struct Case {
        std::string path;
        bool head;
        bool ok;
        long status;
        std::string error;
        std::string body;
    };
    // An error status still delivers its body, as /missing does with GET. HEAD gives the same
    // status and error but no body, and /moved shows the answer of /ok because redirects are
    // followed by default.
    const std::vector<Case> cases = {
        {"/ok", false, true, 200, "", "hello"},
        {"/ok", true, true, 200, "", ""},
        {"/missing", false, false, 404, "HTTP 404", "no such file"},
        {"/missing", true, false, 404, "HTTP 404", ""},
        {"/broken", false, false, 500, "HTTP 500", ""},
        {"/moved", false, true, 200, "", "hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + (c.head ? " HEAD" : " GET"));
        auto op = c.head ? WebRequest::Head(server->Url(c.path)) : WebRequest::Get(server->Url(c.path));
        // Even a quick answer is not there straight away; the request completes on a later frame.
        EXPECT_FALSE(op.IsDone());
        ASSERT_GT(RunFramesUntilDone(op), 0);
        const WebResponse& r = op.Result();
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.text(), c.body);
    }
    auto ok = WebRequest::GetBlocking(server->Url("/moved"));
    EXPECT_EQ(ok.Header("x-QUIZ"), "flags");  // the final answer's headers, any case
    EXPECT_EQ(ok.url, server->Url("/ok"));
}

TEST_F(WebRequestTest, FailuresArriveAsResponses) {
    WebRequestOptions noRedirects;
    noRedirects.followRedirects = false;
    WebRequestOptions manyRedirects;
    manyRedirects.maxRedirects = 50;  // capped at 5
    WebRequestOptions quick;
    quick.timeoutMs = 300;
    struct Case {
        std::string label;
        std::string url;
        WebRequestOptions options;
        long status;
    };
    // Status 0 means that no HTTP answer was received. The redirect loop did get answers, so it
    // keeps the last one's 302 but still counts as failed. The stalled request gives up after 300
    // ms, long before the server's 10 s are over.
    const std::vector<Case> cases = {
        {"refused", "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/ok", {}, 0},
        {"stalls past the time-out", server->Url("/stall"), quick, 0},
        {"redirect loop", server->Url("/loop"), manyRedirects, 302},
        {"malformed address", "http://[::1", {}, 0},
        {"not http", "file:///etc/hostname", {}, 0},
        {"another scheme", "ftp://127.0.0.1/", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto op = WebRequest::Get(c.url, c.options);
        EXPECT_FALSE(op.IsDone());  // even a request that cannot start completes on a frame
        ASSERT_GT(RunFramesUntilDone(op), 0);
        EXPECT_FALSE(op.Result().ok);
        EXPECT_FALSE(op.Result().error.empty());
        EXPECT_EQ(op.Result().status, c.status);
        EXPECT_TRUE(op.Result().body.empty());
    }
    // Without following, a redirect is an answer of its own.
    auto moved = WebRequest::GetBlocking(server->Url("/moved"), noRedirects);
    // With following switched off, 302 counts as success and the caller finds the target in the
    // Location header.
    EXPECT_TRUE(moved.ok);
    EXPECT_EQ(moved.status, 302);
    EXPECT_TRUE(moved.Header("location").has_value());
}

TEST_F(WebRequestTest, SendsRequestHeadersAndRefusesInjectedOnes) {
    WebRequestOptions options;
    // The server sends the header's value back as the body, so the text shows what really arrived.
    options.headers = {{"X-Version", "133000000000000000"}};
    EXPECT_EQ(WebRequest::GetBlocking(server->Url("/echo-header"), options).text(), "133000000000000000");

    // CR LF inside a value would begin a second header line, so the request as a whole fails with
    // an error that says "malformed".
    options.headers = {{"X-Version", "1\r\nX-Evil: 1"}};
    auto r = WebRequest::GetBlocking(server->Url("/echo-header"), options);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("malformed"), std::string::npos);
}

TEST_F(WebRequestTest, LargeBodyArrivesWhileFramesKeepRunning) {
    auto big = WebRequest::Get(server->Url("/big"));
    // Started while the large transfer is pending, to show that two requests can be open together.
    auto small = WebRequest::Get(server->Url("/ok"));
    const int frames = RunFramesUntilDone(big);
    ASSERT_GT(frames, 1);  // spread over frames, not fetched inside one poll
    ASSERT_TRUE(big.Result().ok) << big.Result().error;
    ASSERT_EQ(big.Result().body.size(), kBigBody);
    // Samples the start, a third of the way in and the last byte. Index 3495253 leaves 12 after
    // division by 23 and must be 'm'; the last index, 10485759, leaves 13 and must be 'n'.
    for (size_t i : {size_t{0}, kBigBody / 3, kBigBody - 1}) {
        EXPECT_EQ(big.Result().body[i], static_cast<unsigned char>('a' + i % 23));
    }
    EXPECT_FLOAT_EQ(big.Progress(), 1.f);
    // The small request may have finished during the frames above. The helper runs a frame before
    // it checks, so it then returns 1 and the assertion still holds.
    ASSERT_GT(RunFramesUntilDone(small), 0);
    EXPECT_EQ(small.Result().text(), "hello");
    EXPECT_EQ(WebRequest::Active(), 0u);
}

// One frame gets the request going while the server holds its answer back. CancelAll then
// completes it on the spot, without a further frame, and the caller sees an ordinary failed
// response whose error is "cancelled".
TEST_F(WebRequestTest, CancelCompletesEveryPendingRequest) {
    auto stalled = WebRequest::Get(server->Url("/stall"));
    FrameHooks::RunAll();
    EXPECT_FALSE(stalled.IsDone());
    WebRequest::CancelAll();
    ASSERT_TRUE(stalled.IsDone());
    EXPECT_FALSE(stalled.Result().ok);
    EXPECT_EQ(stalled.Result().error, "cancelled");
}

}  // namespace
