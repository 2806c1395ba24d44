/*
 * Hands the command line to app::Main and returns its exit code.
 */
#include "app/game_app.h"
#include "engine/platform/entry_point.h"

int main(int argc, char** argv) { return app::Main(argc, argv); }
