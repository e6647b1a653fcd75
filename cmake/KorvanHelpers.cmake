# korvan_library(NAME DIRS dir... [DEPS lib...]): a library of every .cpp directly in the folders
# named (relative to the source root, not recursive). DEPS are the libraries it calls: libraries
# link in plain dependency order, so a call against the arrows fails to link. The libraries are
# static, or shared with BUILD_SHARED_LIBS (see CMakeLists.txt).
function(korvan_library name)
  cmake_parse_arguments(K "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d ${K_DIRS})
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  add_library(${name} ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${K_DEPS})
endfunction()

# korvan_tests(DIR [LIBS...]): every tests/DIR/*_test.cpp becomes one test program, its cases
# registered with CTest. One program per file keeps a half-finished file from blocking the rest.
function(korvan_tests dir)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp)
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    set(target ${dir}_${stem})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE korvan_test_main korvan_all ${ARGN} GTest::gtest GTest::gmock)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${target} PRIVATE
      KORVAN_ARTIFACTS_DIR="${KORVAN_ARTIFACTS_DIR}"
      KORVAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      KORVAN_BINARY_DIR="${CMAKE_BINARY_DIR}")
    # Listing the tests runs the program: on a loaded machine that can take longer than the
    # default five seconds.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES LABELS ${dir})
  endforeach()
endfunction()

# korvan_fuzzer(NAME SOURCE CORPUS_DIR [LIBS...]): a libFuzzer target and a CTest test that runs
# it once over its seed corpus, so a reader that crashes on a known input fails the build.
function(korvan_fuzzer name source corpus)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE korvan_all ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  add_test(NAME ${name}_corpus COMMAND ${name} -runs=0 ${corpus})
  set_tests_properties(${name}_corpus PROPERTIES LABELS fuzz)
endfunction()

# korvan_bench(NAME SOURCE [LIBS...]): a Google Benchmark program. With the tests, it also runs
# once as a test with the least iterations (headless, no time asserted), so a bench that breaks
# fails the suite.
function(korvan_bench name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE korvan_bench_main korvan_all ${ARGN} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  if(KORVAN_TESTS)
    add_test(NAME Bench.${name} COMMAND ${name} --benchmark_min_time=0)
    set_tests_properties(Bench.${name} PROPERTIES LABELS bench ENVIRONMENT KORVAN_HEADLESS=1
                         FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
  endif()
endfunction()
