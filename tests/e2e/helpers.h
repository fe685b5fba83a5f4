// What the end-to-end scenarios share: texts, files, starting and finishing
// the keypad and the target program, clicks, key events, the settings file,
// child processes and the second build.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "driver.h"
#include "probe.h"

namespace e2e {

// ---- texts ------------------------------------------------------------------

// A UTF-8 text from these sources as UTF-16, for comparing with a window's text.
std::wstring Wide(const char* utf8);
// A control's name from the table, in UTF-8 for the messages.
std::string Name(const ControlSpec& control);
// "(left, top) width x height"
std::string RectText(const RECT& r);
// "" at 96 DPI, else "-144dpi" and the like: the screenshots' names of a scale.
std::string DpiSuffix(const Run& run);
// Bytes as a C string literal, for the messages.
std::string Quoted(const std::string& bytes);

// ---- files ------------------------------------------------------------------

// The bytes of a file, or "<missing>".
std::string FileBytes(const wchar_t* path);
using probe::WriteBytes;

// ---- the keypad and the target ------------------------------------------------

// Starts the keypad (ending an earlier one of the same run) and waits for the
// end of its start-up: shown, and no longer activatable.
bool StartKeypad(Run& run);
// True once `main` has finished its start-up, waiting up to `timeout_ms`.
bool WaitUntilStarted(HWND main, DWORD timeout_ms);
// Starts target.exe (with `arguments`) and waits for its edit box.
bool StartTarget(Run& run, const std::wstring& arguments = L"");
bool FocusTarget(Run& run);
// The same, and the target stays in front for `ms` (another program that is
// still coming up may take the foreground a moment later).
bool FocusTargetToStay(Run& run, DWORD ms);
// A second target program at the bottom right, beside the keypad: another
// window that comes to the front (a dialog, a chat). Ended with the object.
struct OtherTarget {
  OtherTarget() = default;
  ~OtherTarget() { probe::Kill(process); }
  OtherTarget(const OtherTarget&) = delete;
  OtherTarget& operator=(const OtherTarget&) = delete;
  probe::Process process;
  HWND window = nullptr;
  HWND edit = nullptr;
};
bool StartOtherTarget(Run& run, OtherTarget& other);
// Closes the keypad with WM_CLOSE and checks it ends with exit code 0.
void ExpectClosesCleanly(Run& run);
// Fails on any message box the keypad left open, closes the keypad and the
// target. The runner calls it after every scenario.
void Finish(Run& run);

// ---- the other build ------------------------------------------------------------

// The other edition's build.
const Edition* OtherEdition(const Edition& edition);
// The exe an edition is built as.
std::wstring ExeOf(const Edition& edition);
// Copies the other edition's exe into the run's folder beside the keypad.
bool CopyExeIntoRun(const Edition& edition);

// ---- controls ---------------------------------------------------------------

// The keypad's target line, the child window along its bottom edge.
HWND TargetLine(Run& run);

// ---- the tray icon and the keyboard ---------------------------------------------

// The tray icon's callback message, as the shell posts it at a click.
void PostTray(Run& run, UINT mouse_message);
// Windows' taskbar becomes the foreground window when its notification area
// is clicked, before the icon's owner hears of the click; Wine's takes
// nothing. The scenarios play Windows' part (the stand-in taskbar does so by
// itself at a press).
bool TaskbarTakesForeground(Run& run);
// A balloon the tray shows: its text (the shell's tooltip window, or the
// stand-in taskbar's copy, where the window is null).
struct Balloon {
  HWND window = nullptr;
  std::wstring text;
};
// The tray's balloons shown now.
std::vector<Balloon> Balloons();
// Their texts, " | " between them; "none" for none.
std::string BalloonTexts();
// Waits for a balloon with `text`; the shell shows one a second or two after
// it is asked to.
bool WaitForBalloon(const std::wstring& text, DWORD ms);
// A key clicked on the keypad lands in the target's field, which reads
// `typed` then.
void ExpectKeyLands(Run& run, const char* control, const std::wstring& typed, const std::string& when);
// Real keystrokes into whatever has the focus (each key pressed and released).
bool PressKeys(const std::vector<WORD>& keys);

// A click as the button's own BM_CLICK, sent (it returns after the click's
// work is done).
void Click(HWND control);
bool Checked(HWND box);
// The centre of a window in screen coordinates.
POINT Centre(HWND window);
// The same as "x y", for the runner's click.
std::string Point(HWND window);
// Read inside the keypad: from outside, Wine keeps showing the topmost bit
// after the window has left the topmost band.
bool IsTopmost(HWND window);
// Whether a process has loaded an audio driver (so looked at a device).
bool HasAudioModules(DWORD process_id);

// ---- key events ---------------------------------------------------------------

struct Expected {
  DWORD vk;
  bool up;
};
// What a click on a fixed key sends: a key pressed and released, or a chord.
std::vector<Expected> ExpectedEvents(const ControlSpec& spec);

// Whether the event carries what a keyboard's would: the scan code the
// keyboard layout of the window in front gives its virtual key (never 0, but
// for the key 0 a code button sends in place of a character that is no
// digit), and the extended flag exactly for the arrows, INSERT, DEL, Page Up
// and Page Down of the block beside the letters.
bool AsAKeyboardSendsIt(const probe::KeyEvent& e);
// The same for the lParam of a WM_KEYDOWN (up: WM_KEYUP) a window got.
bool AsAKeyboardSendsIt(DWORD vk, LPARAM lparam, bool up);
// "scan 0x48, extended", for the messages.
std::string KeyboardForm(DWORD vk);
// Whole presses and releases of `vk` only, in turn, each as a keyboard sends
// it (AsAKeyboardSendsIt).
bool WholeKeysOf(const std::vector<probe::KeyEvent>& events, DWORD vk);
// The milliseconds between one key press and the next, releases left out.
std::vector<DWORD> PressGaps(const std::vector<probe::KeyEvent>& events);
// "12, 60, 61", for the messages.
std::string Join(const std::vector<DWORD>& values);

// The user's keyboard delay and rate (SPI_SETKEYBOARDDELAY and -SPEED) for
// a run, restored at its end.
class KeyboardSettings {
 public:
  KeyboardSettings(UINT delay, UINT speed) {
    SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &old_delay_, 0);
    SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &old_speed_, 0);
    set_ = SystemParametersInfoW(SPI_SETKEYBOARDDELAY, delay, nullptr, 0) &&
           SystemParametersInfoW(SPI_SETKEYBOARDSPEED, speed, nullptr, 0);
  }
  ~KeyboardSettings() {
    SystemParametersInfoW(SPI_SETKEYBOARDDELAY, old_delay_, nullptr, 0);
    SystemParametersInfoW(SPI_SETKEYBOARDSPEED, old_speed_, nullptr, 0);
  }
  bool set() const { return set_; }

 private:
  UINT old_delay_ = 1, old_speed_ = 31;
  bool set_ = false;
};

// Sets a code button through its editor, as a user would: a right click, the
// two boxes filled in, OK. False (with a failed check) if that did not work.
bool SetCodeButton(Run& run, const char* button, const std::wstring& name, const std::wstring& code);

// ---- settings ---------------------------------------------------------------

// SN.ini as the keypad leaves it after its first start, and with the switch off.
constexpr char kSoundOn[] = "[card]\r\nling=1\r\n";
constexpr char kSoundOff[] = "[card]\r\nling=0\r\n";
// The sound switch, 选择框1.
HWND SoundSwitch(const Run& run);

void ExpectSettings(Run& run, const std::string& want, const std::string& what);
// A fixed key (7) still types (the program keeps working).
void ExpectKeyWorks(Run& run, probe::KeyRecorder& recorder, const std::string& when);

// ---- the layout -------------------------------------------------------------------

// The edition's table at 96 DPI, which ScaleEdition scales to another.
const Edition& BaseEdition(const Run& run);
// The controls that are not where the table `e` (at the window's DPI) puts
// them in the arrangement shown: in the compact one the hidden controls are
// hidden and keep their places, the moved ones are moved and keep their
// sizes; in the others every control is shown at its place. Each as
// "name (left, top) width x height", with " hidden" where it is.
std::vector<std::string> MisplacedControls(const Run& run, const Edition& e, bool compact);

// ---- the keypad's place ----------------------------------------------------------

// SN.ini's section of this edition's place and arrangement: "[place.standard]".
std::string PlaceSection(const Run& run);
// Whether `inner` lies wholly inside `outer`.
bool Inside(const RECT& inner, const RECT& outer);

// ---- child processes ------------------------------------------------------------

// What a console program wrote and how it ended.
struct ChildOutput {
  bool started = false;
  DWORD exit_code = 12345;
  std::string text;
  std::vector<std::string> Lines() const;  // without line ends
};
// Runs `command_line` in `folder` (null: the current one) with its output in
// a pipe, and waits up to `timeout_ms` for it to end after it closed the pipe.
ChildOutput RunForOutput(const std::wstring& command_line, const wchar_t* folder, DWORD timeout_ms);

}  // namespace e2e
