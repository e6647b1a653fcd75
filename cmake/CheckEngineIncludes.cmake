# Run as a test (cmake -DSOURCE_DIR=... -P CheckEngineIncludes.cmake): fails when a file of the
# engine includes a header of the display. The engine is the top of the library folders; the
# display is every ui/ folder, shell/, mapeditor/ and apps/, and the window-system libraries.
set(engine_dirs platform toolbox gamedata combat orders opponent setup reports network)
set(display_pattern "^(.*/)?ui/|^shell/|^mapeditor/|^apps/")
set(system_pattern "^(SDL|ft2build|freetype|fontconfig|png\\.h|X11)")

set(violations "")
foreach(dir ${engine_dirs})
  file(GLOB files LIST_DIRECTORIES false ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
      if(header MATCHES "${display_pattern}" OR header MATCHES "${system_pattern}")
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
        string(APPEND violations "  ${rel} includes ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Engine files include display headers:\n${violations}")
endif()
message(STATUS "No engine file includes a display header.")
