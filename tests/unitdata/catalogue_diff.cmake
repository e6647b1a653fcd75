# The catalogue diff lists exactly the words a change of the tables moves, named as the program
# loads them, and nothing for tables that are the same. The real tables are copied twice; the
# second copy renames a type (its new name numbered at the end of the list), changes a reload,
# drops a class word and gives a weapon a year.
#
# cmake -DSCRIPT=<catalogue_diff.sh> -DDIFF=<korvan_catalogue_diff> -DGENERATOR=<korvan_unitdata>
#       -DDATA=<resources/data> -DWORK=<scratch folder> -P this
include(${CMAKE_CURRENT_LIST_DIR}/next_name_number.cmake)
file(REMOVE_RECURSE "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}/old")
file(COPY "${DATA}/" DESTINATION "${WORK}/new")
next_name_number("${WORK}/new" renamed)
file(APPEND "${WORK}/new/name_texts.txt" "unit ${renamed} \"M3A3 Cavalry Scout\"\n")
set(edits
  # file | text to find | replacement
  "unit_types.txt|\"M3A3 Scout\"|\"M3A3 Cavalry Scout\""
  "unit_types.txt|s0=1027/4/30 s1=1015/60/2|s0=1027/4/2 s1=1015/60/2"
  "unit_types.txt|class=wheeled,ground,fires,opfor,amphib,artydir|class=wheeled,ground,fires,opfor,amphib"
  "weapons.txt|1005 US \"MG 7.62mm\" max=1100|1005 US \"MG 7.62mm\" year=1957 max=1100"
)
foreach(edit IN LISTS edits)
  string(REPLACE "|" ";" parts "${edit}")
  list(GET parts 0 file)
  list(GET parts 1 find)
  list(GET parts 2 replace)
  file(READ "${WORK}/new/${file}" text)
  string(FIND "${text}" "${find}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${find}' is not in ${file}")
  endif()
  string(REPLACE "${find}" "${replace}" text "${text}")
  file(WRITE "${WORK}/new/${file}" "${text}")
endforeach()

function(run_diff old new result_var output_var)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env CATALOGUE_DIFF=${DIFF} UNITDATA=${GENERATOR}
            bash ${SCRIPT} ${old} ${new}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(NOT result EQUAL 0 AND NOT result EQUAL 1)
    message(FATAL_ERROR "the diff failed (${result}): ${error}")
  endif()
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

run_diff("${WORK}/old" "${WORK}/new" result output)
set(expected
"UNIT 1013 \"M3A3 Cavalry Scout\": name [text]: \"M3A3 Scout\" -> \"M3A3 Cavalry Scout\"
UNIT 1013 \"M3A3 Cavalry Scout\": nameIndex [word 2]: 17 -> ${renamed}
UNIT 1043 \"ATGM Team AT5\": reloadSeconds[0] [word 45]: 30 -> 2
UNIT 1050 \"BRDM-2 Scout\": typeFlags6 0x0002 TYPE6_ARTILLERY_DIRECTION [word 24]: 1 -> 0
WPNN 1005 \"MG 7.62mm\": vintageYear [word 63]: 0 -> 1957
5 fields differ in 4 records
")
if(NOT result EQUAL 1 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "changed tables (status ${result}):\n${output}\nexpected:\n${expected}")
endif()

run_diff("${WORK}/old" "${WORK}/old" result output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "0 fields differ in 0 records\n")
  message(FATAL_ERROR "the same tables (status ${result}):\n${output}")
endif()
file(REMOVE_RECURSE "${WORK}")
