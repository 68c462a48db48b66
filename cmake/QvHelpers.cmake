# qv_area(NAME SOURCES... [LIBS ...]): one engine/kit/game area as a static library qv_NAME.
function(qv_area name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(qv_${name} STATIC ${A_SOURCES})
  target_include_directories(qv_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(qv_${name} PUBLIC ${A_LIBS})
endfunction()

# qv_test(NAME SOURCES... [LIBS ...] [LABEL label]): a GoogleTest executable registered with CTest.
# The label defaults to "unit"; the test command runs "unit" tests a second time under ASan+UBSan.
function(qv_test name)
  cmake_parse_arguments(A "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL unit)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${A_LABEL})
endfunction()

# Adds every immediate sub-folder of the current source folder that has a CMakeLists.txt.
function(qv_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
