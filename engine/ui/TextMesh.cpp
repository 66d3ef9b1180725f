/*
 * Registers a 3D label with its world's RenderScene while it is enabled, and hands out its cached
 * text runs.
 */
#include "engine/ui/TextMesh.h"

#include "engine/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

const std::shared_ptr<const std::vector<TextRun>>& TextMesh::runs() const {
    return parsed_.Get(text, fontSize, color, richText);
}

void TextMesh::OnEnable() {
    RenderScene::Get(world()).Add(*this);
}

void TextMesh::OnDisable() {
    if (RenderScene* s = RenderScene::Find(world())) s->Remove(*this);
}

}  // namespace engine
