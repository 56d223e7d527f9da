# Helpers that register test suites, fuzzers and benchmarks the same way everywhere.

# tavlo_add_test_suite(NAME DIR dir LIBS lib...)
# Builds every *_test.cpp under DIR into one GoogleTest program and registers its cases with CTest.
# Every program also gets the per-test random seed (tests/support/TestSeed.cpp).
function(tavlo_add_test_suite NAME)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${NAME} ${sources} ${TAVLO_SOURCE_DIR}/tests/support/TestSeed.cpp)
  target_link_libraries(${NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${NAME} PRIVATE ${TAVLO_SOURCE_DIR}/tests)
  target_compile_definitions(${NAME} PRIVATE
    TAVLO_TEST_FIXTURES="${TAVLO_SOURCE_DIR}/tests/fixtures"
    TAVLO_SOURCE_ROOT="${TAVLO_SOURCE_DIR}")
  # Parameter values stay out of test names: a struct parameter prints its padding bytes, which change
  # from build to build, so -R patterns and CTest's timing history would stop matching.
  # The game starts in the desktop's language on a fresh install: tests run under the neutral locale so
  # a developer's own language setting cannot change what they see.
  gtest_discover_tests(${NAME} WORKING_DIRECTORY ${TAVLO_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "LC_ALL=C;LC_MESSAGES=;LANG=C;LANGUAGE=")
endfunction()

# tavlo_add_fuzzer(NAME SOURCE src LIBS lib...)
# With TAVLO_FUZZ on clang, builds the libFuzzer program fuzz_<NAME>. When tests are on, always builds
# fuzz_<NAME>_replay from the same source and runs it over fuzz/corpus/<NAME>/ as the CTest test
# fuzz_replay.<NAME>, so every saved input (and every crash ever found) stays a regression test.
function(tavlo_add_fuzzer NAME)
  cmake_parse_arguments(ARG "" "SOURCE" "LIBS" ${ARGN})
  if(NOT ARG_SOURCE)
    message(FATAL_ERROR "tavlo_add_fuzzer(${NAME}): SOURCE is required")
  endif()
  if(TAVLO_FUZZ)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      add_executable(fuzz_${NAME} ${ARG_SOURCE})
      target_compile_options(fuzz_${NAME} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
      target_link_options(fuzz_${NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_libraries(fuzz_${NAME} PRIVATE ${ARG_LIBS})
    else()
      # Only warn once per configure, not once per target.
      get_property(warned GLOBAL PROPERTY TAVLO_FUZZ_COMPILER_WARNED)
      if(NOT warned)
        message(WARNING "TAVLO_FUZZ needs clang (have ${CMAKE_CXX_COMPILER_ID}); "
                        "building only the replay programs. Use the fuzz preset.")
        set_property(GLOBAL PROPERTY TAVLO_FUZZ_COMPILER_WARNED TRUE)
      endif()
    endif()
  endif()
  if(TAVLO_TESTS)
    add_executable(fuzz_${NAME}_replay ${ARG_SOURCE} ${TAVLO_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(fuzz_${NAME}_replay PRIVATE ${ARG_LIBS})
    add_test(NAME fuzz_replay.${NAME}
             COMMAND fuzz_${NAME}_replay ${TAVLO_SOURCE_DIR}/fuzz/corpus/${NAME})
  endif()
endfunction()

# tavlo_add_benchmark(NAME SOURCES src... LIBS lib...)
# Builds a Google Benchmark program called NAME (benchmark_main supplies main) into <build>/bench/ and
# lists it in <build>/bench/benchmarks.txt, which scripts/bench runs. All of them build with the
# target tavlo_benchmarks.
function(tavlo_add_benchmark NAME)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "tavlo_add_benchmark(${NAME}): SOURCES is required")
  endif()
  if(NOT TARGET benchmark::benchmark)
    find_package(benchmark REQUIRED)
  endif()
  add_executable(${NAME} ${ARG_SOURCES})
  target_link_libraries(${NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  if(NOT TARGET tavlo_benchmarks)
    add_custom_target(tavlo_benchmarks)
  endif()
  add_dependencies(tavlo_benchmarks ${NAME})
  set_property(GLOBAL APPEND PROPERTY TAVLO_BENCHMARK_NAMES ${NAME})
endfunction()

# Writes <build>/bench/benchmarks.txt, one program path a line; bench/CMakeLists.txt defers a call to
# this to the end of its directory so that benchmarks added anywhere in it are listed.
function(tavlo_write_benchmark_list)
  get_property(names GLOBAL PROPERTY TAVLO_BENCHMARK_NAMES)
  if(NOT TARGET tavlo_benchmarks)
    add_custom_target(tavlo_benchmarks)
  endif()
  set(content "")
  foreach(name IN LISTS names)
    string(APPEND content "$<TARGET_FILE:${name}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/bench/benchmarks.txt CONTENT "${content}")
endfunction()
