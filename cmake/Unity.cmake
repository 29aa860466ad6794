# Unity builds: the sources of each layer library (vl_*) and of each test
# program (tests_*) are compiled in batches, a few files per compiler run, so
# that the headers they share are parsed once per batch. CI (cold) turns it
# on; the fuzz build keeps one compiler run per file, so that CI still sees
# every source of the layers compile without its batch-mates.
option(VL_UNITY "Compile the layers and the test programs in unity batches" OFF)
set(VL_UNITY_BATCH_SIZE 12 CACHE STRING "Source files per unity batch")

# Sources that do not compile together with others (names of their own at
# file scope that another file of the same target defines too): each is
# compiled alone.
set(VL_UNITY_SKIP
  designer/MainFormFile.cpp
  tests/sheet/WorkLabelPrintTest.cpp
  tests/objects/TextBoxFrmTest.cpp
  tests/objects/QV_TextEditMergePrintTest.cpp
  tests/objects/QV_TextEditDrawTest.cpp
  tests/objects/MergePageImageTest.cpp
  tests/legacy/OldObjectsTest.cpp
  tests/datalist/ZipToolsTest.cpp
  tests/datalist/NewModifyTest.cpp
  tests/datalist/NewJobTest.cpp
  tests/datalist/ListFileDialogsTest.cpp
  tests/datalist/DataListAccessTest.cpp
  tests/platform/PictureTest.cpp
  tests/platform/ParadoxTest.cpp
  datalist/MakeLabelFrm.cpp
  datalist/DataListAccess.cpp
  datalist/DBAdminFrmFile.cpp
  tests/platform/StreamedListTest.cpp
  tests/platform/ShellTest.cpp
  tests/platform/ListFileTest.cpp
  tests/platform/ListChangeTest.cpp
  tests/platform/ControlsTest.cpp
  tests/platform/ComponentStreamValuesTest.cpp
  objects/WordArt_Frm.cpp
  objects/ImgEffect_Frm.cpp
  platform/db/Xls.cpp
  platform/db/Query.cpp
  platform/db/Xlsx.cpp
  platform/db/DBase.cpp
  platform/Scanner.cpp
)

function(vl_unity)
  if(NOT VL_UNITY OR VL_FUZZ)
    return()
  endif()
  get_directory_property(_targets BUILDSYSTEM_TARGETS)
  foreach(t ${_targets})
    get_target_property(_type ${t} TYPE)
    if((t MATCHES "^vl_" AND _type STREQUAL "STATIC_LIBRARY")
       OR (t MATCHES "^tests_" AND _type STREQUAL "EXECUTABLE"))
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON
                            UNITY_BUILD_BATCH_SIZE ${VL_UNITY_BATCH_SIZE})
      # A batch includes its sources, so GCC takes test fixtures declared in
      # a source's anonymous namespace for ones in a header.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${t} PRIVATE -Wno-subobject-linkage)
      endif()
    endif()
  endforeach()
  foreach(f ${VL_UNITY_SKIP})
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${f} PROPERTIES
                                SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
