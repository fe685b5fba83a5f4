# The end-to-end scenarios under Wine, one ctest test each:
# e2e.<arch>.<edition>.<scenario>, where <arch> is the Windows build that runs
# (win32: the shipped 32-bit programs; win64: the x86-64 build). KEYPAD_E2E_ARCH
# is the build this machine runs (scripts/arch): every scenario runs with it;
# where that is win32, the x86-64 build's window and keys scenarios run too, so
# both builds are exercised wherever they can be. The scenarios share one X
# display, so they run one at a time (RESOURCE_LOCK); the fixture e2e.display
# starts that display once per ctest run, and each build's prefix is prepared
# in a fixture of its own (e2e.prepare.<arch>), so that a prefix that cannot be
# made fails its own build's scenarios only.
if(NOT KEYPAD_BUILD_DIR OR NOT KEYPAD_E2E_ARCH)
  return()
endif()
set(E2E_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run-scenario)
set(E2E_ENV "KEYPAD_BUILD_DIR=${KEYPAD_BUILD_DIR}")

# The driver's tables of scenarios (scenarios_*.cpp, see driver.h) are the one
# list: {"name", ScenarioFunction, "about"[, Runs::k..., "--options"]}, each
# run for every edition unless its entry says otherwise. Collected here as
# name|how|options, in the files' order.
file(GLOB E2E_SCENARIO_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/scenarios_*.cpp)
set(E2E_SCENARIOS)
foreach(file ${E2E_SCENARIO_FILES})
  # A changed table changes the tests.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} text)
  # One line, and no list separators inside an entry.
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\n" " " text "${text}")
  string(REGEX MATCHALL "{\"[a-z0-9-]+\", +Scenario[A-Za-z0-9]*,[^}]*}" entries "${text}")
  if(NOT entries AND text MATCHES "AddScenarios\\(")
    message(FATAL_ERROR "${file} adds scenarios, but no entry reads {\"name\", ScenarioFunction, ...}")
  endif()
  foreach(entry ${entries})
    string(REGEX REPLACE "^{\"([a-z0-9-]+)\".*" "\\1" name "${entry}")
    set(how EachEdition)
    if(entry MATCHES "Runs::k([A-Za-z]+)")
      set(how ${CMAKE_MATCH_1})
    endif()
    set(options "")
    if(entry MATCHES "\"(--[^\"]*)\"")
      set(options ${CMAKE_MATCH_1})
    endif()
    list(APPEND E2E_SCENARIOS "${name}|${how}|${options}")
  endforeach()
endforeach()

set(E2E_EDITIONS standard compact)

set(E2E_ARCHES ${KEYPAD_E2E_ARCH})
if(KEYPAD_E2E_ARCH STREQUAL "win32")
  list(APPEND E2E_ARCHES win64)
endif()

# The shared display, for the builds that run on it; the emulated one has none.
add_test(NAME e2e.display COMMAND ${E2E_RUNNER} --display)
set_tests_properties(e2e.display PROPERTIES FIXTURES_SETUP e2e.display ENVIRONMENT "${E2E_ENV}"
                     TIMEOUT 60 RESOURCE_LOCK e2e_display)
# One prefix per build: where the kernel runs no 32-bit code
# (KEYPAD_E2E_EMULATED), the emulated 32-bit one too. It reports as skipped
# where this machine cannot have the emulator, and fails where scripts/setup
# found it ready (scripts/emulator).
set(E2E_FIXTURES e2e.display)
foreach(arch ${E2E_ARCHES})
  add_test(NAME e2e.prepare.${arch} COMMAND ${E2E_RUNNER} --prepare ${arch})
  set_tests_properties(e2e.prepare.${arch} PROPERTIES FIXTURES_SETUP e2e.${arch}
                       FIXTURES_REQUIRED e2e.display ENVIRONMENT "${E2E_ENV}" TIMEOUT 200
                       RESOURCE_LOCK e2e_display)
  list(APPEND E2E_FIXTURES e2e.${arch})
endforeach()
if(KEYPAD_E2E_EMULATED)
  # Its first boot takes up to a few minutes on a busy machine.
  add_test(NAME e2e.prepare.win32-emulated COMMAND ${E2E_RUNNER} --prepare win32-emulated)
  set_tests_properties(e2e.prepare.win32-emulated PROPERTIES FIXTURES_SETUP e2e.win32-emulated
                       SKIP_RETURN_CODE 77 ENVIRONMENT "${E2E_ENV}" TIMEOUT 900 RESOURCE_LOCK e2e_display)
  list(APPEND E2E_FIXTURES e2e.win32-emulated)
endif()
# Ends the display and whatever a killed scenario of any build left behind,
# after the last scenario of every build.
add_test(NAME e2e.cleanup COMMAND ${E2E_RUNNER} --cleanup)
set_tests_properties(e2e.cleanup PROPERTIES FIXTURES_CLEANUP "${E2E_FIXTURES}" ENVIRONMENT "${E2E_ENV}"
                     RESOURCE_LOCK e2e_display)

# A scenario of the build named by its --arch, with that build's fixture (and
# the display's, where it runs on one). Exit code 77 reports it as skipped:
# the runner's where this machine cannot have what the scenario needs (the
# emulator, the two-monitor display), or the driver's where every check
# passed but the scenario found, and printed, why this run cannot show what
# it is there to show; the driver keeps its counts of failures below 77.
function(e2e_test name arch_flag arch)
  add_test(NAME ${name} COMMAND ${E2E_RUNNER} ${arch_flag} ${arch} ${ARGN})
  set(fixtures e2e.${arch})
  if(NOT arch STREQUAL "win32-emulated")
    list(APPEND fixtures e2e.display)
  endif()
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${fixtures}" RESOURCE_LOCK e2e_display
                       TIMEOUT 200 ENVIRONMENT "${E2E_ENV}" LABELS e2e SKIP_RETURN_CODE 77)
endfunction()

foreach(arch ${E2E_ARCHES})
  foreach(edition ${E2E_EDITIONS})
    foreach(entry ${E2E_SCENARIOS})
      if(NOT entry MATCHES "^([^|]*)\\|EachEdition\\|(.*)$")
        continue()
      endif()
      set(name ${CMAKE_MATCH_1})
      set(options ${CMAKE_MATCH_2})
      # The second build of a machine that runs both: its window and keys.
      if(NOT arch STREQUAL KEYPAD_E2E_ARCH AND NOT name MATCHES "^(window|keys)$")
        continue()
      endif()
      separate_arguments(options UNIX_COMMAND "${options}")
      e2e_test(e2e.${arch}.${edition}.${name} --arch ${arch} ${edition} ${name} ${options})
      # The two-monitor display (Xorg) needs root: without it, or where its
      # packages are missing, these report as skipped (77) with the reason;
      # where scripts/setup found the display ready they fail instead
      # (scripts/two-monitors).
      if("${options}" MATCHES "--two-monitors")
        set_tests_properties(e2e.${arch}.${edition}.${name} PROPERTIES SKIP_RETURN_CODE 77)
      endif()
    endforeach()
  endforeach()
endforeach()

# The soak's short form takes a minute on a busy machine; room for a slower one.
foreach(edition ${E2E_EDITIONS})
  set_tests_properties(e2e.${KEYPAD_E2E_ARCH}.${edition}.soak-short PROPERTIES TIMEOUT 400
                       ENVIRONMENT "${E2E_ENV};KEYPAD_E2E_TIMEOUT=360")
endforeach()

# The scenarios that run once (Runs::kOnce: the skin engine alone, skin_demo.exe,
# and the INI engine against the platform's profile functions, ini_diff.exe; a
# longer run by hand: run-scenario standard ini-differential-long): the same for
# both editions, e2e.<arch>.<scenario>.
foreach(entry ${E2E_SCENARIOS})
  if(entry MATCHES "^([^|]*)\\|Once\\|(.*)$")
    set(name ${CMAKE_MATCH_1})
    separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_2}")
    e2e_test(e2e.${KEYPAD_E2E_ARCH}.${name} --arch ${KEYPAD_E2E_ARCH} standard ${name} ${options})
  endif()
endforeach()

# SN.ini through hard kills of the settings code in the middle of its writes
# (run-crash-check; 20 kills here, 200 when run by hand).
add_test(NAME e2e.${KEYPAD_E2E_ARCH}.settings-crash
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-crash-check --arch ${KEYPAD_E2E_ARCH} --rounds 20)
set_tests_properties(e2e.${KEYPAD_E2E_ARCH}.settings-crash PROPERTIES
                     FIXTURES_REQUIRED "e2e.display;e2e.${KEYPAD_E2E_ARCH}"
                     RESOURCE_LOCK e2e_display TIMEOUT 200 ENVIRONMENT "${E2E_ENV}" LABELS e2e)

# The shipped 32-bit programs (build/win, the tree and flags scripts/package
# builds the zip's programs with) where the kernel runs no 32-bit code: under
# 32-bit Wine run by the user-mode emulator (qemu-i386), with the null graphics
# driver, e2e.win32-emulated.<edition>.<scenario>. No X display there, so the
# driver clicks and drags through Wine's input queue, reads a window's look
# from what it paints inside its process, and plays the taskbar itself (see
# tray_stand_in.h). Not emulated: screenshots and whatever depends on the
# screen's size (the null driver's is fixed), sound (an audio driver's thread
# start can fault under the emulator), and the desktop's shell (help link).
# Where this machine cannot have the emulator (no root, no binfmt_misc) each
# reports as skipped, with the reason in its output; where scripts/setup found
# the path ready, or it is required (KEYPAD_REQUIRE_EMULATED) and failed, each
# fails instead (scripts/emulator).
if(KEYPAD_E2E_EMULATED)
  set(E2E_EMULATED_SCENARIOS
      start-up window keys keys-target-layout code-typing code-editor code-empty code-non-digit
      settings-first-start settings-deleted settings-read-only settings-two-writers settings-locked
      settings-held-at-start skin-first-start skin-engine-missing skin-stored-numbers two-builds
      close tray tray-target-gone minimised taskbar-created dpi-change clicks-stalled-device planted-system-dlls
      engine-not-from-current-directory touch-answers held-keys target-line pin tray-menu tray-menu-autostart
      tray-menu-exit keypad-size)
  foreach(edition ${E2E_EDITIONS})
    foreach(name ${E2E_EMULATED_SCENARIOS})
      e2e_test(e2e.win32-emulated.${edition}.${name} --arch win32-emulated ${edition} ${name})
      set_tests_properties(e2e.win32-emulated.${edition}.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400
                           ENVIRONMENT "${E2E_ENV};KEYPAD_E2E_TIMEOUT=360" LABELS "e2e;emulated")
    endforeach()
  endforeach()
endif()
