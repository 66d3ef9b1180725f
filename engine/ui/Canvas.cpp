/*
 * Fits a root canvas to the screen and gathers what is drawn below it. BuildFrame runs the whole
 * path: layout first, then a walk of the hierarchy that turns graphics and particle effects into
 * draws. Hit-testing uses a matching walk, so both see the graphics in the same order. Only root
 * canvases join the world's RenderScene; a nested one is reached through its root.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <utility>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Goes from the top down, so that a child's rectangle is worked out after its parent's has been
// applied.
void ApplyTree(Transform& t) {
    for (RectTransform* rt : t.gameObject().GetComponents<RectTransform>()) rt->Apply();
    for (Transform* c : t.children()) ApplyTree(*c);
}

// The particles of a UI-space effect, in screen pixels (world x, y under an overlay canvas).
UiDraw ParticlesDraw(const ParticleSystem& p) {
    UiDraw d;
    d.object = p.gameObject().name;
    d.kind = UiDrawKind::Particles;
    d.additive = p.blendMode == ParticleBlend::Additive;
    // Particle size is a single number, so the x scale stands for both axes; the absolute value
    // keeps it positive under mirroring.
    const float scale = std::fabs(p.transform().lossyScale().x);
    const float alpha = CanvasGroup::AlphaFor(p.gameObject());
    glm::vec2 lo(0.0f), hi(0.0f);
    d.particles.reserve(p.particles().size());
    for (const Particle& q : p.particles()) {
        UiParticle u{glm::vec2(q.position), p.SizeOf(q) * scale, p.ColorOf(q)};
        u.color.a *= alpha;
        const glm::vec2 half(u.size * 0.5f);
        // The first particle sets the bounds; otherwise the zero start would stretch them to the
        // origin. One particle of size 10 at (100, 50) gives the rectangle 95, 45, 10, 10.
        lo = d.particles.empty() ? u.position - half : glm::min(lo, u.position - half);
        hi = d.particles.empty() ? u.position + half : glm::max(hi, u.position + half);
        d.particles.push_back(u);
    }
    d.rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    d.color = Color::White().WithAlpha(alpha);
    return d;
}

// Images, labels and particle effects in hierarchy order: what the canvas draws, back to front.
void CollectDraws(const Transform& t, std::vector<UiDraw>& out) {
    // An inactive object hides its whole subtree, whereas a disabled component below is skipped
    // alone.
    if (!t.gameObject().activeInHierarchy()) return;
    for (const Component* c : t.gameObject().GetComponents<Component>()) {
        if (!c->enabled()) continue;
        if (const auto* g = dynamic_cast<const Graphic*>(c))
            out.push_back(g->MakeDraw());
        else if (const auto* p = dynamic_cast<const ParticleSystem*>(c); p && p->particleCount())
            out.push_back(ParticlesDraw(*p));
    }
    // Children come after the object's own draws and so appear over them.
    for (const Transform* c : t.children()) CollectDraws(*c, out);
}

void CollectGraphics(const Transform& t, std::vector<Graphic*>& out) {
    if (!t.gameObject().activeInHierarchy()) return;
    for (Graphic* g : t.gameObject().GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (Transform* c : t.children()) CollectGraphics(*c, out);
}
}  // namespace

// The search starts at the parent, because from its own object the canvas would find itself.
bool Canvas::isRootCanvas() const {
    const Transform* p = transform().parent();
    return !p || !p->gameObject().GetComponentInParent<Canvas>();
}

float Canvas::currentScaleFactor() const {
    if (const CanvasScaler* s = GetComponent<CanvasScaler>(); s && s->enabled())
        return s->ScaleFactorFor(Input::screenWidth(), Input::screenHeight());
    // A factor of zero or less becomes 1, since Layout divides by the result.
    return scaleFactor > 0.0f ? scaleFactor : 1.0f;
}

void Canvas::Layout() {
    if (isRootCanvas()) {
        const float w = static_cast<float>(Input::screenWidth());
        const float h = static_cast<float>(Input::screenHeight());
        const float s = currentScaleFactor();
        RectTransform* rt = GetComponent<RectTransform>();
        if (!rt) rt = &gameObject().AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {0.0f, 0.0f};
        // A 540 x 960 screen at scale 0.5 gives a rectangle of 1080 x 1920 reference pixels.
        rt->sizeDelta = {w / s, h / s};
        // An overlay covers the screen wherever it sits in the hierarchy.
        Transform& t = transform();
        const glm::vec3 centre(w * 0.5f, h * 0.5f, 0.0f);
        if (t.position() != centre) t.SetPosition(centre);
        if (t.rotation() != glm::quat(1, 0, 0, 0)) t.SetRotation(glm::quat(1, 0, 0, 0));
        glm::vec3 parentScale(1.0f);
        if (const Transform* p = t.parent()) parentScale = p->lossyScale();
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] == 0.0f) parentScale[i] = 1.0f;
        // Dividing by the parent's scale makes the world scale come out as s: s 2 under a parent
        // scaled by 4 gives 0.5. Zero axes were replaced by 1 above to avoid dividing by zero.
        const glm::vec3 local = glm::vec3(s, s, 1.0f) / parentScale;
        if (t.localScale() != local) t.SetLocalScale(local);
    }
    ApplyTree(transform());
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    CollectGraphics(transform(), out);
    return out;
}

void Canvas::OnEnable() {
    if (!isRootCanvas()) return;  // nested canvases are drawn with their root
    RenderScene::Get(world()).Add(*this);
    registered_ = true;
}

void Canvas::OnDisable() {
    // The flag is tested rather than isRootCanvas, whose answer changes if the canvas was moved
    // under another one after it was enabled.
    if (!registered_) return;
    registered_ = false;
    if (RenderScene* s = RenderScene::Find(world())) s->Remove(*this);
}

void Canvas::BuildFrame(CanvasFrame& f) {
    // Must come before CollectDraws, which reads the transforms written here.
    Layout();
    f.canvas = gameObject().name;
    f.sortingOrder = sortingOrder;
    f.scaleFactor = currentScaleFactor();
    f.screenWidth = Input::screenWidth();
    f.screenHeight = Input::screenHeight();
    CollectDraws(transform(), f.draws);
}

}  // namespace engine
