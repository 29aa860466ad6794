# Help topics and pages (ZelHelp.Dat, Help/*.htm) and the sample label
# documents (sample/<code>/*.lbl, written by our own document writer through
# tools/makesamples) beside Vellora.
file(GLOB VL_HELP_PAGES CONFIGURE_DEPENDS ${VL_DATA_DIR}/Help/*.htm)
set(_helpdata_out)
foreach(f ${VL_HELP_PAGES} ${VL_DATA_DIR}/ZelHelp.Dat)
  file(RELATIVE_PATH _rel ${VL_DATA_DIR} ${f})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/Vellora2/${_rel}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${CMAKE_BINARY_DIR}/Vellora2/${_rel}
    DEPENDS ${f})
  list(APPEND _helpdata_out ${CMAKE_BINARY_DIR}/Vellora2/${_rel})
endforeach()

add_executable(makesamples tools/makesamples/makesamples.cpp)
target_link_libraries(makesamples PRIVATE vl_designer)
set(VL_SAMPLE_STAMP ${CMAKE_BINARY_DIR}/Vellora2/sample/samples.stamp)
add_custom_command(OUTPUT ${VL_SAMPLE_STAMP}
  COMMAND makesamples ${VL_DATA_DIR}/spec.csv ${CMAKE_BINARY_DIR}/Vellora2
  COMMAND ${CMAKE_COMMAND} -E touch ${VL_SAMPLE_STAMP}
  DEPENDS makesamples ${VL_DATA_DIR}/spec.csv
  COMMENT "Writing the sample label documents")
add_custom_target(vl_helpdata DEPENDS ${_helpdata_out} ${VL_SAMPLE_STAMP})
add_dependencies(Vellora vl_helpdata)

# Sorvane's help page (Help/index.htm beside Sorvane).
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/Sorvane2/Help/index.htm
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VL_DATA_DIR}/SorvaneHelp/index.htm
          ${CMAKE_BINARY_DIR}/Sorvane2/Help/index.htm
  DEPENDS ${VL_DATA_DIR}/SorvaneHelp/index.htm)
add_custom_target(vl_sorvane_help DEPENDS ${CMAKE_BINARY_DIR}/Sorvane2/Help/index.htm)
add_dependencies(Sorvane vl_sorvane_help)
