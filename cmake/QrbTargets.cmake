# Headers that most units of a library or test program include: precompiled once per target
# (QRB_PCH). Only standard and test-framework headers, which never change under us, so that a
# project header still has to be included where it is used.
set(QRB_PCH_HEADERS <algorithm> <atomic> <chrono> <cstdint> <cstring> <deque> <filesystem>
    <functional> <map> <memory> <mutex> <set> <string> <string_view> <vector>)
set(QRB_TEST_PCH_HEADERS ${QRB_PCH_HEADERS} <fstream> <thread> <gtest/gtest.h> <gmock/gmock.h>)

# Precompiles headers for a target of more than one unity batch (a single batch gains nothing).
function(qrb_precompile_headers name count)
  if(QRB_PCH AND count GREATER 8)
    target_precompile_headers(${name} PRIVATE ${ARGN})
  endif()
endfunction()

# Test programs run their own code briefly; what they spend goes to the libraries they test and
# to starting one process per case. So their own code compiles unoptimised, in well under half
# the time, while the libraries keep the build's level; ThreadSanitizer keeps -O1, at which its
# instrumented test code still runs the threads at speed. They link as fixed-address programs:
# a position-independent one applies some ninety thousand relocations at every start.
# g++ compiles them at -Og, in the time -O0 takes: a header's inline function that the libraries
# call out of line may be linked from a test's copy, which -O0 left several times slower (clang's
# -Og is its -O1, so clang keeps -O0).
function(qrb_test_program_flags name)
  if(NOT QRB_TSAN)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Og)
    else()
      target_compile_options(${name} PRIVATE -O0)
    endif()
    get_target_property(type ${name} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${name} PRIVATE -no-pie)
    endif()
  endif()
endfunction()

# One library per source folder: every .cpp of the folder and of its subfolders belongs to it
# (the large folders keep one subfolder per subsystem, still one library).
# PRIVATE_DEPS are libraries that only the folder's .cpp files use: no header of it exposes them.
# Large folders compile in unity batches (QRB_UNITY_BUILD) to keep the build fast.
# qrb_library(<name> DEPS <targets...> [PRIVATE_DEPS <targets...>])
function(qrb_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder whose first unit has not arrived yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(QRB_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  list(LENGTH sources count)
  qrb_precompile_headers(${name} ${count} ${QRB_PCH_HEADERS})
endfunction()

# The ThreadSanitizer suite runs the threaded cases only (tests/threaded.txt), so its test
# programs compile only the files that hold one of them, and every file that holds no case (a
# helper of the others). A file's cases are read from its TEST macros; a changed test file
# configures the build again, so a case newly listed is compiled in. A folder left without a
# file makes no program there: what its CMakeLists sets on the program after qrb_test goes
# under if(TARGET ...).
# qrb_threaded_sources(<out-var> <sources...>)
function(qrb_threaded_sources out)
  set(kept)
  set(test_macro "TEST(_F|_P)?\\([ \t\r\n]*[A-Za-z0-9_]+[ \t\r\n]*,[ \t\r\n]*[A-Za-z0-9_]+[ \t\r\n]*\\)")
  foreach(source IN LISTS ARGN)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} text)
    string(REGEX MATCHALL "${test_macro}" cases "${text}")
    if(NOT cases)
      list(APPEND kept ${source})
      continue()
    endif()
    set(threaded FALSE)
    foreach(case IN LISTS cases)
      string(REGEX REPLACE "^TEST(_F|_P)?\\([ \t\r\n]*([A-Za-z0-9_]+)[ \t\r\n]*,[ \t\r\n]*([A-Za-z0-9_]+)[ \t\r\n]*\\)$"
             "\\2.\\3" case_name "${case}")
      foreach(regex IN LISTS QRB_THREADED_REGEXES)
        # A parameterised case is named Prefix/Suite.Case/N: its pattern is matched from the
        # suite on.
        string(REGEX REPLACE "^\\^\\.\\*/" "^" regex "${regex}")
        string(REGEX REPLACE "/\\.\\*\\$$" "$" regex "${regex}")
        if(case_name MATCHES "${regex}")
          set(threaded TRUE)
          break()
        endif()
      endforeach()
      if(threaded)
        break()
      endif()
    endforeach()
    if(threaded)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# One test program per test folder: every .cpp of the folder and its subfolders, linked with
# GoogleTest and the project's own test main, which fixes the main thread before any test runs.
# Each test case runs as its own CTest test, so process-wide state never leaks between cases.
# Test files compile in unity batches too: a file's local helpers need names of their own within
# its program, and what several files share belongs in tests/support/ (namespace QrbTest).
# SUPPORT names the test support to link (default qrb_test_support, which brings the object
# model); the lower layers take qrb_test_headers so that they link only what they test.
# TSAN_DEEP_LOCKS names test cases (Suite.Case) that hold more than the 64 locks at once that
# ThreadSanitizer's deadlock detector can follow on one thread (deep nesting, every lock taken
# parent before child); under ThreadSanitizer they run with that detector off, all others with it on.
# Every case of the plain and the AddressSanitizer builds runs with the model's lock-order checker
# (QRBUtil/SyncObject.h) ending the case on a report.
# qrb_test(<name> DEPS <targets...> [SUPPORT <target>] [ENV <VAR=value...>]
#          [TSAN_DEEP_LOCKS <Suite.Case...>])
function(qrb_test name)
  cmake_parse_arguments(ARG "" "SUPPORT" "DEPS;ENV;TSAN_DEEP_LOCKS" ${ARGN})
  if(NOT ARG_SUPPORT)
    set(ARG_SUPPORT qrb_test_support)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(QRB_TSAN)
    qrb_threaded_sources(sources ${sources})
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ${ARG_SUPPORT} qrb_test_main GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE QRB_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  # Test files compile unoptimised, where reading the headers (GoogleTest's, the model's) is half
  # of a batch's time: batches twice the libraries' size read them half as often.
  if(QRB_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
  list(LENGTH sources count)
  qrb_precompile_headers(${name} ${count} ${QRB_TEST_PCH_HEADERS})
  qrb_test_program_flags(${name})
  # A case that hangs ends at its timeout, not at CTest's default of 25 minutes; the sanitizer
  # builds run several times slower. A loaded machine stretches the longest plain cases (the
  # unit-location lists over 32,000 units) past two minutes.
  if(QRB_SANITIZE OR QRB_TSAN)
    set(timeout 600)
  else()
    set(timeout 300)
  endif()
  set(props TIMEOUT ${timeout})
  # A discovered case's environment holds one variable: more than one do not survive the test
  # discovery as one list (the second would be taken for a property). So a program's own variable
  # (the GUI programs' ENV) goes in ENVIRONMENT and the checker's mode in ENVIRONMENT_MODIFICATION;
  # under ThreadSanitizer, whose own detector stands for it, the checker stays off.
  list(LENGTH ARG_ENV env_count)
  if(env_count GREATER 1)
    message(FATAL_ERROR "qrb_test(${name}): ENV takes one variable")
  endif()
  # An empty environment is left out: as an empty value the property list would shift by one.
  if(ARG_ENV)
    list(APPEND props ENVIRONMENT "${ARG_ENV}")
  endif()
  if(NOT QRB_TSAN)
    list(APPEND props ENVIRONMENT_MODIFICATION "QRB_LOCK_ORDER=set:abort")
  endif()
  # Listing the cases of a sanitizer build on a loaded machine takes longer than CTest's default
  # five seconds, and a listing that times out fails the whole run.
  # The cases of the threaded list (tests/threaded.txt, QRB_THREADED_FILTER) carry the label
  # "threads"; the ThreadSanitizer suite lists only those.
  set(threaded ${QRB_THREADED_FILTER})
  if(QRB_TSAN)
    # The deep-lock cases that the threaded list holds run without the deadlock detector.
    set(deep_threaded)
    foreach(case IN LISTS ARG_TSAN_DEEP_LOCKS)
      foreach(regex IN LISTS QRB_THREADED_REGEXES)
        if(case MATCHES "${regex}")
          list(APPEND deep_threaded ${case})
          break()
        endif()
      endforeach()
    endforeach()
    if(deep_threaded)
      list(JOIN deep_threaded ":" deep)
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
        TEST_FILTER "${threaded}-${deep}" PROPERTIES ${props} LABELS threads)
      # Without the detector these cases run in full.
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
        TEST_FILTER "${deep}" PROPERTIES ENVIRONMENT "TSAN_OPTIONS=detect_deadlocks=0" TIMEOUT 400
        LABELS threads)
    else()
      gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
        TEST_FILTER "${threaded}" PROPERTIES ${props} LABELS threads)
    endif()
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    TEST_FILTER "${threaded}" PROPERTIES ${props} LABELS threads)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    TEST_FILTER "-${threaded}" PROPERTIES ${props})
endfunction()
