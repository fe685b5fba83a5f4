# Host tree: portable logic with sanitizers, generators, unit tests, and the
# registration of the fuzz and end-to-end runs built in the other trees.
enable_testing()

set(SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
add_compile_options(-fexec-charset=GBK)

include(${CMAKE_CURRENT_LIST_DIR}/logic.cmake)

# The generators run at build time; they need no sanitizers.
add_subdirectory(tools)

foreach(lib ${KEYPAD_ROOM_LIBRARIES} engine_logic)
  target_compile_options(${lib} PRIVATE ${SANITIZE})
endforeach()

add_subdirectory(tests/unit)
add_subdirectory(tests/e2e)
add_subdirectory(tests/binaries)
add_subdirectory(tests/scripts)
