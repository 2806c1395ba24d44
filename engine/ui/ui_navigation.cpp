/*
 * Chooses which rectangle the focus goes to, keeping no state of its own. Tab steps walk a sorted
 * reading order, while arrow moves score the other rectangles by how far their centres lie from
 * the current one. Results are indices into the caller's list.
 */
#include "engine/ui/ui_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace k9 {

namespace {

// Rows are told apart with some slack, so buttons a few pixels off still read as one row.
constexpr float kRowSlack = 8;

std::vector<int> ReadingOrder(const std::vector<Rect>& rects) {
    std::vector<int> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Vec2 ca = rects[size_t(a)].center(), cb = rects[size_t(b)].center();
        if (std::abs(ca.y - cb.y) > kRowSlack) return ca.y > cb.y;  // +y is up
        return ca.x < cb.x;
    });
    return order;
}

}  // namespace

int FirstInReadingOrder(const std::vector<Rect>& rects) {
    if (rects.empty()) return -1;
    return ReadingOrder(rects).front();
}

int NavigateFrom(const std::vector<Rect>& rects, int current, NavMove move) {
    if (rects.empty() || move == NavMove::None) return -1;
    // A focus that is gone or not yet set starts at the first button, whichever way it was told to
    // move.
    if (current < 0 || current >= int(rects.size())) return FirstInReadingOrder(rects);
    if (move == NavMove::Next || move == NavMove::Previous) {
        const std::vector<int> order = ReadingOrder(rects);
        const auto at = std::find(order.begin(), order.end(), current) - order.begin();
        const long n = long(order.size());
        const long step = move == NavMove::Next ? 1 : -1;
        // Adding n keeps the remainder from going negative: Previous from place 0 of 3 gives (-1 +
        // 3) % 3 = 2.
        return order[size_t(((at + step) % n + n) % n)];
    }
    Vec2 dir{0, 0};
    if (move == NavMove::Up) dir = {0, 1};
    if (move == NavMove::Down) dir = {0, -1};
    if (move == NavMove::Left) dir = {-1, 0};
    if (move == NavMove::Right) dir = {1, 0};
    const Vec2 from = rects[size_t(current)].center();
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < int(rects.size()); ++i) {
        if (i == current) continue;
        const Vec2 d = rects[size_t(i)].center() - from;
        const float along = glm::dot(d, dir);
        // Skips centres that are behind, level or barely ahead.
        if (along <= 1) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Being off to the side counts double: moving Right, a centre 100 right and 40 up scores
        // 180 and loses to one 150 straight ahead.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

}  // namespace k9
