// Reads a compiled Windows resource file (.res) and prints what a Windows shell would read from it,
// one fact a line, so that a test can compare the dump with what horalo.exe must carry.
//   res_dump <file.res>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct reader {
  std::string_view bytes;
  std::size_t at = 0;
  bool ok = true;

  std::uint32_t le(std::size_t n) {
    if (at + n > bytes.size()) {
      ok = false;
      return 0;
    }
    std::uint32_t v = 0;
    for (std::size_t i = n; i-- > 0;)
      v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    at += n;
    return v;
  }
  void align4() { at = (at + 3) & ~std::size_t{3}; }

  // A NUL-terminated UTF-16LE string; only ASCII is expected in these resources.
  std::string utf16() {
    std::string out;
    for (std::uint32_t c = le(2); ok && c != 0; c = le(2))
      out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
  }

  // A resource type or name: 0xFFFF and an ordinal, or a string.
  std::string id() {
    if (at + 2 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xff &&
        static_cast<unsigned char>(bytes[at + 1]) == 0xff) {
      at += 2;
      return std::to_string(le(2));
    }
    return '"' + utf16() + '"';
  }
};

struct resource {
  std::string type, name;
  unsigned language = 0;
  std::string_view data;
};

std::string hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", v);
  return buf;
}

std::string version(std::uint32_t ms, std::uint32_t ls) {
  return std::to_string(ms >> 16) + '.' + std::to_string(ms & 0xffff) + '.' +
         std::to_string(ls >> 16) + '.' + std::to_string(ls & 0xffff);
}

std::uint32_t big_endian32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i)
    v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// Icons stored as PNG carry their size in the IHDR chunk that follows the signature.
void dump_icon(const resource &r) {
  const auto d = r.data;
  if (d.size() >= 24 && d.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8)) &&
      d.substr(12, 4) == "IHDR")
    std::printf("  png %ux%u\n", big_endian32(d, 16), big_endian32(d, 20));
  else
    std::printf("  not a PNG image\n");
}

void dump_group_icon(const resource &r, const std::map<std::string, std::size_t> &icon_sizes) {
  reader in{r.data};
  const auto reserved = in.le(2), type = in.le(2), count = in.le(2);
  std::printf("  reserved=%u type=%u entries=%u\n", reserved, type, count);
  for (std::uint32_t i = 0; i < count && in.ok; ++i) {
    const auto w = in.le(1), h = in.le(1), colours = in.le(1), zero = in.le(1);
    const auto planes = in.le(2), bits = in.le(2), size = in.le(4), icon = in.le(2);
    const auto found = icon_sizes.find(std::to_string(icon));
    const bool size_matches = found != icon_sizes.end() && found->second == size;
    std::printf(
        "  entry %u: %ux%u colours=%u reserved=%u planes=%u bits=%u icon=%u size-matches=%s\n",
        i + 1, w == 0 ? 256 : w, h == 0 ? 256 : h, colours, zero, planes, bits, icon,
        size_matches ? "yes" : "no");
  }
  if (!in.ok)
    std::printf("  truncated\n");
}

// VS_VERSIONINFO and its children share one node layout: length, value length, type, key, value,
// children, each part aligned to 32 bits.
void dump_version_node(reader &in, std::size_t end, const std::string &path) {
  while (in.ok && in.at + 6 <= end) {
    const std::size_t start = in.at;
    const auto length = in.le(2), value_length = in.le(2), type = in.le(2);
    if (length == 0)
      break;
    const std::size_t node_end = start + length;
    const std::string key = in.utf16();
    in.align4();
    const std::string name = path.empty() ? key : path + '/' + key;
    if (key == "VS_VERSION_INFO") {
      const std::size_t fixed_end = in.at + value_length;
      const auto signature = in.le(4), struct_version = in.le(4);
      const auto file_ms = in.le(4), file_ls = in.le(4), product_ms = in.le(4),
                 product_ls = in.le(4);
      const auto mask = in.le(4), flags = in.le(4), os = in.le(4), file_type = in.le(4),
                 subtype = in.le(4);
      std::printf("  fixed signature=%s struct=%s file=%s product=%s flags-mask=%s flags=%s os=%s "
                  "type=%s subtype=%s\n",
                  hex(signature).c_str(), hex(struct_version).c_str(),
                  version(file_ms, file_ls).c_str(), version(product_ms, product_ls).c_str(),
                  hex(mask).c_str(), hex(flags).c_str(), hex(os).c_str(), hex(file_type).c_str(),
                  hex(subtype).c_str());
      in.at = fixed_end;
      in.align4();
      dump_version_node(in, node_end, "");
    } else if (type == 1 && value_length > 0) { // text value; the length counts UTF-16 units
      std::printf("  %s=\"%s\"\n", name.c_str(), in.utf16().c_str());
    } else if (value_length > 0) { // binary value: pairs of 16-bit words
      std::printf("  %s=", name.c_str());
      for (std::uint32_t i = 0; i < value_length / 4; ++i) {
        const auto language = in.le(2), code_page = in.le(2);
        std::printf("%s%s,%u", i ? " " : "", hex(language).c_str(), code_page);
      }
      std::printf("\n");
    } else {
      dump_version_node(in, node_end, name);
    }
    in.at = node_end;
    in.align4();
  }
  if (!in.ok)
    std::printf("  truncated\n");
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: res_dump <file.res>\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file || bytes.empty()) {
    std::fprintf(stderr, "res_dump: cannot read %s\n", argv[1]);
    return 1;
  }

  std::vector<resource> resources;
  reader in{bytes};
  while (in.ok && in.at < bytes.size()) {
    const std::size_t start = in.at;
    const auto data_size = in.le(4), header_size = in.le(4);
    resource r;
    r.type = in.id();
    r.name = in.id();
    in.align4();
    in.le(4); // data version
    in.le(2); // memory flags
    r.language = in.le(2);
    in.at = start + header_size;
    if (!in.ok || in.at + data_size > bytes.size()) {
      std::fprintf(stderr, "res_dump: %s is truncated\n", argv[1]);
      return 1;
    }
    r.data = std::string_view(bytes).substr(in.at, data_size);
    in.at += data_size;
    in.align4();
    if (r.type != "0")
      resources.push_back(r); // the file starts with an empty entry
  }

  std::map<std::string, std::size_t> icon_sizes;
  for (const auto &r : resources)
    if (r.type == "3")
      icon_sizes[r.name] = r.data.size();

  for (const auto &r : resources) {
    std::printf("type=%s name=%s language=%u\n", r.type.c_str(), r.name.c_str(), r.language);
    if (r.type == "3")
      dump_icon(r);
    if (r.type == "14")
      dump_group_icon(r, icon_sizes);
    if (r.type == "16") {
      reader v{r.data};
      dump_version_node(v, r.data.size(), "");
    }
  }
  return 0;
}
