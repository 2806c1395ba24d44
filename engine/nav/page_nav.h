#pragma once
// The browser build's way to Recast/Detour: the page loads their WebAssembly
// build beside the game, and these calls (web/nav_library.js) reach it. Meshes
// and crowds are numbers there; 0 is none.
#if defined(__EMSCRIPTEN__)
extern "C" {
// Builds a mesh from triangles and block footprints (four corners x y z, then
// the lowest and highest y: 14 numbers each) with the 12 settings in
// NavMeshSettings' order. 0 on failure, with the failed step in `error`.
int k9nav_build(const float* verts, int vertCount, const int* tris, int triCount, const float* footprints,
                int footprintCount, const float* settings, int* polygons, char* error, int errorSize);
void k9nav_free(int mesh);
int k9nav_sample(int mesh, const float* point, const float* extents, float* out);
// Writes up to maxCorners corners (x y z) of the straight path; returns how many.
int k9nav_path(int mesh, const float* from, const float* to, float* out, int maxCorners);

int k9nav_crowd_new(int mesh, int maxAgents, float maxRadius);
void k9nav_crowd_free(int crowd);
// params: radius, height, max acceleration, max speed, collision query range,
// path optimisation range, separation weight. The agent's index, or -1.
int k9nav_crowd_add(int crowd, const float* position, const float* params);
void k9nav_crowd_remove(int crowd, int agent);
void k9nav_crowd_speed(int crowd, int agent, float speed);
void k9nav_crowd_move(int crowd, int agent, const float* target, const float* extents);
void k9nav_crowd_update(int crowd, float dt);
// The agent's position then velocity: six numbers.
void k9nav_crowd_agent(int crowd, int agent, float* out);
}
#endif
