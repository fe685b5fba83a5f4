# The end-to-end scenarios under Wine, one ctest test each: e2e.<edition>.<scenario>.
# They share one X display, so they run one at a time (RESOURCE_LOCK); the
# fixture prepares the display and the Wine prefix once per ctest run.
if(NOT KEYPAD_WIN_DIR)
  return()
endif()
get_filename_component(E2E_BUILD_DIR ${KEYPAD_WIN_DIR} DIRECTORY)
set(E2E_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run-scenario)
set(E2E_ENV "KEYPAD_BUILD_DIR=${E2E_BUILD_DIR};KEYPAD_WIN_DIR=${KEYPAD_WIN_DIR}")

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

set(E2E_EDITIONS standard)
if(EXISTS ${CMAKE_SOURCE_DIR}/src/editions/this_build_compact.cpp)
  list(APPEND E2E_EDITIONS compact)
endif()

add_test(NAME e2e.prepare COMMAND ${E2E_RUNNER} --prepare)
add_test(NAME e2e.cleanup COMMAND ${E2E_RUNNER} --cleanup)
set_tests_properties(e2e.prepare PROPERTIES FIXTURES_SETUP e2e ENVIRONMENT "${E2E_ENV}" TIMEOUT 120
                     RESOURCE_LOCK e2e_display)
set_tests_properties(e2e.cleanup PROPERTIES FIXTURES_CLEANUP e2e ENVIRONMENT "${E2E_ENV}"
                     RESOURCE_LOCK e2e_display)

foreach(edition ${E2E_EDITIONS})
  foreach(entry ${E2E_SCENARIOS})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 arguments)
    separate_arguments(arguments UNIX_COMMAND "${arguments}")
    add_test(NAME e2e.${edition}.${name} COMMAND ${E2E_RUNNER} ${edition} ${arguments})
    set_tests_properties(e2e.${edition}.${name} PROPERTIES
                         FIXTURES_REQUIRED e2e RESOURCE_LOCK e2e_display TIMEOUT 200
                         ENVIRONMENT "${E2E_ENV}" LABELS e2e)
  endforeach()
endforeach()

# The skin engine alone (skin_demo.exe, no keypad): the same for both builds,
# so it runs once, e2e.<scenario>.
foreach(name skin-engine skin-engine-classic)
  add_test(NAME e2e.${name} COMMAND ${E2E_RUNNER} standard ${name})
  set_tests_properties(e2e.${name} PROPERTIES FIXTURES_REQUIRED e2e RESOURCE_LOCK e2e_display TIMEOUT 200
                       ENVIRONMENT "${E2E_ENV}" LABELS e2e)
endforeach()
