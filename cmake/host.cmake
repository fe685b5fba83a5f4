# Host tree: portable logic with sanitizers, generators, unit tests, and the
# registration of the fuzz and end-to-end runs built in the other trees.
enable_testing()

set(SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
add_compile_options(-fexec-charset=GBK)

add_library(keypad_logic STATIC ${KEYPAD_PORTABLE_SOURCES})
target_include_directories(keypad_logic PUBLIC ${CMAKE_SOURCE_DIR}/src)

add_library(engine_logic STATIC ${ENGINE_PORTABLE_SOURCES})
target_include_directories(engine_logic PUBLIC ${CMAKE_SOURCE_DIR}/engine)
# The DPI rounding rule the engine shares with the program (editions/dpi_rule.h).
target_include_directories(engine_logic PRIVATE ${CMAKE_SOURCE_DIR}/src)

# The generators run at build time; they need no sanitizers.
add_subdirectory(tools)

foreach(lib keypad_logic engine_logic)
  target_compile_options(${lib} PRIVATE ${SANITIZE})
endforeach()

add_subdirectory(tests/unit)
add_subdirectory(tests/e2e)
add_subdirectory(tests/binaries)
