# The native build: the protocol core alone, under AddressSanitizer and
# UndefinedBehaviorSanitizer, its windows-free tests (tests/**/NAME_core_test.cpp)
# and, with clang, the libFuzzer targets (tests/fuzz/NAME_fuzz.cpp).
set(ZELTO_SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
add_compile_options(-Wall -Wextra -g -O1 ${ZELTO_SANITIZE})
add_link_options(${ZELTO_SANITIZE})

add_library(zelto_core STATIC ${ZELTO_CORE_SOURCES})
target_include_directories(zelto_core PUBLIC ${CMAKE_SOURCE_DIR}/src)

file(GLOB_RECURSE ZELTO_CORE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_core_test.cpp)
foreach(test ${ZELTO_CORE_TESTS})
  get_filename_component(name ${test} NAME_WE)
  add_executable(${name} ${test} ${CMAKE_SOURCE_DIR}/tests/support/doctest_main.cpp)
  target_include_directories(${name} PRIVATE ${DOCTEST_INCLUDE} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE zelto_core)
  add_test(NAME native_${name} COMMAND ${name})
endforeach()

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  file(GLOB ZELTO_FUZZERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  foreach(fuzzer ${ZELTO_FUZZERS})
    get_filename_component(name ${fuzzer} NAME_WE)
    add_executable(${name} ${fuzzer} ${ZELTO_CORE_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
endif()

# A sign-on over a real socket with the core's steps, run by the end-to-end
# account test against real servers.
add_executable(sign_on_probe ${CMAKE_SOURCE_DIR}/tests/e2e/native/sign_on_probe.cpp)
target_include_directories(sign_on_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(sign_on_probe PRIVATE zelto_core)
