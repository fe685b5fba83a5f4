# The portable logic, the same in every tree that builds it (host, 32-bit
# unit tests, and a native Windows build's generators): one static library
# per room of src/, and keypad_logic, all of them, for the tests and the
# generators, which stand above every room.
include(${CMAKE_CURRENT_LIST_DIR}/rooms.cmake)
keypad_add_rooms(keypad STATIC)
add_library(keypad_logic INTERFACE)
foreach(room ${KEYPAD_ROOMS})
  target_link_libraries(keypad_logic INTERFACE keypad_${room})
endforeach()

add_library(engine_logic STATIC ${ENGINE_PORTABLE_SOURCES})
target_include_directories(engine_logic PUBLIC ${CMAKE_SOURCE_DIR}/engine)
# The engine shares the window class names and the DPI rounding rule with the
# program: the foundation's headers, and nothing else of src/.
keypad_room_view(foundation foundation_view)
target_include_directories(engine_logic PRIVATE ${foundation_view})
