// The game's calls into the page's navigation module (web/nav.js over the
// WebAssembly build of Recast/Detour); declared in engine/nav/page_nav.h.
mergeInto(LibraryManager.library, {
  k9nav_build: function (verts, vertCount, tris, triCount, footprints, footprintCount, settings, polygons, error, errorSize) {
    var nav = Module['k9Nav'];
    var result = nav
      ? nav.build(HEAPF32.slice(verts >> 2, (verts >> 2) + vertCount * 3),
                  HEAP32.slice(tris >> 2, (tris >> 2) + triCount * 3),
                  HEAPF32.slice(footprints >> 2, (footprints >> 2) + footprintCount * 14),
                  Array.from(HEAPF32.subarray(settings >> 2, (settings >> 2) + 12)))
      : { error: 'loading the navigation module (it did not load with the page)' };
    if (result.error) {
      stringToUTF8(result.error, error, errorSize);
      return 0;
    }
    HEAP32[polygons >> 2] = result.polygons;
    return result.id;
  },
  k9nav_free: function (mesh) {
    if (Module['k9Nav']) Module['k9Nav'].freeMesh(mesh);
  },
  k9nav_sample: function (mesh, point, extents, out) {
    var p = Module['k9Nav'].samplePosition(mesh, HEAPF32.slice(point >> 2, (point >> 2) + 3),
                                           HEAPF32.slice(extents >> 2, (extents >> 2) + 3));
    if (!p) return 0;
    HEAPF32.set(p, out >> 2);
    return 1;
  },
  k9nav_path: function (mesh, from, to, out, maxCorners) {
    var corners = Module['k9Nav'].findPath(mesh, HEAPF32.slice(from >> 2, (from >> 2) + 3),
                                           HEAPF32.slice(to >> 2, (to >> 2) + 3));
    var n = Math.min(maxCorners, corners.length / 3);
    HEAPF32.set(corners.slice(0, n * 3), out >> 2);
    return n;
  },
  k9nav_crowd_new: function (mesh, maxAgents, maxRadius) {
    return Module['k9Nav'].crowdNew(mesh, maxAgents, maxRadius);
  },
  k9nav_crowd_free: function (crowd) {
    Module['k9Nav'].crowdFree(crowd);
  },
  k9nav_crowd_add: function (crowd, position, params) {
    return Module['k9Nav'].crowdAdd(crowd, HEAPF32.slice(position >> 2, (position >> 2) + 3),
                                    HEAPF32.slice(params >> 2, (params >> 2) + 7));
  },
  k9nav_crowd_remove: function (crowd, agent) {
    Module['k9Nav'].crowdRemove(crowd, agent);
  },
  k9nav_crowd_speed: function (crowd, agent, speed) {
    Module['k9Nav'].crowdSetSpeed(crowd, agent, speed);
  },
  k9nav_crowd_move: function (crowd, agent, target, extents) {
    Module['k9Nav'].crowdMoveTo(crowd, agent, HEAPF32.slice(target >> 2, (target >> 2) + 3),
                                HEAPF32.slice(extents >> 2, (extents >> 2) + 3));
  },
  k9nav_crowd_update: function (crowd, dt) {
    Module['k9Nav'].crowdUpdate(crowd, dt);
  },
  k9nav_crowd_agent: function (crowd, agent, out) {
    HEAPF32.set(Module['k9Nav'].crowdAgent(crowd, agent), out >> 2);
  },
});
