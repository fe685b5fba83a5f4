# The rooms of src/, from the bottom up, and the rooms each one uses
# (src/ROOMS.md says what each is for). Every room is a library of its own
# whose include path holds that room alone; it reaches the rooms it names,
# and the rooms below those, through their targets. An include that runs up,
# or sideways into a room it does not use, finds no such file.
set(KEYPAD_ROOMS settings foundation editions seam media keys place other_windows controls tray target window
                 program)
set(KEYPAD_USES_settings)
set(KEYPAD_USES_foundation)
set(KEYPAD_USES_editions foundation)
set(KEYPAD_USES_seam settings foundation editions)
set(KEYPAD_USES_media seam)
set(KEYPAD_USES_keys seam media)
set(KEYPAD_USES_place seam media)
set(KEYPAD_USES_other_windows foundation)
set(KEYPAD_USES_controls keys place)
set(KEYPAD_USES_tray place other_windows)
set(KEYPAD_USES_target keys place other_windows controls)
set(KEYPAD_USES_window keys place other_windows controls tray target)
set(KEYPAD_USES_program window)

# The folder a room's users put on their include path: it holds one link,
# named for the room, to the room's folder, so that "place/placement.h" is
# found there and nothing of another room is.
function(keypad_room_view room out)
  set(view ${CMAKE_BINARY_DIR}/rooms/${room})
  if(NOT EXISTS ${view}/${room})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${room} ${view}/${room} SYMBOLIC)
  endif()
  set(${out} ${view} PARENT_SCOPE)
endfunction()

# One target per room, named <prefix>_<room>: `kind` STATIC for the portable
# logic alone (the unit tests, the generators), OBJECT for the programs with
# their Win32 glue. The edition a program is built as (this_build_*.cpp) is
# the program's own. KEYPAD_ROOM_LIBRARIES lists the targets that compile
# something, for options that apply to all of them.
function(keypad_add_rooms prefix kind)
  set(libraries)
  foreach(room ${KEYPAD_ROOMS})
    keypad_room_view(${room} view)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${room}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/this_build_[a-z]+\\.cpp$")
    if(kind STREQUAL "STATIC")
      list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
    endif()
    set(uses)
    foreach(used ${KEYPAD_USES_${room}})
      list(APPEND uses ${prefix}_${used})
    endforeach()
    if(sources)
      add_library(${prefix}_${room} ${kind} ${sources})
      target_include_directories(${prefix}_${room} PUBLIC ${view})
      target_link_libraries(${prefix}_${room} PUBLIC ${uses})
      list(APPEND libraries ${prefix}_${room})
    else()
      add_library(${prefix}_${room} INTERFACE)
      target_include_directories(${prefix}_${room} INTERFACE ${view})
      target_link_libraries(${prefix}_${room} INTERFACE ${uses})
    endif()
  endforeach()
  set(KEYPAD_ROOM_LIBRARIES ${libraries} PARENT_SCOPE)
endfunction()
