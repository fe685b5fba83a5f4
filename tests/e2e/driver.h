// What the end-to-end driver's scenarios share: the world of one run (the
// keypad, its window, the target program), starting and finishing them,
// clicks, the settings file, and the table of scenarios.
//
// Scenarios live in driver.cpp and in files of their own, scenarios_<area>.cpp
// (picked up by the build). Such a file keeps its functions and helpers in an
// anonymous namespace, lists its scenarios in a function and adds that list
// with one line at namespace scope:
//
//   const std::vector<e2e::Scenario>& SkinScenarios() {
//     static const std::vector<e2e::Scenario> list = {
//         {"skin-first-start", ScenarioSkinFirstStart, "what it checks"},
//     };
//     return list;
//   }
//   [[maybe_unused]] const bool kAdded = e2e::AddScenarios(SkinScenarios());
//
// These files are compiled as UTF-8 like driver.cpp: the control names they
// spell out (run.Control("按钮9")) are converted to the tables' GBK.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "editions/edition.h"
#include "probe.h"

namespace e2e {

using keypad::Action;
using keypad::ControlKind;
using keypad::ControlSpec;
using keypad::Edition;
using probe::Checks;
using probe::FromGbk;
using probe::Utf8;

// The keypad's own names and numbers.
constexpr int kFirstControlId = 1000;
constexpr UINT kTrayId = 100;
constexpr UINT kTrayMessage = WM_APP + 100;
constexpr wchar_t kMainClass[] = L"MirevakKeypad";
constexpr wchar_t kOwnerClass[] = L"MirevakOwner";
constexpr wchar_t kLabelClass[] = L"MirevakLabel";
constexpr wchar_t kCaption[] = L"Mirevak3.2";
// The keypad runs from run\ below the driver's folder.
constexpr wchar_t kSettings[] = L"run\\SN.ini";

// ---- texts ------------------------------------------------------------------

// A UTF-8 name from these sources as the GBK the edition tables hold.
std::string Gbk(const char* utf8);
// A control's name from the table, in UTF-8 for the messages.
std::string Name(const ControlSpec& control);
// "(left, top) width x height"
std::string RectText(const RECT& r);
// Bytes as a C string literal, for the messages.
std::string Quoted(const std::string& bytes);

// ---- files ------------------------------------------------------------------

// The bytes of a file, or "<missing>".
std::string FileBytes(const wchar_t* path);
using probe::WriteBytes;

// ---- one run ----------------------------------------------------------------

// One scenario's world: the edition, the keypad process and its window, and
// the target program that receives the keys.
struct Run {
  const Edition& edition;
  std::wstring exe;
  int desktop_width;
  int desktop_height;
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

// Starts the keypad (ending an earlier one of the same run) and waits for the
// end of its start-up: shown, and no longer activatable.
bool StartKeypad(Run& run);
// Starts target.exe and waits for its edit box.
bool StartTarget(Run& run);
bool FocusTarget(Run& run);
// Closes the keypad with WM_CLOSE and checks it ends with exit code 0.
void ExpectClosesCleanly(Run& run);
// Fails on any message box the keypad left open, closes the keypad and the
// target. main() calls it after every scenario.
void Finish(Run& run);

// ---- controls ---------------------------------------------------------------

// A click as the button's own BM_CLICK, sent (it returns after the click's
// work is done).
void Click(HWND control);
bool Checked(HWND box);
// The centre of a window in screen coordinates, "x y" for the runner's click.
std::string Point(HWND window);
// Read inside the keypad: from outside, Wine keeps showing the topmost bit
// after the window has left the topmost band.
bool IsTopmost(HWND window);

// ---- key events ---------------------------------------------------------------

struct Expected {
  DWORD vk;
  bool up;
};
// What a click on a fixed key sends: a key pressed and released, or a chord.
std::vector<Expected> ExpectedEvents(const ControlSpec& spec);

// Sets a code button through its editor, as a user would: a right click, the
// two boxes filled in, OK. False (with a failed check) if that did not work.
bool SetCodeButton(Run& run, const char* button, const std::wstring& name, const std::wstring& code);

// ---- settings ---------------------------------------------------------------

void ExpectSettings(Run& run, const std::string& want, const std::string& what);
// A fixed key (7) still types (the program keeps working).
void ExpectKeyWorks(Run& run, probe::KeyRecorder& recorder, const std::string& when);

// ---- the table of scenarios ---------------------------------------------------

struct Scenario {
  const char* name;
  void (*run)(Run&);
  const char* about;
};

// Adds a file's scenarios to the table main() chooses from; returns true so
// that it can initialize a namespace-scope constant.
bool AddScenarios(const std::vector<Scenario>& scenarios);
// Every scenario added, in no particular order across files.
const std::vector<Scenario>& AllScenarios();

}  // namespace e2e
