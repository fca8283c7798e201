// practice_read.cpp - typed answers: the line cut into words, each form tried for the question.
#include "practice_read.h"

#include <cctype>

namespace lesson {
namespace {

// The line in lower case (ASCII letters), its words split at blanks, commas and semicolons, and
// parentheses dropped: "(100; 328)" and "Above, left" become {"100", "328"} and {"above", "left"}.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  const bool semicolons = line.find(';') != std::string::npos;  // "(100; 120,5)": a decimal comma
  for (size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    const bool digits_around = i > 0 && i + 1 < line.size() && std::isdigit(line[i - 1]) &&
                               std::isdigit(static_cast<unsigned char>(line[i + 1]));
    if (c == ',' && semicolons && digits_around) c = '.';
    if (c == ' ' || c == '\t' || c == '\r' || c == ',' || c == ';' || c == '(' || c == ')' ||
        c == '+') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(c < 128 ? std::tolower(c) : c);
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Plain decimal digits, at most six (larger is read as too large, never wrapped).
bool number(const std::string& word, int& n) {
  if (word.empty() || word.size() > 6) return false;
  n = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return true;
}

// A number with a decimal point: whole when its fraction is all zeros ("121.0"), else a fraction.
bool decimal(const std::string& word, int& n, bool& fraction) {
  const size_t dot = word.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == word.size()) return false;
  const std::string after = word.substr(dot + 1);
  if (after.find_first_not_of("0123456789") != std::string::npos) return false;
  if (!number(word.substr(0, dot), n)) return false;
  fraction = after.find_first_not_of('0') != std::string::npos;
  return !fraction;
}

// Four binary digits, the code as the words write it: "1000" is 8.
bool four_bits(const std::string& word, int& n) {
  if (word.size() != 4) return false;
  n = 0;
  for (char c : word) {
    if (c != '0' && c != '1') return false;
    n = n * 2 + (c - '0');
  }
  return true;
}

bool lookup(const std::vector<std::pair<std::string, int>>& table, const std::string& word,
            int& n) {
  for (const auto& [name, value] : table) {
    if (name == word) {
      n = value;
      return true;
    }
  }
  return false;
}

bool is_one_of(const std::vector<std::string>& list, const std::string& word) {
  for (const std::string& w : list) {
    if (w == word) return true;
  }
  return false;
}

// A code: one number, four bits, or region words whose bits are added ("above left": 9).
bool code(const std::vector<std::string>& words, const Keywords& k, int& n) {
  if (words.size() == 1 && (four_bits(words[0], n) || number(words[0], n))) return true;
  n = 0;
  bool any = false;
  for (const std::string& w : words) {
    int bit;
    if (is_one_of(k.fillers, w)) continue;
    if (!lookup(k.regions, w, bit) || (n & bit) != 0) return false;
    if (bit == 0 && words.size() > 1) return false;  // "inside" is a code alone
    n |= bit;
    any = true;
  }
  return any;
}

}  // namespace

bool read_answer(const Practice& practice, const std::string& line, const Keywords& k,
                 Answer& answer, bool* fraction) {
  std::vector<std::string> words = words_of(line);
  if (words.empty()) return false;
  // "the left one", "left edge", "clip it": the words around the answer dropped, never its only
  // word ("a" accepts in English).
  if (words.size() > 1) {
    std::vector<std::string> kept;
    for (const std::string& w : words) {
      if (!is_one_of(k.ignored, w)) kept.push_back(w);
    }
    if (!kept.empty()) words = kept;
  }
  std::string whole;
  for (const std::string& w : words) whole += (whole.empty() ? "" : " ") + w;
  if (whole == "?" || is_one_of(k.show_me, whole)) {
    answer = Answer::show_me();
    return true;
  }
  int n = 0;
  switch (practice.question().ask) {
    case Ask::kCode:
    case Ask::kMoved:
    case Ask::kShared:
      if (!code(words, k, n)) return false;
      break;
    case Ask::kDecision:
    case Ask::kLoop:
      if (words.size() != 1 || !(number(whole, n) || lookup(k.choices, whole, n))) return false;
      break;
    case Ask::kMover:
      if (whole == "p1" || whole == "1") {
        n = 1;
      } else if (whole == "p2" || whole == "2") {
        n = 2;
      } else {
        return false;
      }
      break;
    case Ask::kEdge:  // an edge's name may be more than one word ("jobb oldali")
      if (!(words.size() == 1 && number(whole, n)) && !lookup(k.edges, whole, n)) return false;
      break;
    case Ask::kPoint: {
      int x, y;
      bool fx = false, fy = false;
      if (words.size() != 2) return false;
      const bool read_x = number(words[0], x) || decimal(words[0], x, fx);
      const bool read_y = number(words[1], y) || decimal(words[1], y, fy);
      if (fraction) *fraction = fx || fy;
      if (!read_x || !read_y) return false;
      answer = Answer::at({x, y});
      return true;
    }
  }
  answer = Answer::of(n);
  return true;
}

bool read_point(const Practice& practice, const std::string& line, const Keywords& words,
                Point& at) {
  Answer answer;
  if (practice.question().ask != Ask::kPoint || !read_answer(practice, line, words, answer) ||
      answer.type != Answer::Type::kPoint) {
    return false;
  }
  at = answer.point;
  return at.x >= 0 && at.y >= 0 && at.x < practice.width() && at.y < practice.height();
}

}  // namespace lesson
