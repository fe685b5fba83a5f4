# The end-to-end scenarios under Wine, one ctest test each:
# e2e.<arch>.<edition>.<scenario>, where <arch> is the Windows build that runs
# (win32: the shipped 32-bit programs; win64: the x86-64 build). KEYPAD_E2E_ARCH
# is the build this machine runs (scripts/arch): every scenario runs with it;
# where that is win32, the x86-64 build's window and keys scenarios run too, so
# both builds are exercised wherever they can be. The scenarios share one X
# display, so they run one at a time (RESOURCE_LOCK); the fixture prepares the
# display and the Wine prefixes once per ctest run.
if(NOT KEYPAD_BUILD_DIR OR NOT KEYPAD_E2E_ARCH)
  return()
endif()
set(E2E_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run-scenario)
set(E2E_ENV "KEYPAD_BUILD_DIR=${KEYPAD_BUILD_DIR}")

# name, then the driver's scenario and the runner's options
set(E2E_SCENARIOS
    "window|window"
    "window-800x600|window --desktop 800x600"
    "window-en-us|window --locale en_US.UTF-8"
    "keys|keys"
    "pointer|pointer"
    "pointer-move-areas|pointer-move-areas"
    "tray|tray"
    "taskbar-created|taskbar-created"
    "close|close"
    "screenshot|screenshot"
    "settings-first-start|settings-first-start"
    "settings-deleted|settings-deleted"
    "settings-read-only|settings-read-only"
    "sound|sound"
    "sound-off|sound-off"
    "clicks-null-device|clicks-null-device"
    "clicks-stalled-device|clicks-stalled-device"
    "code-editor|code-editor"
    "code-editor-cancel|code-editor-cancel"
    "code-editor-empty-name|code-editor-empty-name"
    "code-editor-slot-11|code-editor-slot-11"
    "code-typing|code-typing"
    "code-empty|code-empty"
    "code-non-digit|code-non-digit"
    "layout-compact|layout-compact"
    "layout-extended|layout-extended")

# The skins (scenarios_skins.cpp) and both builds in one folder
# (scenarios_two_builds.cpp; each build starts first in its own run).
list(APPEND E2E_SCENARIOS
     "skin-first-start|skin-first-start"
     "skin-engine-missing|skin-engine-missing"
     "skin-stored-numbers|skin-stored-numbers"
     "skin-arrows|skin-arrows"
     "skin-looks|skin-looks"
     "skin-changes|skin-changes"
     "two-builds|two-builds")

# What the elevated keypad must not run (scenarios_security.cpp).
list(APPEND E2E_SCENARIOS
     "engine-not-from-current-directory|engine-not-from-current-directory"
     "planted-system-dlls|planted-system-dlls"
     "help-link|help-link")

# Faults around the keypad (scenarios_faults.cpp), staying above the windows
# clicked into (scenarios_on_top.cpp, under a window manager) and the short
# form of scripts/soak (scenarios_soak.cpp).
list(APPEND E2E_SCENARIOS
     "no-audio-device|no-audio-device --no-audio"
     "read-only-folder|read-only-folder --read-only-folder"
     "taskbar-hidden|taskbar-hidden"
     "start-race|start-race"
     "close-while-typing|close-while-typing"
     "reachable|reachable --window-manager"
     "soak-short|soak-short")

# The user guide's pictures (scenarios_guide.cpp; scripts/screenshots copies
# them into docs/).
list(APPEND E2E_SCENARIOS "guide-pictures|guide-pictures")

# SN.ini shared by several processes at once (scenarios_settings.cpp).
list(APPEND E2E_SCENARIOS
     "settings-two-writers|settings-two-writers"
     "settings-locked|settings-locked")

set(E2E_EDITIONS standard)
if(EXISTS ${CMAKE_SOURCE_DIR}/src/editions/this_build_compact.cpp)
  list(APPEND E2E_EDITIONS compact)
endif()

set(E2E_ARCHES ${KEYPAD_E2E_ARCH})
if(KEYPAD_E2E_ARCH STREQUAL "win32")
  list(APPEND E2E_ARCHES win64)
endif()

add_test(NAME e2e.prepare COMMAND ${E2E_RUNNER} --prepare ${E2E_ARCHES})
add_test(NAME e2e.cleanup COMMAND ${E2E_RUNNER} --cleanup)
set_tests_properties(e2e.prepare PROPERTIES FIXTURES_SETUP e2e ENVIRONMENT "${E2E_ENV}" TIMEOUT 200
                     RESOURCE_LOCK e2e_display)
set_tests_properties(e2e.cleanup PROPERTIES FIXTURES_CLEANUP e2e ENVIRONMENT "${E2E_ENV}"
                     RESOURCE_LOCK e2e_display)

function(e2e_test name)
  add_test(NAME ${name} COMMAND ${E2E_RUNNER} ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED e2e RESOURCE_LOCK e2e_display TIMEOUT 200
                       ENVIRONMENT "${E2E_ENV}" LABELS e2e)
endfunction()

foreach(arch ${E2E_ARCHES})
  foreach(edition ${E2E_EDITIONS})
    foreach(entry ${E2E_SCENARIOS})
      string(REPLACE "|" ";" parts "${entry}")
      list(GET parts 0 name)
      list(GET parts 1 arguments)
      # The second build of a machine that runs both: its window and keys.
      if(NOT arch STREQUAL KEYPAD_E2E_ARCH AND NOT name MATCHES "^(window|keys)$")
        continue()
      endif()
      separate_arguments(arguments UNIX_COMMAND "${arguments}")
      e2e_test(e2e.${arch}.${edition}.${name} --arch ${arch} ${edition} ${arguments})
    endforeach()
  endforeach()
endforeach()

# The soak's short form takes a minute on a busy machine; room for a slower one.
foreach(edition ${E2E_EDITIONS})
  set_tests_properties(e2e.${KEYPAD_E2E_ARCH}.${edition}.soak-short PROPERTIES TIMEOUT 400
                       ENVIRONMENT "${E2E_ENV};KEYPAD_E2E_TIMEOUT=360")
endforeach()

# The skin engine alone (skin_demo.exe, no keypad) and the INI engine against
# the platform's profile functions (ini_diff.exe; a longer run by hand:
# run-scenario standard ini-differential-long): the same for both editions, so
# each runs once, e2e.<arch>.<scenario>.
foreach(name skin-engine skin-engine-classic ini-differential)
  e2e_test(e2e.${KEYPAD_E2E_ARCH}.${name} --arch ${KEYPAD_E2E_ARCH} standard ${name})
endforeach()

# SN.ini through hard kills of the settings code in the middle of its writes
# (run-crash-check; 20 kills here, 200 when run by hand).
add_test(NAME e2e.${KEYPAD_E2E_ARCH}.settings-crash
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-crash-check --arch ${KEYPAD_E2E_ARCH} --rounds 20)
set_tests_properties(e2e.${KEYPAD_E2E_ARCH}.settings-crash PROPERTIES FIXTURES_REQUIRED e2e
                     RESOURCE_LOCK e2e_display TIMEOUT 200 ENVIRONMENT "${E2E_ENV}" LABELS e2e)
