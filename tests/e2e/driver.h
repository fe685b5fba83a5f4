// The end-to-end driver's runner as the scenarios see it: the world of one run
// (the keypad, its window, the target program) and the table of scenarios.
// What the scenarios share besides is in helpers.h.
//
// Scenarios live in files of their own by subject, scenarios_<area>.cpp
// (picked up by the build). Such a file keeps its functions and helpers in an
// anonymous namespace and adds its scenarios to the table at namespace scope:
//
//   [[maybe_unused]] const bool kAdded = AddScenarios({
//       {"skin-first-start", ScenarioSkinFirstStart, "what it checks"},
//       {"skin-engine", ScenarioSkinEngine, "what it checks", Runs::kOnce},
//   });
//
// These tables are the one list of scenarios: tests/e2e/scenarios.cmake reads
// them to register the ctest tests (an entry's name, how it runs and the
// runner's options, which begin with "--"), so write each entry as above.
//
// These files are compiled as UTF-8: the control names they spell out
// (run.Control("按钮9")) are converted to the tables' GBK.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "editions/edition.h"
#include "foundation/shared_names.h"
#include "probe.h"

namespace e2e {

using keypad::Action;
using keypad::ControlKind;
using keypad::ControlSpec;
using keypad::Edition;
using probe::Checks;
using probe::FromGbk;
using probe::Utf8;

// The names by which the tests find the keypad's windows and controls.
using keypad::kEditorClass;
using keypad::kFirstControlId;
using keypad::kLabelClass;
using keypad::kMainClass;
using keypad::kOwnerClass;
using keypad::kPinnedProperty;
using keypad::kTargetLineClass;
using keypad::kTrayId;
using keypad::kTrayMessage;

// The keypad runs from run\ below the driver's folder.
constexpr wchar_t kSettings[] = L"run\\SN.ini";

// ---- one run ----------------------------------------------------------------

// A UTF-8 name from these sources as the GBK the edition tables hold.
std::string Gbk(const char* utf8);

// One scenario's world: the edition, the keypad process and its window, and
// the target program that receives the keys.
struct Run {
  Run(const Edition& edition, std::wstring exe, int desktop_width, int desktop_height)
      : edition(edition), exe(std::move(exe)), desktop_width(desktop_width), desktop_height(desktop_height) {}

  const Edition& edition;
  std::wstring exe;
  int desktop_width;
  int desktop_height;
  // Where the runner put the second monitor of its two-monitor display
  // ("right" or "left" of the primary); empty on a display of one screen.
  std::string two_monitors;
  Checks checks;
  probe::Process keypad;
  HWND main = nullptr;
  probe::Process target;
  HWND target_window = nullptr;
  HWND target_edit = nullptr;

  HWND Control(size_t index) const { return GetDlgItem(main, kFirstControlId + static_cast<int>(index)); }
  // By the control's name, written in UTF-8 here; null if the edition has none.
  HWND Control(const char* name) const {
    int index = keypad::FindControl(edition, Gbk(name));
    return index < 0 ? nullptr : Control(static_cast<size_t>(index));
  }
};

// ---- the table of scenarios ---------------------------------------------------

// How the ctest list runs a scenario: once for each edition of the build, once
// per build (with the standard edition; it does not depend on one), or only
// when asked for by hand with tests/e2e/run-scenario.
enum class Runs { kEachEdition, kOnce, kByHand };

struct Scenario {
  const char* name;
  void (*run)(Run&);
  const char* about;
  Runs runs = Runs::kEachEdition;
  const char* options = "";  // tests/e2e/run-scenario's options it needs, such as "--no-audio"
};

// Adds a file's scenarios to the table main() chooses from; returns true so
// that it can initialize a namespace-scope constant.
bool AddScenarios(const std::vector<Scenario>& scenarios);
// Every scenario added, in no particular order across files.
const std::vector<Scenario>& AllScenarios();

}  // namespace e2e
