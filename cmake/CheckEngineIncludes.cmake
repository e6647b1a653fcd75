# Run as a test (cmake -DSOURCE_DIR=... -P CheckEngineIncludes.cmake): fails when a file of the
# engine includes a header of the display. The engine is the top of the library folders; the
# display is every ui/ folder, shell/, mapeditor/ and apps/, and the window-system libraries.
#
# It also fails when a file of the display's lowest layers reaches above them: a toolbox/ui/ or
# platform/ui/ file may include the engine and the ui/ headers of its own layer and those below
# it (toolbox/ui/ sits on platform/ui/), never shell/, mapeditor/, apps/ or the ui/ of any other
# folder. Both programs link these layers, so a call upward would tie the map editor to the game.
set(engine_dirs platform toolbox gamedata combat orders opponent setup reports network)
set(display_pattern "^(.*/)?ui/|^shell/|^mapeditor/|^apps/")
set(system_pattern "^(SDL|ft2build|freetype|fontconfig|png\\.h|X11)")

# Each include line of the file as the header it names.
function(included_headers file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(headers "")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    list(APPEND headers "${header}")
  endforeach()
  set(${out} "${headers}" PARENT_SCOPE)
endfunction()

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
      if(header MATCHES "${display_pattern}" AND NOT header MATCHES "${layer_allowed_${dir}}")
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
        string(APPEND layer_violations "  ${rel} includes ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations OR layer_violations)
  set(report "")
  if(violations)
    string(APPEND report "Engine files include display headers:\n${violations}")
  endif()
  if(layer_violations)
    string(APPEND report "Toolbox and platform display files include headers above them:\n"
                         "${layer_violations}")
  endif()
  message(FATAL_ERROR "${report}")
endif()
message(STATUS "No engine file includes a display header; the toolbox and platform display "
               "files include nothing above them.")
