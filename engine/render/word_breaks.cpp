#include "engine/render/word_breaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

#include "engine/render/utf8.h"

namespace engine {

std::optional<std::vector<std::size_t>> ThaiWordStarts(std::string_view text) {
  // Made once: building a breaker loads its dictionary. Text is laid out on one thread.
  static const std::unique_ptr<icu::BreakIterator> breaker = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createLineInstance(icu::Locale("th"), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  if (!breaker) return std::nullopt;

  // UTF-16 index -> byte offset, for every code point start and the end.
  std::vector<std::size_t> byteAt;
  for (const DecodedCodePoint& cp : DecodeUtf8(text)) {
    byteAt.push_back(cp.offset);
    if (cp.value > 0xFFFF) byteAt.push_back(cp.offset);
  }
  byteAt.push_back(text.size());

  const icu::UnicodeString utf16 =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  breaker->setText(utf16);
  std::vector<std::size_t> starts;
  for (int32_t at = breaker->next(); at != icu::BreakIterator::DONE; at = breaker->next()) {
    const auto index = static_cast<std::size_t>(at);
    if (index > 0 && index < byteAt.size() - 1) starts.push_back(byteAt[index]);
  }
  return starts;
}

}  // namespace engine
