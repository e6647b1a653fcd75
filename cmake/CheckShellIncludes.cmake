# Run as a test (cmake -DSOURCE_DIR=... -P CheckShellIncludes.cmake): fails when a file of the
# shell includes a header of a subsystem's display (the ui/ folder of gamedata, combat, orders,
# opponent, setup, reports or network). Those folders include the shell; the shell reaches their
# windows, menus and map plots through its window table (shell/window_table.h), which each of them
# fills at start-up, so the arrows between them run one way.
#
# Two kinds of include are allowed:
# - the composition root: the shell's files that install every subsystem and run the program's
#   phases, and so know them all by design;
# - a drawing primitive below the shell: a subsystem ui/ header that the shell draws with and that
#   (its header and source alike) includes nothing of the shell, so it closes no circle. The
#   check fails if one of them starts including the shell.

cmake_policy(SET CMP0057 NEW)

set(composition_root shell/display_install.cpp shell/startup.cpp)
set(below_shell gamedata/ui/map_surface.h orders/ui/highlight_rect.h)
set(subsystem_ui_pattern "^(gamedata|combat|orders|opponent|setup|reports|network)/ui/")

include(${CMAKE_CURRENT_LIST_DIR}/IncludedHeaders.cmake)

set(violations "")
file(GLOB files LIST_DIRECTORIES false ${SOURCE_DIR}/shell/*.h ${SOURCE_DIR}/shell/*.cpp)
foreach(file ${files})
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
  if(rel IN_LIST composition_root)
    continue()
  endif()
  included_headers(${file} headers)
  foreach(header ${headers})
    if(header MATCHES "${subsystem_ui_pattern}" AND NOT header IN_LIST below_shell)
      string(APPEND violations "  ${rel} includes ${header}\n")
    endif()
  endforeach()
endforeach()

set(circles "")
foreach(header ${below_shell})
  string(REGEX REPLACE "\\.h$" ".cpp" source "${header}")
  foreach(part ${header} ${source})
    if(EXISTS ${SOURCE_DIR}/${part})
      included_headers(${SOURCE_DIR}/${part} headers)
      foreach(included ${headers})
        if(included MATCHES "^shell/")
          string(APPEND circles "  ${part} includes ${included}\n")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

if(violations OR circles)
  set(report "")
  if(violations)
    string(APPEND report "Shell files include a subsystem's display header (register it in "
                         "shell/window_table.h instead):\n${violations}")
  endif()
  if(circles)
    string(APPEND report "Drawing primitives the shell includes include the shell back:\n"
                         "${circles}")
  endif()
  message(FATAL_ERROR "${report}")
endif()
message(STATUS "The shell includes no subsystem's display header outside its composition root.")
