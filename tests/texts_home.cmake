# Run by CTest as a script: cmake -DSOURCE_DIR=<src> -P texts_home.cmake
#
# Every Russian text a user sees is worded in src/texts, once: no source of
# src/ outside it holds a string or character literal with a Cyrillic letter,
# but the files named below. Fails naming every such line.
#
# Comments may quote a message; only the code of a line is looked at (the
# part before a `//` that stands outside a literal; lines that begin a block
# comment's line, `/*` or `*`, are skipped).

cmake_policy(SET CMP0057 NEW)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR (the src folder) is not set")
endif()

# The files that may hold Russian literals outside src/texts, and why.
set(allowed
    # The tools' help and usage texts: a page each, kept whole where the tool
    # reads them.
    import/import_help.h
    merge/merge_help.h
    tables/tables_help.h
    export/export_options.h
    report/report_options.h
    # Not words said to the user but tables of letters: the pairs of letters
    # Russian words have, by which the import tells an encoding, and the
    # letters of other alphabets that Windows-1251 lacks with the Russian
    # letters that stand in for them.
    import/russian_letter_pairs.cpp
    import/transliteration.cpp)

# The lead bytes of the UTF-8 forms of U+0400..U+04FF (the Cyrillic block):
# 0xD0..0xD3. CMake's strings and regular expressions are bytes.
string(SUBSTRING "Ѐ" 0 1 lead_d0)
string(SUBSTRING "р" 0 1 lead_d1)
string(SUBSTRING "Ґ" 0 1 lead_d2)
string(SUBSTRING "Ӏ" 0 1 lead_d3)
set(cyrillic "[${lead_d0}${lead_d1}${lead_d2}${lead_d3}]")

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
if(NOT sources)
  message(FATAL_ERROR "no sources found in ${SOURCE_DIR}")
endif()

set(offending "")
set(checked 0)
foreach(source IN LISTS sources)
  if(source MATCHES "^texts/" OR source IN_LIST allowed)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(READ "${SOURCE_DIR}/${source}" content)
  # One list item a line: the characters CMake's lists treat specially are
  # put out of the way first, and a backslash's escape is kept as a whole.
  string(REPLACE "\\\\" "<bs>" content "${content}")
  string(REPLACE "\\\"" "<q>" content "${content}")
  string(REPLACE "\\'" "<a>" content "${content}")
  string(REPLACE "\\" "<b>" content "${content}")
  string(REPLACE ";" "<sc>" content "${content}")
  string(REPLACE "[" "<lb>" content "${content}")
  string(REPLACE "]" "<rb>" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*(/\\*|\\*)")
      continue()
    endif()
    # The line's literals and its comment, in order; a `//` inside a
    # literal is part of the literal, a quote inside the comment is not one.
    string(REGEX MATCHALL "\"[^\"]*\"|'[^']*'|//.*" tokens "${line}")
    foreach(token IN LISTS tokens)
      if(token MATCHES "^//")
        break()
      endif()
      if(token MATCHES "${cyrillic}")
        string(STRIP "${line}" shown)
        string(REPLACE "<sc>" ";" shown "${shown}")
        string(REPLACE "<lb>" "[" shown "${shown}")
        string(REPLACE "<rb>" "]" shown "${shown}")
        string(REPLACE "<b>" "\\" shown "${shown}")
        string(REPLACE "<a>" "\\'" shown "${shown}")
        string(REPLACE "<q>" "\\\"" shown "${shown}")
        string(REPLACE "<bs>" "\\\\" shown "${shown}")
        string(APPEND offending "\n  src/${source}:${number}: ${shown}")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no source outside src/texts was checked")
endif()
if(offending)
  message(FATAL_ERROR "Russian literals outside src/texts (word them there, or name the file "
                      "in tests/texts_home.cmake with the reason):${offending}")
endif()
