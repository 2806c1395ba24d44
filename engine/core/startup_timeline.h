#pragma once
// Where start-up time goes: each phase is noted as it ends, and the whole
// line is logged once, when the first frame has been drawn, e.g.
//   Start-up: loading 12 ms, settings 4 ms, window 31 ms, ... first frame at 118 ms
// Times count from the process's start as the system reports it (to a tick).
#include <string>

namespace k9 {

class StartupTimeline {
public:
    // Ends the phase `name` now; phases after the first frame are not kept.
    static void Mark(const char* name);
    // Logs the line once; later calls do nothing.
    static void FirstFrame();
    static double MillisecondsSinceStart();
    // The line so far (for tests and the log).
    static std::string Line();
};

}  // namespace k9
