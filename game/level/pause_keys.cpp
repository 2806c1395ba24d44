#include "game/level/pause_keys.h"

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/level/ui_script.h"
#include "kits/bmx/bike_control_hub.h"

namespace game {

namespace {

bool Shown(const k9::Ref<k9::GameObject>& go) { return go && go->activeInHierarchy(); }

// The button takes a click at its centre: nothing (a dialog's shade, an ad) lies over it.
bool Uncovered(k9::GameObject* go) {
    auto* rect = go ? go->GetComponent<k9::RectTransform>() : nullptr;
    if (!rect) return false;
    k9::GameObject* hit = k9::UISystem::HitTest(rect->GetScreenRect().center());
    return hit && (hit == go || hit->IsChildOf(go));
}

bool BackPressed() {
    // The pad's B arrives as Escape, as the phone's back key does.
    return k9::Input::GetKeyDown(k9::Key::Escape) || k9::Input::GetGamepadButtonDown(k9::GamepadButton::Start);
}

}  // namespace

bool PauseKeys::CanPause(const UIScript& ui) {
    if (!ui.timerFlag || k9::Time::timeScale == 0) return false;
    for (const auto* dialog : {&ui.objective, &ui.dia_pause, &ui.dia_success, &ui.dia_failed, &ui.loadingScreenBG})
        if (Shown(*dialog)) return false;
    if (!Shown(ui.btn_pause)) return false;
    auto* button = ui.btn_pause->GetComponent<k9::Button>();
    return button && button->interactable && Uncovered(ui.btn_pause.get());
}

bool PauseKeys::WantsMouseLook(const UIScript& ui) {
    return Shown(ui.stickman) && k9::Input::hasFocus() && CanPause(ui);
}

void PauseKeys::Update() {
    UIScript* ui = UIScript::instance.get();
    if (!ui) return;
    if (BackPressed()) {
        if (Shown(ui->dia_pause)) {
            if (k9::GameObject* resume = ui->dia_pause->FindChild("Btn_Resume"); resume && Uncovered(resume))
                ui->Btn_Resume();
        } else if (CanPause(*ui)) {
            ui->Btn_Paused();
        }
    } else if (k9::Input::focusLost() && CanPause(*ui)) {
        ui->Btn_Paused();
    }
    // A key held while the objective is read must not ride off before OK starts the level.
    if (!ridingHub_) {
        if (k9::GameObject* g = k9::GameObject::Find(k9::kits::kControlHubObjectName))
            ridingHub_ = g->GetComponent<k9::kits::BikeControlHub>();
    }
    if (k9::kits::BikeControlHub* hub = ridingHub_.get()) {
        const bool ride = !Shown(ui->objective);
        if (hub->enabled() != ride) {
            hub->SetEnabled(ride);
            if (k9::kits::Bike* bike = hub->bike.get(); bike && !ride) bike->SetControls({});
        }
    }
    k9::Input::SetCursorLocked(WantsMouseLook(*ui));
    // While the level plays, the arrows, Enter and the pad ride and shoot; menus get them back.
    k9::UISystem::SetNavigationEnabled(!CanPause(*ui));
}

void PauseKeys::OnDisable() {
    k9::Input::SetCursorLocked(false);
    k9::UISystem::SetNavigationEnabled(true);
}

}  // namespace game
