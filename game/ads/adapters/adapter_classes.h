#pragma once
namespace Orvex {

// Puts every adapter class of the build on the type registry under its dotted
// full name. Registration by name is what makes an adapter part of the build,
// so this is one explicit call rather than static initialisers a static
// library could drop. Safe to call again.
void RegisterAdapterClasses();

}  // namespace Orvex
