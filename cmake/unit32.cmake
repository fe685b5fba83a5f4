# 32-bit tree (KEYPAD_UNIT32=ON, compiled with -m32): the portable logic and
# its unit tests only, for i386 Linux, so that integer widths, structure
# layouts and pointer sizes are checked at 32 bits as the shipped programs
# have them. No sanitizers (they do not run under the user-mode emulator that
# runs this tree where the kernel runs no 32-bit code) and GoogleTest built
# for 32 bits from Debian's sources (scripts/build). The host tree runs it as
# the test unit_tests.i386.
enable_testing()

add_compile_options(-fexec-charset=GBK)

include(${CMAKE_CURRENT_LIST_DIR}/logic.cmake)

# The post-link step's reading of PE files, which the unit tests check as well.
add_library(pe_load_config STATIC ${CMAKE_SOURCE_DIR}/tools/pe_load_config.cpp)
target_include_directories(pe_load_config PUBLIC ${CMAKE_SOURCE_DIR}/tools)

set(SANITIZE "")
# The tests are listed when ctest runs, not at build time: the build must not
# need to run a 32-bit program (tests/unit/run-32bit runs them).
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
add_subdirectory(tests/unit)
