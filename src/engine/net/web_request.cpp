/*
 * Runs HTTP GET and HEAD requests on top of the platform's transport and gives each caller an
 * AsyncOp that a later poll completes. Start checks and numbers a request, then files it under
 * that number in active_, or queues a set-up failure in failed_; either way a frame hook is
 * installed. The hook calls PollOnce, and Client::Poll completes the queued failures first, then
 * steps the transport, whose callbacks find their request again by number. Once both containers
 * are empty the hook is taken out.
 */
#include "engine/net/web_request.h"
#include "engine/core/engine_loop.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/platform/http_transport.h"

namespace engine {
namespace {

// tolower is only defined for EOF and values that fit an unsigned char, so a char that is negative
// where char is signed has to be cast first.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// What every platform shares: the checks before a request starts, the frame hook
// that steps the transfers, and what counts as a failure. The bytes move through
// the platform's transport (engine/platform/http_transport.h).
class Client {
public:
    // The transport is made first, so it outlives the client at exit. A
    // transfer that finishes between frames ends the frame's wait.
    Client() { platform::TheHttpTransport().SetOnActivity([] { EngineLoop::Wake(); }); }
    // Requests still running at exit are cancelled in the transport and dropped without completing
    // their operations, unlike in CancelAll.
    ~Client() {
        Drop();
        platform::TheHttpTransport().SetOnActivity({});  // the loop it wakes may be gone at exit
    }

    AsyncOp<WebResponse> Start(const std::string& url, const WebRequestOptions& o, bool head) {
        AsyncOp<WebResponse> op;
        platform::HttpRequest r;
        r.url = url;
        r.head = head;
        r.connectTimeoutMs = o.connectTimeoutMs;
        r.timeoutMs = o.timeoutMs;
        r.followRedirects = o.followRedirects;
        // Values outside 0 to 5 go to the nearest end: 20 becomes 5 and -1 becomes 0.
        r.maxRedirects = std::clamp(o.maxRedirects, 0, 5);
        r.userAgent = Application::Identity().userAgent;
        for (const auto& [name, value] : o.headers) {
            // A line break would turn one entry into several header lines, and a colon in the name
            // would move the split: "a:b" with value "c" would read as "a" with value "b:c". One
            // bad entry fails the whole request before the transport sees it.
            if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
                Fail(op, url, "request header \"" + name + "\" is malformed");
                return op;
            }
            r.headers.emplace_back(name, value);
        }
        const platform::HttpTransport::Id id = ++lastId_;
        if (auto error = platform::TheHttpTransport().Start(id, r)) {
            Fail(op, url, *error);
            return op;
        }
        // Filing the request after the transport has started it works because outcomes reach this
        // class only through the transport's Poll.
        active_.emplace(id, Pending{op, url});
        EnsureHook();
        return op;
    }

    void Poll() {
        // Set-up failures are reported here, so they too complete on a later frame.
        auto failed = std::move(failed_);
        // The queue is taken over before anything completes, so a bad request started as a result
        // lands in the emptied failed_ and waits for the next Poll instead of growing the vector
        // being walked.
        failed_.clear();
        for (auto& [op, response] : failed) op.Complete(std::move(response));

        if (!active_.empty()) {
            platform::TheHttpTransport().Poll(
                [this](platform::HttpTransport::Id id, platform::HttpOutcome o) { Finish(id, std::move(o)); },
                [this](platform::HttpTransport::Id id, float p) {
                    if (auto it = active_.find(id); it != active_.end()) it->second.op.SetProgress(p);
                });
        }
        // A failure queued during this poll keeps the hook, since the next frame has to deliver
        // it. A hook_ of 0 means none is installed.
        if (active_.empty() && failed_.empty() && hook_) {
            FrameHooks::Remove(hook_);
            hook_ = 0;
        }
    }

    void CancelAll() {
        // Emptied before the first Complete, so a request started as a result goes into the new
        // map and is not cancelled by this loop.
        auto active = std::move(active_);
        active_.clear();
        for (auto& [id, pending] : active) {
            platform::TheHttpTransport().Cancel(id);
            WebResponse r;
            r.url = pending.url;
            r.error = "cancelled";
            pending.op.Complete(std::move(r));
        }
        // Delivers the failures still in failed_, which keep their own error text rather than
        // "cancelled", and removes the hook if nothing is left.
        Poll();
    }

    // Undelivered set-up failures count too, so PollOnce keeps the loop awake until they are
    // reported.
    size_t Active() const { return active_.size() + failed_.size(); }

    void WaitForActivity(int ms = 20) {
        // With only failures queued there is nothing to wait for, and Wait goes straight on to the
        // poll that delivers them.
        if (!active_.empty()) platform::TheHttpTransport().WaitForActivity(ms);
    }
    size_t Finished() const { return active_.empty() ? 0 : platform::TheHttpTransport().Finished(); }

private:
    struct Pending {
        AsyncOp<WebResponse> op;
        std::string url;
    };

    void Drop() {
        for (auto& [id, pending] : active_) platform::TheHttpTransport().Cancel(id);
        active_.clear();
    }

    void Fail(AsyncOp<WebResponse> op, const std::string& url, std::string error) {
        Log::Warning("WebRequest: " + error);
        WebResponse r;
        r.url = url;
        r.error = std::move(error);
        failed_.emplace_back(std::move(op), std::move(r));
        EnsureHook();
    }

    void Finish(platform::HttpTransport::Id id, platform::HttpOutcome o) {
        auto it = active_.find(id);
        if (it == active_.end()) return;
        // The entry leaves active_ before Complete, so Active() no longer counts it and requests
        // started from there find the map in a settled state.
        Pending pending = std::move(it->second);
        active_.erase(it);
        WebResponse r;
        r.status = o.status;
        r.headers = std::move(o.headers);
        r.body = std::move(o.body);
        r.url = o.url.empty() ? pending.url : std::move(o.url);
        // A transport error takes precedence over the status. Without one, 404 gives "HTTP 404"
        // with ok left false but headers and body still handed over, while 200 sets ok.
        if (!o.error.empty()) {
            r.error = std::move(o.error);
        } else if (r.status >= 400) {
            r.error = "HTTP " + std::to_string(r.status);
        } else {
            r.ok = true;
        }
        pending.op.Complete(std::move(r));
    }

    void EnsureHook() {
        // Re-added each time: a FrameHooks::Clear() elsewhere must not strand requests.
        FrameHooks::Remove(hook_);
        hook_ = FrameHooks::Add([] { WebRequest::PollOnce(); });
    }

    platform::HttpTransport::Id lastId_ = 0;
    std::map<platform::HttpTransport::Id, Pending> active_;
    std::vector<std::pair<AsyncOp<WebResponse>, WebResponse>> failed_;
    FrameHooks::Id hook_ = 0;
};

Client& TheClient() {
    static Client client;
    return client;
}

}  // namespace

std::optional<std::string> WebResponse::Header(const std::string& name) const {
    auto it = headers.find(Lower(name));
    if (it == headers.end()) return std::nullopt;
    return it->second;
}

AsyncOp<WebResponse> WebRequest::Get(const std::string& url, const WebRequestOptions& options) {
    return TheClient().Start(url, options, false);
}

AsyncOp<WebResponse> WebRequest::Head(const std::string& url, const WebRequestOptions& options) {
    return TheClient().Start(url, options, true);
}

void WebRequest::PollOnce() {
    // Asked before polling, because Poll may complete the last request and bring the count to 0.
    if (TheClient().Active() > 0) EngineLoop::KeepAwake();
    try {
        TheClient().Poll();
    } catch (const std::exception& e) {
        Log::Error(std::string("WebRequest: poll failed: ") + e.what());
    }
}

size_t WebRequest::Active() { return TheClient().Active(); }
size_t WebRequest::Finished() { return TheClient().Finished(); }
void WebRequest::WaitForActivity(int ms) { TheClient().WaitForActivity(ms); }

void WebRequest::CancelAll() { TheClient().CancelAll(); }

void WebRequest::Wait(const AsyncOp<WebResponse>& op) {
    // Each round waits up to 20 ms and then polls by hand, as the frame hook gets no turn while
    // this loop holds the thread.
    while (!op.IsDone()) {
        TheClient().WaitForActivity();
        PollOnce();
    }
}

WebResponse WebRequest::GetBlocking(const std::string& url, const WebRequestOptions& options) {
    auto op = Get(url, options);
    Wait(op);
    return op.Result();
}

WebResponse WebRequest::HeadBlocking(const std::string& url, const WebRequestOptions& options) {
    auto op = Head(url, options);
    Wait(op);
    return op.Result();
}

}  // namespace engine
