# The end-to-end driver and the program it types into, built with the Windows
# programs. The driver links the edition tables, so it knows every control.
file(GLOB E2E_EDITION_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/editions/*.cpp)
list(FILTER E2E_EDITION_SOURCES EXCLUDE REGEX "_win32\\.cpp$|/this_build_[a-z]+\\.cpp$")

# driver.cpp is the runner; the scenarios live in scenarios_<area>.cpp (see
# driver.h), what they share in helpers.cpp.
file(GLOB E2E_SCENARIO_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/scenarios_*.cpp)
set(E2E_DRIVER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/driver.cpp ${CMAKE_CURRENT_LIST_DIR}/helpers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/monitors.cpp ${E2E_SCENARIO_SOURCES})
# The program's own rules that the scenarios check against, rather than
# copies of them: which keys repeat while held and the keyboard's delay and
# rate (key_repeat.cpp, with the two files its hold needs to link).
set(E2E_LOGIC_SOURCES ${CMAKE_SOURCE_DIR}/src/keys/key_repeat.cpp ${CMAKE_SOURCE_DIR}/src/keys/send_keys.cpp
    ${CMAKE_SOURCE_DIR}/src/media/click_sound.cpp)
add_executable(e2e_driver ${E2E_DRIVER_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/probe.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/tray_stand_in.cpp ${E2E_EDITION_SOURCES} ${E2E_LOGIC_SOURCES})
# The driver prints UTF-8; it converts the few control names it spells out.
set_source_files_properties(${E2E_DRIVER_SOURCES} PROPERTIES COMPILE_OPTIONS -fexec-charset=UTF-8)
target_include_directories(e2e_driver PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(e2e_driver PRIVATE ${static_link} -municode user32 gdi32 shell32 winmm)

add_executable(e2e_target WIN32 ${CMAKE_CURRENT_LIST_DIR}/target.cpp)
target_link_libraries(e2e_target PRIVATE ${static_link} -municode comctl32 user32 gdi32 shell32)

# Loaded into the keypad by a hook, to read its fonts from inside.
add_library(e2e_probe_hook SHARED ${CMAKE_CURRENT_LIST_DIR}/probe_hook.cpp)
set_target_properties(e2e_probe_hook PROPERTIES OUTPUT_NAME probe_hook PREFIX "" SUFFIX ".dll")
target_link_libraries(e2e_probe_hook PRIVATE ${static_link} -Wl,--kill-at user32 gdi32 psapi)
add_dependencies(e2e_driver e2e_probe_hook e2e_target)

set_target_properties(e2e_driver e2e_target e2e_probe_hook PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/e2e)
set_target_properties(e2e_driver PROPERTIES OUTPUT_NAME driver)
set_target_properties(e2e_target PROPERTIES OUTPUT_NAME target)

# The benchmarks (scripts/bench, not a test): bench.exe measures, bare_window.exe
# is the start-up baseline. The bench links the edition tables to find the keys.
add_executable(e2e_bench ${CMAKE_CURRENT_LIST_DIR}/bench.cpp ${CMAKE_CURRENT_LIST_DIR}/probe.cpp
               ${E2E_EDITION_SOURCES})
target_include_directories(e2e_bench PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(e2e_bench PRIVATE ${static_link} -municode user32 gdi32 shell32)
add_executable(e2e_bare_window WIN32 ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
target_include_directories(e2e_bare_window PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(e2e_bare_window PRIVATE ${static_link} -municode user32 gdi32)
add_dependencies(e2e_bench e2e_bare_window e2e_target)
set_target_properties(e2e_bench e2e_bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/e2e)
set_target_properties(e2e_bench PROPERTIES OUTPUT_NAME bench)
set_target_properties(e2e_bare_window PROPERTIES OUTPUT_NAME bare_window)

# The INI engine against the platform's profile functions (scenario
# ini-differential; usage in ini_diff.cpp).
add_executable(e2e_ini_diff ${CMAKE_CURRENT_LIST_DIR}/ini_diff.cpp ${CMAKE_SOURCE_DIR}/src/settings/ini.cpp)
target_include_directories(e2e_ini_diff PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(e2e_ini_diff PRIVATE ${static_link})
# The stand-in for a "tencent://" link's handler (scenario help-link).
add_executable(e2e_link_handler ${CMAKE_CURRENT_LIST_DIR}/link_handler.cpp)
target_link_libraries(e2e_link_handler PRIVATE ${static_link} -municode)
set_target_properties(e2e_ini_diff e2e_link_handler PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/e2e)
set_target_properties(e2e_ini_diff PROPERTIES OUTPUT_NAME ini_diff)
set_target_properties(e2e_link_handler PROPERTIES OUTPUT_NAME link_handler)

# Stand-ins for DLLs someone could plant where the elevated keypad might look
# (stand_in.cpp): in a folder of their own, so that no test program loads
# them by accident.
foreach(stand_in "winmm|WINMM" "dwmapi|DWMAPI" "version|VERSION" "SkinH_EL|ENGINE")
  string(REPLACE "|" ";" parts "${stand_in}")
  list(GET parts 0 name)
  list(GET parts 1 kind)
  add_library(e2e_stand_in_${name} SHARED ${CMAKE_CURRENT_LIST_DIR}/stand_in.cpp)
  target_compile_definitions(e2e_stand_in_${name} PRIVATE STAND_IN_${kind})
  target_link_libraries(e2e_stand_in_${name} PRIVATE ${static_link} -Wl,--kill-at)
  set_target_properties(e2e_stand_in_${name} PROPERTIES OUTPUT_NAME ${name} PREFIX "" SUFFIX ".dll"
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/e2e/stand_in
                        ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/e2e/stand_in)
  add_dependencies(e2e_driver e2e_stand_in_${name})
endforeach()
add_dependencies(e2e_driver e2e_ini_diff e2e_link_handler)

# The keypad's settings code alone in a loop (usage in settings_writer.cpp):
# several of them hammer one SN.ini at once, or one is killed mid-write.
file(GLOB E2E_SETTINGS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/settings/*.cpp)
add_executable(e2e_settings_writer ${CMAKE_CURRENT_LIST_DIR}/settings_writer.cpp ${E2E_SETTINGS_SOURCES})
target_include_directories(e2e_settings_writer PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(e2e_settings_writer PRIVATE ${static_link} -municode)
set_target_properties(e2e_settings_writer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/e2e
                      OUTPUT_NAME settings_writer)
add_dependencies(e2e_driver e2e_settings_writer)

# scripts/run's view of the keypad where Wine draws nowhere (usage in
# window_watch.cpp).
add_executable(e2e_window_watch ${CMAKE_CURRENT_LIST_DIR}/window_watch.cpp)
target_include_directories(e2e_window_watch PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(e2e_window_watch PRIVATE ${static_link} -municode user32)
set_target_properties(e2e_window_watch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/e2e
                      OUTPUT_NAME window_watch)
