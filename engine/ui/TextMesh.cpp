#include "engine/ui/TextMesh.h"

#include "engine/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

const std::vector<TextRun>& TextMesh::runs() const {
    if (parsedSize_ < 0.0f || parsedText_ != text || parsedSize_ != fontSize ||
        parsedColor_ != color || parsedRich_ != richText) {
        runs_ = Runs();
        parsedText_ = text;
        parsedSize_ = fontSize;
        parsedColor_ = color;
        parsedRich_ = richText;
    }
    return runs_;
}

void TextMesh::OnEnable() {
    RenderScene::Get(world()).Add(*this);
}

void TextMesh::OnDisable() {
    if (RenderScene* s = RenderScene::Find(world())) s->Remove(*this);
}

}  // namespace engine
