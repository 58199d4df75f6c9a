// Broad phase: finds the pairs of boxes that intersect without testing all pairs. Each box is entered in every
// cell of a uniform x/z grid that it covers; two boxes are compared only when they share a cell, and a pair is
// reported from one cell only (the one holding the low x/z corner of their overlap). The cell size follows the
// boxes' mean width; boxes covering too many cells are compared with every box instead.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/shape.h"

namespace engine::physics {

class GridBroadPhase {
 public:
  // Takes the boxes of one step.
  void Build(const std::vector<Bounds>& boxes);

  // Calls fn(i, j), i < j, once for every pair of intersecting boxes, in an order fixed by the boxes.
  template <class Fn>
  void ForEachPair(Fn&& fn) const;

 private:
  struct Cell {
    int32_t x, z;
    bool operator==(const Cell&) const = default;
  };
  struct Entry {
    Cell cell;
    uint32_t box;
    uint32_t bucket;
  };
  // Corners rather than centre and extents: the overlap test and the owning cell then agree to the last bit.
  struct Box {
    Vector3 lo, hi;
    // Without early outs: the outcome of each comparison is unpredictable, so branches would cost more.
    bool Intersects(const Box& o) const {
      return (lo.x <= o.hi.x) & (o.lo.x <= hi.x) & (lo.y <= o.hi.y) & (o.lo.y <= hi.y) & (lo.z <= o.hi.z) &
             (o.lo.z <= hi.z);
    }
  };
  Cell CellOf(float x, float z) const { return {CellIndex(x), CellIndex(z)}; }
  int32_t CellIndex(float v) const {
    float c = std::floor(v * inverseCellSize_);
    if (!(c >= -kCellLimit)) c = -kCellLimit;  // also catches NaN
    if (c > kCellLimit) c = kCellLimit;
    return static_cast<int32_t>(c);
  }
  uint32_t BucketOf(Cell c) const;

  // Cell coordinates are kept in this range, so far-away or broken positions still map to a cell.
  static constexpr float kCellLimit = 1 << 30;

  std::vector<Box> boxes_;
  float inverseCellSize_ = 1;
  uint32_t bucketMask_ = 0;
  std::vector<Entry> entries_;
  std::vector<Entry> sorted_;  // entries_ grouped by bucket
  std::vector<uint32_t> cursor_;  // scratch of the counting sort: where the next entry of each bucket goes
  std::vector<uint32_t> oversized_;
  std::vector<bool> isOversized_;
};

template <class Fn>
void GridBroadPhase::ForEachPair(Fn&& fn) const {
  const std::vector<Box>& boxes = boxes_;
  for (size_t p = 0; p < sorted_.size(); ++p) {
    const Entry& e = sorted_[p];
    for (size_t q = p + 1; q < sorted_.size() && sorted_[q].bucket == e.bucket; ++q) {
      const Entry& f = sorted_[q];
      if (!(f.cell == e.cell)) continue;  // another cell hashed into the same bucket
      const Box& A = boxes[e.box];
      const Box& B = boxes[f.box];
      if (!A.Intersects(B)) continue;
      const Cell owner = CellOf(std::max(A.lo.x, B.lo.x), std::max(A.lo.z, B.lo.z));
      if (!(owner == e.cell)) continue;  // reported from another cell
      fn(std::min(e.box, f.box), std::max(e.box, f.box));
    }
  }
  for (size_t k = 0; k < oversized_.size(); ++k) {
    const uint32_t big = oversized_[k];
    for (uint32_t other = 0; other < static_cast<uint32_t>(boxes.size()); ++other) {
      if (other == big || (isOversized_[other] && other < big)) continue;  // big pairs once
      if (boxes[big].Intersects(boxes[other])) fn(std::min(big, other), std::max(big, other));
    }
  }
}

}  // namespace engine::physics
