#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/async_op.h"

namespace engine {

struct WebRequestOptions {
    long connectTimeoutMs = 10000;
    long timeoutMs = 60000;  // the whole transfer; 0 = no limit
    bool followRedirects = true;
    int maxRedirects = 5;  // at most 5 whatever is asked
    std::vector<std::pair<std::string, std::string>> headers;
};

struct WebResponse {
    bool ok = false;
    long status = 0;    // HTTP status, 0 when no answer arrived
    std::string error;  // empty when ok; "HTTP <code>" for an error status
    std::vector<unsigned char> body;
    std::map<std::string, std::string> headers;  // names in lower case; the final answer's only
    std::string url;                             // where the answer finally came from

    std::string text() const { return std::string(body.begin(), body.end()); }
    std::optional<std::string> Header(const std::string& name) const;
};

// HTTP(S) requests through the platform's transport (libcurl on the desktop, the
// browser's fetch in the browser build), advanced once per frame from a
// frame hook (present while requests are in flight). Only http and https are
// allowed, TLS certificates are always verified, and every failure (refused,
// time-out, bad address, 4xx/5xx) arrives as a response with ok = false: nothing
// throws. Responses complete on the main thread, never inside Get/Head.
class WebRequest {
public:
    static AsyncOp<WebResponse> Get(const std::string& url, const WebRequestOptions& options = {});
    static AsyncOp<WebResponse> Head(const std::string& url, const WebRequestOptions& options = {});

    // One non-blocking step of every transfer; completes the finished ones.
    static void PollOnce();
    static size_t Active();
    // Of those, the ones whose answer is in and waits for the next frame to be handed over.
    static size_t Finished();
    // Waits at most `ms` for a transfer to finish (at once when none is running).
    static void WaitForActivity(int ms);
    // Completes every transfer in flight with ok = false, error "cancelled".
    static void CancelAll();

    // Waits for the answer. For tools and tests only: the game never blocks a frame.
    static WebResponse GetBlocking(const std::string& url, const WebRequestOptions& options = {});
    static WebResponse HeadBlocking(const std::string& url, const WebRequestOptions& options = {});
    static void Wait(const AsyncOp<WebResponse>& op);
};

}  // namespace engine
