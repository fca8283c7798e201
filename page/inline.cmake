# inline.cmake - writes the one self-contained page: the template with the style, the page's
# script and the program (its WebAssembly already inlined by the link) in place.
# TEXTS is the program that writes the page's own texts as JSON (texts.cpp), run by RUNNER (node):
# they go into the page's script, and the line for a browser without scripts into the page, in
# every language.
#   cmake -DTEMPLATE=page.html -DSTYLE=page.css -DPAGE=page.js -DPROGRAM=cszumra.js \
#         -DTEXTS=page_texts.js -DRUNNER=node -DOUT=cszumra.html -P inline.cmake
foreach(name TEMPLATE STYLE PAGE PROGRAM TEXTS RUNNER OUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "inline.cmake: ${name} is not set")
  endif()
endforeach()
file(READ "${TEMPLATE}" html)
file(READ "${STYLE}" style)
file(READ "${PAGE}" page)
file(READ "${PROGRAM}" program)
execute_process(COMMAND ${RUNNER} ${TEXTS} OUTPUT_VARIABLE texts RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "inline.cmake: ${TEXTS} failed: ${failed}")
endif()
string(STRIP "${texts}" texts)
# Without scripts: the one line in every language, each marked with its language.
set(noscript "")
string(JSON languages LENGTH "${texts}")
math(EXPR last "${languages} - 1")
foreach(i RANGE ${last})
  string(JSON code MEMBER "${texts}" ${i})
  string(JSON line GET "${texts}" ${code} noscript)
  string(REPLACE "&" "&amp;" line "${line}")
  string(REPLACE "<" "&lt;" line "${line}")
  string(APPEND noscript "<p lang=\"${code}\">${line}</p>")
endforeach()
# The page's script without its lines of comments (README.md and page/page.js itself say what
# they say): a smaller page to fetch. A comment after code on its line stays.
string(REGEX REPLACE "\n[ ]*//[^\n]*" "" page "${page}")
# Nor its indentation, which no string of it spans.
string(REGEX REPLACE "\n[ ]+" "\n" page "${page}")
# The style without its comments (page/page.css keeps them), none of which holds a '*'.
string(REGEX REPLACE "/\\*[^*]*\\*/\n?" "" style "${style}")
# Inside a script element nothing may close it early.
string(REPLACE "</script" "<\\/script" page "${page}")
string(REPLACE "</script" "<\\/script" program "${program}")
foreach(part texts noscript style page program)
  string(FIND "${html}" "/* ${part} */" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "inline.cmake: ${TEMPLATE} has no place for the ${part}")
  endif()
  string(REPLACE "/* ${part} */" "${${part}}" html "${html}")
endforeach()
file(WRITE "${OUT}.part" "${html}")
file(RENAME "${OUT}.part" "${OUT}")
