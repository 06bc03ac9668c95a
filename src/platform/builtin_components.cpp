/*
 * Fills a ComponentRegistry with the layer's component types, so that scene files can create them
 * by name and bindings can call their operations by name. Each Register call adds one type and
 * returns a builder, and the chained calls write into that type's operation table. The order of
 * the registrations doesn't matter, but a name or class may be registered only once. A second run
 * on the same registry therefore throws std::logic_error at its first line.
 */
#include "platform/builtin_components.h"

#include "platform/animator.h"
#include "platform/button.h"
#include "platform/button_keys.h"
#include "platform/sprite_preload.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/component_registry.h"
#include "platform/corner_pull_demo.h"
#include "platform/image.h"
#include "platform/input_field.h"
#include "platform/layout_group.h"
#include "platform/light2d.h"
#include "platform/line_renderer.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/scroll_view.h"
#include "platform/slider.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/toggle.h"

namespace Kelo::Platform {

void RegisterBuiltinComponents(ComponentRegistry& r) {
  r.Register<Camera>("Camera");
  r.Register<Canvas>("Canvas");
  r.Register<CanvasGroup>("CanvasGroup");
  r.Register<RectMask>("RectMask");
  // The builder deduces the argument type from the method's signature and converts the JSON
  // argument to it. A null argument becomes that type's default, so Slider's float SetValue would
  // receive 0.
  r.Register<Image>("Image").Operation("SetSprite", &Image::SetSprite);
  r.Register<Text>("Text").Operation("SetText", &Text::SetText);
  r.Register<SpriteRenderer>("SpriteRenderer");
  r.Register<MeshRenderer>("MeshRenderer");
  r.Register<ParticleSystem>("ParticleSystem")
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop)
      .Operation("Clear", &ParticleSystem::Clear);
  r.Register<CornerPullDemo>("CornerPullDemo");
  // Press takes no parameter, so its wrapper ignores whatever argument the caller passes.
  r.Register<Button>("Button").Operation("Press", &Button::Press);
  r.Register<ButtonKeys>("ButtonKeys");
  r.Register<SpritePreloader>("SpritePreloader");
  r.Register<InputField>("InputField")
      .Operation("ActivateInputField", &InputField::ActivateInputField)
      .Operation("DeactivateInputField", &InputField::DeactivateInputField)
      .Operation("SetText", &InputField::SetText);
  r.Register<Slider>("Slider").Operation("SetValue", &Slider::SetValue);
  r.Register<Toggle>("Toggle").Operation("SetIsOn", &Toggle::SetIsOn);
  r.Register<LineRenderer>("LineRenderer");
  r.Register<ScrollView>("ScrollView");
  r.Register<Light2D>("Light2D").Operation("SetIntensity", &Light2D::SetIntensity);
  r.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  // OperationWith hands over the raw JSON, so the null default doesn't apply here: a null or
  // non-string argument makes get<std::string>() throw, and Component::Invoke lets that exception
  // reach its caller.
  r.Register<Animator>("Animator")
      .OperationWith(
          "SetTrigger",
          [](Animator& a, const nlohmann::json& arg) { a.SetTrigger(arg.get<std::string>()); })
      .OperationWith("ResetTrigger", [](Animator& a, const nlohmann::json& arg) {
        a.ResetTrigger(arg.get<std::string>());
      });
}

}  // namespace Kelo::Platform
