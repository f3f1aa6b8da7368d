# The Windows build: the program, its resources, the tests and the test tools.
enable_language(RC)

add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-cast-function-type)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(ZELTO_SYSTEM_LIBS comctl32 ws2_32 secur32 crypt32 winmm shell32 comdlg32 gdi32 user32 advapi32 ole32 shlwapi synchronization usp10)
set(ZELTO_STATIC_FLAGS -static -static-libgcc -static-libstdc++)

add_library(zelto_core STATIC ${ZELTO_CORE_SOURCES})
target_include_directories(zelto_core PUBLIC ${CMAKE_SOURCE_DIR}/src)

# Every other source of src/ except the entry point goes into one library, so
# that the program and every test link the same code.
file(GLOB_RECURSE ZELTO_LIB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER ZELTO_LIB_SOURCES EXCLUDE REGEX "/src/irc/core/")
list(FILTER ZELTO_LIB_SOURCES EXCLUDE REGEX "/src/app/win_main\\.cpp$")
add_library(zelto_lib STATIC ${ZELTO_LIB_SOURCES})
target_include_directories(zelto_lib PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/resources)
target_link_libraries(zelto_lib PUBLIC zelto_core ${ZELTO_SYSTEM_LIBS})

# Resources: string table, menus, bars, accelerators, dialogs, icon, sound.
file(GLOB ZELTO_RC_DEPENDS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/resources/*)
add_library(zelto_resources OBJECT ${CMAKE_SOURCE_DIR}/src/resources/zelto.rc)
target_include_directories(zelto_resources PRIVATE ${CMAKE_SOURCE_DIR}/src/resources)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/resources/zelto.rc PROPERTIES OBJECT_DEPENDS "${ZELTO_RC_DEPENDS}")

add_executable(zelto WIN32 ${CMAKE_SOURCE_DIR}/src/app/win_main.cpp $<TARGET_OBJECTS:zelto_resources>)
target_link_libraries(zelto PRIVATE zelto_lib)
target_link_options(zelto PRIVATE -municode ${ZELTO_STATIC_FLAGS})

# The program once more with its entry point built with ZELTO_TEST_SEAMS: the
# same code, except that the link watch's times are read from the test
# prefix's registry, so the end-to-end test of a dead link takes seconds. It
# lives among the tests and is never shipped.
add_executable(zelto_test_seams WIN32 ${CMAKE_SOURCE_DIR}/src/app/win_main.cpp $<TARGET_OBJECTS:zelto_resources>)
target_compile_definitions(zelto_test_seams PRIVATE ZELTO_TEST_SEAMS)
target_link_libraries(zelto_test_seams PRIVATE zelto_lib)
target_link_options(zelto_test_seams PRIVATE -municode ${ZELTO_STATIC_FLAGS})
set_target_properties(zelto_test_seams PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

# The help file stands beside the program.
add_custom_command(TARGET zelto POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/src/resources/zelto-help.htm ${CMAKE_BINARY_DIR}/zelto-help.htm)

# Test support: doctest's main and shared fixtures (tests/support/*.cpp).
file(GLOB ZELTO_TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(zelto_test_support STATIC ${ZELTO_TEST_SUPPORT})
target_include_directories(zelto_test_support PUBLIC ${DOCTEST_INCLUDE} ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zelto_test_support PUBLIC zelto_lib)

# Small programs the tests start (tests/tools/NAME.cpp becomes NAME.exe).
file(GLOB ZELTO_TEST_TOOLS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/*.cpp)
foreach(tool ${ZELTO_TEST_TOOLS})
  get_filename_component(name ${tool} NAME_WE)
  add_executable(${name} ${tool})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  target_link_libraries(${name} PRIVATE ${ZELTO_SYSTEM_LIBS})
  target_link_options(${name} PRIVATE ${ZELTO_STATIC_FLAGS})
endforeach()

# Every tests/<area>/NAME_test.cpp is one doctest program and one CTest entry.
# Tests run one after another: they share the prefix's registry and screen.
# A tests/<area>/NAME_session.cpp is a doctest program too, but no CTest entry
# of its own: a NAME_test.sh starts it once its server is up.
file(GLOB_RECURSE ZELTO_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
file(GLOB_RECURSE ZELTO_SESSIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_session.cpp)
foreach(test ${ZELTO_TESTS} ${ZELTO_SESSIONS})
  get_filename_component(name ${test} NAME_WE)
  add_executable(${name} ${test} $<TARGET_OBJECTS:zelto_resources>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE zelto_test_support)
  target_link_options(${name} PRIVATE ${ZELTO_STATIC_FLAGS})
  if(name MATCHES "_test$")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600
      ENVIRONMENT "ZELTO_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZELTO_BUILD_DIR=${CMAKE_BINARY_DIR}")
  endif()
endforeach()
add_dependencies(zelto_test_support zelto)

# Every tests/<area>/NAME_test.sh is a CTest entry run by bash from the build
# folder (end-to-end runs that drive build/zelto.exe from outside).
file(GLOB_RECURSE ZELTO_SCRIPT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.sh)
foreach(test ${ZELTO_SCRIPT_TESTS})
  get_filename_component(name ${test} NAME_WE)
  add_test(NAME ${name} COMMAND bash ${test} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 1200
    ENVIRONMENT "ZELTO_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZELTO_BUILD_DIR=${CMAKE_BINARY_DIR}")
endforeach()

# The native sanitizer tests and a short fuzz run of each fuzzer, built by
# scripts/build.sh beside this build, join the same CTest run.
if(ZELTO_NATIVE_BUILD)
  file(GLOB_RECURSE ZELTO_CORE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_core_test.cpp)
  foreach(test ${ZELTO_CORE_TESTS})
    get_filename_component(name ${test} NAME_WE)
    add_test(NAME native_${name} COMMAND ${ZELTO_NATIVE_BUILD}/${name})
  endforeach()
endif()
if(ZELTO_FUZZ_BUILD)
  file(GLOB ZELTO_FUZZERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  foreach(fuzzer ${ZELTO_FUZZERS})
    get_filename_component(name ${fuzzer} NAME_WE)
    add_test(NAME ${name} COMMAND ${ZELTO_FUZZ_BUILD}/${name} -max_total_time=20 -rss_limit_mb=2048)
  endforeach()
endif()

# Benchmarks: every bench/NAME.cpp becomes build/bench/NAME.exe, run by hand;
# they print figures and pass or fail nothing.
file(GLOB ZELTO_BENCHMARKS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
foreach(benchmark ${ZELTO_BENCHMARKS})
  get_filename_component(name ${benchmark} NAME_WE)
  add_executable(${name} ${benchmark} $<TARGET_OBJECTS:zelto_resources>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE zelto_lib)
  target_link_options(${name} PRIVATE ${ZELTO_STATIC_FLAGS})
endforeach()
