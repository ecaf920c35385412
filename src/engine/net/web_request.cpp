/*
 * Runs HTTP requests on one curl multi handle without blocking the frame. Get and Head pass
 * through Client::Start, which fills a heap-held Transfer, files it in active_ under its curl
 * handle and returns an operation that is still pending. A frame hook then calls PollOnce, and
 * Client::Poll lets curl move data through OnHeader and OnBody into the response before Finish
 * judges the result and completes the operation. Set-up failures wait in failed_ for the next
 * Poll. The blocking calls turn the same loop by hand.
 */
#include "engine/net/web_request.h"
#include "engine/core/engine_loop.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(std::string s) {
    const char* ws = " \t\r\n";
    s.erase(0, s.find_first_not_of(ws));
    const auto end = s.find_last_not_of(ws);
    s.erase(end == std::string::npos ? 0 : end + 1);
    return s;
}

// One request with the curl objects it owns. Curl holds raw pointers to this struct (callback
// data, error buffer), so it has to stay at one address; it lives behind a unique_ptr, and moving
// that pointer between containers leaves the address alone.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    AsyncOp<WebResponse> op;
    WebResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool failedInCallback = false;

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list, which curl does
        // not copy.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    try {
        auto& body = t->response.body;
        if (body.empty()) {
            // One allocation for a body of announced size instead of repeated growth.
            curl_off_t announced = 0;
            // The announced size is a hint: with none, or with 256 MiB (268435456 bytes) and up,
            // the vector simply grows as data comes in. The cap keeps one header from demanding a
            // huge block up front.
            if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
                announced > 0 && announced < (curl_off_t{256} << 20)) {
                body.reserve(static_cast<size_t>(announced));
            }
        }
        body.insert(body.end(), data, data + n);
    } catch (...) {
        // An exception must not unwind through curl's C code, so it becomes a flag here; Finish
        // reads the flag to report memory trouble instead of curl's generic write error.
        t->failedInCallback = true;
        return 0;  // makes curl stop the transfer with a write error
    }
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    try {
        std::string line(data, n);
        if (line.rfind("HTTP/", 0) == 0) {
            t->response.headers.clear();  // a new answer in a redirect chain
        } else if (auto colon = line.find(':'); colon != std::string::npos) {
            // Splits at the first colon, so a value may hold more of them: "Date: 10:30" is stored
            // as "date" with "10:30". The blank line that ends the headers has no colon and is
            // skipped, and a repeated name keeps its last value.
            t->response.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
        }
    } catch (...) {
        t->failedInCallback = true;
        return 0;
    }
    return n;
}

class Client {
public:
    Client() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        // Several transfers at a time per server, the rest wait their turn inside
        // curl: a burst of a few hundred connections overflows a small server's
        // accept queue, and every refused handshake costs a second of retry.
        curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
        curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, 12L);
    }
    ~Client() {
        // Handles leave the multi handle first, then clear() frees them through ~Transfer, and the
        // multi handle goes last; curl wants this order.
        for (auto& [easy, t] : active_) curl_multi_remove_handle(multi_, easy);
        active_.clear();
        if (multi_) curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    AsyncOp<WebResponse> Start(const std::string& url, const WebRequestOptions& o, bool head) {
        auto t = std::make_unique<Transfer>();
        AsyncOp<WebResponse> op = t->op;
        t->response.url = url;
        t->easy = curl_easy_init();
        if (!t->easy || !multi_) {
            Fail(std::move(t), "cannot create a web request");
            return op;
        }
        CURL* e = t->easy;
        bool set = true;
        auto opt = [&](CURLcode rc) { set = set && rc == CURLE_OK; };
        opt(curl_easy_setopt(e, CURLOPT_URL, url.c_str()));
        opt(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
        opt(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        opt(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
        opt(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
        opt(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
        opt(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(0L, o.connectTimeoutMs)));
        opt(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(0L, o.timeoutMs)));
        opt(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, o.followRedirects ? 1L : 0L));
        // A request for 20 redirects gets 5, and a negative count gets 0; curl itself would read
        // -1 as unlimited.
        opt(curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::clamp(o.maxRedirects, 0, 5))));
        opt(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));
        opt(curl_easy_setopt(e, CURLOPT_USERAGENT, Application::Identity().userAgent.c_str()));
        // Loopback never goes through a proxy from the environment.
        opt(curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1"));
        opt(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer));
        opt(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody));
        opt(curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get()));
        opt(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader));
        opt(curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get()));
        if (head) opt(curl_easy_setopt(e, CURLOPT_NOBODY, 1L));
        for (const auto& [name, value] : o.headers) {
            // A line break in a name or value would start a further header line, and a colon in
            // the name would shift where the value begins, so such a header fails the whole
            // request.
            if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
                Fail(std::move(t), "request header \"" + name + "\" is malformed");
                return op;
            }
            t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
        }
        if (t->headers) opt(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers));
        if (!set) {
            Fail(std::move(t), "cannot set up the web request for " + url);
            return op;
        }
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            Fail(std::move(t), "cannot start the web request for " + url);
            return op;
        }
        // Keyed by the easy handle because that is what curl's completion message carries, which
        // lets Finish find the Transfer.
        active_[e] = std::move(t);
        EnsureHook();
        return op;
    }

    void Poll() {
        // Set-up failures are reported here, so they too complete on a later frame.
        auto failed = std::move(failed_);
        // The list was moved out first, so a request that fails while these complete lands in the
        // empty failed_ and waits for the next Poll.
        failed_.clear();
        for (auto& t : failed) t->op.Complete(std::move(t->response));

        if (!active_.empty()) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                // Finish takes copies of both fields: it removes the handle from the multi handle,
                // after which msg is no longer valid.
                Finish(msg->easy_handle, msg->data.result);
            }
            for (auto& [easy, t] : active_) {
                curl_off_t total = 0, now = 0;
                curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
                curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &now);
                // Progress moves only when the server announced a size: 500 of 1000 bytes gives
                // 0.5, while an unknown size, reported as 0 or below, leaves it as it was.
                if (total > 0) t->op.SetProgress(static_cast<float>(static_cast<double>(now) / total));
            }
        }
        if (active_.empty() && failed_.empty() && hook_) {
            FrameHooks::Remove(hook_);
            hook_ = 0;
        }
    }

    void CancelAll() {
        auto active = std::move(active_);
        active_.clear();
        for (auto& [easy, t] : active) {
            curl_multi_remove_handle(multi_, easy);
            t->response.ok = false;
            t->response.error = "cancelled";
            t->op.Complete(std::move(t->response));
        }
        // Delivers set-up failures still queued, which keep their own error text instead of
        // "cancelled", and drops the hook if nothing remains.
        Poll();
    }

    size_t Active() const { return active_.size() + failed_.size(); }

    void WaitForActivity() {
        // Waits up to 20 ms for socket activity. With nothing but queued failures there is nothing
        // to wait for, and it returns at once so that Poll can deliver them.
        if (!active_.empty()) curl_multi_poll(multi_, nullptr, 0, 20, nullptr);
    }

private:
    void Fail(std::unique_ptr<Transfer> t, std::string error) {
        Log::Warning("WebRequest: " + error);
        t->response.ok = false;
        t->response.error = std::move(error);
        failed_.push_back(std::move(t));
        EnsureHook();
    }

    void Finish(CURL* easy, CURLcode result) {
        auto it = active_.find(easy);
        if (it == active_.end()) return;
        // Ownership passes to this local, so the Transfer lives until the end of the function and
        // frees its curl handle after the last getinfo and the completion.
        auto t = std::move(it->second);
        active_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        auto& r = t->response;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (char* effective = nullptr; curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
                                       effective) {
            r.url = effective;
        }
        if (result != CURLE_OK) {
            r.ok = false;
            if (t->failedInCallback) {
                r.error = "out of memory while receiving";
            } else {
                r.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(result);
            }
        } else if (r.status >= 400) {
            // Curl counts an HTTP error page as a successful transfer, so 4xx and 5xx are turned
            // into failures here; the body stays available. A 302 with redirects turned off ends
            // up as ok.
            r.ok = false;
            r.error = "HTTP " + std::to_string(r.status);
        } else {
            r.ok = true;
        }
        t->op.Complete(std::move(r));
    }

    void EnsureHook() {
        // Re-added each time: a FrameHooks::Clear() elsewhere must not strand requests.
        FrameHooks::Remove(hook_);
        hook_ = FrameHooks::Add([] { WebRequest::PollOnce(); });
    }

    CURLM* multi_ = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> active_;
    std::vector<std::unique_ptr<Transfer>> failed_;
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
    if (TheClient().Active() > 0) EngineLoop::KeepAwake();
    try {
        TheClient().Poll();
    } catch (const std::exception& e) {
        Log::Error(std::string("WebRequest: poll failed: ") + e.what());
    }
}

size_t WebRequest::Active() { return TheClient().Active(); }

void WebRequest::CancelAll() { TheClient().CancelAll(); }

// The operation has to come from a request of this client; nothing in the loop would complete
// another one.
void WebRequest::Wait(const AsyncOp<WebResponse>& op) {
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
