// hungarian.h - the two small pieces of Hungarian grammar a number in a sentence needs.
//
// The article before a number follows how the number is said: "az" before a vowel ("az 1.
// szakasz", egy; "az 5-ös kód", öt; "az 1000", ezer), "a" before a consonant ("a 2. lépés",
// kettő). The suffix that makes a number an adjective ("8-as", "5-ös", "6-os", "2-es", "0-s")
// follows the sound of the number's last word (nyolc, öt, hat, kettő, nulla). Both for the
// numbers 0..32767, every coordinate and count the program can say; nothing else is grammar here.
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

}  // namespace lesson::hungarian
