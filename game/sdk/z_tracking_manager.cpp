#include "game/sdk/z_tracking_manager.h"

namespace game {

namespace {
ZTrackingManager* g_instance = nullptr;
}  // namespace

ZTrackingManager* ZTrackingManager::Instance() { return g_instance; }

void ZTrackingManager::SetInstance(ZTrackingManager* instance) { g_instance = instance; }

}  // namespace game
