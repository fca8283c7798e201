# inline.cmake - writes the one self-contained page: the template with the style, the page's
# script and the program (its WebAssembly already inlined by the link) in place.
# TEXTS is the program that writes the page's own texts as JSON (texts.cpp), run by RUNNER (node):
# they go into the page's script, and the line for a browser without scripts into the page, in
# every language.
#   cmake -DTEMPLATE=page.html -DSTYLE=page.css -DPAGE=page.js -DPRACTICE=practice.js \
#         -DPROGRAM=cszumra.js -DTEXTS=page_texts.js -DRUNNER=node -DOUT=cszumra.html -P inline.cmake
foreach(name TEMPLATE STYLE PAGE PRACTICE PROGRAM TEXTS RUNNER OUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "inline.cmake: ${name} is not set")
  endif()
endforeach()
file(READ "${TEMPLATE}" html)
file(READ "${STYLE}" style)
file(READ "${PAGE}" page)
file(READ "${PRACTICE}" practice)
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
# The page's scripts without their lines of comments (README.md and the scripts themselves say
# what they say): a smaller page to fetch. A comment after code on its line stays.
foreach(script page practice)
  string(REGEX REPLACE "\n[ ]*//[^\n]*" "" ${script} "${${script}}")
  # Nor their indentation, which no string of them spans.
  string(REGEX REPLACE "\n[ ]+" "\n" ${script} "${${script}}")
  # Inside a script element nothing may close it early.
  string(REPLACE "</script" "<\\/script" ${script} "${${script}}")
endforeach()
# The style without its comments (page/page.css keeps them), none of which holds a '*'.
string(REGEX REPLACE "/\\*[^*]*\\*/\n?" "" style "${style}")
# Inside a script element nothing may close it early.
string(REPLACE "</script" "<\\/script" program "${program}")
foreach(part texts noscript style practice page program)
  string(FIND "${html}" "/* ${part} */" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "inline.cmake: ${TEMPLATE} has no place for the ${part}")
  endif()
  string(REPLACE "/* ${part} */" "${${part}}" html "${html}")
endforeach()
file(WRITE "${OUT}.part" "${html}")
file(RENAME "${OUT}.part" "${OUT}")
