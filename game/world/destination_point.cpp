/*
 * Switches the level from riding to fighting when the bike enters the trigger. Arrive works
 * through the objects UIScript holds: it sets up the minimap, hides the riding set, places and
 * shows the officer, changes the music and wakes the armed enemies where the mission asks for it.
 * It ends by deactivating its own object, which is what makes it fire once.
 */
#include "game/world/destination_point.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "game/combat/mission_names.h"
#include "game/level/ui_script.h"
#include "game/missions/armed_enemies.h"
#include "game/missions/mission.h"
#include "game/sound/sound_board.h"
#include "kits/fps/character_damage.h"
#include "kits/fps/enemy_ai.h"
#include "kits/fps/enemy_attack.h"
#include "kits/minimap/minimap.h"

namespace game {

using k9::GameObject;

namespace {

void EnableImage(GameObject* go) {
    if (!go) return;
    if (auto* image = go->GetComponent<k9::Image>()) image->SetEnabled(true);
}

// Passes null through, so calls can be nested: a missing first child gives null for its own child
// too. The index must not be negative.
GameObject* Child(GameObject* go, int index) { return go && index < go->childCount() ? go->GetChild(index) : nullptr; }

void SetShown(const k9::Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Enables a component that was left disabled; enemy must not be null, while a missing component is
// skipped.
template <class T>
void Wake(GameObject* enemy) {
    if (auto* c = enemy->GetComponent<T>()) c->SetEnabled(true);
}

// The people the mission is about, marked on the map once the officer is on foot.
void MarkTargets(k9::kits::Minimap& map) {
    const missions::Mission& mission = missions::Current();
    // Cleared first, so marking again replaces the old targets instead of adding duplicates.
    map.targets.clear();
    if (const char* tag = mission.HuntedTag())
        for (GameObject* g : GameObject::FindGameObjectsWithTag(tag)) map.targets.emplace_back(g);
    if (mission.WakesArmedEnemies())
        if (Level3* l3 = Level3::instance.get())
            for (auto& ref : l3->enemies) map.targets.push_back(ref);
}

}  // namespace

void DestinationPoint::OnTriggerEnter(k9::Collider* other) {
    if (IsBikeCollider(other)) Arrive();
}

void DestinationPoint::Arrive() {
    UIScript* ui = UIScript::instance.get();
    // Leaves before anything has changed, so the checkpoint stays active and a later entry can
    // still count.
    if (!ui) return;

    if (GameObject* map = ui->minimap.get()) {
        map->SetActive(true);
        EnableImage(Child(map, 0));
        EnableImage(Child(map, 1));
        // The second child of the map's first child.
        EnableImage(Child(Child(map, 0), 1));
        if (auto* minimap = map->GetComponent<k9::kits::Minimap>()) {
            minimap->TrackPlayer(ui->stickman.get());
            MarkTargets(*minimap);
        }
    }

    SetShown(ui->controls_bmx, false);
    SetShown(ui->cs, false);
    SetShown(ui->gs, false);
    SetShown(ui->bicycle, false);

    // The officer is moved while the checkpoint's transform is at hand and before he is shown
    // below, so he appears in the right place and facing the right way.
    if (GameObject* stickman = ui->stickman.get()) {
        stickman->transform.SetPosition(transform().position());
        stickman->transform.SetRotation(transform().rotation());
    }
    // An empty dog entry or a dog without a marker is passed over.
    for (const auto& dog : ui->Players)
        if (GameObject* marker = dog ? dog->FindChild(kDogMarkerName) : nullptr) marker->SetActive(false);
    SetShown(ui->controls_shooter, true);
    SetShown(ui->stickman, true);
    // Off the bike: the riding track gives way to the fighting one.
    if (k9::AudioSource* music = ui->MusicPlayer(); music && music->isActiveAndEnabled())
        music->CrossFade(sound::Clip(sound::Sfx::MusicFight), kMusicCrossFade);

    // Other missions leave the enemies' components as they are; an empty reference in the list is
    // skipped.
    if (missions::Current().WakesArmedEnemies())
        if (Level3* l3 = Level3::instance.get())
            for (auto& ref : l3->enemies)
                if (GameObject* enemy = ref.get()) {
                    Wake<k9::kits::EnemyAI>(enemy);
                    Wake<k9::kits::CharacterDamage>(enemy);
                    Wake<k9::kits::EnemyAttack>(enemy);
                    Wake<k9::AudioSource>(enemy);
                }

    // Kept for last, after the steps that use this object's transform.
    gameObject()->SetActive(false);
}

}  // namespace game
