// The system clipboard. With a window open the text goes to the desktop's clipboard; headless (no video
// subsystem) it is kept for this program run, so that copying still works for the program itself and its tests.
#pragma once

#include <string>

namespace engine::Clipboard {

void SetText(const std::string& text);
std::string GetText();

}  // namespace engine::Clipboard
