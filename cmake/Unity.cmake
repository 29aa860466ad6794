# Unity builds: the sources of each layer library (vl_*) and of each test
# program (tests_*) are compiled in batches, a few files per compiler run, so
# that the headers they share are parsed once per batch. CI (cold) turns it
# on; the fuzz build keeps one compiler run per file, so that CI still sees
# every source of the layers compile without its batch-mates.
option(VL_UNITY "Compile the layers and the test programs in unity batches" OFF)
set(VL_UNITY_BATCH_SIZE 12 CACHE STRING "Source files per unity batch")

# Sources that do not compile together with others: each defines at file
# scope a name that another file of the same target defines too (or that a
# using-directive of a batch-mate makes ambiguous), and is compiled alone.
set(VL_UNITY_SKIP
  tests/sheet/WorkLabelPrintTest.cpp           # Fixture, Pages (LabelPreviewTest), Probe (MouseEventControlsTest), black (QV_WorkSpaceTest)
  tests/objects/TextBoxFrmTest.cpp             # Box (QV_TextEditDrawTest), itemsOf (SerialNumberFrmTest)
  tests/objects/QV_TextEditMergePrintTest.cpp  # darkPixels of its own beside canvastest's
  tests/objects/QV_TextEditDrawTest.cpp        # inkBox of its own beside canvastest's, Box (TextBoxFrmTest)
  tests/objects/MergePageImageTest.cpp         # Sheet (ComposeGuideLabelSerialTest, QV_OstrelLabelTest)
  tests/legacy/OldObjectsTest.cpp              # Code39: the old kind beside oldbar::Code39 (OldBarCodePaintTest uses oldbar)
  tests/datalist/NewModifyTest.cpp             # kSpecDb (DBModuleTest, NewJobTest)
  tests/datalist/NewJobTest.cpp                # kSpecDb (DBModuleTest, NewModifyTest)
  tests/datalist/DataListAccessTest.cpp        # writeDbfList, writeParadoxList, writeWorkbook (DBAdminFrmTest)
  tests/platform/PictureTest.cpp               # Picture (ComponentStreamComponentTest) against plat::Picture, shortString (GraphicsPropertiesTest)
  tests/platform/StreamedListTest.cpp          # dir (BiffWriterTest)
  tests/platform/ShellTest.cpp                 # writeFile of its own beside testenv::writeFile
  tests/platform/ListFileTest.cpp              # dir (BiffWriterTest)
  tests/platform/ControlsTest.cpp              # Probe (ComponentTest)
  tests/platform/ComponentStreamValuesTest.cpp # hex (ComponentStreamComponentTest)
  objects/WordArt_Frm.cpp                      # kPatterns (QV_ZipBarcode.cpp)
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
