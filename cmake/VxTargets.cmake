# Helpers that keep the per-folder lists short: every folder's logic sources
# (src/<folder>/*.cpp) form one static library; window sources live in
# src/<folder>/ui/ and go into the shared windows library.

function(vx_logic_library name folder)
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.h
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.qrc)
  list(FILTER _src INCLUDE REGEX "\\.(cpp|qrc)$")
  if(_src)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    # A folder whose logic has not been written yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# A test program that ran nothing, every test of it skipped (the desktop tests where the
# machine has no virtual desktop to start), shows as skipped in CTest's summary, not passed.
set(VX_TEST_SKIPPED_WHOLE "Totals: 0 passed, 0 failed, [1-9][0-9]* skipped")

# Every tests/<folder>/tst_*.cpp becomes one QtTest executable registered with CTest. A program
# that would take long runs as several entries instead, each on some of its test functions:
# VX_TEST_PARTS_<target> lists the parts, each its functions joined by "+". An entry of its own
# checks that the parts name every function of the program, once.
function(vx_add_tests folder)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/tst_*.cpp)
  string(REPLACE "/" "_" _prefix ${folder})
  foreach(_t ${_tests})
    get_filename_component(_n ${_t} NAME_WE)
    set(_target ${_prefix}_${_n})
    add_executable(${_target} ${_t})
    set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${_target} PRIVATE vx_testsupport ${ARGN})
    target_compile_definitions(${_target} PRIVATE
      VX_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
      VX_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources"
      VX_PROGRAM_DIR="${VX_PROGRAM_DIR}")
    if(DEFINED VX_TEST_PARTS_${_target})
      set(_i 0)
      foreach(_part ${VX_TEST_PARTS_${_target}})
        math(EXPR _i "${_i} + 1")
        string(REPLACE "+" ";" _functions ${_part})
        vx_add_test_entry(${_prefix}/${_n}_part${_i} ${_target} ${_target}_part${_i} ${_functions})
      endforeach()
      string(REPLACE ";" "|" _parts "${VX_TEST_PARTS_${_target}}")
      add_test(NAME ${_prefix}/${_n}_parts
               COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${_target}> "-DPARTS=${_parts}"
                       -P ${CMAKE_SOURCE_DIR}/cmake/VxTestParts.cmake)
      set_tests_properties(${_prefix}/${_n}_parts PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.multimedia*=false;LC_ALL=C.UTF-8")
    else()
      vx_add_test_entry(${_prefix}/${_n} ${_target} ${_target})
    endif()
  endforeach()
endfunction()

# One CTest entry: `target` run with the arguments that follow, in test-work/<work>.
function(vx_add_test_entry name target work)
  # Each test runs in a folder of its own, so files a test writes relative to its working
  # folder never land in the build tree or in another test's way.
  set(_work ${CMAKE_BINARY_DIR}/test-work/${work})
  file(MAKE_DIRECTORY ${_work})
  add_test(NAME ${name} COMMAND ${target} ${ARGN} WORKING_DIRECTORY ${_work})
  # The locale gives the system's code page: one without a language (windows-1252), so that
  # no test depends on the locale of the machine that runs it.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.multimedia*=false;LC_ALL=C.UTF-8"
    SKIP_REGULAR_EXPRESSION "${VX_TEST_SKIPPED_WHOLE}")
endfunction()
