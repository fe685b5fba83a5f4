// Test doubles of the seam. Every call that matters is appended to one shared
// journal, so a test can check the order of keys, sounds, waits and window changes.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "foundation/library_binding.h"
#include "program/notifying_settings.h"
#include "seam/keypad.h"
#include "window/help_link.h"

namespace keypad::testing {

using Journal = std::vector<std::string>;

class FakeWindow : public Window {
 public:
  FakeWindow(const Edition& edition, Journal& journal);
  std::string Caption(const std::string& control) override;
  void SetCaption(const std::string& control, const std::string& text) override;
  std::string Tag(const std::string& control) override;
  void SetTag(const std::string& control, const std::string& text) override;
  bool Checked(const std::string& control) override;
  void SetChecked(const std::string& control, bool checked) override;
  void ShowControl(const std::string& control, bool show) override;
  void MoveControl(const std::string& control, int left, int top) override;
  Size OuterSize() override { return size; }
  void SetOuterWidth(int width) override;
  void SetOuterHeight(int height) override;
  int KeypadSize() override { return keypad_size; }
  // Journaled as "size 150".
  void SetKeypadSize(int percent) override;
  void SetWindowCaption(const std::string& text) override;
  void AddTrayIcon() override;
  void ShowTrayNotice(const std::string& title, const std::string& text) override;
  void PlaceForTheFirstTime(const Point* place) override;
  void ShowForTheFirstTime() override;

  struct Control {
    std::string caption, tag;
    bool checked = false, visible = true;
    int left = 0, top = 0;
  };
  Control& At(const std::string& name);

  std::map<std::string, Control> controls;
  Size size;
  int keypad_size = 100;
  std::string window_caption;
  std::vector<std::string> notices;  // "title|text"

 private:
  const Edition& edition_;
  Journal& journal_;
};

class RecordingKeys : public KeyOutput {
 public:
  explicit RecordingKeys(Journal& journal) : journal_(journal) {}
  void KeyEvent(int vk, bool release) override;
  std::uintptr_t WindowInFront() override { return in_front; }
  // The key events alone, as "d54" (press) and "u54" (release).
  std::vector<std::string> events;
  // The window in front, which a test changes as the trader or a program would.
  std::uintptr_t in_front = 1;

 private:
  Journal& journal_;
};

// Where the keys are meant to go: ready unless a test says otherwise. Only
// what departs from a plain key is journaled: "not ready", "code stopped".
class FakeKeyTarget : public KeyTarget {
 public:
  explicit FakeKeyTarget(Journal& journal) : journal_(journal) {}
  bool MakeReady() override;
  void CodeStopped() override { journal_.push_back("code stopped"); }
  bool ready = true;
  int asked = 0;
  // Run while the key waits to be let out (the keypad's own messages go on
  // meanwhile: its timers, the tray icon).
  std::function<void()> during;

 private:
  Journal& journal_;
};

// Settings in memory, each call journaled: a read as "read card/ling" for
// each key (one that finds the file unreadable: "read failed card/ling"), a
// write as "write card/ling=1" (several keys of one write: "write BT/bt10=a
// BT/bt11=1"; a failed one: "write failed ...").
class MemorySettings : public Settings {
 public:
  explicit MemorySettings(Journal& journal) : journal_(journal) {}
  StoredValues ReadStored(const std::string& section, const SettingValues& keys) override;
  FileError WriteSettings(const std::string& section, const SettingValues& values) override;
  std::map<std::string, std::string> values;  // "section/key" -> value
  // Every write fails so, storing nothing, while this is not kNone.
  FileError failure = FileError::kNone;
  // The next this many reads find the file there but unreadable, for this
  // reason, and give every key its fallback; -1: every read does.
  int unreadable_reads = 0;
  FileError read_failure = FileError::kInUse;

 private:
  Journal& journal_;
};

// Journals "click".
class RecordingClick : public ClickDevice {
 public:
  explicit RecordingClick(Journal& journal) : journal_(journal) {}
  void StartClick() override { journal_.push_back("click"); }

 private:
  Journal& journal_;
};

// Journals "message <title>[ topmost]".
class FakeMessageBoxes : public MessageBoxes {
 public:
  explicit FakeMessageBoxes(Journal& journal) : journal_(journal) {}
  void ShowMessage(const std::string& text, const std::string& title, bool topmost) override;

  // Run while a box is open, as the user acting meanwhile.
  std::function<void()> during;
  std::vector<std::string> messages;  // "title|text"

 private:
  Journal& journal_;
};

// Journals "wait <ms>"; returns at once.
class FakeWait : public MessageWait {
 public:
  explicit FakeWait(Journal& journal) : journal_(journal) {}
  void WaitWithMessages(int ms) override;

  // Run inside a wait, as the user acting meanwhile; gets the number of the
  // wait (0-based).
  std::function<void(int)> during;
  int waits = 0;

 private:
  Journal& journal_;
};

// Journals "editor".
class FakeButtonEditor : public ButtonEditor {
 public:
  explicit FakeButtonEditor(Journal& journal) : journal_(journal) {}
  bool RunButtonEditor(EditorTexts& texts) override;

  // The user at the editor: changes the texts in place and returns true for
  // OK, false for Cancel. Unset, every editor is cancelled.
  std::function<bool(EditorTexts&)> user;
  EditorTexts opened_with;

 private:
  Journal& journal_;
};

// Journals "link <url>".
class RecordingShell : public Shell {
 public:
  explicit RecordingShell(Journal& journal) : journal_(journal) {}
  void OpenLink(const std::string& url) override { journal_.push_back("link " + url); }

 private:
  Journal& journal_;
};

// Skin n is the bytes ".SHE" and n. Journals "ensure engine", "attach skin <n>
// (<length>)" and "attach none".
class FakeSkinEngine : public SkinEngine {
 public:
  explicit FakeSkinEngine(Journal& journal) : journal_(journal) {}
  void EnsureSkinEngine() override { journal_.push_back("ensure engine"); }
  std::vector<std::uint8_t> SkinData(int number) override;
  void AttachSkin(const std::uint8_t* data, std::size_t length) override;

 private:
  Journal& journal_;
};

// Journals "phase <n>".
class RecordingStartupMarks : public StartupMarks {
 public:
  explicit RecordingStartupMarks(Journal& journal) : journal_(journal) {}
  void StartupPhaseReached(StartupPhase phase) override;

 private:
  Journal& journal_;
};

// A library loader over a made-up disk: `files` maps the paths at which the
// system would find a library (full paths, and bare names as the search would
// resolve them) to their exports. Journals "load <path> <own+system|altered>",
// "free <path>", "search system folder by default", "drop current directory".
class RecordingLoader : public LibraryLoader {
 public:
  explicit RecordingLoader(Journal& journal) : journal_(journal) {}
  bool CanRestrictSearch() override { return can_restrict; }
  bool SearchSystemFolderByDefault() override;
  void DropCurrentDirectoryFromSearch() override;
  std::wstring SystemFolder() override { return system_folder; }
  Module Load(const std::wstring& path, Imports imports) override;
  void* Find(Module module, const std::string& entry) override;
  void Free(Module module) override;

  bool can_restrict = true;
  bool default_search_taken = true;  // what SearchSystemFolderByDefault answers
  std::wstring system_folder = L"C:\\Windows\\system32";
  std::map<std::wstring, std::vector<std::string>> files;

 private:
  std::vector<std::wstring> loaded_;  // a module is its index + 1
  std::list<std::string> names_;      // the entries found, at addresses that stay put
  Journal& journal_;
};

// Journals "desktop shell <url>" and "here <url>".
class RecordingLinkOpener : public LinkOpener {
 public:
  explicit RecordingLinkOpener(Journal& journal) : journal_(journal) {}
  bool RunningElevated() override { return elevated; }
  void OpenInDesktopShell(const std::string& url) override { journal_.push_back("desktop shell " + url); }
  void OpenHere(const std::string& url) override { journal_.push_back("here " + url); }

  bool elevated = true;

 private:
  Journal& journal_;
};

// All of the above wired into one Keypad over an edition.
struct Rig {
  explicit Rig(const Edition& edition = StandardEdition());
  Journal journal;
  FakeWindow window;
  RecordingKeys keys;
  FakeKeyTarget target;
  MemorySettings settings;
  RecordingClick click;
  FakeMessageBoxes boxes;
  FakeWait wait;
  NotifyingSettings user_settings;
  FakeButtonEditor editor;
  RecordingShell shell;
  FakeSkinEngine skin_engine;
  RecordingStartupMarks startup;
  ProcessValues values;
  Keypad keypad;
};

}  // namespace keypad::testing
