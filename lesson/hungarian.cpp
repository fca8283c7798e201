// hungarian.cpp - the article and the adjective suffix of a number, from its digits; numbers
// grouped and relations kept whole.
#include "hungarian.h"

namespace lesson::hungarian {
namespace {

// Whether n (0..999) said aloud begins with a vowel: egy (1), and every number whose first word
// is öt, ötven or ötszáz. Ten to nineteen begin with tíz/tizen, a hundred with száz.
bool small_begins_with_vowel(int n) {
  if (n == 1) return true;
  int lead = n;
  while (lead >= 10) lead /= 10;
  return lead == 5;
}

bool begins_with_vowel(int n) {
  if (n < 0) n = -n;  // mínusz: not said by this program, but a consonant
  if (n >= 1000) {
    // The thousands are said first: ezer (1000..1999), else the thousands' own number and ezer.
    return n / 1000 == 1 || small_begins_with_vowel(n / 1000);
  }
  return small_begins_with_vowel(n);
}

}  // namespace

const char* article(int n, bool capital) {
  if (begins_with_vowel(n)) return capital ? "Az" : "az";
  return capital ? "A" : "a";
}

const char* suffix(int n) {
  if (n < 0) n = -n;
  if (n == 0) return "s";  // nulla: nullás
  // The last word said: the units' (egyes, kettes, hármas, négyes, ötös, hatos, hetes, nyolcas,
  // kilences), else the tens' (tízes, húszas, harmincas, negyvenes, ötvenes, hatvanas, hetvenes,
  // nyolcvanas, kilencvenes), else száz (százas), else ezer (ezres).
  static const char* const kUnits[] = {"", "es", "es", "as", "es", "ös", "os", "es", "as", "es"};
  static const char* const kTens[] = {"", "es", "as", "as", "es", "es", "as", "es", "as", "es"};
  if (n % 10 != 0) return kUnits[n % 10];
  if (n / 10 % 10 != 0) return kTens[n / 10 % 10];
  if (n / 100 % 10 != 0) return "as";
  return "es";
}

std::string with_suffix(int n) { return std::to_string(n) + "-" + suffix(n); }

std::string with_article(int n, bool capital) {
  return std::string(article(n, capital)) + " " + std::to_string(n);
}

std::string with_article_and_suffix(int n, bool capital) {
  return std::string(article(n, capital)) + " " + with_suffix(n);
}

std::string grouped(long n) {
  const std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (digits.size() >= 5 && i > 0 && (digits.size() - i) % 3 == 0) out += "\u202F";
    out += digits[i];
  }
  return n < 0 ? "−" + out : out;
}

std::string keep_relations(const std::string& sentence) {
  static const char* const kRelations[] = {"=", "≈", "≤", "≥", "<", ">"};
  std::string out = sentence;
  for (const char* relation : kRelations) {
    const std::string spaced = std::string(" ") + relation + " ";
    const std::string kept = std::string("\u00A0") + relation + "\u00A0";
    for (size_t at = out.find(spaced); at != std::string::npos;
         at = out.find(spaced, at + kept.size())) {
      out.replace(at, spaced.size(), kept);
    }
  }
  return out;
}

}  // namespace lesson::hungarian
