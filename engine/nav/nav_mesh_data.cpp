#include "engine/nav/nav_mesh_data.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/nav/nav_internal.h"

namespace engine {

using nav_detail::FromDetour;
using nav_detail::ToDetour;

namespace {

// Recast reports problems through its context; ours sends them to the engine log. Timers stay off: the bake
// reads no clock.
class BakeLog : public rcContext {
 public:
  BakeLog() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    const std::string text = "navigation bake: " + std::string(msg, static_cast<size_t>(len));
    if (category == RC_LOG_ERROR)
      Debug::LogError(text);
    else if (category == RC_LOG_WARNING)
      Debug::LogWarning(text);
  }
};

template <class T, void (*Free)(T*)>
struct RecastFree {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Detour keeps up to this many search nodes for a path or nearest-point query.
constexpr int kQueryNodes = 2048;

// The floor as Recast's flat arrays, every triangle turned to face up (Recast walks on the upper side only).
struct FloorSoup {
  std::vector<float> verts;
  std::vector<int> tris;
};

FloorSoup MakeSoup(const std::vector<Vector3>& corners) {
  FloorSoup soup;
  soup.verts.reserve(corners.size() * 3);
  soup.tris.reserve(corners.size());
  for (size_t i = 0; i + 2 < corners.size(); i += 3) {
    Vector3 a = corners[i], b = corners[i + 1], c = corners[i + 2];
    if (Vector3::Cross(b - a, c - a).y < 0) std::swap(b, c);
    for (Vector3 v : {a, b, c}) {
      soup.tris.push_back(static_cast<int>(soup.verts.size() / 3));
      soup.verts.insert(soup.verts.end(), {v.x, v.y, v.z});
    }
  }
  return soup;
}

bool SettingsUsable(const NavBuildSettings& s) {
  return s.agentRadius >= 0 && s.agentHeight > 0 && s.maxClimb >= 0 && s.maxSlopeDegrees > 0 &&
         s.maxSlopeDegrees < 90 && s.cellSize > 0 && s.cellHeight > 0;
}

rcConfig MakeConfig(const NavBuildSettings& s, const FloorSoup& soup) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlopeDegrees;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - 1e-4f));
  cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.cellSize * 6;
  cfg.detailSampleMaxError = s.cellHeight;
  rcCalcBounds(soup.verts.data(), static_cast<int>(soup.verts.size() / 3), cfg.bmin, cfg.bmax);
  // A voxel's walkable top sits one cell above the bottom of the cell its floor falls in. Starting the grid
  // just under one cell below the lowest floor puts that top at the floor's own height, not a cell above it.
  cfg.bmin[1] -= s.cellHeight * 0.99f;
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// Obstacles leave holes in the walkable area before it is eroded, so the erosion keeps agents off them too.
void MarkObstacles(rcContext& ctx, const NavBuildInput& input, rcCompactHeightfield& chf) {
  const float below = input.settings.cellHeight;  // reach the floor voxel under a box resting on the floor
  for (const NavBox& box : input.boxes) {
    float lo[3], hi[3];
    ToDetour(box.center - box.halfExtents, lo);
    ToDetour(box.center + box.halfExtents, hi);
    lo[1] -= below;
    rcMarkBoxArea(&ctx, lo, hi, RC_NULL_AREA, chf);
  }
  for (const NavCylinder& cyl : input.cylinders) {
    float base[3];
    ToDetour(cyl.base, base);
    base[1] -= below;
    // Recast marks the cells whose centres lie inside; half a cell more covers every cell the cylinder touches.
    rcMarkCylinderArea(&ctx, base, cyl.radius + chf.cs * 0.5f, cyl.height + below, RC_NULL_AREA, chf);
  }
}

}  // namespace

NavBuildInput& NavBuildInput::AddFloorRect(float minX, float minZ, float maxX, float maxZ, float y) {
  floorTriangles.insert(floorTriangles.end(), {{minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ},
                                               {minX, y, minZ}, {maxX, y, maxZ}, {maxX, y, minZ}});
  return *this;
}

NavMeshData::NavMeshData() = default;
NavMeshData::~NavMeshData() = default;
NavMeshData::NavMeshData(NavMeshData&&) noexcept = default;
NavMeshData& NavMeshData::operator=(NavMeshData&&) noexcept = default;

void NavMeshData::Clear() { impl_.reset(); }
bool NavMeshData::isBaked() const { return impl_ != nullptr; }
int NavMeshData::polygonCount() const { return impl_ ? impl_->polygonCount : 0; }

bool NavMeshData::Bake(const NavBuildInput& input) {
  Clear();
  settings_ = input.settings;
  if (input.floorTriangles.size() < 3 || input.floorTriangles.size() % 3 != 0) {
    Debug::LogError("navigation bake: the floor needs whole triangles (three corners each)");
    return false;
  }
  if (!SettingsUsable(settings_)) {
    Debug::LogError("navigation bake: the build settings are out of range");
    return false;
  }
  BakeLog ctx;
  const FloorSoup soup = MakeSoup(input.floorTriangles);
  const int nverts = static_cast<int>(soup.verts.size() / 3);
  const int ntris = static_cast<int>(soup.tris.size() / 3);
  rcConfig cfg = MakeConfig(settings_, soup);

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), nverts, soup.tris.data(), ntris,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), areas.data(), ntris, *solid,
                            cfg.walkableClimb))
    return false;
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactHeightfield chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
  solid.reset();
  MarkObstacles(ctx, input, *chf);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
  if (!rcBuildDistanceField(&ctx, *chf)) return false;
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

  ContourSet contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return false;
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return false;
  PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return false;
  if (pmesh->npolys == 0) {
    Debug::LogError("navigation bake: nothing on the floor is walkable");
    return false;
  }
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? nav_detail::kWalkableFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = settings_.agentHeight;
  params.walkableRadius = settings_.agentRadius;
  params.walkableClimb = settings_.maxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    Debug::LogError("navigation bake: Detour refused the mesh (too many vertices?)");
    return false;
  }

  auto impl = std::make_unique<Impl>();
  impl->mesh.reset(dtAllocNavMesh());
  if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);  // the mesh owns the data only once init succeeded
    Debug::LogError("navigation bake: the Detour mesh could not be set up");
    return false;
  }
  impl->query.reset(dtAllocNavMeshQuery());
  if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kQueryNodes))) {
    Debug::LogError("navigation bake: the Detour query could not be set up");
    return false;
  }
  impl->filter.setIncludeFlags(nav_detail::kWalkableFlag);
  impl->filter.setExcludeFlags(0);
  impl->polygonCount = pmesh->npolys;
  impl_ = std::move(impl);
  return true;
}

dtPolyRef NavMeshData::Impl::Nearest(Vector3 pos, Vector3 halfExtents, float nearest[3], dtPolyRef hint) const {
  float center[3], half[3];
  ToDetour(pos, center);
  ToDetour(halfExtents, half);
  // A point over the hinted polygon within a step's height of it is at distance 0 by Detour's measure: no
  // polygon is nearer.
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  bool over = false;
  if (hint && dtStatusSucceed(mesh->getTileAndPolyByRef(hint, &tile, &poly)) &&
      dtStatusSucceed(query->closestPointOnPoly(hint, center, nearest, &over)) && over &&
      std::fabs(nearest[1] - center[1]) <= tile->header->walkableClimb && std::fabs(nearest[1] - center[1]) <= half[1])
    return hint;
  dtPolyRef ref = 0;
  // Detour measures every polygon in the box, and a wide box on an open floor holds many. Most positions asked
  // about lie on the mesh, so a narrow box (same height) is tried first. Its answer stands when it lies within
  // the narrow half-width: every polygon outside that box is farther away by Detour's measure too.
  constexpr float kNarrow = 0.25f;
  if (half[0] > kNarrow || half[2] > kNarrow) {
    const float narrow[3] = {std::min(half[0], kNarrow), half[1], std::min(half[2], kNarrow)};
    if (dtStatusSucceed(query->findNearestPoly(center, narrow, &filter, &ref, nearest)) && ref &&
        (FromDetour(nearest) - pos).sqrMagnitude() <= kNarrow * kNarrow)
      return ref;
    ref = 0;
  }
  if (dtStatusFailed(query->findNearestPoly(center, half, &filter, &ref, nearest))) return 0;
  return ref;
}

dtPolyRef NavMeshData::Impl::NearestWithin(Vector3 pos, float maxDistance, float nearest[3]) const {
  if (!(maxDistance >= 0)) return 0;
  // Detour searches a box and ranks by its own measure; the true distance decides.
  const dtPolyRef ref = Nearest(pos, {maxDistance, maxDistance, maxDistance}, nearest);
  if (!ref || (FromDetour(nearest) - pos).sqrMagnitude() > maxDistance * maxDistance) return 0;
  return ref;
}

std::optional<Vector3> NavMeshData::SamplePosition(Vector3 position, float maxDistance) const {
  if (!impl_) return std::nullopt;
  float nearest[3];
  if (!impl_->NearestWithin(position, maxDistance, nearest)) return std::nullopt;
  return FromDetour(nearest);
}

}  // namespace engine
