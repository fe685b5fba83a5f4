# The portable logic as two libraries, the same in every tree that builds it
# (host, 32-bit unit tests, and a native Windows build's generators).
add_library(keypad_logic STATIC ${KEYPAD_PORTABLE_SOURCES})
target_include_directories(keypad_logic PUBLIC ${CMAKE_SOURCE_DIR}/src)

add_library(engine_logic STATIC ${ENGINE_PORTABLE_SOURCES})
target_include_directories(engine_logic PUBLIC ${CMAKE_SOURCE_DIR}/engine)
# The DPI rounding rule the engine shares with the program (editions/dpi_rule.h).
target_include_directories(engine_logic PRIVATE ${CMAKE_SOURCE_DIR}/src)
