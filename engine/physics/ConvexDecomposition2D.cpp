/*
 * Splits a polygon outline into convex pieces of at most MAX_VERTICES corners. Split first cleans
 * the outline, makes it counter-clockwise and rejects one that crosses itself; the later steps
 * rely on that order. A convex outline is cut into a fan, while a concave one is cut into
 * triangles that are then merged back where the result stays convex. Pieces with too little area
 * are dropped at the end.
 */
#include "engine/physics/ConvexDecomposition2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// Positive when the path a, b, c turns left, negative when it turns right, zero when it runs
// straight.
float Turn(Vector2 a, Vector2 b, Vector2 c) { return Cross(b - a, c - b); }

// Drops repeated corners and corners on a straight line between their neighbours.
std::vector<Vector2> Clean(const std::vector<Vector2>& in) {
  std::vector<Vector2> pts;
  const float weld2 = ConvexDecomposition2D::WELD_DISTANCE * ConvexDecomposition2D::WELD_DISTANCE;
  for (Vector2 p : in) {
    // One non-finite coordinate empties the whole outline, which Split then reports as too few
    // corners.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    if (pts.empty() || (p - pts.back()).sqrMagnitude() > weld2) pts.push_back(p);
  }
  while (pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() <= weld2) pts.pop_back();
  bool removed = true;
  // Removing a corner gives its neighbours a new angle, and the loop steps past the corner that
  // moved into its place, so passes repeat until one removes nothing.
  while (removed && pts.size() >= 3) {
    removed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      Vector2 a = pts[(i + pts.size() - 1) % pts.size()];
      Vector2 b = pts[i];
      Vector2 c = pts[(i + 1) % pts.size()];
      float scale = (b - a).magnitude() * (c - b).magnitude();
      // Turn equals both edge lengths times the sine of the angle between them, so scaling the
      // limit by the lengths makes the test independent of the polygon's size.
      if (std::fabs(Turn(a, b, c)) <= 1e-6f * scale) {
        pts.erase(pts.begin() + static_cast<long>(i));
        removed = true;
      }
    }
  }
  return pts;
}

bool SegmentsCross(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
  float d1 = Turn(q1, q2, p1), d2 = Turn(q1, q2, p2);
  float d3 = Turn(p1, p2, q1), d4 = Turn(p1, p2, q2);
  // Each segment must have its ends strictly on opposite sides of the other's line. An end exactly
  // on that line gives zero and does not count as a crossing.
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
         d4 != 0;
}

bool IsSimple(const std::vector<Vector2>& pts) {
  size_t n = pts.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) return false;
    }
  return true;
}

// Needs a counter-clockwise triangle. Points on the border count as inside, so a corner lying on
// an ear's cut blocks that ear.
bool InsideOrOnTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple outline into triangles.
bool Triangulate(std::vector<Vector2> ring, std::vector<std::vector<Vector2>>& out) {
  while (ring.size() > 3) {
    size_t n = ring.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      Vector2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
      if (Turn(a, b, c) <= 0) continue;  // a reflex corner is no ear
      bool empty = true;
      for (size_t k = 0; k < n && empty; ++k) {
        Vector2 p = ring[k];
        // Compared by position, because the ear's own corners would otherwise count as inside it.
        if (p == a || p == b || p == c) continue;
        if (InsideOrOnTriangle(p, a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    // With no ear left the loop could never shrink the ring. `out` may already hold triangles by
    // then; Split fails and discards them.
    if (!clipped) return false;
  }
  out.push_back(ring);
  return true;
}

// Joins two counter-clockwise pieces that share an edge, when the result is convex and small
// enough for Box2D.
bool TryMerge(const std::vector<Vector2>& a, const std::vector<Vector2>& b,
              std::vector<Vector2>& merged) {
  size_t na = a.size(), nb = b.size();
  // The shared edge's two corners appear in both pieces but once in the result: two triangles give
  // 3 + 3 - 2 = 4 corners.
  if (na + nb - 2 > static_cast<size_t>(ConvexDecomposition2D::MAX_VERTICES)) return false;
  for (size_t i = 0; i < na; ++i) {
    Vector2 p = a[i], q = a[(i + 1) % na];
    for (size_t j = 0; j < nb; ++j) {
      // Both pieces run counter-clockwise, so they pass along the shared edge in opposite
      // directions: p to q in one, q to p in the other.
      if (!(b[j] == q && b[(j + 1) % nb] == p)) continue;
      // a from q round to p, then b's corners strictly between p and q.
      merged.clear();
      for (size_t k = 0; k < na; ++k) merged.push_back(a[(i + 1 + k) % na]);
      for (size_t k = 2; k < nb; ++k) merged.push_back(b[(j + k) % nb]);
      return ConvexDecomposition2D::IsConvex(merged);
    }
  }
  return false;
}

}  // namespace

// Positive for counter-clockwise corners. The unit square sums to 2 and gives 1; listed clockwise
// it gives -1.
float ConvexDecomposition2D::SignedArea(const std::vector<Vector2>& pts) {
  float twice = 0;
  for (size_t i = 0; i < pts.size(); ++i) twice += Cross(pts[i], pts[(i + 1) % pts.size()]);
  return twice * 0.5f;
}

// Checks only that no corner turns right. A five-pointed star drawn in one stroke would also pass,
// so Split rules out crossings before asking.
bool ConvexDecomposition2D::IsConvex(const std::vector<Vector2>& ccw) {
  size_t n = ccw.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i)
    if (Turn(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) < 0) return false;
  return true;
}

Result<std::vector<std::vector<Vector2>>> ConvexDecomposition2D::Split(
    const std::vector<Vector2>& outline) {
  std::vector<Vector2> pts = Clean(outline);
  if (pts.size() < 3) return Fail("polygon has fewer than three distinct corners");
  float area = SignedArea(pts);
  if (std::fabs(area) < MIN_AREA) return Fail("polygon has no area");
  if (area < 0) std::reverse(pts.begin(), pts.end());
  if (!IsSimple(pts)) return Fail("polygon outline crosses itself");

  std::vector<std::vector<Vector2>> pieces;
  if (IsConvex(pts)) {
    // A fan from the first corner, in pieces of at most MAX_VERTICES corners.
    for (size_t i = 1; i + 1 < pts.size();) {
      // Each piece is the first corner plus a run of the others, and the next run starts on this
      // one's last corner so no gap is left. With a limit of 8, ten corners give 0 to 7, then 0,
      // 7, 8, 9.
      size_t end = std::min(i + static_cast<size_t>(MAX_VERTICES) - 2, pts.size() - 1);
      std::vector<Vector2> piece{pts[0]};
      for (size_t k = i; k <= end; ++k) piece.push_back(pts[k]);
      pieces.push_back(std::move(piece));
      i = end;
    }
  } else {
    if (!Triangulate(pts, pieces)) return Fail("polygon outline could not be split");
    std::vector<Vector2> merged;
    // A merge changes the list and may allow further merges, so the search restarts after each
    // one. It ends because every merge leaves one piece fewer.
    for (bool again = true; again;) {
      again = false;
      for (size_t i = 0; i < pieces.size() && !again; ++i)
        for (size_t j = i + 1; j < pieces.size() && !again; ++j)
          if (TryMerge(pieces[i], pieces[j], merged)) {
            pieces[i] = merged;
            pieces.erase(pieces.begin() + static_cast<long>(j));
            again = true;
          }
    }
  }
  std::erase_if(pieces, [](const std::vector<Vector2>& p) { return SignedArea(p) < MIN_AREA; });
  if (pieces.empty()) return Fail("polygon has no area");
  return pieces;
}

}  // namespace engine
