/*
 * Prepares the boxes of one step for ForEachPair. Build picks a cell size, lists each box under
 * the cells it covers or sets it aside as oversized, then groups the entries by bucket.
 * ForEachPair reads what the last Build left behind, so Build has to run first.
 */
#include "engine/physics/broad_phase.h"

#include <cmath>
#include <utility>

namespace engine::physics {

namespace {
// A box covering more cells than this is compared with every box instead (a wide damage zone among bullets).
constexpr int64_t kMaxCellsPerBox = 64;
constexpr float kMinCellSize = 0.01f;
}  // namespace

uint32_t GridBroadPhase::BucketOf(Cell c) const {
  // The casts through uint32_t keep a negative z from sign-extending over the x half of the key.
  const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) | static_cast<uint32_t>(c.z);
  return static_cast<uint32_t>(((key * 0x9E3779B97F4A7C15ull) >> 32) & bucketMask_);
}

void GridBroadPhase::Build(const std::vector<Bounds>& boxes) {
  const size_t n = boxes.size();
  boxes_.resize(n);
  isOversized_.assign(n, false);
  oversized_.clear();
  entries_.clear();

  double widthSum = 0;
  for (size_t i = 0; i < n; ++i) {
    boxes_[i] = {boxes[i].min(), boxes[i].max()};
    widthSum += std::max(boxes_[i].hi.x - boxes_[i].lo.x, boxes_[i].hi.z - boxes_[i].lo.z);
  }
  const double mean = n ? widthSum / static_cast<double>(n) : 1.0;
  // Boxes that are all points have mean 0; the minimum keeps the division finite.
  inverseCellSize_ = 1.0f / (std::isfinite(mean) ? std::max(kMinCellSize, static_cast<float>(mean)) : 1.0f);

  for (size_t i = 0; i < n; ++i) {
    const Cell lo = CellOf(boxes_[i].lo.x, boxes_[i].lo.z);
    const Cell hi = CellOf(boxes_[i].hi.x, boxes_[i].hi.z);
    // 8 x 8 cells (64) still go into the grid, 9 x 8 (72) do not.
    const int64_t cells = (int64_t{hi.x} - lo.x + 1) * (int64_t{hi.z} - lo.z + 1);
    const auto box = static_cast<uint32_t>(i);
    if (cells > kMaxCellsPerBox) {
      isOversized_[i] = true;
      oversized_.push_back(box);
      continue;
    }
    for (int32_t x = lo.x; x <= hi.x; ++x)
      for (int32_t z = lo.z; z <= hi.z; ++z) entries_.push_back({{x, z}, box, 0});
  }

  // Counting sort of the entries into a power-of-two number of buckets.
  size_t buckets = 16;
  while (buckets < entries_.size() * 2) buckets *= 2;
  bucketMask_ = static_cast<uint32_t>(buckets - 1);
  cursor_.assign(buckets, 0);
  for (Entry& e : entries_) {
    e.bucket = BucketOf(e.cell);
    ++cursor_[e.bucket];
  }
  uint32_t start = 0;
  // Turns counts into start positions: 2, 0, 3 become 0, 2, 2.
  for (uint32_t& c : cursor_) start += std::exchange(c, start);
  sorted_.resize(entries_.size());
  for (const Entry& e : entries_) sorted_[cursor_[e.bucket]++] = e;
}

}  // namespace engine::physics
