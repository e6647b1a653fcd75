# The unit data generator refuses tables that break a rule the game relies on. Each case copies
# the real tables, breaks one of them in one place and expects the generator to stop with a
# message naming the fault, leaving no output behind.
#
# cmake -DGENERATOR=<korvan_unitdata> -DDATA=<resources/data> -DWORK=<scratch folder> -P this
set(cases
  # file | text to find | replacement | expected message
  "unit_types.txt|1002 US \"M2A3 IFV\"|1001 US \"M2A3 IFV\"|defined twice"
  "weapons.txt|1010 US \"Sniper Rifle 7.62mm\"|1010 US \"Scoped Rifle 7.62mm\"|'single' goes exactly with sniper rifles"
  "weapons.txt|flags=area,fixed ce=1 rps=7|flags=area,fixed,single ce=1 rps=7|'single' goes exactly with sniper rifles"
  "aawp.txt|kill=20 w13=2 guided=1|kill=20 w13=4 guided=1|row 0..3"
  "unit_types.txt|sym=3/3|sym=3/21003|outside the symbol sheet"
  "unit_types.txt|sym=3/3|sym=2/3|outside the symbol sheet"
  "unit_types.txt|s1=1038/4/30/p|s1=1047/4/30/p|slot 0 of OPFOR ATGM types"
  "unit_types.txt|s0=1042/40/480|s1=1042/40/480|fire-mission rockets"
  "unit_types.txt|value=11 crew=8 class=infantry,team,ground,fires,engineer speed=4|value=10 crew=8 class=infantry,team,ground,fires,engineer speed=4|but for the name"
  "weapons.txt|rows=100/60/2,300/40/1,550/15/0|rows=300/60/2,100/40/1,550/15/0|range rows must rise"
  "weapons.txt|aawp=28 inf=99|aawp=4 inf=99|guided goes with a guided profile"
  "awpn.txt|0,2119 tube=200/7200|0,2119|tube holds the minimum range and reach"
  "awpn.txt|tube=200/7200|tube=7200/200|the tube's minimum lies below its reach"
  "weapons.txt|1270 XX \"Pistol 9mm\" max=100|1270 XX \"Pistol 9mm\" max=40|would be read as kilometres"
  "weapons.txt|1156 OP \"SAM SA6 Kub\" max=24km|1156 OP \"SAM SA6 Kub\" max=240km|1km .. 99km"
  "weapons.txt|1005 US \"MG 7.62mm\" max=1100|1005 US \"MG 7.62mm\" max=1500|stop short of the maximum range"
  "weapons.txt|1135 US \"Line Charge M58\" max=100|1135 US \"Line Charge M58\" max=100 rows=100/100/0|single range row"
  "weapons.txt|1005 US \"MG 7.62mm\"|1005 US \"Gatling 7.62mm\"|no shot sound for this kind of weapon"
  "weapons.txt|1005 US \"MG 7.62mm\" max=1100|1005 US \"MG 7.62mm\" sound=12345 max=1100|names no shot sound"
  "weapons.txt|1005 US \"MG 7.62mm\" max=1100|1005 US \"MG 7.62mm\" sound=19005 max=1100|19005 goes exactly with guided missiles"
  "weapons.txt|flags=guided,nomove ce=1 sound=19005 inf=-40|flags=guided,nomove ce=1 sound=31371 inf=-40|19005 goes exactly with guided missiles"
  "unit_types.txt|s0=1116/60/3 s1=1006/600/3|s0=1006/600/3|carries its tube, an area weapon, in slot 0"
  "unit_types.txt|s0=1116/60/3 |s0=1116/2/3 |the tube in slot 0 carries a salvo's rounds"
  "awpn.txt|tube=200/7200|tube=200/7300|reaches as far and as near as its awpn's tube"
  "unit_types.txt|class=tracked,ground,smoke,fires,thermal,artydir speed=61|class=tracked,recon,ground,smoke,fires,thermal,artydir speed=61|'recon' is the class of dismounted recon and sniper teams"
  "unit_types.txt|\"Sapper Squad\"|\"Sapper Squad of the Second Divisional Combat Engineer Battalion\"|longer than 63"
  "unit_types.txt|1529 US \"Sapper Squad\"|1529 US \"Assault Sapper Squad\"|add them at the end of the unit list"
  "name_texts.txt|unit 50 \"Sapper Squad\"|unit 49 \"Sapper Squad\"|number 49 given twice"
  "name_texts.txt|unit 50 \"Sapper Squad\"|unit 693 \"Sapper Squad\"|no name may take number 693"
)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 find)
  list(GET parts 2 replace)
  list(GET parts 3 expected)
  file(REMOVE_RECURSE "${WORK}")
  file(COPY "${DATA}/" DESTINATION "${WORK}")
  file(READ "${WORK}/${file}" text)
  string(FIND "${text}" "${find}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "case '${expected}': '${find}' is not in ${file}")
  endif()
  string(REPLACE "${find}" "${replace}" text "${text}")
  file(WRITE "${WORK}/${file}" "${text}")
  execute_process(COMMAND "${GENERATOR}" "${WORK}" "${WORK}/out.rc"
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  if(result EQUAL 0)
    message(FATAL_ERROR "case '${expected}': the generator accepted the broken table")
  endif()
  string(FIND "${error}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "case '${expected}': unexpected message: ${error}")
  endif()
endforeach()
# A table without one of its ids is refused, never filled with a placeholder.
file(REMOVE_RECURSE "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}")
file(READ "${WORK}/weapons.txt" text)
string(REGEX REPLACE "\n1003 US \"Autocannon 25mm\"[^\n]*\n[^\n]*\n" "\n" text "${text}")
file(WRITE "${WORK}/weapons.txt" "${text}")
execute_process(COMMAND "${GENERATOR}" "${WORK}" "${WORK}/out.rc"
                RESULT_VARIABLE result ERROR_VARIABLE error)
string(FIND "${error}" "weapon 1003 is missing" found)
if(result EQUAL 0 OR found EQUAL -1)
  message(FATAL_ERROR "a missing weapon id was not refused: ${error}")
endif()
file(REMOVE_RECURSE "${WORK}")

# A renamed type takes the number its new name is given at the end of the list; every other name
# keeps its number, and the old name keeps its text for the games saved while a type had it.
include(${CMAKE_CURRENT_LIST_DIR}/next_name_number.cmake)
file(COPY "${DATA}/" DESTINATION "${WORK}")
file(READ "${WORK}/unit_types.txt" text)
string(REPLACE "1529 US \"Sapper Squad\"" "1529 US \"Assault Sapper Squad\"" text "${text}")
file(WRITE "${WORK}/unit_types.txt" "${text}")
next_name_number("${WORK}" renamed)
file(APPEND "${WORK}/name_texts.txt" "unit ${renamed} \"Assault Sapper Squad\"\n")
execute_process(COMMAND "${GENERATOR}" "${WORK}" "${WORK}/out.rc"
                RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a renamed type with its name listed was refused: ${error}")
endif()
file(READ "${WORK}/out.rc" rc)
math(EXPR renamedText "1000 + ${renamed}")
foreach(text IN ITEMS "1050 \"Sapper Squad\"" "${renamedText} \"Assault Sapper Squad\""
                      "1001 \"Dozer Blade\"" "1792 \"Namer APC\"")
  string(FIND "${rc}" "${text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the renamed catalogue lacks the text ${text}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
