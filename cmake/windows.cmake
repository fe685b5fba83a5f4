# Windows tree: the skin engine DLL, the two executables, the e2e driver.
# The assets (icon, click, skins) come from generators built in the host tree
# (KEYPAD_HOST_TOOLS); on a native Windows build they are built here.
set(static_link -static -static-libgcc -static-libstdc++)
add_compile_options(-fexec-charset=GBK -municode -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN
                    -D_WIN32_WINNT=0x0601)
# The same sources give the same bytes wherever they are built: no source or
# build folder in the objects, and no link time in the PE header (the
# resource compiler writes none either).
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>"
                    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")
add_link_options(-Wl,--no-insert-timestamp)

set(ASSETS ${CMAKE_BINARY_DIR}/assets)
file(MAKE_DIRECTORY ${ASSETS}/skins)

# The manifest names the processor the program is built for: Windows refuses
# to start an exe whose manifest names another one (Wine does not check).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(KEYPAD_MANIFEST_ARCH amd64)
else()
  set(KEYPAD_MANIFEST_ARCH x86)
endif()
configure_file(${CMAKE_SOURCE_DIR}/src/program/keypad.manifest.in ${ASSETS}/keypad.manifest @ONLY)

if(KEYPAD_HOST_TOOLS)
  set(TOOL_DIR ${KEYPAD_HOST_TOOLS})
  set(TOOL_DEPS)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/logic.cmake)
  set(SANITIZE)
  add_subdirectory(tools)
  set(TOOL_DIR ${CMAKE_BINARY_DIR}/tools)
  set(TOOL_DEPS make_icon make_click_wav make_skins set_load_config)
endif()

set(SKIN_FILES)
foreach(n RANGE 1 33)
  list(APPEND SKIN_FILES ${ASSETS}/skins/skin${n}.she)
endforeach()
add_custom_command(OUTPUT ${ASSETS}/keypad.ico COMMAND ${TOOL_DIR}/make_icon ${ASSETS}/keypad.ico
                   DEPENDS ${TOOL_DEPS} VERBATIM)
add_custom_command(OUTPUT ${ASSETS}/click.wav COMMAND ${TOOL_DIR}/make_click_wav ${ASSETS}/click.wav
                   DEPENDS ${TOOL_DEPS} VERBATIM)
add_custom_command(OUTPUT ${SKIN_FILES}
                   COMMAND ${TOOL_DIR}/make_skins ${CMAKE_SOURCE_DIR}/src/media/skins.txt ${ASSETS}/skins
                   DEPENDS ${TOOL_DEPS} ${CMAKE_SOURCE_DIR}/src/media/skins.txt VERBATIM)
add_custom_target(assets DEPENDS ${ASSETS}/keypad.ico ${ASSETS}/click.wav ${SKIN_FILES})

# The skin engine: its own DLL, built first and embedded in both programs.
# The skin table compiler serves make_skins only; the DLL reads finished skins,
# and only their looks (skin_file.cpp, the whole file with its name, is left out).
# No exceptions, no RTTI and no string library: most of the DLL's size was the
# C++ library that those pull in.
file(GLOB ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/skin_(table|file)\\.cpp$")
add_library(skin_engine SHARED ${ENGINE_SOURCES} ${CMAKE_SOURCE_DIR}/engine/SkinH_EL.def)
set_target_properties(skin_engine PROPERTIES OUTPUT_NAME SkinH_EL PREFIX "" SUFFIX ".dll")
# The foundation for the window class names and the DPI rounding rule it shares
# with the program (foundation/shared_names.h, foundation/dpi_rule.h).
include(${CMAKE_CURRENT_LIST_DIR}/rooms.cmake)
keypad_room_view(foundation foundation_view)
target_include_directories(skin_engine PRIVATE ${CMAKE_SOURCE_DIR}/engine ${foundation_view})
# Only the system's known DLLs are imported; DWM is taken from the system folder
# at run time (tests/binaries/check-build).
# Small: no exceptions, no RTTI, and no guarded local statics (the engine runs
# on the program's one interface thread; a guard would pull in the exception
# machinery of the C++ library, some 80 KB).
target_compile_options(skin_engine PRIVATE -Os -fno-exceptions -fno-rtti -fno-threadsafe-statics
                                           -ffunction-sections -fdata-sections)
target_link_libraries(skin_engine PRIVATE ${static_link} -s -Wl,--kill-at -Wl,--gc-sections
                      -Wl,-Map=${CMAKE_BINARY_DIR}/SkinH_EL.map gdi32 user32)
add_custom_command(TARGET skin_engine POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:skin_engine> ${ASSETS}/SkinH_EL.dll)
# Drives the engine alone, without the keypad: behaviour checks and screenshots
# under Wine (usage in tests/e2e/skin_demo.cpp).
add_executable(skin_demo ${CMAKE_SOURCE_DIR}/tests/e2e/skin_demo.cpp)
target_include_directories(skin_demo PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(skin_demo PRIVATE ${static_link} -municode comctl32 gdi32 user32)
set_target_properties(skin_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/e2e)
add_dependencies(skin_demo skin_engine assets)

# What both programs share is compiled once, room by room (cmake/rooms.cmake);
# each program adds its edition's table and its resources.
keypad_add_rooms(program OBJECT)
set(KEYPAD_PROGRAM_ROOMS ${KEYPAD_ROOM_LIBRARIES})

function(keypad_program name edition_source)
  add_executable(${name} WIN32 ${CMAKE_SOURCE_DIR}/src/editions/${edition_source}
                 ${CMAKE_SOURCE_DIR}/src/program/keypad.rc)
  # Every room's objects; the edition's table and the resources see the
  # rooms the program sees.
  target_link_libraries(${name} PRIVATE ${KEYPAD_PROGRAM_ROOMS})
  target_include_directories(${name} PRIVATE ${ASSETS})
  # No winmm: the click takes it from the system folder at run time.
  # Nor ole32 and oleaut32, which the help link alone uses: it takes them from
  # the system folder when it runs (uuid only gives the interface numbers).
  # Stripped (-s): what ships carries no debugging sections of the C++ library.
  target_link_libraries(${name} PRIVATE ${static_link} -s -municode comctl32 shell32 uuid advapi32 gdi32 user32)
  add_dependencies(${name} assets skin_engine)
  # The load configuration (src/program/load_config_win32.cpp): this linker leaves
  # its data-directory entry empty, so the step after the link fills it from
  # the structure's address in the link map.
  set(map ${CMAKE_BINARY_DIR}/${name}.map)
  target_link_options(${name} PRIVATE -Wl,-Map=${map})
  add_custom_command(TARGET ${name} POST_BUILD COMMAND ${TOOL_DIR}/set_load_config $<TARGET_FILE:${name}> ${map}
                     VERBATIM)
  if(TOOL_DEPS)
    add_dependencies(${name} set_load_config)
  endif()
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/program/keypad.rc PROPERTIES OBJECT_DEPENDS
    "${ASSETS}/keypad.ico;${ASSETS}/click.wav;${SKIN_FILES};${ASSETS}/SkinH_EL.dll;${ASSETS}/keypad.manifest")
endfunction()

keypad_program(keypad this_build_standard.cpp)
keypad_program(keypad-compact this_build_compact.cpp)
target_compile_definitions(keypad-compact PRIVATE KEYPAD_COMPACT)

include(${CMAKE_SOURCE_DIR}/tests/e2e/windows.cmake)
