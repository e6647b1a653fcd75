# Resource modules: resource scripts (.rc, UTF-8 with #pragma code_page(65001)) compiled with
# the MinGW windres and linked by the MinGW ld into a PE image that holds only resources. The
# program reads such images with its own reader; nothing in them is ever run.
include_guard(GLOBAL)

find_program(KORVAN_WINDRES x86_64-w64-mingw32-windres REQUIRED)
find_program(KORVAN_PE_LD x86_64-w64-mingw32-ld REQUIRED)

# The program's own module, written beside the programs (apps/) so they find it next to their
# executable; tests read it through the KORVAN_PROGRAM_MODULE compile definition.
set(KORVAN_PROGRAM_MODULE_NAME korvan4-res.dll CACHE INTERNAL "File name of the program module")
set(KORVAN_PROGRAM_MODULE ${CMAKE_BINARY_DIR}/apps/${KORVAN_PROGRAM_MODULE_NAME}
    CACHE INTERNAL "Path of the program module in the build tree")

# korvan_resource_module(TARGET <target> OUTPUT <file> RC <scripts...>
#                        [INCLUDE_DIRS <dirs...>] [DEPENDS <targets or files...>])
# Compiles each script to an object and links them into one module. Files a script names
# (sounds, bitmaps, data) are looked up beside the script and in INCLUDE_DIRS.
function(korvan_resource_module)
  cmake_parse_arguments(R "" "TARGET;OUTPUT" "RC;INCLUDE_DIRS;DEPENDS" ${ARGN})
  set(objdir ${CMAKE_CURRENT_BINARY_DIR}/${R_TARGET}.dir)
  set(objects)
  set(deps)
  foreach(d ${R_DEPENDS})
    if(NOT TARGET ${d})
      list(APPEND deps ${d})
    endif()
  endforeach()
  foreach(rc ${R_RC})
    get_filename_component(rc_abs ${rc} ABSOLUTE)
    get_filename_component(rc_dir ${rc_abs} DIRECTORY)
    get_filename_component(stem ${rc_abs} NAME_WE)
    string(MD5 tag ${rc_abs})
    string(SUBSTRING ${tag} 0 8 tag)
    set(obj ${objdir}/${stem}-${tag}.o)
    set(incs --include-dir=${rc_dir})
    foreach(i ${R_INCLUDE_DIRS})
      list(APPEND incs --include-dir=${i})
    endforeach()
    add_custom_command(OUTPUT ${obj}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${objdir}
      COMMAND ${KORVAN_WINDRES} --preprocessor=cpp --preprocessor-arg=-xc
              ${incs} -i ${rc_abs} -O coff -o ${obj}
      DEPENDS ${rc_abs} ${deps}
      COMMENT "Compiling resources ${stem}.rc"
      VERBATIM)
    list(APPEND objects ${obj})
  endforeach()
  get_filename_component(outdir ${R_OUTPUT} DIRECTORY)
  add_custom_command(OUTPUT ${R_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND ${KORVAN_PE_LD} --dll -e 0 -s -o ${R_OUTPUT} ${objects}
    DEPENDS ${objects}
    COMMENT "Linking resource module ${R_OUTPUT}"
    VERBATIM)
  add_custom_target(${R_TARGET} ALL DEPENDS ${R_OUTPUT})
  foreach(d ${R_DEPENDS})
    if(TARGET ${d})
      add_dependencies(${R_TARGET} ${d})
    endif()
  endforeach()
endfunction()

# korvan_scenario_module(TARGET <target> OUTPUT <file.sce> RC <scripts...> [...]): a scenario
# file for tests and samples; same arguments as korvan_resource_module.
function(korvan_scenario_module)
  korvan_resource_module(${ARGN})
endfunction()
