# Helpers shared by every folder's build file.

# Adds core (window-free) sources of one folder to melvora_core.
function(melvora_core_sources)
  target_sources(melvora_core PRIVATE ${ARGN})
endfunction()

# Adds window sources of one folder to melvora_forms.
function(melvora_forms_sources)
  target_sources(melvora_forms PRIVATE ${ARGN})
endfunction()

# Test timings are set for a loaded two-core machine building from scratch:
# the listing of a test program during the build may take long while the
# compiler runs beside it, and every case ends within TIMEOUT even when a
# child process or device hangs (ctest itself never gives up without it).
#
# melvora_add_test(NAME name SOURCES a.cpp b.cpp [LIBS lib...] [LABELS l...])
# One GoogleTest executable, registered with CTest as a whole so that a
# crash in one case still fails the run.
function(melvora_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE melvora_testsupport ${T_LIBS})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MELVORA_BIN_DIR=${MELVORA_BIN_DIR};MELVORA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
               TIMEOUT 900
               LABELS "${T_LABELS}"
    DISCOVERY_TIMEOUT 120)
endfunction()

# melvora_add_sanitized_test(NAME name SOURCES a.cpp parser.cpp ...)
# Parsers of outside files compiled once more, with AddressSanitizer and
# UndefinedBehaviorSanitizer, into a GoogleTest program that needs QtCore
# only; MELVORA_TEST_DATA points at tests/data. Their main() prepares the
# process like every other test binary's.
function(melvora_add_sanitized_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES" ${ARGN})
  set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_executable(${T_NAME} ${T_SOURCES}
    ${CMAKE_SOURCE_DIR}/tests/support/SanitizedMain.cpp ${CMAKE_SOURCE_DIR}/melvora/app/ProcessSetup.cpp)
  target_compile_options(${T_NAME} PRIVATE ${sanitize})
  target_link_options(${T_NAME} PRIVATE ${sanitize})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/melvora)
  target_compile_definitions(${T_NAME} PRIVATE MELVORA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  target_link_libraries(${T_NAME} PRIVATE Qt6::Core GTest::gtest)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1"
               TIMEOUT 900
    DISCOVERY_TIMEOUT 120)
endfunction()
