#pragma once
// A small yard for trying the kits by hand: ride the bike around a few walls,
// press F to get off and walk, shoot the armed enemy waiting at the far end.
namespace k9 {
class Scene;
}

void BuildKitPlayground(k9::Scene& scene);
