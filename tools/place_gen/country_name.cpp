#include "country_name.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace place_gen {

std::string english_country_name(const std::string &code) {
  icu::UnicodeString name;
  icu::Locale("", code.c_str()).getDisplayCountry(icu::Locale::getEnglish(), name);
  std::string out;
  name.toUTF8String(out);
  // For a code it has no name for, ICU gives the code back.
  return out == code ? std::string{} : out;
}

} // namespace place_gen
