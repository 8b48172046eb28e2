# Helpers that give every target of ours the same flags.
#
#   qm_library(NAME [GLOB_DIRS dir...] [SOURCES f...] [LINKS lib...])
#       A static library from the .cpp files of the named folders (recursively) plus SOURCES.
#       Include root is the repository root, so headers are included as "engine/base/Log.h"
#       or "Classes/Net/Des.h".
#   qm_test(NAME [GLOB_DIRS dir...] [SOURCES f...] [LINKS lib...] [ENV VAR=value...])
#       A GoogleTest program whose tests are registered with CTest one by one;
#       ENV sets environment variables for its runs.
#   qm_benchmark(NAME SOURCES f... LINKS lib...)

function(qm_apply_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)
  if(QM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(QM_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(QM_FUZZ)
    # Debian's RapidJSON header alone is exempt from one UBSan check: fuzz/ubsan-ignore.txt says why.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined -fsanitize-ignorelist=${QM_ROOT}/fuzz/ubsan-ignore.txt)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(QM_TSAN)
    # Debian's libprotobuf is built without ThreadSanitizer, and its map fields carry two more members when their
    # header sees __SANITIZE_THREAD__: our code and the library would disagree on the layout (reflection over a map
    # field crashes). The headers must see what the library was built with.
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer -U__SANITIZE_THREAD__)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()

function(qm_collect out)
  cmake_parse_arguments(A "" "" "GLOB_DIRS;SOURCES" ${ARGN})
  set(files ${A_SOURCES})
  foreach(d IN LISTS A_GLOB_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.cc)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(qm_library name)
  cmake_parse_arguments(A "" "" "GLOB_DIRS;SOURCES;LINKS" ${ARGN})
  qm_collect(files GLOB_DIRS ${A_GLOB_DIRS} SOURCES ${A_SOURCES})
  if(NOT files)
    # A module that has no sources yet still exists, so that its callers link.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet.\n")
    set(files ${stub})
  endif()
  add_library(${name} STATIC ${files})
  target_include_directories(${name} PUBLIC ${QM_ROOT} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${A_LINKS})
  qm_apply_flags(${name})
  if(QM_SANITIZE OR QM_FUZZ)
    target_link_options(${name} INTERFACE -fsanitize=address,undefined)
  endif()
  if(QM_TSAN)
    target_link_options(${name} INTERFACE -fsanitize=thread)
  endif()
endfunction()

include(GoogleTest)
function(qm_test name)
  cmake_parse_arguments(A "" "" "GLOB_DIRS;SOURCES;LINKS;ENV" ${ARGN})
  qm_collect(files GLOB_DIRS ${A_GLOB_DIRS} SOURCES ${A_SOURCES})
  if(NOT files)
    return() # a test folder whose sources are still being written
  endif()
  add_executable(${name} ${files})
  target_include_directories(${name} PRIVATE ${QM_ROOT} ${QM_ROOT}/tests)
  target_link_libraries(${name} PRIVATE ${A_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QM_ASSETS_DIR="${QM_ASSETS_DIR}" QM_TESTS_DIR="${QM_ROOT}/tests" QM_BINARY_DIR="${CMAKE_BINARY_DIR}")
  qm_apply_flags(${name})
  set(props TIMEOUT 300)
  if(A_ENV)
    list(APPEND props ENVIRONMENT "${A_ENV}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

function(qm_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  if(NOT TARGET benchmark::benchmark)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${QM_ROOT})
  target_link_libraries(${name} PRIVATE ${A_LINKS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE QM_ASSETS_DIR="${QM_ASSETS_DIR}")
  qm_apply_flags(${name})
endfunction()

# Adds every direct sub-folder of the current source folder that has a CMakeLists.txt.
function(qm_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(c IN LISTS children)
    if(IS_DIRECTORY ${c} AND EXISTS ${c}/CMakeLists.txt)
      add_subdirectory(${c})
    endif()
  endforeach()
endfunction()
