# next_name_number(DATA OUT): the number a new unit name takes at the end of the unit list of
# DATA/name_texts.txt, one past the highest number the list gives.
function(next_name_number data out)
  file(STRINGS "${data}/name_texts.txt" lines REGEX "^unit [0-9]+ ")
  set(highest 0)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^unit ([0-9]+) " _ "${line}")
    if(CMAKE_MATCH_1 GREATER highest)
      set(highest ${CMAKE_MATCH_1})
    endif()
  endforeach()
  math(EXPR next "${highest} + 1")
  set(${out} ${next} PARENT_SCOPE)
endfunction()
