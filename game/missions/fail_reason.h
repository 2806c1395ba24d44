#pragma once
// Why a mission failed, told to the player on the failure dialog in one line.
// Each mission names its reason where it asks for the failure.
namespace game::missions {

enum class FailReason {
    Unknown,
    ShotPolice,     // an officer at the scene was shot
    ShotHostage,    // the hostage fell to the player's shot
    ShotInnocent,   // a bystander or passer-by was shot
    GunmenFired,    // the gunmen reached the children
    BombWentOff,    // the bomber got through
    OfficerKilled,  // the player died
};

inline const char* FailReasonText(FailReason reason) {
    switch (reason) {
        case FailReason::ShotPolice: return "You shot a police officer.";
        case FailReason::ShotHostage: return "You shot the hostage, and the kidnapper was not stopped.";
        case FailReason::ShotInnocent: return "You shot an innocent person.";
        case FailReason::GunmenFired: return "The gunmen reached the children before you stopped them.";
        case FailReason::BombWentOff: return "The bomber got through: the bomb went off.";
        case FailReason::OfficerKilled: return "You were killed in the line of duty.";
        case FailReason::Unknown: break;
    }
    return "";
}

}  // namespace game::missions
