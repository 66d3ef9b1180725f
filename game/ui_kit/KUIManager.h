#pragma once
// Builds the UI kit's elements chosen by the settings under one persistent root object "KUI".
#include <memory>

#include "engine/Ref.h"
#include "game/ui_kit/KUISettings.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace KUI {

class KUIManager {
public:
    KUIManager(std::shared_ptr<KUISettings> settings, engine::World& world);
    const std::shared_ptr<KUISettings>& Settings() const { return settings; }
    // The "KUI" root (empty once destroyed).
    engine::SceneObject* Root() const { return root_.Get(); }

private:
    std::shared_ptr<KUISettings> settings;
    engine::Ref<engine::SceneObject> root_;
};

}  // namespace KUI
