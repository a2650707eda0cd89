/*
 * Finds which resize edge or corner a point lies on by testing each axis separately and then
 * combining the two.
 */
#include "frame_hit_test.h"

namespace shell {

frame_part frame_part_at(int x, int y, int width, int height, int band, bool maximized) {
  if (x < 0 || y < 0 || x >= width || y >= height)
    return frame_part::outside;
  if (maximized || band <= 0)
    return frame_part::inside;
  // A window narrower than two bands is all edge; the nearer side wins.
  const bool left = x < band && x < width - x;
  // With width 10 and band 8, x = 4 is left (4 < 6), while x = 5 is right (5 < 5 fails).
  const bool right = !left && x >= width - band;
  const bool top = y < band && y < height - y;
  const bool bottom = !top && y >= height - band;
  if (top)
    return left ? frame_part::top_left : right ? frame_part::top_right : frame_part::top;
  if (bottom)
    return left ? frame_part::bottom_left : right ? frame_part::bottom_right : frame_part::bottom;
  if (left)
    return frame_part::left;
  if (right)
    return frame_part::right;
  return frame_part::inside;
}

} // namespace shell
