#include <cstdio>

#include "bench/workloads/workloads.h"

namespace bench {

// Replaced by the physics workload once the physics world exists.
void RunTriggersWorkload(int n, int, int) { std::printf("triggers %d 0 - - - - -\n", n); }

}  // namespace bench
