# The rooms of src/, from the bottom up, and the rooms each one uses, read
# from the table in src/ROOMS.md, which says what each room is for. Every room
# is a library of its own whose include path holds that room alone; it
# reaches the rooms it names, and the rooms below those, through their
# targets. An include that runs up, or sideways into a room it does not use,
# finds no such file.
set(KEYPAD_ROOMS_TABLE ${CMAKE_SOURCE_DIR}/src/ROOMS.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KEYPAD_ROOMS_TABLE})
file(STRINGS ${KEYPAD_ROOMS_TABLE} rows REGEX "^\\| `[a-z_]+/` \\|")
set(KEYPAD_ROOMS)
foreach(row ${rows})
  string(REGEX MATCH "^\\| `([a-z_]+)/` \\| ([^|]*) \\|" _ "${row}")
  set(room ${CMAKE_MATCH_1})
  string(REGEX REPLACE "^nothing$| " "" uses "${CMAKE_MATCH_2}")
  string(REPLACE "," ";" uses "${uses}")
  # Each room it uses stands above it in the table: the table is the order.
  foreach(used ${uses})
    if(NOT used IN_LIST KEYPAD_ROOMS)
      message(FATAL_ERROR "src/ROOMS.md: room ${room} uses ${used}, which is not a room listed before it")
    endif()
  endforeach()
  list(APPEND KEYPAD_ROOMS ${room})
  set(KEYPAD_USES_${room} ${uses})
endforeach()
# Every folder of src/ is a room, so none escapes the rules.
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*)
foreach(folder ${folders})
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder} AND NOT folder IN_LIST KEYPAD_ROOMS)
    message(FATAL_ERROR "src/${folder} is not a room in src/ROOMS.md")
  endif()
endforeach()

# The folder a room's users put on their include path: it holds one link,
# named for the room, to the room's folder, so that "place/placement.h" is
# found there and nothing of another room is.
function(keypad_room_view room out)
  set(view ${CMAKE_BINARY_DIR}/rooms/${room})
  if(NOT EXISTS ${view}/${room})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${room} ${view}/${room} RESULT failed SYMBOLIC)
    # Windows makes symbolic links only with a privilege or in developer
    # mode; a directory junction needs neither.
    if(failed AND CMAKE_HOST_WIN32)
      file(TO_NATIVE_PATH ${view}/${room} link)
      file(TO_NATIVE_PATH ${CMAKE_SOURCE_DIR}/src/${room} target)
      execute_process(COMMAND cmd /c mklink /J ${link} ${target} RESULT_VARIABLE failed OUTPUT_QUIET)
    endif()
    if(failed)
      message(FATAL_ERROR "cannot link ${view}/${room} to src/${room}: ${failed}")
    endif()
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
