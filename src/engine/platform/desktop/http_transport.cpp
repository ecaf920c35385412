// The desktop's HTTP transport: libcurl's multi interface on a thread of its
// own. libcurl and the TLS libraries under it (two dozen of them) are loaded
// on the first request, not at start: a start from the disk never needs them.
#include "engine/platform/http_transport.h"

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace engine::platform {
namespace {

// The libcurl calls this transport makes, looked up once.
struct Curl {
    CURLcode (*global_init)(long);
    void (*global_cleanup)();
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_setopt)(CURLM*, CURLMoption, ...);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned, int, int*);
    CURLMcode (*multi_wakeup)(CURLM*);
};

// Loads libcurl; the reason when it cannot.
std::optional<std::string> LoadCurl(Curl& c, void*& library) {
    library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        return std::string("cannot load libcurl: ") + (why ? why : "not found");
    }
    bool found = true;
    auto get = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(library, name));
        found = found && fn;
    };
    get(c.global_init, "curl_global_init");
    get(c.global_cleanup, "curl_global_cleanup");
    get(c.easy_init, "curl_easy_init");
    get(c.easy_cleanup, "curl_easy_cleanup");
    get(c.easy_setopt, "curl_easy_setopt");
    get(c.easy_getinfo, "curl_easy_getinfo");
    get(c.easy_strerror, "curl_easy_strerror");
    get(c.slist_append, "curl_slist_append");
    get(c.slist_free_all, "curl_slist_free_all");
    get(c.multi_init, "curl_multi_init");
    get(c.multi_cleanup, "curl_multi_cleanup");
    get(c.multi_setopt, "curl_multi_setopt");
    get(c.multi_add_handle, "curl_multi_add_handle");
    get(c.multi_remove_handle, "curl_multi_remove_handle");
    get(c.multi_perform, "curl_multi_perform");
    get(c.multi_info_read, "curl_multi_info_read");
    get(c.multi_poll, "curl_multi_poll");
    get(c.multi_wakeup, "curl_multi_wakeup");
    if (found) return std::nullopt;
    dlclose(library);
    library = nullptr;
    return std::string("this libcurl is too old (7.68 or newer is needed)");
}

Curl api;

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

struct Transfer {
    HttpTransport::Id id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpOutcome outcome;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool failedInCallback = false;
    curl_off_t reported = -1;  // bytes at the last progress report

    ~Transfer() {
        if (easy) api.easy_cleanup(easy);
        if (headers) api.slist_free_all(headers);
    }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    try {
        auto& body = t->outcome.body;
        if (body.empty()) {
            // One allocation for a body of announced size instead of repeated growth.
            curl_off_t announced = 0;
            if (api.easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
                announced > 0 && announced < (curl_off_t{256} << 20)) {
                body.reserve(static_cast<size_t>(announced));
            }
        }
        body.insert(body.end(), data, data + n);
    } catch (...) {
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
            t->outcome.headers.clear();  // a new answer in a redirect chain
        } else if (auto colon = line.find(':'); colon != std::string::npos) {
            t->outcome.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
        }
    } catch (...) {
        t->failedInCallback = true;
        return 0;
    }
    return n;
}

// The transfers run on a thread of their own, which waits on their sockets: a
// connect, a request and an answer each move on the moment the network allows,
// instead of one step per frame. The main thread hands transfers over and
// collects finished ones in Poll; the thread owns the multi handle and every
// transfer while it runs.
class CurlTransport final : public HttpTransport {
public:
    ~CurlTransport() override {
        if (!multi_) return;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        api.multi_wakeup(multi_);
        worker_.join();
        for (auto& [easy, t] : running_) api.multi_remove_handle(multi_, easy);
        running_.clear();
        added_.clear();
        api.multi_cleanup(multi_);
        api.global_cleanup();
        // The library stays loaded: its atexit handlers may still run.
    }

    std::optional<std::string> Start(Id id, const HttpRequest& r) override {
        if (auto error = Open()) return error;
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->outcome.url = r.url;
        t->easy = api.easy_init();
        if (!t->easy) return "cannot create a web request";
        CURL* e = t->easy;
        bool set = true;
        auto opt = [&](CURLcode rc) { set = set && rc == CURLE_OK; };
        opt(api.easy_setopt(e, CURLOPT_URL, r.url.c_str()));
        opt(api.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
        opt(api.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        opt(api.easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
        opt(api.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
        opt(api.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
        opt(api.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(0L, r.connectTimeoutMs)));
        opt(api.easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(0L, r.timeoutMs)));
        opt(api.easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L));
        opt(api.easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects)));
        opt(api.easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));
        opt(api.easy_setopt(e, CURLOPT_USERAGENT, r.userAgent.c_str()));
        // Loopback never goes through a proxy from the environment.
        opt(api.easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1"));
        opt(api.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer));
        opt(api.easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody));
        opt(api.easy_setopt(e, CURLOPT_WRITEDATA, t.get()));
        opt(api.easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader));
        opt(api.easy_setopt(e, CURLOPT_HEADERDATA, t.get()));
        if (r.head) opt(api.easy_setopt(e, CURLOPT_NOBODY, 1L));
        for (const auto& [name, value] : r.headers)
            t->headers = api.slist_append(t->headers, (name + ": " + value).c_str());
        if (t->headers) opt(api.easy_setopt(e, CURLOPT_HTTPHEADER, t->headers));
        if (!set) return "cannot set up the web request for " + r.url;
        {
            std::lock_guard lock(mutex_);
            added_.push_back(std::move(t));
        }
        ids_.insert(id);
        api.multi_wakeup(multi_);
        return std::nullopt;
    }

    void Poll(const Done& done, const Progress& progress) override {
        if (ids_.empty()) return;
        std::vector<std::pair<Id, HttpOutcome>> finished;
        std::vector<std::pair<Id, float>> moved;
        {
            std::lock_guard lock(mutex_);
            finished.swap(finished_);
            moved.swap(progress_);
        }
        for (auto& [id, p] : moved)
            if (ids_.count(id)) progress(id, p);
        for (auto& [id, o] : finished)
            if (ids_.erase(id)) done(id, std::move(o));
    }

    void Cancel(Id id) override {
        if (!ids_.erase(id)) return;
        {
            std::lock_guard lock(mutex_);
            cancelled_.push_back(id);
        }
        api.multi_wakeup(multi_);
    }

    std::size_t InFlight() const override { return ids_.size(); }

    std::size_t Finished() const override {
        std::lock_guard lock(mutex_);
        return finished_.size();
    }

    void WaitForActivity(int timeoutMs) override {
        if (ids_.empty()) return;
        std::unique_lock lock(mutex_);
        finishedOne_.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)),
                              [this] { return !finished_.empty() || !progress_.empty(); });
    }

    void SetOnActivity(std::function<void()> onActivity) override {
        std::lock_guard lock(mutex_);
        onActivity_ = std::move(onActivity);
    }

private:
    // libcurl, its multi handle and the thread, on the first request.
    std::optional<std::string> Open() {
        if (multi_) return std::nullopt;
        if (!library_) {
            if (auto error = LoadCurl(api, library_)) return error;
            api.global_init(CURL_GLOBAL_DEFAULT);
        }
        multi_ = api.multi_init();
        if (!multi_) return "cannot create a web request";
        // Several transfers at a time per server, the rest wait their turn inside
        // curl: a burst of a few hundred connections overflows a small server's
        // accept queue, and every refused handshake costs a second of retry.
        api.multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
        api.multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, 12L);
        worker_ = std::thread([this] { Run(); });
        return std::nullopt;
    }

    // The worker: takes new and cancelled transfers, moves every transfer as far
    // as its sockets allow, hands finished ones over, then sleeps on the sockets.
    void Run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> added;
            std::vector<Id> cancelled;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                added.swap(added_);
                cancelled.swap(cancelled_);
            }
            for (auto& t : added) {
                CURL* easy = t->easy;
                if (api.multi_add_handle(multi_, easy) != CURLM_OK) {
                    t->outcome.error = "cannot start the web request for " + t->outcome.url;
                    Hand(t->id, std::move(t->outcome));
                    continue;
                }
                running_[easy] = std::move(t);
            }
            for (Id id : cancelled) {
                for (auto it = running_.begin(); it != running_.end(); ++it) {
                    if (it->second->id != id) continue;
                    api.multi_remove_handle(multi_, it->first);
                    running_.erase(it);
                    break;
                }
            }
            if (!running_.empty()) {
                int still = 0;
                api.multi_perform(multi_, &still);
                int left = 0;
                while (CURLMsg* msg = api.multi_info_read(multi_, &left))
                    if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
                std::vector<std::pair<Id, float>> moved;
                for (auto& [easy, t] : running_) {
                    curl_off_t total = 0, now = 0;
                    api.easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
                    api.easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &now);
                    if (total > 0 && now != t->reported) {
                        t->reported = now;
                        moved.emplace_back(t->id, static_cast<float>(static_cast<double>(now) / total));
                    }
                }
                if (!moved.empty()) {
                    std::lock_guard lock(mutex_);
                    progress_.insert(progress_.end(), moved.begin(), moved.end());
                }
            }
            // Sockets, curl's own timers and a wakeup from the main thread end the wait.
            api.multi_poll(multi_, nullptr, 0, running_.empty() ? 10000 : 1000, nullptr);
        }
    }

    void Finish(CURL* easy, CURLcode result) {
        auto it = running_.find(easy);
        if (it == running_.end()) return;
        auto t = std::move(it->second);
        running_.erase(it);
        api.multi_remove_handle(multi_, easy);
        auto& o = t->outcome;
        api.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &o.status);
        if (char* effective = nullptr; api.easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
                                       effective) {
            o.url = effective;
        }
        if (result != CURLE_OK) {
            o.error = t->failedInCallback ? "out of memory while receiving"
                                          : (t->errorBuffer[0] ? t->errorBuffer : api.easy_strerror(result));
        }
        Hand(t->id, std::move(o));
    }

    // A finished transfer goes to the main thread, and the frame waiting for it starts.
    void Hand(Id id, HttpOutcome o) {
        std::function<void()> wake;
        {
            std::lock_guard lock(mutex_);
            finished_.emplace_back(id, std::move(o));
            wake = onActivity_;
        }
        finishedOne_.notify_all();
        if (wake) wake();
    }

    void* library_ = nullptr;
    CURLM* multi_ = nullptr;
    std::thread worker_;
    // The worker's own.
    std::map<CURL*, std::unique_ptr<Transfer>> running_;
    // The main thread's own: transfers started and not yet finished or cancelled.
    std::set<Id> ids_;
    // Shared, under the mutex.
    mutable std::mutex mutex_;
    std::condition_variable finishedOne_;
    bool stopping_ = false;
    std::vector<std::unique_ptr<Transfer>> added_;
    std::vector<Id> cancelled_;
    std::vector<std::pair<Id, HttpOutcome>> finished_;
    std::vector<std::pair<Id, float>> progress_;
    std::function<void()> onActivity_;
};

}  // namespace

HttpTransport& TheHttpTransport() {
    static CurlTransport transport;
    return transport;
}

}  // namespace engine::platform
