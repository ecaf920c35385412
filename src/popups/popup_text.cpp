/*
 * Small helpers the popups share for looking up and filling texts, setting labels and the frame
 * title, playing sounds, choosing a store link and showing or hiding objects. Most tolerate a
 * missing target by doing nothing, so pages need no checks of their own.
 */
#include "popups/popup_text.h"

#include <algorithm>
#include <cctype>

#include "core/game_controller.h"
#include "core/sounds_controller.h"
#include "engine/core/game_object.h"
#include "engine/services/rate_prompt.h"
#include "engine/services/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "popups/generic_popup_controller.h"

namespace quiz::popup_text {

std::string Term(const std::string& key) {
    // An unknown key comes back as the text itself, so a missing term shows up on screen as its
    // key.
    return engine::Translation::Has(key) ? engine::Translation::Get(key) : key;
}

std::string Fill(std::string text, const std::string& name, const std::string& value) {
    const std::string mark = "{{" + name + "}}";
    // The search resumes after the inserted value, so a value that contains the mark is not
    // expanded again and cannot loop forever.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

void SetText(engine::GameObject* root, const std::string& path, const std::string& text) {
    if (!root) return;
    engine::GameObject* o = path.empty() ? root : root->Find(path);
    if (!o) return;
    if (auto* t = o->GetComponent<engine::Text>()) t->SetText(text);
}

void SetFrameTitle(const std::string& text) {
    if (auto* popups = GenericPopupController::Current(); popups && popups->container) popups->container->SetTitle(text);
}

void PlaySound(const std::string& name) {
    // The qualifier matters: a bare PlaySound would call this function again without end.
    quiz::PlaySound(name);
}

bool IsRealAddress(const std::string& url) {
    if (!engine::RatePrompt::IsOpenableUrl(url)) return false;
    const std::size_t start = url.find("://");
    if (start == std::string::npos) return false;
    std::string host = url.substr(start + 3);
    host = host.substr(0, host.find_first_of("/:?#"));
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values.
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host.empty()) return false;
    for (const std::string placeholder : {"example.com", "example.org", "example.net"}) {
        if (host == placeholder) return false;
        // Matches subdomains with their dot: for a 13-character host and an 11-character
        // placeholder the comparison starts at 13 - 11 - 1 = 1. A longer name that merely ends in
        // the same letters is not rejected.
        if (host.size() > placeholder.size() &&
            host.compare(host.size() - placeholder.size() - 1, std::string::npos, "." + placeholder) == 0)
            return false;
    }
    return true;
}

std::string StoreAddress() {
    GameController* gc = GameController::Instance();
    if (!gc || !gc->IsSettingsReady()) return {};
    for (const std::string& url : {gc->GpAppUrl(), gc->AppStoreUrl()})
        if (IsRealAddress(url)) return url;
    return {};
}

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void Show(engine::Button* b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
}

}  // namespace quiz::popup_text
