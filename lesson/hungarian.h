// hungarian.h - the small pieces of Hungarian grammar and typography a number in a sentence
// needs (lesson/hu-glossary.md is the whole of the rules the Hungarian texts keep).
//
// The article before a number follows how the number is said: "az" before a vowel ("az 1.
// szakasz", egy; "az 5-ös kód", öt; "az 1000", ezer), "a" before a consonant ("a 2. lépés",
// kettő). The suffix that makes a number an adjective ("8-as", "5-ös", "6-os", "2-es", "0-s")
// follows the sound of the number's last word (nyolc, öt, hat, kettő, nulla). Both for the
// numbers 0..32767, every coordinate and count the program can say. A number of five digits or
// more in running text is grouped in threes with a thin no-break space ("32 767"); a formula's
// relation signs keep their neighbours on the same line ("y = 121").
#pragma once

#include <string>

namespace lesson::hungarian {

// "a" or "az" before n said aloud; capital: "A" or "Az", to begin a sentence.
const char* article(int n, bool capital = false);

// The linking vowel and s that make n an adjective: "as", "es", "os", "ös" or "s" (for 0).
const char* suffix(int n);

// n with its suffix, as written: "8-as", "5-ös", "0-s".
std::string with_suffix(int n);

// n with its article before it: "az 5", "a 12"; "az 5-ös" with the suffix too.
std::string with_article(int n, bool capital = false);
std::string with_article_and_suffix(int n, bool capital = false);

// n as running text writes it: "9999", "32 767", "999 999 999", the groups of three apart by a
// thin no-break space (U+202F) from five digits on. Not for coordinates or a value to be typed.
std::string grouped(long n);

// The sentence with a no-break space (U+00A0) in place of each space around =, ≈, ≤, ≥, < and
// >, so that no line ends inside "y = 121" or "100 ≤ x ≤ 499".
std::string keep_relations(const std::string& sentence);

}  // namespace lesson::hungarian
