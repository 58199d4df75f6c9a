#include "game/uikit/new_text.h"

namespace game {

void NewText::UseFitSettings(engine::TextGenerator& generator, const engine::TextGenerationSettings& settings) const {
  engine::TextGenerationSettings fixed = settings;
  fixed.resizeTextForBestFit = false;
  if (!settings.resizeTextForBestFit) {
    generator.Populate(text(), fixed);
    return;
  }
  // The whole text shows when every character of it, markup and line breaks aside, is on a line shown.
  for (int size = settings.resizeTextMaxSize; size >= settings.resizeTextMinSize; --size) {
    fixed.fontSize = static_cast<float>(size);
    generator.Populate(text(), fixed);
    if (generator.characterCountVisible() == generator.characterCount()) return;
  }
}

void NewText::GenerateText(engine::TextGenerator& generator, const engine::TextGenerationSettings& settings) const {
  UseFitSettings(generator, settings);
  visibleLines_ = generator.lineCount();
}

}  // namespace game
