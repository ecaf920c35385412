// The browser build's HTTP transport: the page's fetch(). Answers arrive from
// the page's event loop between frames; Poll hands them over. What the desktop
// treats as failures stays a failure here: no answer (refused, a bad address, a
// blocked cross-origin answer), a time-out, a body cut short.
#include "engine/platform/http_transport.h"

#include <emscripten.h>

#include <cstdlib>
#include <set>
#include <sstream>

namespace engine::platform {
namespace {

// The page calls back through plain C functions that carry no object, so they find the transport
// here. It is null before the transport is built and after it is destroyed; an answer arriving
// then is dropped.
class FetchTransport;
FetchTransport* g_transport = nullptr;

// id is a double: JavaScript numbers hold every id a session can reach.
EM_JS(void, gq_fetch_start, (double id, const char* url, int head, const char* headerLines, int connectMs, int totalMs, int follow), {
    const target = UTF8ToString(url);
    const headers = new Headers();
    for (const line of UTF8ToString(headerLines).split("\n")) {
        // Only the first colon splits, so "a:b:c" gives name "a" and value "b:c". A line without a
        // name, such as the empty one after the last line break, is skipped, and a header that
        // Headers rejects is left out while the request goes on.
        const colon = line.indexOf(":");
        if (colon > 0) try { headers.append(line.slice(0, colon), line.slice(colon + 1)); } catch (e) {}
    }
    const all = Module.geoquizFetches || (Module.geoquizFetches = new Map());
    const ctl = new AbortController();
    const entry = { ctl: ctl, why: "" };
    all.set(id, entry);
    const abort = (why) => { entry.why = why; ctl.abort(); };
    if (totalMs > 0) entry.total = setTimeout(() => abort("Operation timed out after " + totalMs + " milliseconds"), totalMs);
    if (connectMs > 0) entry.connect = setTimeout(() => abort("Connection timed out after " + connectMs + " milliseconds"), connectMs);
    const text = (s) => { const n = lengthBytesUTF8(s) + 1; const p = _malloc(n); stringToUTF8(s, p, n); return p; };
    const finish = (status, where, headerText, bytes, error) => {
        clearTimeout(entry.total); clearTimeout(entry.connect);
        if (all.get(id) !== entry) return;  // cancelled
        all.delete(id);
        const n = bytes ? bytes.length : 0;
        const body = n ? _malloc(n) : 0;
        if (n) HEAPU8.set(bytes, body);
        _geoquiz_fetch_done(id, status, text(where), text(headerText), body, n, text(error));
    };
    fetch(target, { method: head ? "HEAD" : "GET", headers: headers, redirect: follow ? "follow" : "manual",
                    signal: ctl.signal, cache: "no-store", credentials: "omit" })
        .then(async (r) => {
            clearTimeout(entry.connect);
            if (r.type === "opaqueredirect") { finish(0, target, "", null, "redirect not followed"); return; }
            let headerText = "";
            r.headers.forEach((v, k) => { headerText += k + ":" + v + "\n"; });
            const announced = Number(r.headers.get("content-length")) || 0;
            const chunks = [];
            let got = 0;
            if (!head && r.body) {
                // Read piece by piece so that progress can be reported. If the connection breaks
                // midway, read() rejects and the catch below reports status 0 without the partial
                // body.
                const reader = r.body.getReader();
                for (;;) {
                    const step = await reader.read();
                    if (step.done) break;
                    chunks.push(step.value);
                    got += step.value.length;
                    // With 1000 bytes announced and 250 read this reports 0.25. The cap is needed
                    // because fetch hands over decompressed bytes while content-length counts
                    // compressed ones, so got can pass announced. Without that header no progress
                    // is sent.
                    if (announced > 0 && all.get(id) === entry) _geoquiz_fetch_progress(id, Math.min(1, got / announced));
                }
            }
            const bytes = new Uint8Array(got);
            let at = 0;
            for (const c of chunks) { bytes.set(c, at); at += c.length; }
            finish(r.status, r.url || target, headerText, bytes, "");
        })
        .catch((e) => finish(0, target, "", null, entry.why || ("Could not reach " + target + ": " + ((e && e.message) || e))));
});

// The entry leaves the map before the abort: aborting makes the fetch reject, and finish then
// finds no entry for the id and reports nothing.
EM_JS(void, gq_fetch_cancel, (double id), {
    const all = Module.geoquizFetches;
    const entry = all && all.get(id);
    if (!entry) return;
    all.delete(id);
    clearTimeout(entry.total); clearTimeout(entry.connect);
    entry.ctl.abort();
});

// Queues what the page delivers between frames and passes it on when polled. An id stays in
// inFlight_ from Start until Poll delivers its outcome or Cancel removes it, and queued items
// whose id is gone are discarded.
class FetchTransport final : public HttpTransport {
public:
    FetchTransport() { g_transport = this; }
    ~FetchTransport() override { g_transport = nullptr; }

    // Never returns an error itself: a bad address or refused connection comes back later as an
    // outcome with status 0 and an error text.
    std::optional<std::string> Start(Id id, const HttpRequest& r) override {
        // The browser sets the user agent and caps redirects itself.
        std::string lines;
        for (const auto& [name, value] : r.headers) lines += name + ":" + value + "\n";
        // A time-out of 0 sets no timer. With followRedirects off, a redirect ends as the failure
        // "redirect not followed" with status 0, because fetch hides the real answer.
        gq_fetch_start(static_cast<double>(id), r.url.c_str(), r.head ? 1 : 0, lines.c_str(),
                       static_cast<int>(r.connectTimeoutMs), static_cast<int>(r.timeoutMs), r.followRedirects ? 1 : 0);
        inFlight_.insert(id);
        return std::nullopt;
    }

    void Poll(const Done& done, const Progress& progress) override {
        // Both queues are moved out first, so callbacks that start or cancel requests do not touch
        // the lists being walked. Progress goes before outcomes, since delivering an outcome
        // erases its id and would make the last progress of that request look stale.
        auto finished = std::move(finished_);
        finished_.clear();
        auto moved = std::move(progress_);
        progress_.clear();
        for (auto& [id, p] : moved)
            if (inFlight_.count(id)) progress(id, p);
        for (auto& [id, outcome] : finished) {
            // An answer may be cancelled after it was queued, even by a done callback earlier in
            // this loop; its id is then gone and the outcome is dropped.
            if (!inFlight_.erase(id)) continue;
            done(id, std::move(outcome));
        }
    }

    void Cancel(Id id) override {
        // If the answer is already queued, the page has no entry left to abort and just the erase
        // matters: it makes Poll discard the outcome.
        if (inFlight_.erase(id)) gq_fetch_cancel(static_cast<double>(id));
    }

    std::size_t InFlight() const override { return inFlight_.size(); }

    // The answers need the page's event loop, which a waiting main thread holds up.
    void WaitForActivity(int) override {}

    void Arrived(Id id, HttpOutcome o) { finished_.emplace_back(id, std::move(o)); }
    void Progressed(Id id, float p) { progress_.emplace_back(id, p); }

private:
    std::set<Id> inFlight_;
    std::vector<std::pair<Id, HttpOutcome>> finished_;
    std::vector<std::pair<Id, float>> progress_;
};

// Splits each line at its first colon, so "date:Mon 10:30" gives "date" and "Mon 10:30". Names
// come from fetch's Headers in lower case, which the lookup in WebResponse::Header depends on.
std::map<std::string, std::string> ParseHeaders(const char* text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (auto colon = line.find(':'); colon != std::string::npos) out[line.substr(0, colon)] = line.substr(colon + 1);
    }
    return out;
}

}  // namespace

HttpTransport& TheHttpTransport() {
    static FetchTransport transport;
    return transport;
}

}  // namespace engine::platform

// Called by the page's fetch callbacks; every pointer was malloc'ed there.
extern "C" EMSCRIPTEN_KEEPALIVE void geoquiz_fetch_done(double id, int status, char* url, char* headers,
                                                        unsigned char* body, int size, char* error) {
    using namespace engine::platform;
    // Everything is copied before the buffers are freed, and they are freed even when no transport
    // is left to take the outcome. An empty body arrives as a null pointer with size 0, which free
    // accepts.
    HttpOutcome o;
    o.status = status;
    o.url = url;
    o.headers = ParseHeaders(headers);
    if (size > 0) o.body.assign(body, body + size);
    o.error = error;
    std::free(url);
    std::free(headers);
    std::free(body);
    std::free(error);
    if (g_transport) g_transport->Arrived(static_cast<HttpTransport::Id>(id), std::move(o));
}

// Runs for each piece read, so several values for one id can queue up between polls; Poll passes
// them on in order.
extern "C" EMSCRIPTEN_KEEPALIVE void geoquiz_fetch_progress(double id, float p) {
    using namespace engine::platform;
    if (g_transport) g_transport->Progressed(static_cast<HttpTransport::Id>(id), p);
}
