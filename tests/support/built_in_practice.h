// built_in_practice.h - the questions practice asks of the built-in run on a 640 x 480 surface,
// in the order they are asked, each with its right answer typed: the terminal's and the
// window's practice tests answer the same run.
#pragma once

#include <vector>

// What each question of the built-in run begins or ends with, in the order they are asked, and
// the right answer typed; a wait's words follow its last question.
struct Asked {
  int wait;            // 1..15: the stage whose words follow (a result asks nothing)
  const char* starts;  // the question's first words
  const char* answer;
};

inline const std::vector<Asked>& built_in_questions() {
  static const std::vector<Asked> q = {
      {1, "Segment 1 of 5 is drawn whole in red: P1 (328, 229), P2 (271, 221).", "0"},
      {1, "What is the region code of P2 (271, 221)?", "0000"},
      {1, "P1 has code 0 (0000), P2 code 0 (0000). What does the algorithm do:", "a"},
      {3, "Segment 2 of 5 is drawn whole in red: P1 (81, 119), P2 (290, 139).", "left"},
      {3, "What is the region code of P2 (290, 139)?", "inside"},
      {3, "P1 has code 8 (1000), P2 code 0 (0000).", "clipped"},
      {4, "Segment 2 of 5, step 1: P1 (81, 119) has code 8 (1000), P2 (290, 139) code 0 (0000). "
          "Which endpoint moves",
       "P1"},
      {4, "Onto which edge does (81, 119), code 8 (1000), move", "8"},
      {4, "Where on the left edge (x = 100) does it land?", "100 121"},
      {4, "P1 is now (100, 121). What is its region code now?", "0"},
      {4, "Segment 2 of 5 after step 1: P1 (100, 121) has code 0 (0000), P2 (290, 139) code 0 "
          "(0000). What does the algorithm do next",
       "a"},
      {6, "Segment 3 of 5 is drawn whole in red: P1 (91, 330), P2 (518, 250).", "8"},
      {6, "What is the region code of P2 (518, 250)?", "2"},
      {6, "P1 has code 8 (1000), P2 code 2 (0010).", "c"},
      {7, "Segment 3 of 5, step 1: P1 (91, 330) has code 8 (1000), P2 (518, 250) code 2 (0010).",
       "p1"},
      {7, "Onto which edge does (91, 330), code 8 (1000), move", "left"},
      {7, "Where on the left edge (x = 100) does it land?", "(100, 328)"},
      {7, "P1 is now (100, 328). What is its region code now?", "inside"},
      {7, "Segment 3 of 5 after step 1: P1 (100, 328) has code 0 (0000), P2 (518, 250) code 2 "
          "(0010).",
       "s"},
      {8, "Segment 3 of 5, step 2: P1 (100, 328) has code 0 (0000), P2 (518, 250) code 2 (0010).",
       "P2"},
      {8, "Onto which edge does (518, 250), code 2 (0010), move", "right"},
      {8, "Where on the right edge (x = 499) does it land?", "499 254"},
      {8, "P1 is now (499, 254). What is its region code now?", "0000"},
      {8, "Segment 3 of 5 after step 2: P1 (499, 254) has code 0 (0000), P2 (100, 328)", "a"},
      {10, "Segment 4 of 5 is drawn whole in red: P1 (91, 91), P2 (518, 81).", "9"},
      {10, "What is the region code of P2 (518, 81)?", "above right"},
      {10, "P1 has code 9 (1001), P2 code 3 (0011).", "r"},
      {10, "Which bits do the codes 9 (1001) and 3 (0011) share?", "1"},
      {12, "Segment 5 of 5 is drawn whole in red: P1 (41, 408), P2 (568, 31).", "below left"},
      {12, "What is the region code of P2 (568, 31)?", "3"},
      {12, "P1 has code 12 (1100), P2 code 3 (0011).", "c"},
      {13, "Segment 5 of 5, step 1: P1 (41, 408) has code 12 (1100), P2 (568, 31) code 3 (0011).",
       "P1"},
      {13, "Onto which edge does (41, 408), code 12 (1100), move", "bottom"},
      {13, "Where on the bottom edge (y = 349) does it land?", "123 349"},
      {13, "P1 is now (123, 349). What is its region code now?", "0"},
      {13, "Segment 5 of 5 after step 1: P1 (123, 349) has code 0 (0000), P2 (568, 31) code 3 "
           "(0011).",
       "step"},
      {14, "Segment 5 of 5, step 2: P1 (123, 349) has code 0 (0000), P2 (568, 31) code 3 (0011).",
       "P2"},
      {14, "Onto which edge does (568, 31), code 3 (0011), move", "top"},
      {14, "Where on the top edge (y = 100) does it land?", "471 100"},
      {14, "P1 is now (471, 100). What is its region code now?", "inside"},
      {14, "Segment 5 of 5 after step 2: P1 (471, 100) has code 0 (0000), P2 (123, 349)", "a"},
  };
  return q;
}
