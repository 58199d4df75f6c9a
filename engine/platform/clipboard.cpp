/*
 * Each text is also kept in memory, for GetText to return without video or when the desktop holds
 * none.
 */
#include "engine/platform/clipboard.h"

#include <SDL.h>

namespace engine::Clipboard {

namespace {
std::string g_kept;  // the headless clipboard
}  // namespace

void SetText(const std::string& text) {
  g_kept = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(text.c_str());
}

std::string GetText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return g_kept;
  char* text = SDL_GetClipboardText();
  std::string copy = text ? text : "";
  // SDL allocates the text; the caller frees it.
  SDL_free(text);
  return copy;
}

}  // namespace engine::Clipboard
