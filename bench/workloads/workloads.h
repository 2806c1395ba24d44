#pragma once
// Workloads that live beside their subsystem's code.
namespace bench {

// N trigger spheres wandering on a 200 m x 200 m plane; prints its report line.
void RunTriggersWorkload(int n, int warmupFrames, int measuredFrames);

}  // namespace bench
