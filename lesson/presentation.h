// presentation.h - the lesson as the layer's presentation (graph/presentation.h), registered as
// the program starts; what else may reach it.
#pragma once

#include "lesson/words.h"

namespace lesson {

// Every stage, earlier ones included, told in language from now on (the page's switch).
void set_language(Language language);

}  // namespace lesson
