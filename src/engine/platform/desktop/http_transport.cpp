// The desktop's HTTP transport: libcurl's multi interface, stepped once per frame.
#include "engine/platform/http_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace engine::platform {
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

struct Transfer {
    HttpTransport::Id id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpOutcome outcome;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool failedInCallback = false;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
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
            if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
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

class CurlTransport final : public HttpTransport {
public:
    CurlTransport() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        // Several transfers at a time per server, the rest wait their turn inside
        // curl: a burst of a few hundred connections overflows a small server's
        // accept queue, and every refused handshake costs a second of retry.
        curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
        curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, 12L);
    }
    ~CurlTransport() override {
        for (auto& [easy, t] : active_) curl_multi_remove_handle(multi_, easy);
        active_.clear();
        if (multi_) curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    std::optional<std::string> Start(Id id, const HttpRequest& r) override {
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->outcome.url = r.url;
        t->easy = curl_easy_init();
        if (!t->easy || !multi_) return "cannot create a web request";
        CURL* e = t->easy;
        bool set = true;
        auto opt = [&](CURLcode rc) { set = set && rc == CURLE_OK; };
        opt(curl_easy_setopt(e, CURLOPT_URL, r.url.c_str()));
        opt(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
        opt(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        opt(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
        opt(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
        opt(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
        opt(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(0L, r.connectTimeoutMs)));
        opt(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(0L, r.timeoutMs)));
        opt(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L));
        opt(curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects)));
        opt(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));
        opt(curl_easy_setopt(e, CURLOPT_USERAGENT, r.userAgent.c_str()));
        // Loopback never goes through a proxy from the environment.
        opt(curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1"));
        opt(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer));
        opt(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody));
        opt(curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get()));
        opt(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader));
        opt(curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get()));
        if (r.head) opt(curl_easy_setopt(e, CURLOPT_NOBODY, 1L));
        for (const auto& [name, value] : r.headers) t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
        if (t->headers) opt(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers));
        if (!set) return "cannot set up the web request for " + r.url;
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) return "cannot start the web request for " + r.url;
        active_[e] = std::move(t);
        return std::nullopt;
    }

    void Poll(const Done& done, const Progress& progress) override {
        if (active_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Finish(msg->easy_handle, msg->data.result, done);
        }
        for (auto& [easy, t] : active_) {
            curl_off_t total = 0, now = 0;
            curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
            curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &now);
            if (total > 0) progress(t->id, static_cast<float>(static_cast<double>(now) / total));
        }
    }

    void Cancel(Id id) override {
        for (auto it = active_.begin(); it != active_.end(); ++it) {
            if (it->second->id != id) continue;
            curl_multi_remove_handle(multi_, it->first);
            active_.erase(it);
            return;
        }
    }

    std::size_t InFlight() const override { return active_.size(); }

    void WaitForActivity(int timeoutMs) override {
        if (!active_.empty()) curl_multi_poll(multi_, nullptr, 0, timeoutMs, nullptr);
    }

private:
    void Finish(CURL* easy, CURLcode result, const Done& done) {
        auto it = active_.find(easy);
        if (it == active_.end()) return;
        auto t = std::move(it->second);
        active_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        auto& o = t->outcome;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &o.status);
        if (char* effective = nullptr; curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
                                       effective) {
            o.url = effective;
        }
        if (result != CURLE_OK) {
            o.error = t->failedInCallback ? "out of memory while receiving"
                                          : (t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(result));
        }
        done(t->id, std::move(o));
    }

    CURLM* multi_ = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> active_;
};

}  // namespace

HttpTransport& TheHttpTransport() {
    static CurlTransport transport;
    return transport;
}

}  // namespace engine::platform
