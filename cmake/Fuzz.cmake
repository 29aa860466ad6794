# Fuzz harnesses: tests/fuzz/<Name>Fuzz.cpp, each with its seed corpus in
# tests/fuzz/corpus/<Name>/.
#
# With VL_FUZZ=ON (clang only) every library is built with the fuzzer and
# sanitizer instrumentation and each harness is a libFuzzer program
# (fuzz_<Name>). Otherwise each harness is linked with a small main that runs
# every file of its corpus. Either way CTest replays every corpus.
option(VL_FUZZ "Build the fuzz harnesses as libFuzzer programs (clang)" OFF)

if(VL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VL_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  set(VL_SANITIZERS address,undefined)
  # Line tables are enough for the sanitizers' stack traces and build far
  # faster than full debug information. The instrumented code compiles in
  # about half the time at -O0 as at -O1 (libFuzzer's usual level), and the
  # fixed run budgets of CI cost little more.
  set(VL_FUZZ_OPTIMIZE -O0 CACHE STRING "Optimization of the fuzz build (-O0, -O1, ...)")
  add_compile_options(-fsanitize=fuzzer-no-link,${VL_SANITIZERS} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -gline-tables-only ${VL_FUZZ_OPTIMIZE})
  add_link_options(-fsanitize=${VL_SANITIZERS})
endif()

# The layer libraries a harness needs: those whose headers it includes,
# directly or through the helper headers under tests/.
set(VL_LAYERS platform sheet objects datalist legacy desktop designer cdlabel)
function(vl_fuzz_layers file out)
  set(_todo ${file})
  set(_seen)
  set(_libs)
  while(_todo)
    list(POP_FRONT _todo _f)
    list(APPEND _seen ${_f})
    get_filename_component(_dir ${_f} DIRECTORY)
    file(STRINGS ${_f} _incs REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(_inc ${_incs})
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" _inc "${_inc}")
      string(REGEX MATCH "^[^/]+" _top "${_inc}")
      if(_top IN_LIST VL_LAYERS)
        list(APPEND _libs vl_${_top})
      else()
        foreach(_cand ${_dir}/${_inc} ${CMAKE_CURRENT_SOURCE_DIR}/tests/${_inc})
          if(EXISTS ${_cand} AND NOT _cand IN_LIST _seen AND NOT _cand IN_LIST _todo)
            list(APPEND _todo ${_cand})
            break()
          endif()
        endforeach()
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES _libs)
  if(NOT _libs)
    set(_libs vl_platform)
  endif()
  set(${out} ${_libs} PARENT_SCOPE)
endfunction()

# fuzz_all builds the harnesses only (what tools/fuzz.sh runs).
function(vl_fuzz_harnesses)
  file(GLOB _harnesses CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/*Fuzz.cpp)
  add_custom_target(fuzz_all)
  set(_targets)
  if(NOT VL_FUZZ)
    # Compiled once for all harnesses.
    add_library(vl_fuzzmain STATIC tests/fuzz/FuzzMain.cpp)
    set_target_properties(vl_fuzzmain PROPERTIES AUTOMOC OFF)
  endif()
  foreach(h ${_harnesses})
    get_filename_component(_file ${h} NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" _name ${_file})
    set(_target fuzz_${_name})
    set(_corpus ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/corpus/${_name})
    if(VL_FUZZ)
      add_executable(${_target} ${h})
      target_link_options(${_target} PRIVATE -fsanitize=fuzzer)
    else()
      add_executable(${_target} ${h})
      target_link_libraries(${_target} PRIVATE vl_fuzzmain)
    endif()
    target_include_directories(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    vl_fuzz_layers(${h} _layers)
    target_link_libraries(${_target} PRIVATE ${_layers})
    target_compile_definitions(${_target} PRIVATE VL_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    # No Qt classes of their own: nothing for moc.
    set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz AUTOMOC OFF)
    add_dependencies(fuzz_all ${_target})
    list(APPEND _targets ${_target})
    if(VL_FUZZ)
      add_test(NAME fuzz.${_name} COMMAND ${_target} -runs=0 ${_corpus})
    else()
      add_test(NAME fuzz.${_name} COMMAND ${_target} ${_corpus})
    endif()
    set_tests_properties(fuzz.${_name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
  set(VL_FUZZ_TARGETS ${_targets} PARENT_SCOPE)
endfunction()

# The generated seeds of the corpora are written by our own writers, in one
# program: fuzz_seeds <corpus folder>. The test fuzz.seeds fails when the
# committed seeds are no longer what the writers write.
function(vl_fuzz_seeds)
  add_executable(fuzz_seeds tests/fuzz/MakeSeeds.cpp tests/fuzz/ListSeeds.cpp)
  target_include_directories(fuzz_seeds PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  # GoogleTest for the assertions of the shared test fixtures only.
  target_link_libraries(fuzz_seeds PRIVATE vl_designer vl_cdlabel GTest::gtest)
  target_compile_definitions(fuzz_seeds PRIVATE VL_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  set_target_properties(fuzz_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  if(TARGET fuzz_all)
    add_dependencies(fuzz_all fuzz_seeds)
  endif()
  add_test(NAME fuzz.seeds COMMAND fuzz_seeds --check ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/corpus)
  set_tests_properties(fuzz.seeds PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
