// A second and third user of SN.ini for the end-to-end runs: the keypad's own
// settings code (ProfileSettings over the file beside this exe, exactly as the
// keypad builds it), driven in a loop, so that several processes can hammer one
// file at once and a test can kill one in the middle of a write.
//
//   settings_writer.exe write <prefix> <count> <report>
//       writes [stress] <prefix>0=v0 .. <prefix>N-1=vN-1, one write each,
//       and lists each key with "ok" or "failed" in <report>
//   settings_writer.exe read <count> <report>
//       reads [card] ling <count> times and counts the reads that did not find it
//   settings_writer.exe burst <first>
//       writes [card] pifu = first, first+1, ... until it is killed
//
// If the event "KeypadE2ESettingsGo" exists, every mode waits for it first, so
// that processes started one after another begin their work together.
#include <windows.h>

#include <cstdio>
#include <string>

#include "settings/profile_settings.h"
#include "settings/run_directory.h"
#include "settings/settings_file_win32.h"

namespace {

constexpr wchar_t kGoEvent[] = L"KeypadE2ESettingsGo";

void WaitForGo() {
  HANDLE go = OpenEventW(SYNCHRONIZE, FALSE, kGoEvent);
  if (!go) return;
  WaitForSingleObject(go, 30000);
  CloseHandle(go);
}

bool WriteReport(const std::wstring& path, const std::string& text) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                  written == text.size();
  CloseHandle(file);
  return ok;
}

std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; *text; ++text) out += static_cast<char>(*text);  // the arguments are ASCII
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::printf(
        "usage: settings_writer.exe write <prefix> <count> <report> | read <count> <report> | "
        "burst <first>\n");
    return 2;
  }
  const std::wstring mode = argv[1];
  keypad::Win32SettingsFile file(keypad::SettingsPath(keypad::ExeRunDirectory()));
  keypad::ProfileSettings settings(file);

  if (mode == L"write" && argc == 5) {
    const std::string prefix = Narrow(argv[2]);
    const int count = _wtoi(argv[3]);
    WaitForGo();
    std::string report;
    int failed = 0;
    for (int i = 0; i < count; ++i) {
      const std::string key = prefix + std::to_string(i);
      const bool ok =
          settings.WriteSettings("stress", {{key, "v" + std::to_string(i)}}) == keypad::FileError::kNone;
      report += (ok ? "ok " : "failed ") + key + "\n";
      failed += ok ? 0 : 1;
    }
    return WriteReport(argv[4], report) ? (failed == 0 ? 0 : 1) : 3;
  }
  if (mode == L"read" && argc == 4) {
    const int count = _wtoi(argv[2]);
    WaitForGo();
    int missed = 0;
    for (int i = 0; i < count; ++i) {
      if (settings.ReadSetting("card", "ling", "<absent>") == "<absent>") ++missed;
    }
    return WriteReport(argv[3], "reads " + std::to_string(count) + " missed " + std::to_string(missed) + "\n")
               ? 0
               : 3;
  }
  if (mode == L"burst" && argc == 3) {
    WaitForGo();
    for (int n = _wtoi(argv[2]);; ++n) settings.WriteSettings("card", {{"pifu", std::to_string(n)}});
  }
  std::printf("bad arguments\n");
  return 2;
}
