// Both builds in one folder share SN.ini and SkinH_EL.dll: what one of them
// sets is in force at the next start of the other, and the engine file the
// first one writes is the one the second one runs.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "helpers.h"
#include "scenarios_skins.h"

namespace e2e {
namespace {

using namespace skins;

void ScenarioTwoBuilds(Run& run) {
  auto& c = run.checks;
  const Edition* other = OtherEdition(run.edition);
  // Without a second edition nothing below can run, so the scenario stops here.
  if (!c.Expect(other != nullptr, "there is a second build")) return;
  const std::wstring second_exe = L"run\\" + ExeOf(*other);
  c.Expect(CopyExeIntoRun(*other),
           "both builds in one folder: " + Utf8(ExeOf(run.edition)) + " and " + Utf8(ExeOf(*other)));

  c.Note(std::string("the ") + run.edition.id + " build sets a skin, the sound switch and a code button");
  // The target and the keypad must both be running before any click; if either fails to start, the
  // scenario ends.
  if (!StartTarget(run) || !StartKeypad(run)) return;
  // The engine file is read right after the first start, before any click, so it shows what
  // start-up alone writes.
  const FileState written = StateOf(kEngineFile);
  c.Expect(written.bytes == BuiltEngineBytes() && (written.attributes & FILE_ATTRIBUTE_HIDDEN),
           "it writes SkinH_EL.dll, hidden", Describe(written));
  Click(run.Control("按钮25"));  // ▼
  c.Expect(LabelText(run) == LabelFor(29), "▼ gives skin 29", Utf8(LabelText(run)));
  c.Expect(BackgroundPixel(run) == SkinBackground(29), "and paints skin 29",
           ColourText(BackgroundPixel(run)));
  HWND sound = run.Control("选择框1");
  Click(sound);
  c.Expect(!Checked(sound), "a click on 选择框1 turns the sound off");
  const std::wstring name = L"浦发银行", code = L"600000";
  SetCodeButton(run, "自定义1", name, code);
  ExpectClosesCleanly(run);
  // The file the first build must leave: ling=0 for the sound switch now off, pifu=29 for the
  // skin, and bt10 and bt11 holding the button's name in GBK bytes and its code.
  const std::string settings =
      "[card]\r\nling=0\r\npifu=29\r\n[BT]\r\nbt10=" + Gbk("浦发银行") + "\r\nbt11=600000\r\n";
  ExpectSettings(run, settings, "the three settings");

  // A rewrite by the second build would give the file a new time.
  c.Expect(BackdateFile(kEngineFile), "SkinH_EL.dll gets a time in the past");
  // Taken after the backdating, so a write by the second build changes the time and fails the
  // comparison further down.
  const FileState engine = StateOf(kEngineFile);

  c.Note(std::string("the ") + other->id + " build starts in the same folder");
  // The second Run has the first one's desktop size and keeps its own checks, whose failures are
  // counted into this run at the end.
  Run second(*other, second_exe, run.desktop_width, run.desktop_height);
  if (!c.Expect(StartKeypad(second), "the second build starts")) return;
  c.Expect(LabelText(second) == LabelFor(29), "it shows skin 29", Utf8(LabelText(second)));
  c.Expect(BackgroundPixel(second) == SkinBackground(29), "and paints skin 29",
           ColourText(BackgroundPixel(second)));
  c.Expect(!Checked(second.Control("选择框1")), "its sound switch is off");
  c.Expect(probe::TextOf(second.Control("自定义1")) == name, "自定义1 is called " + Utf8(name),
           Utf8(probe::TextOf(second.Control("自定义1"))));
  // The target window belongs to the first Run, so the code typed by the second build's button is
  // read from run.target_edit.
  if (FocusTarget(run)) {
    Click(second.Control("自定义1"));
    // Polls for up to 3000 ms, since the keystrokes arrive after the click returns.
    const bool typed = probe::WaitUntil([&] { return probe::TextOf(run.target_edit) == code; }, 3000);
    c.Expect(typed, "and types " + Utf8(code), Utf8(probe::TextOf(run.target_edit)));
  }
  c.Expect(StateOf(kEngineFile) == engine, "SkinH_EL.dll is not rewritten",
           Describe(StateOf(kEngineFile)) + " instead of " + Describe(engine));
  std::string engine_from;
  c.Expect(RunsEngineFromFile(second.keypad.id, &engine_from),
           "the second build runs the engine from that file", engine_from);
  ExpectClosesCleanly(second);
  // Compared again only after the second build has closed, so both its start and its exit are
  // covered.
  ExpectSettings(run, settings, "the second build's start and exit leave it");
  Finish(second);
  c.Expect(second.checks.failures() == 0, "the second build's own checks above pass",
           std::to_string(second.checks.failures()) + " failed");
}

// Registers the scenario during static initialisation; kAdded only exists so that the call runs.
[[maybe_unused]] const bool kAdded = AddScenarios({
    {"two-builds", ScenarioTwoBuilds,
     "both builds in one folder share the settings and the engine file (this build first)"},
});

}  // namespace
}  // namespace e2e
