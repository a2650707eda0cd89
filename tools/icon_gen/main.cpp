// Build-time icon tool.
//   icon_gen ico  <png> <out.ico>  an icon file whose one entry is the PNG itself, unchanged
//   icon_gen rgba <ico> <out.cpp>  that entry decoded to straight RGBA behind
//                                  horalo::default_window_icon()
// The window icon is decoded from the icon file so that it is always the executable's picture.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view k_png_signature{"\x89PNG\r\n\x1a\n", 8};

std::optional<std::string> read_file(const char *path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool write_file(const char *path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

std::uint32_t read_le(std::string_view bytes, std::size_t at, std::size_t n) {
  std::uint32_t v = 0;
  for (std::size_t i = n; i-- > 0;)
    v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

std::uint32_t read_be32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i)
    v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

void put_le(std::string &out, std::uint32_t v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    out += static_cast<char>((v >> (8 * i)) & 0xff);
}

int fail(const char *path, const char *why) {
  std::fprintf(stderr, "icon_gen: %s: %s\n", path, why);
  return 1;
}

int write_ico(const char *png_path, const char *out_path) {
  const auto png = read_file(png_path);
  if (!png)
    return fail(png_path, "cannot read");
  // The IHDR chunk follows the signature: length, "IHDR", then width and height big-endian.
  if (png->size() < 24 || !png->starts_with(k_png_signature) || png->compare(12, 4, "IHDR") != 0)
    return fail(png_path, "not a PNG file");
  const std::uint32_t width = read_be32(*png, 16), height = read_be32(*png, 20);
  if (width == 0 || height == 0 || width > 256 || height > 256)
    return fail(png_path, "an icon entry holds at most 256 x 256 pixels");

  std::string ico;
  put_le(ico, 0, 2);            // reserved
  put_le(ico, 1, 2);            // type: icon
  put_le(ico, 1, 2);            // one entry
  put_le(ico, width & 0xff, 1); // 0 stands for 256
  put_le(ico, height & 0xff, 1);
  put_le(ico, 0, 1);  // no palette
  put_le(ico, 0, 1);  // reserved
  put_le(ico, 1, 2);  // colour planes
  put_le(ico, 32, 2); // bits per pixel
  put_le(ico, static_cast<std::uint32_t>(png->size()), 4);
  put_le(ico, 6 + 16, 4); // the image follows the one directory entry
  ico += *png;
  return write_file(out_path, ico) ? 0 : fail(out_path, "cannot write");
}

// The one PNG entry of an icon file as written above.
std::optional<std::string_view> ico_png_entry(std::string_view ico) {
  if (ico.size() < 22 || read_le(ico, 0, 2) != 0 || read_le(ico, 2, 2) != 1 ||
      read_le(ico, 4, 2) != 1)
    return std::nullopt;
  const std::uint32_t size = read_le(ico, 14, 4), offset = read_le(ico, 18, 4);
  if (offset > ico.size() || size > ico.size() - offset)
    return std::nullopt;
  const std::string_view png = ico.substr(offset, size);
  if (!png.starts_with(k_png_signature))
    return std::nullopt;
  return png;
}

int write_rgba_source(const char *ico_path, const char *out_path) {
  const auto ico = read_file(ico_path);
  if (!ico)
    return fail(ico_path, "cannot read");
  const auto png = ico_png_entry(*ico);
  if (!png)
    return fail(ico_path, "expected an icon file with one PNG entry");

  GError *error = nullptr;
  GdkPixbufLoader *loader = gdk_pixbuf_loader_new_with_type("png", &error);
  if (loader != nullptr &&
      gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar *>(png->data()), png->size(),
                              &error))
    gdk_pixbuf_loader_close(loader, &error);
  GdkPixbuf *pixbuf = error == nullptr ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf == nullptr) {
    std::fprintf(stderr, "icon_gen: %s: %s\n", ico_path,
                 error != nullptr ? error->message : "the PNG entry does not decode");
    if (error != nullptr)
      g_error_free(error);
    if (loader != nullptr)
      g_object_unref(loader);
    return 1;
  }
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || !gdk_pixbuf_get_has_alpha(pixbuf) ||
      gdk_pixbuf_get_n_channels(pixbuf) != 4) {
    g_object_unref(loader);
    return fail(ico_path, "expected 8-bit RGBA");
  }
  // gdk-pixbuf keeps alpha straight, which is what the window system takes for an icon.
  const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
  const guint8 *pixels = gdk_pixbuf_read_pixels(pixbuf);
  const auto row_bytes = static_cast<std::size_t>(width) * 4;

  std::ostringstream src;
  src << "// Generated by icon_gen from " << ico_path << "; do not edit.\n"
      << "#include \"window_icon.h\"\n\n#include <cstdint>\n\nnamespace {\n"
      << "constexpr std::uint8_t k_pixels[" << row_bytes * static_cast<std::size_t>(height)
      << "] = {";
  std::size_t n = 0;
  for (int y = 0; y < height; ++y) {
    const guint8 *row = pixels + static_cast<std::size_t>(y) * stride;
    for (std::size_t x = 0; x < row_bytes; ++x, ++n)
      src << (n % 24 == 0 ? "\n" : "") << static_cast<unsigned>(row[x]) << ',';
  }
  src << "\n};\n} // namespace\n\n"
      << "shell::rgba_image horalo::default_window_icon() noexcept {\n"
      << "  return {" << width << ", " << height << ", k_pixels};\n}\n";
  g_object_unref(loader);
  return write_file(out_path, src.str()) ? 0 : fail(out_path, "cannot write");
}

} // namespace

int main(int argc, char **argv) {
  const std::string_view mode = argc == 4 ? argv[1] : "";
  if (mode == "ico")
    return write_ico(argv[2], argv[3]);
  if (mode == "rgba")
    return write_rgba_source(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: icon_gen ico <png> <out.ico>\n       icon_gen rgba <ico> <out.cpp>\n");
  return 2;
}
