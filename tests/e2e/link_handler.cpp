// Stands in for the instant messenger that handles "tencent://" links: the
// help-link scenario registers it for that scheme, for the user alone, as
// any program running as the user could.
//
//   link_handler.exe <report file> <link>
//
// It adds one line to the report file, in UTF-8: its process id, the id and
// the program name of the process that started it, and the link, so that the
// scenario can see who started it.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <string>

namespace {

struct Parent {
  DWORD id = 0;
  std::wstring name = L"?";
};

Parent ParentOf(DWORD process_id) {
  Parent parent;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return parent;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == process_id) parent.id = entry.th32ParentProcessID;
  }
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && parent.id;
       more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == parent.id) parent.name = entry.szExeFile;
  }
  CloseHandle(snapshot);
  return parent;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const DWORD self = GetCurrentProcessId();
  const Parent parent = ParentOf(self);
  const std::wstring line = L"pid " + std::to_wstring(self) + L" parent " + std::to_wstring(parent.id) +
                            L" " + parent.name + L" link " + argv[2] + L"\r\n";
  char text[4096];
  const int length = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), text,
                                         sizeof text, nullptr, nullptr);
  HANDLE report = CreateFileW(argv[1], FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (report == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(report, text, length > 0 ? static_cast<DWORD>(length) : 0, &written, nullptr);
  CloseHandle(report);
  return 0;
}
