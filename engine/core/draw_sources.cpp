/*
 * Keeps one process-wide list of draw sources, not owned and without duplicates, and draws them by
 * ascending order.
 */
#include "engine/core/draw_sources.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<DrawSource*>& Sources() {
  static std::vector<DrawSource*> s;
  return s;
}
}  // namespace

void DrawSources::Add(DrawSource* source) {
  auto& s = Sources();
  if (std::find(s.begin(), s.end(), source) == s.end()) s.push_back(source);
}

void DrawSources::Remove(DrawSource* source) { std::erase(Sources(), source); }

void DrawSources::DrawAll(DrawList& out, Vector2 outputSize) {
  // Sorting a copy leaves the registry in registration order for ties, and a Draw that registers
  // another source cannot invalidate this loop.
  std::vector<DrawSource*> ordered = Sources();
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const DrawSource* a, const DrawSource* b) { return a->drawOrder() < b->drawOrder(); });
  for (DrawSource* s : ordered) s->Draw(out, outputSize);
}

size_t DrawSources::count() { return Sources().size(); }

}  // namespace engine
