/*
 * A toast is one named canvas holding a panel and its label. A single tween sequence drives the
 * alpha of the canvas group over both and then destroys the canvas, about 2.5 seconds after the
 * call. No state is kept between calls, so the object name is the only link to an earlier toast.
 */
#include "widgets/toast.h"

#include "engine/anim/sequence.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "widgets/ui_kit.h"

namespace Tundrel {

namespace {

constexpr const char* kToastName = "Toast";
constexpr int kToastOrder = 40;
constexpr float kToastFade = 0.25f;
constexpr float kStay = 2.0f;

}  // namespace

void ShowToast(Engine::Scene& scene, const UiKit& kit, const std::string& text) {
  if (Engine::GameObject* old = scene.Find(kToastName)) old->Destroy();
  Engine::GameObject& canvas = kit.Canvas(scene, kToastName, kToastOrder);
  Engine::GameObject& pill =
      kit.Picture(canvas, "toastPanel", "panel_card", {{0.5f, 0}, {0.5f, 0}, {0, 250}, {900, 130}})
          .Owner();
  pill.GetComponent<Engine::Image>()->SetCatchesTouches(false);
  Engine::Text& label =
      kit.Label(pill, "toastText", text, 46, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 2}, {840, 110}});
  label.SetWrap(true);
  Engine::CanvasGroup& group = canvas.AddComponent<Engine::CanvasGroup>();
  group.SetAlpha(0.0f);
  group.SetBlocksTouches(false);
  // The callback keeps a handle, not a reference, because a newer toast may have destroyed this
  // canvas first; Get() then yields null and nothing happens.
  const Engine::ObjectHandle self = canvas.Handle();
  Engine::Sequence::Make()
      ->Append(Engine::DoFade(group, 1.0f, kToastFade))
      ->AppendInterval(kStay)
      ->Append(Engine::DoFade(group, 0.0f, kToastFade))
      ->AppendCallback([self] {
        if (Engine::GameObject* toast = self.Get()) toast->Destroy();
      })
      ->SetTarget(canvas.Life())
      ->Play();
}

}  // namespace Tundrel
