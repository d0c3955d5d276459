/*
 * Hooks two forwarding callbacks into the frame loop, each checking its handler at call time, so
 * handlers may be set or cleared later.
 */
#include "core/runner_host.h"

namespace GameCore {

RunnerHost::RunnerHost(Engine::FrameLoop& loop)
    : _loop(loop),
      _generation(loop.Generation()),
      _update(loop.Add(Engine::FramePhase::Update, [this] {
        if (OnUpdate) OnUpdate();
      })),
      _lateUpdate(loop.Add(Engine::FramePhase::LateUpdate, [this] {
        if (OnLateUpdate) OnLateUpdate();
      })) {}

RunnerHost::~RunnerHost() {
  // Both callbacks capture this, so they must leave the loop before the object goes.
  _loop.Remove(_update);
  _loop.Remove(_lateUpdate);
}

void RunnerHost::NotifyPause() {
  if (OnAppPause) OnAppPause();
}

void RunnerHost::NotifyResume() {
  if (OnAppResume) OnAppResume();
}

}  // namespace GameCore
