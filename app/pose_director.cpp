#include "app/pose_director.h"

#include "engine/platform/gl_renderer.h"
#include "engine/render/render_system.h"
#include "game/level/general.h"
#include "game/level/ui_script.h"
#include "game/scenes/places.h"
#include "game/world/destination_point.h"
#include "kits/fps/fps_controller.h"

#include <cmath>

namespace app {

namespace {

// Part way from down the street toward the level's place, so the picture shows both.
void TurnTowardPlace(game::UIScript& ui) {
    const int level = game::General::CurrentLevel;
    k9::GameObject* root = level >= 0 && level < int(ui.levels.size()) ? ui.levels[size_t(level)].get() : nullptr;
    k9::GameObject* officer = ui.stickman.get();
    if (!root || !officer) return;
    for (int i = 0; i < root->childCount(); ++i) {
        k9::GameObject* place = root->GetChild(i);
        k9::GameObject* centre =
            place->tag == game::places::kPlaceTag ? place->FindChild(game::places::kPlaceCentreName) : nullptr;
        auto* look = officer->GetComponent<k9::kits::FpsController>();
        if (!centre || !look) continue;
        k9::Vec3 to = centre->transform.position() - officer->transform.position();
        k9::Vec3 fwd = officer->transform.forward();
        float turn = glm::degrees(std::atan2(to.x, to.z) - std::atan2(fwd.x, fwd.z));
        while (turn > 180) turn -= 360;
        while (turn < -180) turn += 360;
        look->Look({turn * 0.6f, 0});
        return;
    }
}

}  // namespace

void PoseDirector::PostLateUpdate() {
    game::UIScript* ui = game::UIScript::instance.get();
    if (!ui) return;
    // Game time from the first frame the level's controller is seen; a slow
    // machine then takes the same picture as a fast one.
    const double now = k9::Time::time;
    if (start_ < 0) start_ = now;
    const double t = now - start_;
    // OK a moment after the scene settles; the dog wakes 1.5 s later and the
    // level's banner goes 2.5 s after OK.
    constexpr double kOk = 0.2, kArrive = 0.4, kRidingShot = 1.2, kFootShot = 3.2;
    const bool foot = pose_ == "foot";
    if (step_ == 0 && t >= kOk) {
        ui->BtnOk();
        step_ = 1;
    }
    if (foot && step_ == 1 && t >= kArrive) {
        const int level = game::General::CurrentLevel;
        k9::GameObject* root = level >= 0 && level < int(ui->levels.size()) ? ui->levels[size_t(level)].get() : nullptr;
        k9::GameObject* cp = root ? root->FindChild(game::DestinationPoint::kObjectName) : nullptr;
        if (auto* point = cp ? cp->GetComponent<game::DestinationPoint>() : nullptr) point->Arrive();
        step_ = 2;
    }
    if (foot && step_ == 2 && t >= kArrive + 0.1) {
        TurnTowardPlace(*ui);
        step_ = 3;
    }
    // The banner would be gone a second later; the picture shows the street behind it.
    if (!foot && step_ >= 1 && t >= kRidingShot - 0.1 && ui->levelText) ui->levelText->SetActive(false);
    if (step_ >= 1 && t >= (foot ? kArrive + kFootShot : kRidingShot)) {
        if (auto* gl = dynamic_cast<k9::platform::GlRenderer*>(&k9::RenderSystem::Get().renderer())) {
            const auto& s = gl->stats();
            k9::Log::Info("Pose frame: {} world draw calls, {} instances, {} triangles", s.worldDrawCalls, s.instances,
                          s.triangles);
        }
        engine_.RequestQuit();
    }
}

}  // namespace app
