#pragma once
// Small helpers the standard popups share: their texts come from the term
// tables by key, their frame shows a title, and outside addresses are offered
// only when the settings name a real one.
#include <string>

namespace engine {
class Button;
class GameObject;
}

namespace quiz::popup_text {

// The term in the game's language; the key itself when no table has it.
std::string Term(const std::string& key);
// `text` with every "{{name}}" replaced by `value`.
std::string Fill(std::string text, const std::string& name, const std::string& value);
// Sets the text of the Text at `path` under `root` (or `root` itself for "").
void SetText(engine::GameObject* root, const std::string& path, const std::string& text);
// The open popup frame's title.
void SetFrameTitle(const std::string& text);
void PlaySound(const std::string& name);
// An http(s) address that is not one of the placeholders the settings ship with
// (example.com and its subdomains, which include geoquiz.example.com).
bool IsRealAddress(const std::string& url);
// The game's store page (the settings' gpAppUrl, else appStoreUrl) when it is a
// real address a rating can be left at; empty otherwise.
std::string StoreAddress();
void Show(engine::GameObject* o, bool shown);
void Show(engine::Button* b, bool shown);

}  // namespace quiz::popup_text
