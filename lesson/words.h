// words.h - the catalogue of everything the presentation says, in every language it speaks.
//
// Each language is one file of whole sentences (en.cpp, hu.cpp), made from the facts of a key wait
// (facts.h) and of what is shown (a Moment), never glued from another language's fragments: word
// order, articles and suffixes are each language's own. Compiled in; nothing is read at run time.
// A language is its files of sentences (its Catalogue here, its practice in practice_words.h)
// and one row in the table of words.cpp, with its value in Language: everything that chooses or
// lists languages (the settings, the locale, the page's ?lang= and its switch) asks the table.
// The program's own messages (its errors) are not here: they are the same in every language.
#pragma once

#include <string>
#include <vector>

#include "graph/presentation.h"
#include "lesson/facts.h"

namespace lesson {

enum class Language { kEnglish, kHungarian };

// The input device the user last used, as the layer tells it: the caption speaks in its words.
using Device = graph::Device;

// What the window or the page shows, for its caption.
struct Moment {
  bool waiting = false;   // ReadKey waits
  bool ended = false;     // the run is over, its final picture stays
  bool looking_back = false;
  bool held = false;  // the stage drawn is held back while practice asks about it
  int stage = 0, stages = 0;  // the stage shown of the stages so far
  bool can_back = false;      // an earlier stage can be shown
  Device device = Device::kAny;
  bool taps = false;  // a tap or a click on the picture goes on (the page); else only a key does
  const Facts* facts = nullptr;  // of the stage shown; nullptr when the program gave none
  bool last = false;  // the stage shown is the run's last wait (its last segment's result)
  bool drawing = false;  // the next segment is to be drawn on the picture (--draw)
};

// What the layer says is shown (graph/presentation.h's Moment), with the facts of its stage.
Moment moment_of(const graph::Moment& shown, const Facts* facts);

struct CaptionWords {
  std::string title;       // the window's caption: short enough to stay whole in a title bar
  std::string page_title;  // the page's document title, with the algorithm's name
  std::string line;        // which stage, how to go on and how to look back
  std::string text;        // the explanation of the stage shown; empty when there is none
  std::string brief;       // the same in short: one or two sentences with its facts
  std::string picture;     // the picture's accessible name: which stage it shows, and what
  bool operator==(const CaptionWords&) const = default;
};

// One of the page's own texts (page/page.js): its heading, its controls and their names, the
// legend, the lines about its address, its messages. The page knows each by its key; it fills a
// {name} place with a value that needs no grammar (a parameter's name, a value as typed, an exit
// code said after a colon), and reads three marks in the legend's texts: *bold*, `code` (the
// same in every language) and [n], the swatch of colour n.
struct PageText {
  const char* key;
  std::string text;
};

// One language: its code ("en", "hu"), its name and its sentences.
struct Catalogue {
  const char* code;  // as CSZUMRA_LANG, a locale and the page's ?lang= give it
  const char* name;  // in English, as the program's own messages name it: "Hungarian"
  std::string (*explanation)(const Facts& facts);
  // The explanation in short, from the same facts: the stage, its codes and what it decides or
  // where its endpoint goes; what a page too small for the whole explanation shows first.
  std::string (*brief)(const Facts& facts);
  CaptionWords (*caption)(const Moment& moment);
  // The window's key for the labels P1 and P2 beside their circles, as its line says it.
  std::string (*labels_key)(bool shown);
  // What --help says: what the program does, its options and its exit codes.
  const char* help;
};

const Catalogue& english_catalogue();
const Catalogue& hungarian_catalogue();
const Catalogue& catalogue(Language language);
// Every language, in the table's order: English first, the language spoken when none is chosen.
std::vector<Language> languages();

// The page's texts of a language, each key once: each language's file's page part. Only these
// read the table's page column, so that the program, which never says them, need link none.
std::vector<PageText> page_texts(Language language);
std::vector<PageText> english_page_texts();
std::vector<PageText> hungarian_page_texts();

// The language of a code: "en", "hu"; false for any other.
bool language_of(const std::string& code, Language& language);
// The language a locale's name means: the language whose code it begins with, with or without
// a territory, an encoding or a modifier ("hu", "hu_HU", "hu_HU.UTF-8", "hu@euro"); English for
// any other (also "C" and "").
Language locale_language(const std::string& locale);

// Every language's code as a sentence lists them, the language spoken when none is chosen last:
// each written as item says (its place {code}, and {name}, the language's name in English), the
// last two joined by last (" or "), the others by ", ". With item "{code} ({name} words)":
// "hu (Hungarian words) or en (English words)".
std::string codes_listed(const char* item, const char* last);

inline std::string explanation(Language language, const Facts& facts) {
  return catalogue(language).explanation(facts);
}
inline std::string brief(Language language, const Facts& facts) {
  return catalogue(language).brief(facts);
}
inline CaptionWords caption(Language language, const Moment& moment) {
  return catalogue(language).caption(moment);
}
inline std::string labels_key(Language language, bool shown) {
  return catalogue(language).labels_key(shown);
}

// Whether facts are the run's last wait: the last segment's result. Where the student draws
// segments none is known to be the last: the student may draw another.
inline bool is_last(const Facts& facts) {
  return facts.stage == Stage::kResult && facts.segment == facts.segments && !facts.drawn &&
         !facts.drawing_follows;
}

}  // namespace lesson
