// Registers the layer's own component types under their class names: Camera, Canvas,
// CanvasGroup, RectMask, Image, Text, SpriteRenderer, MeshRenderer, Button, Slider, ScrollView,
// VerticalLayoutGroup, HorizontalLayoutGroup, Animator. The Engine does this when it is made.
// Operations for scene bindings: Button.Press, Slider.SetValue (float), Animator.SetTrigger and
// Animator.ResetTrigger (string), Image.SetSprite (string).
#pragma once

namespace Kelo::Platform {

class ComponentRegistry;

void RegisterBuiltinComponents(ComponentRegistry& registry);

}  // namespace Kelo::Platform
