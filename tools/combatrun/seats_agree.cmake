# Plays the benchmark battle for two phases on every kind of seat and fails unless all four
# runs print the same hash of the simulation state.
# cmake -DCOMBATRUN=... -DBATTLE=... -P seats_agree.cmake
set(first "")
foreach(seat blue red observer umpire)
  execute_process(COMMAND ${COMBATRUN} ${BATTLE} --seat ${seat} --seed 7 --phases 2
                  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "combatrun failed on the ${seat} seat (${rc})")
  endif()
  string(REGEX MATCH "sha256 [0-9a-f]+" hash "${out}")
  if(hash STREQUAL "")
    message(FATAL_ERROR "no hash from the ${seat} seat: ${out}")
  endif()
  if(first STREQUAL "")
    set(first "${hash}")
  elseif(NOT hash STREQUAL first)
    message(FATAL_ERROR "the ${seat} seat plays another combat: ${hash}, not ${first}")
  endif()
endforeach()
message(STATUS "every seat: ${first}")
