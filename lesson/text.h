// text.h - what every language's sentences are filled with: named places, and numbers written
// as a language writes them. Not a language's words: those are each language's file's own.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace lesson::text {

struct Place {
  const char* name;        // "{segment}" in the sentence is this place
  std::string_view value;  // a view: the sentence is filled within the call that names it
};

// The sentence with each {name} replaced by its place's value. A place the sentence names but
// the list lacks is a fault of the catalogue: it aborts (the tests tell every sentence), so no
// sentence ever shows a "{".
std::string fill(const char* sentence, std::initializer_list<Place> places);

// n as a term of a formula: "41", and a negative one in parentheses with a minus sign, "(−377)".
std::string term(long n);
// n as a number in a sentence: "41", "−377".
std::string number(long n);

// v with as many decimals as it takes (at least two) for its rounding to the nearest whole number
// to be seen, with separator between the whole and the fraction: "123.47", "471,43"; a whole v
// with none, a v halfway between two whole numbers with one.
std::string decimal(double v, const char* separator);

// Whether v is a whole number, and whether it lies halfway between two.
bool is_whole(double v);
bool is_halfway(double v);

// The four bits of a region code, the highest first: "1000".
std::string bits(int code);

}  // namespace lesson::text
