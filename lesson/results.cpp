// results.cpp - the results document's text, and the names it gives.
#include "lesson/results.h"

#include <cstdio>
#include <cstring>

#include "lesson/segments.h"

namespace lesson {
namespace {

// Both tables are indexed by the enum's numeric value and serve writing and reading back alike, so
// their order has to follow Kind and Misconception. An entry left off the end would still compile,
// as a null pointer.
const char* const kKindKeys[kKinds] = {"codes", "decisions", "edges", "points"};
// Slot 0 is kNone's empty name; the lookup and the "mistakes" loop both start at 1 to pass over
// it.
const char* const kMistakeKeys[kMisconceptions] = {
    "",           "above-below", "or-for-and",    "inside-moved",    "highest-bit", "rounding",
    "left-right", "bit-order",   "accept-reject", "clipped-at-once", "shared-none"};

void number(std::string& out, long long n) { out += std::to_string(n); }

void point(std::string& out, const Point& p) {
  out += '[';
  number(out, p.x);
  out += ", ";
  number(out, p.y);
  out += ']';
}

// "name": as the start of a member, after a comma when not the object's first.
void key(std::string& out, const char* name, bool first = false) {
  // Top-level members also pass first as true, because results_json has already written their
  // comma and line break itself.
  if (!first) out += ", ";
  json_string(out, name);
  out += ": ";
}

void tally(std::string& out, const Tally& t) {
  out += '{';
  key(out, "first", true);
  number(out, t.first);
  key(out, "after_hint");
  number(out, t.after_hint);
  key(out, "shown");
  number(out, t.shown);
  key(out, "wrong");
  number(out, t.wrong);
  out += '}';
}

// Appends one record as an object on a single line. "endpoint" and "mistake" are left out when
// they don't apply, so a reader can't count on either being there.
void answer(std::string& out, const Record& r) {
  out += '{';
  key(out, "segment", true);
  number(out, r.segment);
  key(out, "stage");
  json_string(out, stage_key(r.stage));
  key(out, "step");
  number(out, r.step);
  key(out, "question");
  json_string(out, ask_key(r.question.ask));
  if (r.question.ask == Ask::kCode) {
    key(out, "endpoint");
    number(out, r.question.endpoint);
  }
  key(out, "kind");
  json_string(out, kind_key(kind_of(r.question.ask)));
  key(out, "given");
  // The JSON type of "given" follows the answer's type: a string, a number or an array. A new type
  // needs its own case, or the key would stand without a value and break the document.
  switch (r.given.type) {
    case Answer::Type::kShowMe: json_string(out, "show me"); break;
    case Answer::Type::kNumber: number(out, r.given.number); break;
    case Answer::Type::kPoint: point(out, r.given.point); break;
  }
  key(out, "verdict");
  json_string(out, verdict_key(r.verdict));
  if (r.misconception != Misconception::kNone) {
    key(out, "mistake");
    json_string(out, mistake_key(r.misconception));
  }
  out += '}';
}

// Days since 1970-01-01 as a civil date (the proleptic Gregorian calendar).
void civil(long long days, long long& year, int& month, int& day) {
  // Moves day 0 to 1 March of year 0. With years starting in March the leap day comes last, so it
  // doesn't shift the months before it.
  days += 719468;
  // Division truncates toward zero, so negative days are lowered first to round down: -1 gives era
  // -1 and of_era 146096, which keeps of_era from 0 to 146096.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long of_era = days - era * 146097;
  // Takes the leap days out before dividing by 365. For 1970-01-01, of_era is 135080, so (135080 -
  // 92 + 3 - 0) / 365 = 369; of_year is then 306, shifted 10, and the date comes out as day 1,
  // month 1.
  const long long year_of_era = (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
  const long long of_year = of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long long shifted = (5 * of_year + 2) / 153;  // March is 0
  day = static_cast<int>(of_year - (153 * shifted + 2) / 5 + 1);
  month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  // January and February close the year that began the March before, so they belong to the next
  // calendar year: 369 + 4 * 400 + 1 = 1970.
  year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

const char* kind_key(Kind kind) { return kKindKeys[static_cast<size_t>(kind)]; }

const char* ask_key(Ask ask) {
  switch (ask) {
    case Ask::kCode: return "code";
    case Ask::kDecision: return "decision";
    case Ask::kMover: return "mover";
    case Ask::kEdge: return "edge";
    case Ask::kPoint: return "point";
    case Ask::kMoved: return "moved";
    case Ask::kLoop: return "loop";
    case Ask::kShared: return "shared";
  }
  return "";
}

const char* stage_key(Stage stage) {
  switch (stage) {
    case Stage::kSegment: return "segment";
    case Stage::kStep: return "step";
    case Stage::kResult: return "result";
  }
  return "";
}

const char* verdict_key(Verdict verdict) {
  switch (verdict) {
    case Verdict::kRight: return "right";
    case Verdict::kWrong: return "wrong";
    case Verdict::kShown: return "shown";
    case Verdict::kUnreadable: return "unreadable";
  }
  return "";
}

const char* mistake_key(Misconception misconception) {
  return kMistakeKeys[static_cast<size_t>(misconception)];
}

// Matches the whole name, case included; kind is left untouched when nothing matches.
bool kind_of_key(const std::string& name, Kind& kind) {
  for (int k = 0; k < kKinds; ++k) {
    if (name == kKindKeys[k]) {
      kind = static_cast<Kind>(k);
      return true;
    }
  }
  return false;
}

// An empty name returns false rather than giving kNone, since slot 0 is not searched.
bool mistake_of_key(const std::string& name, Misconception& misconception) {
  for (int m = 1; m < kMisconceptions; ++m) {
    if (name == kMistakeKeys[m]) {
      misconception = static_cast<Misconception>(m);
      return true;
    }
  }
  return false;
}

// Can be called at every wait: the window is replaced each time, while a segment already listed
// keeps the points from its first sighting.
void RunResults::saw(const Facts& facts) {
  window = facts.window;
  window_known = true;
  for (const SeenSegment& s : segments) {
    if (s.segment == facts.segment) return;
  }
  // A segment's first wait draws it whole; a later one keeps it as it was drawn.
  const bool whole = facts.stage == Stage::kSegment;
  // Appending keeps the segments in the order they were first seen, which is the order the
  // document lists them in.
  segments.push_back(
      {facts.segment, whole ? facts.p1 : facts.first1, whole ? facts.p2 : facts.first2});
}

// Replaces the answers and score as a whole instead of adding to them, so repeated calls don't
// duplicate records.
void RunResults::answered(const Practice& practice) {
  width = practice.width();
  height = practice.height();
  answers = practice.records();
  score = practice.score();
}

void json_string(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    // Where char is signed, a UTF-8 byte from 0x80 up would be negative and pass the control
    // character test below; as unsigned it is copied unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string iso_time(std::time_t when) {
  const long long seconds = static_cast<long long>(when);
  long long days = seconds / 86400, in_day = seconds % 86400;
  // A moment before 1970 leaves a negative remainder, so a day is borrowed: -1 second becomes day
  // -1 at 86399, or 1969-12-31T23:59:59Z.
  if (in_day < 0) {
    in_day += 86400;
    --days;
  }
  long long year;
  int month, day;
  civil(days, year, month, day);
  char text[40];
  // For example, 31028 seconds into the day gives 8 hours, 517 % 60 = 37 minutes and 8 seconds.
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02lld:%02lld:%02lldZ", year, month, day,
                in_day / 3600, in_day / 60 % 60, in_day % 60);
  return text;
}

std::string results_json(const RunResults& r) {
  std::string out = "{\n  ";
  key(out, "program", true);
  json_string(out, "cszumra");
  out += ",\n  ";
  key(out, "results", true);
  number(out, kResultsForm);
  out += ",\n  ";
  key(out, "version", true);
  json_string(out, CSZUMRA_VERSION);
  out += ",\n  ";
  key(out, "language", true);
  json_string(out, catalogue(r.language).code);
  out += ",\n  ";
  key(out, "set", true);
  out += '{';
  key(out, "kind", true);
  // Tested before the set number, because a drawn run may also have set equal to kGivenSet and
  // must still be reported as "drawn".
  if (r.drawn) {
    json_string(out, "drawn");
    if (r.set == kGivenSet) {  // drawn after those given
      key(out, "segments");
      json_string(out, r.given_segments);
    }
  } else if (r.set == 1) {
    json_string(out, "built-in");
  } else if (r.set == kGivenSet) {
    json_string(out, "given");
    key(out, "segments");
    json_string(out, r.given_segments);
  } else {
    json_string(out, "seed");
    key(out, "seed");
    number(out, r.set);
  }
  // Independent of the kind: a given window can go with any set.
  if (!r.given_window.empty()) {
    key(out, "window");
    json_string(out, r.given_window);
  }
  out += "},\n  ";
  key(out, "surface", true);
  out += '{';
  key(out, "width", true);
  number(out, r.width);
  key(out, "height");
  number(out, r.height);
  out += '}';
  // Until saw has run, the window holds no real values, so the member is omitted rather than
  // written with defaults.
  if (r.window_known) {
    out += ",\n  ";
    key(out, "window", true);
    out += '{';
    key(out, "top", true);
    number(out, r.window.top);
    key(out, "left");
    number(out, r.window.left);
    key(out, "bottom");
    number(out, r.window.bottom);
    key(out, "right");
    number(out, r.window.right);
    out += '}';
  }
  out += ",\n  ";
  key(out, "segments", true);
  out += '[';
  for (size_t i = 0; i < r.segments.size(); ++i) {
    const SeenSegment& s = r.segments[i];
    out += i == 0 ? "\n    {" : ",\n    {";
    key(out, "segment", true);
    number(out, s.segment);
    key(out, "p1");
    point(out, s.p1);
    key(out, "p2");
    point(out, s.p2);
    out += '}';
  }
  // An empty list closes on the same line as "[]"; otherwise the bracket gets its own line.
  out += r.segments.empty() ? "]" : "\n  ]";
  out += ",\n  ";
  key(out, "started", true);
  json_string(out, iso_time(r.started));
  out += ",\n  ";
  key(out, "ended", true);
  json_string(out, iso_time(r.ended));
  out += ",\n  ";
  key(out, "status", true);
  json_string(out, r.status);
  out += ",\n  ";
  key(out, "answers", true);
  out += '[';
  for (size_t i = 0; i < r.answers.size(); ++i) {
    out += i == 0 ? "\n    " : ",\n    ";
    answer(out, r.answers[i]);
  }
  out += r.answers.empty() ? "]" : "\n  ]";
  out += ",\n  ";
  key(out, "score", true);
  out += '{';
  key(out, "questions", true);
  number(out, r.score.questions());
  key(out, "known");
  number(out, r.score.known());
  key(out, "kinds");
  out += '{';
  // Every kind is written, even with all its counts at zero, so here the index alone decides which
  // is first.
  for (int k = 0; k < kKinds; ++k) {
    key(out, kKindKeys[k], k == 0);
    tally(out, r.score.kinds[static_cast<size_t>(k)]);
  }
  out += "}},\n  ";
  key(out, "mistakes", true);
  out += '{';
  // Mistakes with a zero count are skipped, so the first one written can have any index and a flag
  // has to track the comma. With none counted the object is just {}.
  bool first = true;
  for (int m = 1; m < kMisconceptions; ++m) {
    const int n = r.score.misconceptions[static_cast<size_t>(m)];
    if (n == 0) continue;
    key(out, kMistakeKeys[m], first);
    number(out, n);
    first = false;
  }
  out += "}\n}\n";
  return out;
}

}  // namespace lesson
