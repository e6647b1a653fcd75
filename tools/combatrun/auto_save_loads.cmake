# An automatic save stands in the game's "Auto Saves" folder, below the game folder that holds
# the scenario and the map: combatrun finds them there as the game does, and the save hashes as
# the same save does beside them.
# cmake -DCOMBATRUN=... -DBATTLE=... -DSAMPLES=... -DWORK=... -P auto_save_loads.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/_Battles" "${WORK}/Maps" "${WORK}/Auto Saves")
file(COPY "${SAMPLES}/_Battles/Sample.sce" DESTINATION "${WORK}/_Battles")
file(GLOB maps "${SAMPLES}/Maps/Map317c.*")
file(COPY ${maps} DESTINATION "${WORK}/Maps")
file(COPY_FILE "${BATTLE}" "${WORK}/Auto Saves/AutoSave.kvn")

set(hashes "")
foreach(save "${BATTLE}" "Auto Saves/AutoSave.kvn")
  execute_process(COMMAND ${COMBATRUN} ${save} --seat blue --seed 1 --phases 0
                  WORKING_DIRECTORY "${WORK}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "combatrun refused ${save} (${rc}): ${err}")
  endif()
  string(REGEX MATCH "sha256 [0-9a-f]+" hash "${out}")
  if(hash STREQUAL "")
    message(FATAL_ERROR "no hash for ${save}: ${out}")
  endif()
  list(APPEND hashes "${hash}")
endforeach()
list(GET hashes 0 beside)
list(GET hashes 1 automatic)
if(NOT beside STREQUAL automatic)
  message(FATAL_ERROR "the automatic save hashes ${automatic}, the same save beside its scenario ${beside}")
endif()
message(STATUS "the automatic save loads: ${automatic}")
