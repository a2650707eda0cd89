// Which part of the frameless window the pointer is over: the resize band along the edges, the
// corners, the inside the page handles, or nothing.

#include "frame_hit_test.h"

#include <gtest/gtest.h>

namespace {

using shell::frame_part;

TEST(frame_hit_test, edges_corners_and_inside_of_a_window) {
  constexpr int width = 1200, height = 700, band = 6;
  const struct {
    int x, y;
    frame_part part;
  } cases[] = {
      {600, 350, frame_part::inside},
      {0, 350, frame_part::left},
      {5, 350, frame_part::left},
      {6, 350, frame_part::inside},
      {1199, 350, frame_part::right},
      {1194, 350, frame_part::right},
      {1193, 350, frame_part::inside},
      {600, 0, frame_part::top},
      {600, 5, frame_part::top},
      {600, 6, frame_part::inside},
      {600, 699, frame_part::bottom},
      {600, 694, frame_part::bottom},
      {0, 0, frame_part::top_left},
      {5, 5, frame_part::top_left},
      {1199, 0, frame_part::top_right},
      {0, 699, frame_part::bottom_left},
      {1199, 699, frame_part::bottom_right},
      {1194, 694, frame_part::bottom_right},
      {-1, 350, frame_part::outside},
      {1200, 350, frame_part::outside},
      {600, -1, frame_part::outside},
      {600, 700, frame_part::outside},
  };
  for (const auto &c : cases)
    EXPECT_EQ(shell::frame_part_at(c.x, c.y, width, height, band, false), c.part)
        << c.x << "," << c.y;
}

TEST(frame_hit_test, a_maximised_window_or_no_band_has_no_edges) {
  for (const auto &[x, y] : {std::pair{0, 0}, std::pair{0, 350}, std::pair{1199, 699}}) {
    EXPECT_EQ(shell::frame_part_at(x, y, 1200, 700, 6, true), frame_part::inside);
    EXPECT_EQ(shell::frame_part_at(x, y, 1200, 700, 0, false), frame_part::inside);
  }
  EXPECT_EQ(shell::frame_part_at(1200, 0, 1200, 700, 6, true), frame_part::outside);
}

// A window narrower than two bands must still resize from the side the pointer is nearer to.
TEST(frame_hit_test, a_window_narrower_than_two_bands_takes_the_nearer_side) {
  const struct {
    int x, y;
    frame_part part;
  } cases[] = {
      {1, 50, frame_part::left},
      {8, 50, frame_part::right},
      {1, 1, frame_part::top_left},
      {8, 98, frame_part::bottom_right},
  };
  for (const auto &c : cases)
    EXPECT_EQ(shell::frame_part_at(c.x, c.y, 10, 100, 6, false), c.part) << c.x << "," << c.y;
}

} // namespace
