// A stand-in for a DLL that someone could plant where the elevated keypad
// might look for one: built once for each name the scenarios plant
// (STAND_IN_WINMM, STAND_IN_DWMAPI, STAND_IN_VERSION, STAND_IN_ENGINE),
// exporting the functions the real one is used for, as stubs that do nothing.
//
// When the system maps it into a process, it says so: it writes a file
// beside itself, its own name with ".loaded" added, holding the process id
// and the path of the program that loaded it. A scenario that plants it
// looks for that file and for the DLL in the keypad's list of modules.
// Without the system's declarations of the functions defined here.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>

namespace {

void LeaveMarker(HMODULE self) {
  wchar_t path[MAX_PATH * 2];
  const DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  lstrcatW(path, L".loaded");
  wchar_t program[MAX_PATH];
  if (!GetModuleFileNameW(nullptr, program, MAX_PATH)) program[0] = 0;
  char text[MAX_PATH * 4];
  const int length = std::snprintf(text, sizeof text, "pid %lu %ls\r\n",
                                   static_cast<unsigned long>(GetCurrentProcessId()), program);
  HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, text, length > 0 ? static_cast<DWORD>(length) : 0, &written, nullptr);
  CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) LeaveMarker(self);
  return TRUE;
}

#define STAND_IN_EXPORT extern "C" __declspec(dllexport)

#if defined(STAND_IN_WINMM)
// What keypad.exe took from winmm.dll: no device, every call refused.
STAND_IN_EXPORT UINT WINAPI waveOutGetNumDevs() {
  return 0;
}
// Each with its own number of arguments: on x86 the callee takes them off
// the stack.
constexpr UINT kNoDriver = 6;  // MMSYSERR_NODRIVER
STAND_IN_EXPORT UINT WINAPI waveOutOpen(void*, UINT, const void*, DWORD_PTR, DWORD_PTR, DWORD) {
  return kNoDriver;
}
STAND_IN_EXPORT UINT WINAPI waveOutClose(void*) {
  return kNoDriver;
}
STAND_IN_EXPORT UINT WINAPI waveOutReset(void*) {
  return kNoDriver;
}
STAND_IN_EXPORT UINT WINAPI waveOutPrepareHeader(void*, void*, UINT) {
  return kNoDriver;
}
STAND_IN_EXPORT UINT WINAPI waveOutUnprepareHeader(void*, void*, UINT) {
  return kNoDriver;
}
STAND_IN_EXPORT UINT WINAPI waveOutWrite(void*, void*, UINT) {
  return kNoDriver;
}
#elif defined(STAND_IN_DWMAPI)
// What the skin engine took from dwmapi.dll.
STAND_IN_EXPORT HRESULT WINAPI DwmSetWindowAttribute(HWND, DWORD, const void*, DWORD) {
  return E_NOTIMPL;
}
#elif defined(STAND_IN_VERSION)
// What a system DLL (this Wine's user32.dll) takes from version.dll; the
// keypad itself imports nothing of it.
STAND_IN_EXPORT DWORD WINAPI GetFileVersionInfoSizeW(const wchar_t*, DWORD* handle) {
  if (handle) *handle = 0;
  SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return 0;
}
STAND_IN_EXPORT BOOL WINAPI GetFileVersionInfoW(const wchar_t*, DWORD, DWORD, void*) {
  SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return FALSE;
}
STAND_IN_EXPORT BOOL WINAPI VerQueryValueW(const void*, const wchar_t*, void** value, UINT* length) {
  if (value) *value = nullptr;
  if (length) *length = 0;
  return FALSE;
}
#elif defined(STAND_IN_ENGINE)
// The skin engine's one entry point, doing nothing.
STAND_IN_EXPORT int WINAPI SkinH_AttachRes(const void*, int, const char*, int, int, int) {
  return 0;
}
#else
#error "build with STAND_IN_WINMM, STAND_IN_DWMAPI, STAND_IN_VERSION or STAND_IN_ENGINE"
#endif
