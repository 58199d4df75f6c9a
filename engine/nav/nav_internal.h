// Recast and Detour, seen only by the navigation sources (engine/nav/*.cpp): their headers do not build cleanly
// under our warning flags, so they are included here with those warnings silenced. Also the Detour side of a
// baked mesh, which the crowd shares.
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#pragma GCC diagnostic pop

#include <memory>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh_data.h"

namespace engine::nav_detail {

// Every walkable polygon carries this flag and every query asks for it: Detour skips polygons whose flags do
// not match the filter, and flags left at 0 would make every query come back empty.
inline constexpr unsigned short kWalkableFlag = 0x01;

inline void ToDetour(Vector3 v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
inline Vector3 FromDetour(const float v[3]) { return {v[0], v[1], v[2]}; }

struct MeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

}  // namespace engine::nav_detail

namespace engine {

struct NavMeshData::Impl {
  std::unique_ptr<dtNavMesh, nav_detail::MeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, nav_detail::QueryDeleter> query;
  dtQueryFilter filter;
  int polygonCount = 0;

  // The polygon nearest to `pos` inside the box of `halfExtents` and the nearest point on it; 0 when none.
  // `hint`, a polygon the point is likely over (where it was last time), is looked at first.
  dtPolyRef Nearest(Vector3 pos, Vector3 halfExtents, float nearest[3], dtPolyRef hint = 0) const;
  // The same, but only a point whose straight distance from `pos` is at most `maxDistance` counts.
  dtPolyRef NearestWithin(Vector3 pos, float maxDistance, float nearest[3]) const;
};

}  // namespace engine
