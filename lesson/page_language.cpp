// page_language.cpp - the page's language switch, which the page's script calls
// (Module._cszumra_language, graph/web/canvas.js).
#include <emscripten.h>

#include "lesson/presentation.h"
#include "lesson/words.h"

// The words of every stage, earlier ones included, in the language of code ("en", "hu"), at
// once, the run kept where it is. 1 when the code is a language's, else 0 and nothing changes.
// (Before the surface opens, the page's CSZUMRA_LANG says it.)
extern "C" EMSCRIPTEN_KEEPALIVE int cszumra_language(const char* code) {
  lesson::Language language;
  if (!code || !lesson::language_of(code, language)) return 0;
  lesson::set_language(language);
  return 1;
}
