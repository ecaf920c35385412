#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::platform {

// One HTTP request as the transport sees it; WebRequest has checked the header
// names and values and clamped the redirect count before it gets here.
struct HttpRequest {
    std::string url;
    bool head = false;
    long connectTimeoutMs = 10000;
    long timeoutMs = 60000;  // the whole transfer; 0 = no limit
    bool followRedirects = true;
    int maxRedirects = 5;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string userAgent;
};

// What came back. `error` is empty when an answer arrived (whatever its status):
// turning a 4xx/5xx into a failure is WebRequest's job, the same on every platform.
struct HttpOutcome {
    std::string error;
    long status = 0;
    std::map<std::string, std::string> headers;  // lower-case names; the final answer's only
    std::vector<unsigned char> body;
    std::string url;  // where the answer finally came from, when the transport knows
};

// Moves bytes for WebRequest: libcurl's multi interface on the desktop (on a
// thread of its own, waiting on the sockets), the browser's fetch() in the
// browser build. Called from the main thread only; never blocks except in
// WaitForActivity.
class HttpTransport {
public:
    using Id = std::uint64_t;
    using Done = std::function<void(Id, HttpOutcome)>;
    using Progress = std::function<void(Id, float)>;

    virtual ~HttpTransport() = default;
    // Starts a transfer; the set-up failure's text when it cannot start.
    virtual std::optional<std::string> Start(Id id, const HttpRequest& request) = 0;
    // One non-blocking step: finished transfers go to `done`, the others report
    // their progress in [0, 1] where the size is known.
    virtual void Poll(const Done& done, const Progress& progress) = 0;
    // Drops a transfer; `done` is never called for it.
    virtual void Cancel(Id id) = 0;
    virtual std::size_t InFlight() const = 0;
    // Waits at most `timeoutMs` for something to happen on a transfer (blocking
    // helpers for tools and tests; returns at once where waiting is impossible).
    virtual void WaitForActivity(int timeoutMs) = 0;
    // Transfers that finished off the main thread and wait for the next Poll.
    virtual std::size_t Finished() const { return 0; }
    // Called, from any thread, when a transfer finished off the main thread, so
    // a frame waiting for it can start at once. Transports that finish transfers
    // on the main thread need not call it.
    virtual void SetOnActivity(std::function<void()> /*onActivity*/) {}
};

// The platform's transport, made on first use.
HttpTransport& TheHttpTransport();

}  // namespace engine::platform
