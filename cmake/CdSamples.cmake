# Sorvane's sample designs (sample/<code>/*.cdl beside Sorvane), written by
# Sorvane's own design-file writer through tools/makecdsamples from the
# products of Sorvane.Dat.
add_executable(makecdsamples tools/makecdsamples/makecdsamples.cpp)
target_link_libraries(makecdsamples PRIVATE vl_cdlabel)
set(VL_CD_SAMPLE_DIR ${CMAKE_BINARY_DIR}/Sorvane2/sample)
set(VL_CD_SAMPLE_STAMP ${VL_CD_SAMPLE_DIR}/samples.stamp)
add_custom_command(OUTPUT ${VL_CD_SAMPLE_STAMP}
  COMMAND makecdsamples ${VL_DATA_DIR}/Sorvane.Dat ${CMAKE_BINARY_DIR}/Sorvane2
  COMMAND ${CMAKE_COMMAND} -E touch ${VL_CD_SAMPLE_STAMP}
  DEPENDS makecdsamples ${VL_DATA_DIR}/Sorvane.Dat
  COMMENT "Writing Sorvane's sample designs")
add_custom_target(vl_cd_samples DEPENDS ${VL_CD_SAMPLE_STAMP})
add_dependencies(Sorvane vl_cd_samples)
foreach(_t tests_cdlabel bench_CdSampleBench)
  if(TARGET ${_t})
    add_dependencies(${_t} vl_cd_samples)
    target_compile_definitions(${_t} PRIVATE VL_CD_SAMPLE_DIR="${VL_CD_SAMPLE_DIR}")
  endif()
endforeach()
if(TARGET bench_CdSampleBench)
  target_link_libraries(bench_CdSampleBench PRIVATE vl_cdlabel)
  target_compile_definitions(bench_CdSampleBench PRIVATE VL_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
endif()
