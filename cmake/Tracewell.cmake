# Build conventions shared by every folder.

set(TRACEWELL_WARNINGS -Wall -Wextra $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>)

if(TRACEWELL_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(TRACEWELL_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT TRACEWELL_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TRACEWELL_SANITIZE must be empty, 'address' or 'thread'")
endif()

# A fuzz build instruments every library for libFuzzer, with ASan and UBSan;
# the fuzz targets link the fuzzer's own main (fuzz/CMakeLists.txt).
if(TRACEWELL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT TRACEWELL_SANITIZE STREQUAL "")
    message(FATAL_ERROR "TRACEWELL_FUZZ needs clang (CC=clang-14 CXX=clang++-14) and no TRACEWELL_SANITIZE")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# tracewell_library(<name> [SHARED] SOURCES ... [DEPS ...] [SYSTEM_DEPS ...])
#
# One static library per source folder. The folder's parent is the include
# root, so code includes "core/text/CharString.h". DEPS are other Tracewell
# libraries: static ones are linked whole (every object file), so that static
# registrations held in them always reach the final executable or module.
# SYSTEM_DEPS are ordinary link dependencies (imported targets, system libs).
# SHARED makes a shared library instead: the stand-in's libraries, of which a
# process must hold exactly one copy however many modules use them.
function(tracewell_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;DEPS;SYSTEM_DEPS;INCLUDES" ${ARGN})
  if(ARG_SOURCES)
    if(ARG_SHARED)
      add_library(${name} SHARED ${ARG_SOURCES})
      # clang's sanitizer runtime lives in the executable, so a fuzz build's
      # shared libraries are left with its symbols to resolve at load time.
      if(NOT TRACEWELL_FUZZ)
        target_link_options(${name} PRIVATE -Wl,--no-undefined)
      endif()
    else()
      add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_compile_options(${name} PRIVATE ${TRACEWELL_WARNINGS})
    set(scope PUBLIC)
  else()
    # Headers only, so far.
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR} ${ARG_INCLUDES})
  foreach(dep IN LISTS ARG_DEPS)
    get_target_property(dep_type ${dep} TYPE)
    # A header-only library passes its static dependencies on whole as well,
    # so that every path to one of them links it the same way.
    if(dep_type STREQUAL "STATIC_LIBRARY")
      target_link_libraries(${name} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      target_link_libraries(${name} ${scope} ${dep})
    endif()
  endforeach()
  if(ARG_SYSTEM_DEPS)
    target_link_libraries(${name} ${scope} ${ARG_SYSTEM_DEPS})
  endif()
endfunction()

# tracewell_link(<target> <tracewell libraries>...)
# Links an executable or module against Tracewell libraries, static ones whole.
function(tracewell_link target)
  foreach(dep IN LISTS ARGN)
    get_target_property(dep_type ${dep} TYPE)
    if(dep_type STREQUAL "STATIC_LIBRARY")
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      target_link_libraries(${target} PRIVATE ${dep})
    endif()
  endforeach()
endfunction()

# tracewell_test(<name> SOURCES ... DEPS ...)
# A GoogleTest executable whose cases CTest discovers one by one.
function(tracewell_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TRACEWELL_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  tracewell_link(${name} ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE GTest::gmock GTest::gtest_main Threads::Threads ${ARG_SYSTEM_DEPS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# tracewell_benchmark(<name> SOURCES ... DEPS ...)
# A Google Benchmark executable: built with everything, run by hand, never by CI.
function(tracewell_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TRACEWELL_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  tracewell_link(${name} ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main Threads::Threads ${ARG_SYSTEM_DEPS})
endfunction()

# tracewell_folder_library(<name> [SHARED] [DEPS ...] [SYSTEM_DEPS ...] [SOURCES extra...])
# The library of one source folder: every .cpp below it, plus extra SOURCES.
function(tracewell_folder_library name)
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  tracewell_library(${name} SOURCES ${folder_sources} ${ARGN})
endfunction()

# tracewell_folder_test(<name> DEPS ...)
# The test executable of one tests/ folder: every .cpp below it.
function(tracewell_folder_test name)
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(folder_sources)
    tracewell_test(${name} SOURCES ${folder_sources} ${ARGN})
  endif()
endfunction()

# tracewell_version_file(<target> VERSION <a.b.c.d> [STRINGS <key> <value>...])
# Writes the target's version block beside its file, as <file>.version: the
# text the Win32 stand-in's GetFileVersionInfoA reads (see platform/README.md).
function(tracewell_version_file target)
  cmake_parse_arguments(ARG "" "VERSION" "STRINGS" ${ARGN})
  set(content "FileVersion=${ARG_VERSION}\nProductVersion=${ARG_VERSION}\n")
  list(LENGTH ARG_STRINGS count)
  math(EXPR odd "${count} % 2")
  if(odd)
    message(FATAL_ERROR "tracewell_version_file: STRINGS takes key and value pairs")
  endif()
  while(ARG_STRINGS)
    list(POP_FRONT ARG_STRINGS key value)
    string(APPEND content "${key}=${value}\n")
  endwhile()
  file(GENERATE OUTPUT "$<TARGET_FILE:${target}>.version" CONTENT "${content}")
endfunction()

# tracewell_manifest_resource(<target>)
# Writes the library's manifest (cmake/CommonControls.manifest) beside the
# target's file as its resource 2 of type RT_MANIFEST (<file>.resources/24/2),
# where the Win32 stand-in's resource calls find it: the activation context
# the library makes from it surrounds its window, dialog and control calls.
function(tracewell_manifest_resource target)
  file(GENERATE OUTPUT "$<TARGET_FILE:${target}>.resources/24/2"
       INPUT ${PROJECT_SOURCE_DIR}/cmake/CommonControls.manifest)
endfunction()
