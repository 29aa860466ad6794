# Fuzz harnesses: every tests/fuzz/<Name>Fuzz.cpp defines LLVMFuzzerTestOneInput
# and is linked against all layers. With clang it is a libFuzzer program
# (-fsanitize=fuzzer,address,undefined); otherwise a plain program that runs
# every file of tests/fuzz/corpus/<Name>/ once, registered as a test.
file(GLOB _fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/*Fuzz.cpp)
foreach(f ${_fuzzers})
  get_filename_component(_n ${f} NAME_WE)
  set(_corpus ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/corpus/${_n})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(fuzz_${_n} ${f})
    target_compile_options(fuzz_${_n} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_${_n} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    add_executable(fuzz_${_n} ${f} ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/CorpusMain.cpp)
    add_test(NAME fuzz_${_n} COMMAND fuzz_${_n} ${_corpus})
    set_tests_properties(fuzz_${_n} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  target_link_libraries(fuzz_${_n} PRIVATE vl_designer)
  set_target_properties(fuzz_${_n} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endforeach()
