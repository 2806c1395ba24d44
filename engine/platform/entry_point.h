#pragma once
// Included by the file that defines main(): where the system starts a program
// through SDL's own entry (Android's activity calls SDL_main), SDL renames it.
#include <SDL_main.h>
