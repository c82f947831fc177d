# Read by CTest each time it starts (a test include file of tests/CMakeLists.txt): registers each test
# program as one test that runs its cases in one process, named test_<folder>, except the cases the
# measured cost table (test_costs.txt) gives a process of their own, each registered under its own
# name. A case the table does not know (a new one) runs in its program's shared process; a program the
# table does not know (a new folder) runs whole. Every program writes gtest's XML report to
# <results>/<test name>.xml, which setup.sh reads to count the cases.
#
# Set by the generated include file before this one is read:
#   palmora_test_programs  folder names of the built test programs
#   palmora_test_bin       folder of the programs and their case lists (test_<folder>.cases)
#   palmora_game_dir       the working directory of every test
#   palmora_test_results   where the XML reports go
#   palmora_test_costs     the measured cost table

set(fast_programs "")
if(EXISTS "${palmora_test_costs}")
  file(STRINGS "${palmora_test_costs}" cost_lines REGEX "^(fast|shared|own) ")
  foreach(line IN LISTS cost_lines)
    if(line MATCHES "^(fast|shared) ([^ ]+) ([0-9.]+)$")
      set(shared_cost_${CMAKE_MATCH_2} "${CMAKE_MATCH_3}")
      if(CMAKE_MATCH_1 STREQUAL "fast")
        list(APPEND fast_programs "${CMAKE_MATCH_2}")
      endif()
    elseif(line MATCHES "^own ([^ ]+) ([^ ]+) ([0-9.]+)$")
      list(APPEND own_cases_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
      set("own_cost_${CMAKE_MATCH_2}" "${CMAKE_MATCH_3}")
    endif()
  endforeach()
endif()

# One test: the program with its arguments, run from the game folder with the dummy drivers; the game
# follows the user's locale, so the tests speak the language the game folder names.
function(palmora_add_case_test name program filter labels cost)
  string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" report "${name}")
  set(arguments "--gtest_output=xml:${palmora_test_results}/${report}.xml")
  if(filter)
    list(APPEND arguments "--gtest_filter=${filter}")
  endif()
  add_test("${name}" "${program}" ${arguments})
  set_tests_properties("${name}" PROPERTIES
    WORKING_DIRECTORY "${palmora_game_dir}"
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LC_ALL=C.UTF-8"
    LABELS "${labels}")
  if(cost)
    set_tests_properties("${name}" PROPERTIES COST "${cost}")
  endif()
endfunction()

foreach(folder IN LISTS palmora_test_programs)
  set(program "${palmora_test_bin}/test_${folder}")
  set(cases "")
  if(EXISTS "${palmora_test_bin}/test_${folder}.cases")
    file(STRINGS "${palmora_test_bin}/test_${folder}.cases" cases)
  endif()
  # Only cases the program still has get a process of their own; a renamed one runs shared.
  set(own "")
  foreach(case IN LISTS own_cases_${folder})
    list(FIND cases "${case}" at)  # CTest reads this file without the policy for if(IN_LIST)
    if(NOT at EQUAL -1)
      list(APPEND own "${case}")
      palmora_add_case_test("${case}" "${program}" "${case}" "${folder}" "${own_cost_${case}}")
    endif()
  endforeach()
  list(LENGTH cases case_count)
  list(LENGTH own own_count)
  if(case_count EQUAL 0 OR case_count GREATER own_count)
    set(filter "")
    if(own)
      list(JOIN own ":" filter)
      set(filter "-${filter}")
    endif()
    set(labels "${folder}")
    list(FIND fast_programs "${folder}" at)
    if(NOT at EQUAL -1)
      list(APPEND labels fast)
    endif()
    palmora_add_case_test("test_${folder}" "${program}" "${filter}" "${labels}" "${shared_cost_${folder}}")
  endif()
endforeach()
