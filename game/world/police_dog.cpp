#include "game/world/police_dog.h"

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/layers.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/stick_figure.h"
#include "game/world/animal_ai.h"
#include "game/world/dog_movement.h"
#include "kits/spline/spline_follower.h"

namespace game::world {

namespace {

// A trigger, so the dog stops cars without becoming a wall for the bike.
void AddBody(k9::GameObject* dog) {
    // Traffic knows the dog by its name; its body must not stop the player's
    // shots at whoever the dog is barking at.
    dog->layer = k9::layers::kIgnoreShots;
    auto* body = dog->AddComponent<k9::SphereCollider>();
    body->isTrigger = true;
    body->radius = 0.5f;
    body->center = {0, 0.45f, 0};
}

}  // namespace

AnimalAI* AddAnimalAI(k9::GameObject* dog, k9::GameObject* player, const DogTuning& tuning) {
    auto* agent = dog->AddComponent<k9::NavMeshAgent>();
    agent->radius = 0.35f;
    agent->height = 0.9f;
    agent->acceleration = 24;
    agent->angularSpeed = 540;
    agent->speed = 0;
    AddBody(dog);
    auto* ai = dog->AddComponent<AnimalAI>();
    ai->moveSpeed = tuning.moveSpeed;
    ai->runningRange = tuning.runningRange;
    ai->walkingRange = tuning.walkingRange;
    ai->stoppingDist = tuning.stoppingDist;
    ai->followBack = tuning.followBack;
    ai->player = player;
    ai->SetEnabled(false);
    return ai;
}

k9::GameObject* AddPartnerDog(k9::GameObject* levelRoot, k9::GameObject* player, std::vector<k9::Vec3> path) {
    // The path stands apart from the dog: a path under the dog would travel with it.
    k9::GameObject* route = levelRoot->CreateChild(std::string(kPartnerDogName) + " Path");
    auto* spline = route->AddComponent<k9::kits::SplinePath>();
    spline->SetCurved(false);
    spline->SetPoints(std::move(path));

    k9::GameObject* dog = levelRoot->CreateChild(kPartnerDogName);
    dog->tag = "Dog";
    dog->AddComponent<k9::Animator>()->SetBool("idle", true);
    auto* figure = dog->AddComponent<k9::StickFigure>();
    figure->body = k9::StickBody::Quadruped;
    figure->bodyColor = {0.78f, 0.6f, 0.36f, 1};
    figure->headColor = {0.2f, 0.14f, 0.1f, 1};
    figure->scale = 0.6f;
    if (!spline->points().empty()) dog->transform.localPosition = spline->points().front();
    AddBody(dog);

    auto* follower = dog->AddComponent<k9::kits::SplineFollower>();
    follower->path = spline;
    follower->speed = 0;  // DogMovement sets the pace from its first frame
    auto* movement = dog->AddComponent<DogMovement>();
    movement->player = player;
    k9::Ref<DogMovement> self(movement);
    follower->OnPathEnd([self] {
        if (DogMovement* m = self.get()) m->OnPathCompletion();
    });
    return dog;
}

k9::GameObject* AddPartnerDogToLevel(k9::GameObject* levelsParent, k9::GameObject* player) {
    if (!levelsParent || levelsParent->childCount() <= kPartnerDogLevel) return nullptr;
    // Down the street from the park's checkpoint, on the kerb side of the lane.
    return AddPartnerDog(levelsParent->GetChild(kPartnerDogLevel), player, {{96, 0, -47}, {88, 0, -47}, {80, 0, -48}});
}

}  // namespace game::world
