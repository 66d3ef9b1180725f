#pragma once
// A persistent panel of buttons that drives every UI kit element through the facade. Buttons that
// only make sense while an element is shown stay hidden until its show button finds the element.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

namespace KUIDemo {

class KUIDemoManager : public engine::Component {
public:
    engine::Ref<engine::Button> BT_TUTORIAL;
    engine::Ref<engine::Button> BT_LVC;
    engine::Ref<engine::Button> BT_GO;
    engine::Ref<engine::Button> BT_PB_show;
    engine::Ref<engine::Button> BT_PB_add;
    engine::Ref<engine::Button> BT_PB_hide;
    engine::Ref<engine::Button> BT_PB_reset;
    engine::Ref<engine::Button> BT_Lev_show;
    engine::Ref<engine::Button> BT_Lev_add;
    engine::Ref<engine::Button> BT_Lev_hide;
    engine::Ref<engine::Button> BT_Lev_reset;
    engine::Ref<engine::Button> BT_gratification;
    engine::Ref<engine::Button> BT_completed;

    void Awake() override;
    void Start() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("BT_TUTORIAL", &KUIDemoManager::BT_TUTORIAL);
        t.Field("BT_LVC", &KUIDemoManager::BT_LVC);
        t.Field("BT_GO", &KUIDemoManager::BT_GO);
        t.Field("BT_PB_show", &KUIDemoManager::BT_PB_show);
        t.Field("BT_PB_add", &KUIDemoManager::BT_PB_add);
        t.Field("BT_PB_hide", &KUIDemoManager::BT_PB_hide);
        t.Field("BT_PB_reset", &KUIDemoManager::BT_PB_reset);
        t.Field("BT_Lev_show", &KUIDemoManager::BT_Lev_show);
        t.Field("BT_Lev_add", &KUIDemoManager::BT_Lev_add);
        t.Field("BT_Lev_hide", &KUIDemoManager::BT_Lev_hide);
        t.Field("BT_Lev_reset", &KUIDemoManager::BT_Lev_reset);
        t.Field("BT_gratification", &KUIDemoManager::BT_gratification);
        t.Field("BT_completed", &KUIDemoManager::BT_completed);
    }

private:
    static engine::Ref<KUIDemoManager> instance;
};

}  // namespace KUIDemo
