#include "engine/services/clipboard.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/display.h"

namespace engine {

namespace {
std::string& Kept() {
    static std::string text;
    return text;
}
}  // namespace

bool Clipboard::SetText(const std::string& text) {
    Kept() = text;
    if (Display::backend() != "window") return true;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("Clipboard: the system clipboard refused the text: ") + SDL_GetError());
        return false;
    }
    return true;
}

const std::string& Clipboard::Text() { return Kept(); }

void Clipboard::Clear() { Kept().clear(); }

}  // namespace engine
