/*
 * Projects a world target to the screen after each update and moves the rect there, using the
 * camera, rect and canvas that Start looks up once.
 */
#include "game/presentation/UIScreenFromWorldTarget.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void UIScreenFromWorldTarget::Start() {
    cam = engine::Camera::main();
    rect = GetComponent<engine::RectTransform>();
    canvas = GetComponentInParent<engine::Canvas>();
    if (!cam)
        engine::Log::Error("UIScreenFromWorldTarget on \"" + gameObject().name +
                           "\": no main camera");
}

void UIScreenFromWorldTarget::LateUpdate() {
    engine::SceneObject* t = target.Get();
    engine::Camera* c = cam.Get();
    engine::RectTransform* r = rect.Get();
    if (!t || !c || !r) return;
    const engine::Canvas* cv = canvas.Get();
    // Without a parent canvas one pixel counts as one unit.
    const float scale = cv ? cv->currentScaleFactor() : 1.0f;
    const glm::vec3 p = c->WorldToScreenPoint(t->transform().position() + worldOffset);
    // Moves the origin from the screen's corner to its centre, then converts pixels to canvas
    // units: at width 1920, x 1200 and scale 2, (1200 - 960) / 2 gives 120.
    r->SetAnchoredPosition(
        {(p.x - static_cast<float>(c->pixelWidth()) * 0.5f) / scale + screenOffset.x,
         (p.y - static_cast<float>(c->pixelHeight()) * 0.5f) / scale + screenOffset.y});
}
