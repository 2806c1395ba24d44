#include "app/pose_director.h"

#include "game/level/general.h"
#include "game/level/ui_script.h"
#include "game/world/destination_point.h"

namespace app {

void PoseDirector::PostLateUpdate() {
    game::UIScript* ui = game::UIScript::instance.get();
    if (!ui) return;
    ++frames_;
    // A few frames for the scene to settle, then OK; the dog wakes 1.5 s later.
    constexpr int kOk = 10, kArrive = 20, kRidingShot = 80, kFootShot = 90;
    if (frames_ == kOk) ui->BtnOk();
    const bool foot = pose_ == "foot";
    if (foot && frames_ == kArrive) {
        const int level = game::General::CurrentLevel;
        k9::GameObject* root = level >= 0 && level < int(ui->levels.size()) ? ui->levels[size_t(level)].get() : nullptr;
        k9::GameObject* cp = root ? root->FindChild(game::DestinationPoint::kObjectName) : nullptr;
        if (auto* point = cp ? cp->GetComponent<game::DestinationPoint>() : nullptr) point->Arrive();
    }
    if (frames_ >= (foot ? kArrive + kFootShot : kRidingShot)) engine_.RequestQuit();
}

}  // namespace app
