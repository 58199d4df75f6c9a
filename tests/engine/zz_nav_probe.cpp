/*
 * Prints numbers about navigation agents on a baked mesh and checks nothing. One agent goes from x
 * -6 to 6 round a box centred near the origin; then two more swap places between x 3 and 9 while
 * the first is still in the scene. Both loops step the runtime themselves, and that is what moves
 * the agents.
 */
#include <cstdio>
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "support/scene_fixture.h"
namespace engine { namespace {
TEST(NavProbe, Trace) {
  Runtime::Reset();
  NavBuildInput input; input.AddFloorRect(-10,-6,10,6); input.boxes.push_back({{0,1,0},{1,1,4}});
  auto* s = GameObject::Create("n")->AddComponent<NavMeshSurface>(); s->Bake(input);
  printf("polys %d\n", s->data().polygonCount());
  auto* go = GameObject::Create("u"); go->transform()->set_position({-6,0,0});
  auto* a = go->AddComponent<NavMeshAgent>();
  a->SetDestination({6,0,0});
  printf("remaining %f\n", a->remainingDistance());
  // Ends when the path is gone or after 512 steps, 8 game seconds. The printed time leaves out the
  // step just made: f = 0 prints t=0.00 after one step.
  for (int f=0; f<64*8 && a->hasPath(); ++f) { Runtime::Get().Step(1.0/64); if (f%16==0) { auto p=go->transform()->position(); auto v=a->velocity(); printf("t=%.2f p=(%.3f %.4f %.3f) v=%.3f rem=%.3f\n", f/64.0, p.x,p.y,p.z, v.magnitude(), a->remainingDistance()); } }
  auto p=go->transform()->position(); printf("end p=(%.4f %.4f %.4f) hasPath %d\n", p.x,p.y,p.z, a->hasPath());
  // crossing
  auto* g1 = GameObject::Create("a"); g1->transform()->set_position({3,0,0}); auto* a1=g1->AddComponent<NavMeshAgent>();
  auto* g2 = GameObject::Create("b"); g2->transform()->set_position({9,0,0}); auto* a2=g2->AddComponent<NavMeshAgent>();
  a1->SetDestination({9,0,0}); a2->SetDestination({3,0,0});
  float mind=100;
  // The minimum is taken in every frame, as a close pass could fall between two printed lines.
  for (int f=0; f<64*6; ++f) { Runtime::Get().Step(1.0/64); auto d=Vector3::Distance(g1->transform()->position(), g2->transform()->position()); if(d<mind) mind=d; if (f%8==0 && f > 160) { auto p2=g2->transform()->position(); printf("   t=%.3f b=(%.3f %.3f) hasPath=%d v=(%.3f %.3f) dest=(%.3f %.3f)\n", f/64.0, p2.x, p2.z, a2->hasPath(), a2->velocity().x, a2->velocity().z, a2->destination().x, a2->destination().z);} if (f%32==0) { auto p1=g1->transform()->position(), p2=g2->transform()->position(); printf("t=%.2f a=(%.2f %.2f) b=(%.2f %.2f) d=%.3f\n", f/64.0, p1.x,p1.z,p2.x,p2.z,d);} }
  printf("min d %f\n", mind);
  Runtime::Reset();
}
}}
