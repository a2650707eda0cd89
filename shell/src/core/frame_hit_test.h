#pragma once

namespace shell {

// The part of a frameless window under the pointer. The page draws the title bar and marks its
// drag region itself; the shell only keeps a band along the window's edges for resizing.
enum class frame_part {
  inside,
  left,
  right,
  top,
  bottom,
  top_left,
  top_right,
  bottom_left,
  bottom_right,
  outside,
};

// `x` and `y` are relative to the window's top-left corner, in the same pixels as the size and
// the band. A maximised window has no edges to resize by; a corner takes a band's width in both
// directions, so it stays easy to hit on a narrow band.
frame_part frame_part_at(int x, int y, int width, int height, int band, bool maximized);

} // namespace shell
