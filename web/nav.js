// Navigation for the browser build: the game's nav mesh and agent crowd run in the
// WebAssembly build of Recast/Detour/DetourCrowd that the page loads beside the game.
// k9MakeNav(R) wraps that module in the few calls engine/nav makes (through
// web/nav_library.js); meshes and crowds are kept here by number.
// The steps and numbers follow the desktop build's engine/nav, so agents walk alike.
(function (root) {
  'use strict';

  var kWalkFlag = 1;
  var kWalkableArea = 63;  // Recast's RC_WALKABLE_AREA
  var kNullArea = 0;
  var kFailure = 0x80000000 | 0;  // Detour's DT_FAILURE bit
  var kMaxPath = 256;
  // DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO
  var kAgentUpdateFlags = 1 | 2 | 4;

  function failed(status) {
    return (status & kFailure) !== 0;
  }

  function k9MakeNav(R) {
    var meshes = new Map();
    var crowds = new Map();
    var next = 1;
    var recast = new R.Recast();

    function floats(values) {
      var a = new R.FloatArray();
      a.copy(Array.prototype.slice.call(values), values.length);
      return a;
    }
    function ints(values) {
      var a = new R.IntArray();
      a.copy(Array.prototype.slice.call(values), values.length);
      return a;
    }
    function filter() {
      var f = new R.dtQueryFilter();
      f.setIncludeFlags(kWalkFlag);
      return f;
    }
    function nearest(query, f, p, ext) {
      var ref = new R.UnsignedIntRef();
      var point = new R.Vec3();
      var over = new R.BoolRef();
      var status = query.findNearestPoly([p[0], p[1], p[2]], [ext[0], ext[1], ext[2]], f, ref, point, over);
      var out = failed(status) || !ref.value ? null : { ref: ref.value, point: [point.x, point.y, point.z] };
      R.destroy(ref);
      R.destroy(point);
      R.destroy(over);
      return out;
    }

    // verts: x y z each; tris: three indices each; footprints: four corners (x y z) then
    // minY and maxY, 14 numbers each; s: the mesh settings in NavMeshSettings' order.
    // Returns { id, polygons } or { error } naming the step that failed.
    function build(verts, tris, footprints, s) {
      var cs = s[0], ch = s[1], agentHeight = s[2], agentRadius = s[3], agentMaxClimb = s[4];
      var agentMaxSlope = s[5], regionMinSize = s[6], regionMergeSize = s[7], edgeMaxLen = s[8];
      var edgeMaxError = s[9], detailSampleDist = s[10], detailSampleMaxError = s[11];
      var nverts = verts.length / 3, ntris = tris.length / 3;
      var walkableHeight = Math.ceil(agentHeight / ch);
      var walkableClimb = Math.floor(agentMaxClimb / ch);
      var walkableRadius = Math.ceil(agentRadius / cs);
      var maxEdgeLen = Math.trunc(edgeMaxLen / cs);
      var minRegionArea = Math.trunc(regionMinSize * regionMinSize);
      var mergeRegionArea = Math.trunc(regionMergeSize * regionMergeSize);
      var sampleDist = detailSampleDist < 0.9 ? 0 : cs * detailSampleDist;
      var sampleMaxError = ch * detailSampleMaxError;

      var ctx = new R.rcContext();
      var fverts = floats(verts), itris = ints(tris);
      var areas = new R.UnsignedCharArray();
      areas.resize(ntris);
      for (var i = 0; i < ntris; i++) areas.set(i, 0);
      var solid = null, chf = null, cset = null, pmesh = null, dmesh = null;
      function cleanup() {
        if (solid) recast.freeHeightfield(solid);
        if (chf) recast.freeCompactHeightfield(chf);
        if (cset) recast.freeContourSet(cset);
        if (pmesh) recast.freePolyMesh(pmesh);
        if (dmesh) recast.freePolyMeshDetail(dmesh);
        fverts.free();
        itris.free();
        areas.free();
        R.destroy(fverts);
        R.destroy(itris);
        R.destroy(areas);
        R.destroy(ctx);
      }
      function fail(step) {
        cleanup();
        return { error: step };
      }

      var bounds = recast.calcBounds(fverts, nverts);
      var bmin = [bounds.get_bmin(0), bounds.get_bmin(1), bounds.get_bmin(2)];
      var bmax = [bounds.get_bmax(0), bounds.get_bmax(1) + agentHeight, bounds.get_bmax(2)];
      var grid = recast.calcGridSize(bmin, bmax, cs);
      solid = recast.allocHeightfield();
      if (!recast.createHeightfield(ctx, solid, grid.width, grid.height, bmin, bmax, cs, ch)) return fail('heightfield');
      recast.markWalkableTriangles(ctx, agentMaxSlope, fverts, nverts, itris, ntris, areas);
      if (!recast.rasterizeTriangles(ctx, fverts, nverts, itris, areas, ntris, solid, walkableClimb))
        return fail('rasterise');
      recast.filterLowHangingWalkableObstacles(ctx, walkableClimb, solid);
      recast.filterLedgeSpans(ctx, walkableHeight, walkableClimb, solid);
      recast.filterWalkableLowHeightSpans(ctx, walkableHeight, solid);
      chf = recast.allocCompactHeightfield();
      if (!recast.buildCompactHeightfield(ctx, walkableHeight, walkableClimb, solid, chf))
        return fail('compact heightfield');
      recast.freeHeightfield(solid);
      solid = null;
      for (var f = 0; f < footprints.length; f += 14) {
        var corners = floats(footprints.subarray(f, f + 12));
        recast.markConvexPolyArea(ctx, corners, 4, footprints[f + 12], footprints[f + 13], kNullArea, chf);
        corners.free();
        R.destroy(corners);
      }
      if (!recast.erodeWalkableArea(ctx, walkableRadius, chf)) return fail('erode');
      if (!recast.buildRegionsMonotone(ctx, chf, 0, minRegionArea, mergeRegionArea)) return fail('regions');
      cset = recast.allocContourSet();
      if (!recast.buildContours(ctx, chf, edgeMaxError, maxEdgeLen, cset, R.RC_CONTOUR_TESS_WALL_EDGES))
        return fail('contours');
      pmesh = recast.allocPolyMesh();
      if (!recast.buildPolyMesh(ctx, cset, 6, pmesh)) return fail('polygon mesh');
      if (sampleDist > 0) {
        dmesh = recast.allocPolyMeshDetail();
        if (!recast.buildPolyMeshDetail(ctx, pmesh, chf, sampleDist, sampleMaxError, dmesh))
          return fail('detail mesh');
      }
      var npolys = pmesh.get_npolys();
      if (npolys === 0) return fail('walkable area (no polygons)');
      for (var p = 0; p < npolys; p++)
        if (pmesh.get_areas(p) === kWalkableArea) pmesh.set_flags(p, kWalkFlag);

      var params = new R.dtNavMeshCreateParams();
      var builder = new R.DetourNavMeshBuilder();
      builder.setPolyMeshCreateParams(params, pmesh);
      if (dmesh) builder.setPolyMeshDetailCreateParams(params, dmesh);
      params.set_walkableHeight(agentHeight);
      params.set_walkableRadius(agentRadius);
      params.set_walkableClimb(agentMaxClimb);
      for (var k = 0; k < 3; k++) {
        params.set_bmin(k, pmesh.get_bmin(k));
        params.set_bmax(k, pmesh.get_bmax(k));
      }
      params.set_cs(cs);
      params.set_ch(ch);
      params.set_buildBvTree(true);
      var created = builder.createNavMeshData(params);
      R.destroy(builder);
      R.destroy(params);
      if (!created.get_success()) return fail('navigation data');
      var navMesh = new R.NavMesh();
      if (!navMesh.initSolo(created.get_navMeshData())) return fail('navigation mesh init');
      var query = new R.NavMeshQuery();
      if (failed(query.init(navMesh, 4096))) return fail('query init');
      cleanup();
      var id = next++;
      meshes.set(id, { navMesh: navMesh, query: query, filter: filter() });
      return { id: id, polygons: npolys };
    }

    function freeMesh(id) {
      var m = meshes.get(id);
      if (!m) return;
      meshes.delete(id);
      R.destroy(m.filter);
      m.query.destroy();
      m.navMesh.destroy();
    }

    function samplePosition(id, p, ext) {
      var m = meshes.get(id);
      if (!m) return null;
      var hit = nearest(m.query, m.filter, p, ext);
      return hit ? hit.point : null;
    }

    // Corners of the straight path from a to b, x y z each; empty when unreachable.
    function findPath(id, a, b) {
      var m = meshes.get(id);
      if (!m) return [];
      var ext = [2, 4, 2];
      var start = nearest(m.query, m.filter, a, ext), end = nearest(m.query, m.filter, b, ext);
      if (!start || !end) return [];
      var polys = new R.UnsignedIntArray();
      m.query.findPath(start.ref, end.ref, start.point, end.point, m.filter, polys, kMaxPath);
      var npolys = polys.get_size();
      var out = [];
      if (npolys > 0) {
        var ep = end.point;
        if (polys.get(npolys - 1) !== end.ref) {
          var closest = new R.Vec3();
          var over = new R.BoolRef();
          m.query.closestPointOnPoly(polys.get(npolys - 1), ep, closest, over);
          ep = [closest.x, closest.y, closest.z];
          R.destroy(closest);
          R.destroy(over);
        }
        var straight = new R.FloatArray(), flags = new R.UnsignedCharArray(), refs = new R.UnsignedIntArray();
        var count = new R.IntRef();
        m.query.findStraightPath(start.point, ep, polys, straight, flags, refs, count, kMaxPath, 0);
        for (var i = 0; i < count.value * 3; i++) out.push(straight.get(i));
        [straight, flags, refs].forEach(function (arr) {
          arr.free();
          R.destroy(arr);
        });
        R.destroy(count);
      }
      polys.free();
      R.destroy(polys);
      return out;
    }

    function crowdNew(meshId, maxAgents, maxRadius) {
      var m = meshes.get(meshId);
      if (!m) return 0;
      var crowd = new R.dtCrowd();
      if (!crowd.init(maxAgents, maxRadius, m.navMesh.getNavMesh())) {
        R.destroy(crowd);
        return 0;
      }
      crowd.getEditableFilter(0).setIncludeFlags(0xffff);
      var id = next++;
      crowds.set(id, { crowd: crowd, mesh: m });
      return id;
    }

    function crowdFree(id) {
      var c = crowds.get(id);
      if (!c) return;
      crowds.delete(id);
      R.destroy(c.crowd);
    }

    // a: radius, height, maxAcceleration, maxSpeed, collisionQueryRange,
    // pathOptimizationRange, separationWeight. Returns the agent's index, -1 when full.
    function crowdAdd(id, pos, a) {
      var c = crowds.get(id);
      if (!c) return -1;
      var ap = new R.dtCrowdAgentParams();
      ap.set_radius(a[0]);
      ap.set_height(a[1]);
      ap.set_maxAcceleration(a[2]);
      ap.set_maxSpeed(a[3]);
      ap.set_collisionQueryRange(a[4]);
      ap.set_pathOptimizationRange(a[5]);
      ap.set_separationWeight(a[6]);
      ap.set_updateFlags(kAgentUpdateFlags);
      ap.set_obstacleAvoidanceType(0);
      ap.set_queryFilterType(0);
      var idx = c.crowd.addAgent([pos[0], pos[1], pos[2]], ap);
      R.destroy(ap);
      return idx;
    }

    function crowdRemove(id, idx) {
      var c = crowds.get(id);
      if (c) c.crowd.removeAgent(idx);
    }

    function crowdSetSpeed(id, idx, speed) {
      var c = crowds.get(id);
      if (!c) return;
      var ap = c.crowd.getAgent(idx).get_params();
      ap.set_maxSpeed(speed);
      c.crowd.updateAgentParameters(idx, ap);
    }

    // Sends the agent to the point of the mesh nearest to target; false when there is none.
    function crowdMoveTo(id, idx, target, ext) {
      var c = crowds.get(id);
      if (!c) return false;
      var hit = nearest(c.mesh.query, c.crowd.getFilter(0), target, ext);
      if (!hit) return false;
      c.crowd.requestMoveTarget(idx, hit.ref, hit.point);
      return true;
    }

    function crowdUpdate(id, dt) {
      var c = crowds.get(id);
      if (c) c.crowd.update(dt, null);
    }

    // The agent's position then velocity, six numbers.
    function crowdAgent(id, idx) {
      var c = crowds.get(id);
      if (!c) return null;
      var ag = c.crowd.getAgent(idx);
      return [ag.get_npos(0), ag.get_npos(1), ag.get_npos(2), ag.get_vel(0), ag.get_vel(1), ag.get_vel(2)];
    }

    return {
      build: build,
      freeMesh: freeMesh,
      samplePosition: samplePosition,
      findPath: findPath,
      crowdNew: crowdNew,
      crowdFree: crowdFree,
      crowdAdd: crowdAdd,
      crowdRemove: crowdRemove,
      crowdSetSpeed: crowdSetSpeed,
      crowdMoveTo: crowdMoveTo,
      crowdUpdate: crowdUpdate,
      crowdAgent: crowdAgent,
    };
  }

  root.k9MakeNav = k9MakeNav;
  if (typeof module !== 'undefined' && module.exports) module.exports = k9MakeNav;
})(typeof window !== 'undefined' ? window : globalThis);
