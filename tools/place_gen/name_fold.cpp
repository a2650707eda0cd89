/*
 * Folds a name in two passes over ICU text: the first drops the marks from its decomposed form,
 * the second, on the lower-cased result, replaces special letters, skips apostrophes and joins
 * words with single spaces. An ICU failure yields an empty string.
 */
#include "name_fold.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace place_gen {

namespace {

bool is_mark(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }

bool is_letter_or_digit(UChar32 c) { return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0; }

bool is_apostrophe(UChar32 c) { return c == u'\'' || c == u'\u2019' || c == u'\u02BC' || c == u'`'; }

// Knows lower case only, so it must run after toLower. Decomposition leaves these letters whole;
// null means the character has no spelling here.
const char16_t *spelled_out(UChar32 c) {
  switch (c) {
  case u'ß':
    return u"ss";
  case u'æ':
    return u"ae";
  case u'œ':
    return u"oe";
  case u'ø':
    return u"o";
  case u'ł':
    return u"l";
  case u'đ':
  case u'ð':
    return u"d";
  case u'þ':
    return u"th";
  case u'ı':
    return u"i";
  case u'ħ':
    return u"h";
  case u'ə':
    return u"e";
  default:
    return nullptr;
  }
}

} // namespace

std::string fold_name(std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2 *nfkd = icu::Normalizer2::getNFKDInstance(status);
  if (U_FAILURE(status))
    return {};
  const auto decomposed =
      nfkd->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(),
                                                                    static_cast<int32_t>(name.size()))),
                      status);
  if (U_FAILURE(status))
    return {};
  icu::UnicodeString bare;
  for (int32_t at = 0; at < decomposed.length(); at = decomposed.moveIndex32(at, 1))
    if (const UChar32 c = decomposed.char32At(at); !is_mark(c))
      bare.append(c);
  // Lower case over the whole name, as the page does, so a final sigma stays one.
  bare.toLower(icu::Locale::getRoot());

  icu::UnicodeString folded;
  bool gap = false;
  for (int32_t at = 0; at < bare.length(); at = bare.moveIndex32(at, 1)) {
    const UChar32 c = bare.char32At(at);
    // Tested before the letter check, because U+02BC counts as a letter and the others would open
    // a gap: "John's" becomes "johns", not "john s".
    if (is_apostrophe(c))
      continue;
    const char16_t *plain = spelled_out(c);
    if (!plain && !is_letter_or_digit(c)) {
      gap = true;
      continue;
    }
    // A gap is written only when a further character follows, so "(Saint--Denis)" gives "saint
    // denis" with no space at either end.
    if (gap && !folded.isEmpty())
      folded.append(u' ');
    gap = false;
    if (plain)
      folded.append(plain);
    else
      folded.append(c);
  }
  std::string out;
  return folded.toUTF8String(out);
}

} // namespace place_gen
