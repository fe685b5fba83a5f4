// Process start: the window, the start-up sequence, the message loop.
#include <windows.h>

#include "foundation/bind_by_name_win32.h"
#include "foundation/startup_clock_win32.h"
#include "foundation/text_win32.h"
#include "keys/button_editor_win32.h"
#include "keys/key_output_win32.h"
#include "keys/wait_win32.h"
#include "media/click_sound_win32.h"
#include "media/skin_engine_win32.h"
#include "program/notifying_settings.h"
#include "program/startup.h"
#include "seam/keypad.h"
#include "settings/profile_settings.h"
#include "settings/run_directory.h"
#include "settings/settings_file_win32.h"
#include "window/link_opener_win32.h"
#include "window/main_window_win32.h"
#include "window/message_boxes_win32.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace keypad;
  // Before anything is loaded at run time: the program runs elevated, and no
  // later load by name may look in the current directory or beside the exe.
  RestrictLibrarySearch();
  MarkStartupPhase(StartupPhase::kEntered);
  // The table at the window's DPI; the window fills it in and keeps it current.
  Edition edition = ThisEdition();
  MainWindow window(ThisEdition(), edition);
  if (!window.Create(instance)) return 1;

  // Fixed once, from the exe's own path: independent of the current directory.
  const std::wstring run_directory = ExeRunDirectory();
  ProcessValues values;
  values.run_directory = Narrow(run_directory);
  Win32SettingsFile settings_file(SettingsPath(run_directory));
  ProfileSettings settings(settings_file);
  KeybdEventOutput keys;
  Win32ClickDevice click(window.handle());
  Win32MessageBoxes boxes;
  Win32MessageWait wait;
  NotifyingSettings user_settings(settings, wait, window);
  Win32ButtonEditor editor(window.handle());
  Win32Shell shell;
  Win32SkinEngine skin_engine(run_directory);
  Win32StartupMarks startup;
  Keypad keypad{edition, window, keys,  window.key_target(), user_settings, click, boxes,
                wait,    editor, shell, skin_engine,         startup,       values};
  window.Attach(keypad);

  RunStartupSequence(keypad);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
