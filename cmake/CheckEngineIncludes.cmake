# Run as a test (cmake -DSOURCE_DIR=... -P CheckEngineIncludes.cmake): fails when a file of the
# engine includes a header of the display. The engine is the top of the library folders; the
# display is every ui/ folder, shell/, mapeditor/ and apps/, and the window-system libraries.
#
# It fails when a file of the engine includes a header of a floor above its own. The engine's
# floors, lowest first: platform, toolbox, game data (records, tables, files, the state), rules
# (combat, orders, opponent, setup, reports, network); a floor includes its own folders and the
# floors below (docs/architecture.md). Game data sets off rules through gamedata/rule_hooks.h.
#
# It fails when a header of the engine declares a function whose only body is on the display
# side (a ui/ folder, shell/, mapeditor/ or apps/): a display routine is declared in a display
# header, so that no engine file can call it by including an engine header.
#
# It also fails when a file of the display's lowest layers reaches above them: a toolbox/ui/ or
# platform/ui/ file may include the engine and the ui/ headers of its own layer and those below
# it (toolbox/ui/ sits on platform/ui/), never shell/, mapeditor/, apps/ or the ui/ of any other
# folder. Both programs link these layers, so a call upward would tie the map editor to the game.
set(engine_dirs platform toolbox gamedata combat orders opponent setup reports network)
set(display_pattern "^(.*/)?ui/|^shell/|^mapeditor/|^apps/")
set(system_pattern "^(SDL|ft2build|freetype|fontconfig|png\\.h|X11)")

include(${CMAKE_CURRENT_LIST_DIR}/IncludedHeaders.cmake)

set(violations "")
foreach(dir ${engine_dirs})
  file(GLOB files LIST_DIRECTORIES false ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(file ${files})
    included_headers(${file} headers)
    foreach(header ${headers})
      if(header MATCHES "${display_pattern}" OR header MATCHES "${system_pattern}")
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
        string(APPEND violations "  ${rel} includes ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# The engine's floors: each engine folder's floor, lowest first.
set(floor_platform 0)
set(floor_toolbox 1)
set(floor_gamedata 2)
foreach(dir combat orders opponent setup reports network)
  set(floor_${dir} 3)
endforeach()
set(floor_names "platform" "toolbox" "game data" "rules")

# The floor of an engine header ("" for a header of no engine folder or of the display).
function(header_floor header out)
  set(floor "")
  if(NOT header MATCHES "${display_pattern}" AND header MATCHES "^([a-z]+)/[^/]+$")
    set(floor "${floor_${CMAKE_MATCH_1}}")
  endif()
  set(${out} "${floor}" PARENT_SCOPE)
endfunction()

set(floor_violations "")
foreach(dir ${engine_dirs})
  set(own ${floor_${dir}})
  file(GLOB files LIST_DIRECTORIES false ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(file ${files})
    included_headers(${file} headers)
    foreach(header ${headers})
      header_floor(${header} floor)
      if(NOT floor STREQUAL "" AND floor GREATER own)
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
        list(GET floor_names ${own} own_name)
        list(GET floor_names ${floor} floor_name)
        string(APPEND floor_violations
               "  ${rel} (${own_name}) includes ${header} (${floor_name})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# The lowest display layers sit on the engine up to a floor: the platform's display on the
# platform, the toolbox's display on game data (the player's preferences, window places and the
# saved games' headers), never on the rules.
set(layer_floor_toolbox/ui 2)
set(layer_floor_platform/ui 0)
set(layer_floor_platform/ui/sdl2 0)

# The lowest display layers: folder, then the ui/ headers it may include.
set(layer_dirs "toolbox/ui" "platform/ui" "platform/ui/sdl2")
set(layer_allowed_toolbox/ui "^(toolbox|platform)/ui/")
set(layer_allowed_platform/ui "^platform/ui/")
set(layer_allowed_platform/ui/sdl2 "^platform/ui/")
set(layer_violations "")
foreach(dir ${layer_dirs})
  file(GLOB files LIST_DIRECTORIES false ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(file ${files})
    included_headers(${file} headers)
    foreach(header ${headers})
      header_floor(${header} floor)
      if((header MATCHES "${display_pattern}" AND NOT header MATCHES "${layer_allowed_${dir}}")
         OR (NOT floor STREQUAL "" AND floor GREATER layer_floor_${dir}))
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
        string(APPEND layer_violations "  ${rel} includes ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# Functions a file declares or defines at its left edge (free functions: members are indented or
# qualified inside a class). Brackets become parentheses so that no list element is cut at one.
function(left_edge_functions file ending out)
  file(READ ${file} text)
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  set(head "\n[A-Za-z_][^;{}()\n]*[ *&:][A-Za-z_][A-Za-z0-9_]*")
  string(REGEX MATCHALL "${head}\\([^;{}]*\\)[^;{}()]*${ending}" found "\n${text}")
  set(names "")
  foreach(match ${found})
    string(REGEX REPLACE "^\n([^(]*[^A-Za-z0-9_(])?([A-Za-z_][A-Za-z0-9_]*)\\(.*$" "\\2" name
           "${match}")
    list(APPEND names ${name})
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Every body: engine (files and inline bodies in headers) and display.
foreach(dir ${engine_dirs})
  file(GLOB files LIST_DIRECTORIES false ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(file ${files})
    left_edge_functions(${file} "{" names)
    foreach(name ${names})
      set(engine_body_${name} 1)
    endforeach()
  endforeach()
endforeach()
file(GLOB_RECURSE display_files LIST_DIRECTORIES false ${SOURCE_DIR}/*.cpp)
foreach(file ${display_files})
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
  if(rel MATCHES "^build" OR NOT rel MATCHES "${display_pattern}")
    continue()
  endif()
  left_edge_functions(${file} "{" names)
  foreach(name ${names})
    set(display_body_${name} 1)
  endforeach()
endforeach()
set(declaration_violations "")
foreach(dir ${engine_dirs})
  file(GLOB headers LIST_DIRECTORIES false ${SOURCE_DIR}/${dir}/*.h)
  foreach(file ${headers})
    left_edge_functions(${file} ";" names)
    foreach(name ${names})
      if(display_body_${name} AND NOT engine_body_${name})
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
        string(APPEND declaration_violations "  ${rel} declares ${name}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations OR floor_violations OR layer_violations OR declaration_violations)
  set(report "")
  if(violations)
    string(APPEND report "Engine files include display headers:\n${violations}")
  endif()
  if(floor_violations)
    string(APPEND report "Engine files include a floor above their own:\n${floor_violations}")
  endif()
  if(declaration_violations)
    string(APPEND report "Engine headers declare functions defined only on the display side:\n"
                         "${declaration_violations}")
  endif()
  if(layer_violations)
    string(APPEND report "Toolbox and platform display files include headers above them:\n"
                         "${layer_violations}")
  endif()
  message(FATAL_ERROR "${report}")
endif()
message(STATUS "No engine file includes a display header or a floor above its own; no engine "
               "header declares a display routine; the toolbox and platform display files "
               "include nothing above them.")
