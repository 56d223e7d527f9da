// The layout readers of the engine's own UI components (images, texts, buttons, canvases, layout groups).
#pragma once

namespace tavlo {

// Registers "Image", "Text", "Button", "Canvas", "CanvasGroup", "RectMask2D",
// "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup", "LayoutElement",
// "ContentSizeFitter", "ScrollRect", "EventTrigger", "TouchArea2D", "AudioSource" and "ParticleSystem" with
// LayoutComponents. Fields carry the components' own field names (assets/UI/README.md).
void RegisterEngineLayoutComponents();

}  // namespace tavlo
