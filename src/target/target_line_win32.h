// The target line's window along the keypad's bottom edge, and how it follows
// the window in front: by the system's reports of a new foreground window
// (the keypad's on-top hook) and of a changed title, without a look of its
// own where the system reports them. Titles of other programs are read from
// what the system keeps, never by asking a program that may not answer.
#pragma once

#include <windows.h>

#include "editions/edition.h"
#include "target/key_desk_win32.h"
#include "target/pinned_keys.h"
#include "target/target_line.h"

namespace keypad {

class TargetLineWin32 {
 public:
  TargetLineWin32() = default;
  ~TargetLineWin32();
  TargetLineWin32(const TargetLineWin32&) = delete;
  TargetLineWin32& operator=(const TargetLineWin32&) = delete;

  // The line, a child of the keypad, at the bottom of its client area.
  void Create(HWND keypad, HINSTANCE instance, const Edition& edition);
  // Its font and height at the edition's scale, and its place.
  void LayOut(const Edition& edition);
  // Along the bottom edge of the keypad's client area, its whole width (at
  // each change of the keypad's size).
  void Place();

  // Follows the window in front from now on (once the keypad is shown).
  void Start();
  void Stop();
  // The window in front and the pinned one, looked at afresh.
  void Look();
  // The window in front as the last look saw it.
  const WindowInFront& in_front() const { return front_; }
  void Tapped();
  // One of the keypad's timers fired: true where it was the line's notice
  // ending (kTargetLineNoticeTimer).
  bool OnTimer(UINT_PTR timer);

  // What a key asks before it goes out.
  KeyTarget& key_target() { return pinned_keys_; }

 private:
  void NoticeOver();
  void Tell(Notice notice);
  void Show();
  // The pinned window, where the title hook finds it.
  void KeepPinnedForHook();

  HWND keypad_ = nullptr;
  HWND line_ = nullptr;
  HFONT font_ = nullptr;
  int height_ = 0;
  int dpi_ = 96;
  HWINEVENTHOOK title_hook_ = nullptr;
  TargetLine model_;
  WindowInFront front_, pinned_;
  bool pinned_there_ = false;
  LineLook shown_;
  Win32KeyDesk desk_;
  PinnedKeys pinned_keys_{model_, desk_, [this](Notice notice) { Tell(notice); }};
};

}  // namespace keypad
