#include "resource.h"

#include <unicode/ures.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace zoneinfo_gen {
namespace {

struct bundle_closer {
  void operator()(UResourceBundle *bundle) const { ures_close(bundle); }
};
using bundle_ptr = std::unique_ptr<UResourceBundle, bundle_closer>;

shell::result<resource> read(UResourceBundle *bundle) {
  UErrorCode status = U_ZERO_ERROR;
  resource out;
  int32_t length = 0;
  switch (ures_getType(bundle)) {
  case URES_STRING: {
    const UChar *text = ures_getString(bundle, &length, &status);
    out.type = resource::kind::string;
    if (U_SUCCESS(status))
      out.text.assign(text, text + length);
    break;
  }
  case URES_INT:
    out.type = resource::kind::integer;
    out.integer = ures_getInt(bundle, &status);
    break;
  case URES_INT_VECTOR: {
    const int32_t *ints = ures_getIntVector(bundle, &length, &status);
    out.type = resource::kind::int_vector;
    if (U_SUCCESS(status))
      out.ints.assign(ints, ints + length);
    break;
  }
  case URES_BINARY: {
    const uint8_t *bytes = ures_getBinary(bundle, &length, &status);
    out.type = resource::kind::binary;
    if (U_SUCCESS(status))
      out.bytes.assign(bytes, bytes + length);
    break;
  }
  case URES_TABLE:
  case URES_ARRAY: {
    const bool table = ures_getType(bundle) == URES_TABLE;
    out.type = table ? resource::kind::table : resource::kind::array;
    const int32_t size = ures_getSize(bundle);
    for (int32_t i = 0; i < size && U_SUCCESS(status); ++i) {
      bundle_ptr child(ures_getByIndex(bundle, i, nullptr, &status));
      if (U_FAILURE(status))
        break;
      auto value = read(child.get());
      if (!value)
        return value;
      const char *key = ures_getKey(child.get());
      out.children.emplace_back(table && key ? key : "", std::move(value).value());
    }
    break;
  }
  default:
    return shell::error{"unexpected resource type"};
  }
  if (U_FAILURE(status))
    return shell::error{std::string("cannot read ICU data: ") + u_errorName(status)};
  return out;
}

void write_string(std::ostream &out, const std::u16string &text) {
  out << '"';
  for (const char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      out << '\\' << static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out << static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out << escaped;
    }
  }
  out << '"';
}

// A zone's name in a comment makes the generated file readable.
void write_comment(std::ostream &out, const std::u16string &text) {
  if (!std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x20 && c < 0x7f; }))
    return;
  const std::string ascii(text.begin(), text.end());
  if (ascii.find("*/") == std::string::npos)
    out << "/* " << ascii << " */ ";
}

void write_children(std::ostream &out, const resource &value, int depth,
                    const std::vector<std::u16string> *element_names);

void write(std::ostream &out, const resource &value, int depth,
           const std::vector<std::u16string> *element_names) {
  switch (value.type) {
  case resource::kind::string:
    out << " { ";
    write_string(out, value.text);
    out << " }";
    break;
  case resource::kind::integer:
    out << ":int { " << value.integer << " }";
    break;
  case resource::kind::int_vector:
    out << ":intvector { ";
    for (std::size_t i = 0; i < value.ints.size(); ++i)
      out << (i ? ", " : "") << value.ints[i];
    out << " }";
    break;
  case resource::kind::binary: {
    out << ":bin { \"";
    char hex[3];
    for (const auto byte : value.bytes) {
      std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(byte));
      out << hex;
    }
    out << "\" }";
    break;
  }
  case resource::kind::table:
    out << ":table {\n";
    write_children(out, value, depth, element_names);
    break;
  case resource::kind::array:
    out << ":array {\n";
    write_children(out, value, depth, element_names);
    break;
  }
}

void write_children(std::ostream &out, const resource &value, int depth,
                    const std::vector<std::u16string> *element_names) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  // Zoneinfo64 pairs "Zones" with "Names" by index; the names label the zones.
  std::vector<std::u16string> labels;
  if (const auto *names = value.find("Names"))
    for (const auto &[key, name] : names->children)
      labels.push_back(name.text);
  for (std::size_t i = 0; i < value.children.size(); ++i) {
    const auto &[key, child] = value.children[i];
    out << indent << "  ";
    if (element_names && i < element_names->size())
      write_comment(out, (*element_names)[i]);
    if (value.type == resource::kind::array && child.type == resource::kind::string) {
      write_string(out, child.text);
      out << ",\n";
      continue;
    }
    out << key;
    write(out, child, depth + 1, key == "Zones" && !labels.empty() ? &labels : nullptr);
    out << '\n';
  }
  out << indent << '}';
}

} // namespace

const resource *resource::find(std::string_view key) const {
  for (const auto &[name, child] : children)
    if (name == key)
      return &child;
  return nullptr;
}

resource *resource::find(std::string_view key) {
  return const_cast<resource *>(std::as_const(*this).find(key));
}

shell::result<resource> read_icu_bundle(const char *name) {
  UErrorCode status = U_ZERO_ERROR;
  bundle_ptr bundle(ures_openDirect(nullptr, name, &status));
  if (U_FAILURE(status))
    return shell::error{std::string("cannot open ICU's ") + name + ": " + u_errorName(status)};
  return read(bundle.get());
}

void write_genrb_text(std::ostream &out, std::string_view name, const resource &root) {
  out << "// Generated at build time from the system's time-zone files; do not edit.\n";
  out << name << ":table(nofallback) {\n";
  write_children(out, root, 0, nullptr);
  out << '\n';
}

} // namespace zoneinfo_gen
