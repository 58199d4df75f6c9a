/*
 * Plays pooled copies of a sound and limits how densely one sound can start. ThePlay decides
 * whether a request is dropped or how long it waits; PlayMusict then waits, takes the copy, sets
 * its removal time and varies its pitch. The waiting time of each sound lives in two parallel
 * lists of the configuration object, so an entry must be added to both together.
 */
#include "game/battle/pools/sound_vfx.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/pools/suicide.h"
#include "game/data/game_manager.h"

namespace game {

namespace {
int CountActiveChildren(const engine::Transform* holder) {
  if (!holder) return 0;
  return static_cast<int>(std::count_if(holder->children().begin(), holder->children().end(),
                                        [](const engine::Transform* t) { return t->gameObject()->activeSelf(); }));
}
}  // namespace

void SoundVFX::ThePlay() {
  GameObjectPoolManager* manager = GameObjectPoolManager::poolManager.get();
  if (!manager || !prefabSound) return;
  const std::string& soundName = prefabSound->path();
  GameObjectPool& pool =
      manager->CreatGameObjectPool(soundName, &*prefabSound, GameObjectPoolManager::kDefaultCapacity);
  // The copies playing are the active ones under the pool's holder.
  if (CountActiveChildren(pool.trans()) >= maxAudioCount) return;

  GameManager& config = GameManager::config();
  auto& names = config.soundsNameList;
  auto& delays = config.soundsTiemrList;
  const auto found = std::find(names.begin(), names.end(), soundName);
  if (found == names.end()) {
    names.push_back(soundName);
    delays.push_back(playInterval);
    StartCoroutine(PlayMusict(0));
    return;
  }
  float& delay = delays[static_cast<std::size_t>(std::distance(names.begin(), found))];
  if (delay < 0) delay = 0;
  // With the defaults the limit is 0.05 * 5 = 0.25 s. If nothing counts the delay down in between,
  // five requests start after 0, 0.05, 0.1, 0.15 and 0.2 s, and the sixth finds 0.25 and is
  // dropped.
  if (delay >= playInterval * static_cast<float>(maxAudioCount)) return;
  StartCoroutine(PlayMusict(delay));
  delay += playInterval;
}

engine::Routine SoundVFX::PlayMusict(float time) {
  co_await engine::WaitForSeconds(time);
  // The manager is looked up again because it may have gone or been replaced during the wait.
  GameObjectPoolManager* manager = GameObjectPoolManager::poolManager.get();
  if (!manager || !prefabSound) co_return;
  engine::GameObject* copy = manager->GetSuicideGameObject(prefabSound->path(), transform()->position(),
                                                           engine::Quaternion::identity(), 3);
  if (!copy) co_return;
  auto* source = copy->GetComponent<engine::AudioSource>();
  // The copy comes back when its clip ends.
  if (auto* suicide = copy->GetComponent<Suicide>(); suicide && source)
    suicide->m_timer = static_cast<float>(source->clip.length());
  if (soundPrefabIsChild) copy->transform()->SetParent(transform());
  if (!source) co_return;
  // Each spawner reads the base once: a reused copy may still carry the spread of an earlier play,
  // and multiplying that again would let the pitch drift.
  if (m_pitch == 0) m_pitch = source->pitch;
  if (pitchRandomMultiplier != 1) {
    // Lower and higher pitches are equally likely. A multiplier of 2 gives 0.5 to 1 times the base
    // in one half of the cases and 1 to 2 times in the other.
    const float v = engine::Random::value();
    source->pitch = v < 0.5f ? m_pitch * engine::Random::Range(1 / pitchRandomMultiplier, 1.0f)
                             : m_pitch * engine::Random::Range(1.0f, pitchRandomMultiplier);
    // A voice keeps the pitch it started with; start the clip again so the new pitch is heard.
    if (source->isPlaying()) source->Play();
  }
}

}  // namespace game
