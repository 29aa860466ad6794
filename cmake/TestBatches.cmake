# CTest entries for a GoogleTest program: a suite to an entry, a long suite
# cut into parts of at most VL_TEST_BATCH tests. A program started per test
# spends more on its start (Qt, fonts, the fixtures' folders) than most tests
# take; a process per suite keeps that to a few hundred starts. A failing
# entry's output names its failing tests.
#
# The list is made after each link (the program lists its tests), so it
# follows the tests without a new configure.
set(VL_TEST_BATCH 6 CACHE STRING "Most tests run by one CTest entry")
set(_vl_batch_script ${CMAKE_CURRENT_LIST_DIR}/TestBatchList.cmake)

# vl_test_batches(<target> [EXCLUDE <gtest pattern>] [ALONE <regex of Suite.Test>]
#                 [PROPERTIES <ctest properties>...])
function(vl_test_batches target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCLUDE;ALONE" "PROPERTIES")
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches.cmake)
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches_include.cmake)
  set(_props ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches_properties.txt)
  string(REPLACE ";" "\n" _lines "${arg_PROPERTIES}")
  file(WRITE ${_props} "${_lines}\n")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${CMAKE_COMMAND} -D "EXE=$<TARGET_FILE:${target}>" -D "OUT=${_list}"
            -D "EXCLUDE=${arg_EXCLUDE}" -D "ALONE=${arg_ALONE}" -D "SIZE=${VL_TEST_BATCH}" -D "PROPS=${_props}"
            -P ${_vl_batch_script}
    BYPRODUCTS ${_list}
    VERBATIM)
  file(WRITE ${_include}
    "if(EXISTS \"${_list}\")\n"
    "  include(\"${_list}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()
