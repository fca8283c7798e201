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
  for (char ch : line) {
    unsigned char c = static_cast<unsigned char>(ch);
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
                 Answer& answer) {
  std::vector<std::string> words = words_of(line);
  if (words.empty()) return false;
  std::string whole;
  for (const std::string& w : words) whole += (whole.empty() ? "" : " ") + w;
  if (whole == "?" || is_one_of(k.show_me, whole)) {
    answer = Answer::show_me();
    return true;
  }
  int n = 0;
  switch (practice.question().ask) {
    case Ask::kCode:
    case Ask::kShared:
      if (!code(words, k, n)) return false;
      break;
    case Ask::kDecision:
    case Ask::kEnd:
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
      if (words.size() != 2 || !number(words[0], x) || !number(words[1], y)) return false;
      answer = Answer::at({x, y});
      return true;
    }
  }
  answer = Answer::of(n);
  return true;
}

}  // namespace lesson
