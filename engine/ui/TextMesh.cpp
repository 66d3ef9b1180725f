#include "engine/ui/TextMesh.h"

#include "engine/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

const std::shared_ptr<const std::vector<TextRun>>& TextMesh::runs() const {
    if (!runs_ || parsedText_ != text || parsedSize_ != fontSize || parsedColor_ != color ||
        parsedRich_ != richText) {
        runs_ = std::make_shared<const std::vector<TextRun>>(Runs());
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
