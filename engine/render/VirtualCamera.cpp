#include "engine/render/VirtualCamera.h"

#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

namespace {
uint64_t g_liveCounter = 0;
}

CameraState VirtualCamera::State() const {
    CameraState s;
    const Transform& t = transform();
    s.position = t.position();
    s.rotation = t.rotation();
    if (const SceneObject* f = follow.Get()) s.position = f->transform().position() + followOffset;
    if (const SceneObject* l = lookAt.Get()) {
        const glm::vec3 d = l->transform().position() - s.position;
        if (glm::dot(d, d) > 1e-12f) s.rotation = LookRotation(glm::normalize(d));
    }
    s.fieldOfView = fieldOfView;
    return s;
}

void VirtualCamera::OnEnable() {
    liveSince_ = ++g_liveCounter;
    RenderScene::Get(world()).Add(*this);
}

void VirtualCamera::OnDisable() {
    if (RenderScene* s = RenderScene::Find(world())) s->Remove(*this);
}

}  // namespace engine
