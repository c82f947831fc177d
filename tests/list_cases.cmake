# Writes the full names of a test program's cases, one a line ("Suite.Case", "Prefix/Suite.Case/0"),
# after each build of the program, for register_cases.cmake to read when CTest starts.
#   cmake -D program=PATH -D list=PATH -P list_cases.cmake
execute_process(COMMAND "${program}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${program} could not list its cases (${status}): ${errors}")
endif()
# Only the names matter: the comments after them (parameter values) may hold any character, and
# characters CMake's lists treat specially go before the lines are split.
string(REGEX REPLACE "[ ]*#[^\n]*" "" listing "${listing}")
string(REGEX REPLACE "[][;\\\\]" "_" listing "${listing}")
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(names "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ +([^ ]+)$")
    string(APPEND names "${suite}${CMAKE_MATCH_1}\n")
  endif()
endforeach()
file(WRITE "${list}.new" "${names}")
file(RENAME "${list}.new" "${list}")
