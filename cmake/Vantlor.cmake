# Build helpers shared by every folder.

# Adds a folder when it has a CMakeLists.txt of its own, so that layers can land one by one.
macro(vantlor_add_dir dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()

# vantlor_library(NAME name SOURCES ... [DEPS ...] [PKG ...])
# A static library whose headers are included from the repository root ("platform/core/Text.h").
function(vantlor_library)
  cmake_parse_arguments(L "" "NAME" "SOURCES;DEPS;PKG" ${ARGN})
  if(NOT L_SOURCES)
    return() # a folder whose first sources have not landed yet
  endif()
  add_library(${L_NAME} STATIC ${L_SOURCES})
  target_include_directories(${L_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  if(L_DEPS)
    target_link_libraries(${L_NAME} PUBLIC ${L_DEPS})
  endif()
  if(L_PKG)
    find_package(PkgConfig REQUIRED)
    foreach(pkg IN LISTS L_PKG)
      string(MAKE_C_IDENTIFIER ${pkg} id)
      pkg_check_modules(PKG_${id} REQUIRED IMPORTED_TARGET ${pkg})
      target_link_libraries(${L_NAME} PUBLIC PkgConfig::PKG_${id})
    endforeach()
  endif()
endfunction()

# The test programs' own sources are compiled without optimisation: the test framework's macros make
# them the slowest files to optimise, while the code under test keeps the build's optimisation.
function(vantlor_test_options target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# vantlor_test(NAME name LABEL area [ALSO_LABELS area...] SOURCES ... [DEPS ...])
# One GoogleTest executable; every case is registered with ctest under the area's label, so that one
# area runs alone (ctest -L core); cases that belong to more than one area name the others in
# ALSO_LABELS. Several areas are chosen with a pattern (ctest -L "app|engine").
function(vantlor_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "LABELS;ALSO_LABELS;SOURCES;DEPS" ${ARGN})
  if(NOT T_LABEL)
    list(GET T_LABELS 0 T_LABEL) # LABELS is the older spelling
  endif()
  # For discovery the labels go in as one text: the property list is taken apart at each of its
  # hand-overs down to the discovered tests, so each semicolon is escaped once for each (seven
  # backslashes in the value).
  set(T_DISCOVERY_LABELS ${T_LABEL})
  foreach(label IN LISTS T_ALSO_LABELS)
    string(APPEND T_DISCOVERY_LABELS "\\\\\\\\\\\\\\;${label}")
  endforeach()
  if(NOT T_SOURCES)
    return()
  endif()
  foreach(dep IN LISTS T_DEPS)
    if(dep MATCHES "^vantlor_" AND NOT TARGET ${dep})
      return() # the library under test has not landed yet
    endif()
  endforeach()
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  vantlor_test_options(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(VANTLOR_TEST_SHARDS GREATER 1)
    set(T_ALL_LABELS ${T_LABEL} ${T_ALSO_LABELS})
    vantlor_add_test_shards(${T_NAME} "${T_ALL_LABELS}")
  else()
    gtest_discover_tests(${T_NAME}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
      PROPERTIES LABELS "${T_DISCOVERY_LABELS}")
  endif()
endfunction()

# Registers a test program as VANTLOR_TEST_SHARDS ctest tests, each running one slice of its cases
# (the framework's own sharding). The sanitizer build uses it: every process there pays the sanitizers'
# start-up, which made one process per case the largest cost of the whole run.
function(vantlor_add_test_shards target label)
  math(EXPR last "${VANTLOR_TEST_SHARDS} - 1")
  foreach(index RANGE ${last})
    set(name ${target}/shard${index})
    add_test(NAME ${name} COMMAND ${target} --gtest_brief=1
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set_tests_properties(${name} PROPERTIES LABELS "${label}"
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${VANTLOR_TEST_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
