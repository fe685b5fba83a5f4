// The end-to-end test driver: a Windows console program that runs in the same
// Wine session as the keypad, starts it from the current (fresh, empty) folder
// and checks what a user and the program it types into would see.
//
//   driver.exe <edition> <scenario> [--exe keypad.exe] [--desktop 1024x768] [--dpi 96]
//              [--two-monitors right|left]
//
// It knows every control from the edition table the keypad itself is built
// from, mapped to the display's DPI (--dpi, which the runner set for Wine). Each check prints a PASS or FAIL
// line; the exit code is the number of failures (capped below 77), 0 when all passed, and 77 (skipped)
// when all passed but the scenario found that this run cannot show what it is there to show.
//
// This file is the runner: the table of scenarios, one scenario's run and its
// end. The scenarios live in scenarios_<area>.cpp, what they share in helpers.cpp.
#include "driver.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editions/dpi_scaling.h"
#include "editions/edition.h"
#include "helpers.h"
#include "probe.h"
#include "tray_stand_in.h"

namespace e2e {
namespace {

std::vector<Scenario>& Table() {
  static std::vector<Scenario> table;
  return table;
}

}  // namespace

bool AddScenarios(const std::vector<Scenario>& scenarios) {
  Table().insert(Table().end(), scenarios.begin(), scenarios.end());
  return true;
}

const std::vector<Scenario>& AllScenarios() {
  return Table();
}

}  // namespace e2e

namespace {

const e2e::Edition* EditionNamed(const std::string& id) {
  if (id == "standard") return &keypad::StandardEdition();
  if (id == "compact") return &keypad::CompactEdition();
  return nullptr;
}

int Usage() {
  std::printf(
      "usage: driver.exe <standard|compact> <scenario> [--exe keypad.exe] [--desktop WxH] [--dpi N]\n"
      "                  [--two-monitors right|left]\n");
  for (const e2e::Scenario& s : e2e::AllScenarios()) std::printf("  %-22s %s\n", s.name, s.about);
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 3) return Usage();
  const std::string edition_id = probe::Utf8(argv[1]);
  const std::string scenario_name = probe::Utf8(argv[2]);
  std::wstring exe = L"keypad.exe";
  int width = 1024, height = 768, dpi = keypad::kBaseDpi;
  std::string two_monitors;
  for (int i = 3; i + 1 < argc; i += 2) {
    std::wstring option = argv[i];
    if (option == L"--exe") {
      exe = argv[i + 1];
    } else if (option == L"--desktop") {
      if (swscanf(argv[i + 1], L"%dx%d", &width, &height) != 2) return Usage();
    } else if (option == L"--dpi") {
      if (swscanf(argv[i + 1], L"%d", &dpi) != 1 || dpi <= 0) return Usage();
    } else if (option == L"--two-monitors") {
      two_monitors = probe::Utf8(argv[i + 1]);
      if (two_monitors != "right" && two_monitors != "left") return Usage();
    } else {
      return Usage();
    }
  }
  const e2e::Edition* edition = EditionNamed(edition_id);
  if (!edition) {
    std::printf("unknown edition '%s'\n", edition_id.c_str());
    return 2;
  }
  const e2e::Scenario* scenario = nullptr;
  for (const e2e::Scenario& s : e2e::AllScenarios()) {
    if (scenario_name == s.name) scenario = &s;
  }
  if (!scenario) return Usage();

  // Aware of the scale, so that the system shows the driver every rectangle
  // in real pixels, as the keypad (per-monitor aware) has them.
  SetProcessDPIAware();
  const keypad::Edition scaled = keypad::ScaleEdition(*edition, dpi);
  e2e::Run run(scaled, exe, width, height);
  run.two_monitors = two_monitors;
  std::printf("==== %s %s: %s\n", edition_id.c_str(), scenario->name, scenario->about);
  if (probe::WithoutDisplay()) {
    // No desktop taskbar runs there; the keypad's tray icon talks to ours.
    run.checks.Note(tray_stand_in::StartIfNoTaskbar() ? "no display: a stand-in taskbar takes the tray icons"
                                                      : "no display, and no stand-in taskbar could start");
  }
  scenario->run(run);
  e2e::Finish(run);
  std::printf("==== %s %s: %d passed, %d failed\n", edition_id.c_str(), scenario->name, run.checks.passes(),
              run.checks.failures());
  // ctest takes 77 as skipped (SKIP_RETURN_CODE), so no count of failures
  // may come out as 77.
  constexpr int kSkipped = 77;
  if (run.checks.failures() == 0 && run.checks.skipped()) {
    std::printf("==== %s %s: skipped: %s\n", edition_id.c_str(), scenario->name,
                run.checks.skip_reason().c_str());
    return kSkipped;
  }
  if (run.checks.passes() == 0 && run.checks.failures() == 0) return 3;
  return run.checks.failures() >= kSkipped ? kSkipped - 1 : run.checks.failures();
}
