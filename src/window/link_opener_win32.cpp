#include "window/link_opener_win32.h"

// clang-format off
#include <windows.h>
#include <objbase.h>
#include <exdisp.h>
#include <servprov.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>
// clang-format on

#include <memory>
#include <new>

#include "foundation/com_win32.h"
#include "foundation/text_win32.h"

namespace keypad {
namespace {

// The way from the desktop window of the shell to its ShellExecute: the
// desktop's browser, its view, the view's automation object and the shell
// application behind it. Every step runs in the shell's process.
bool ShellExecuteInDesktopShell(const std::wstring& url) {
  Com<IShellWindows> windows;
  if (FAILED(Com32().create_instance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                     windows.OutVoid()))) {
    return false;
  }
  Variant location(CSIDL_DESKTOP), root;
  long hwnd = 0;
  Com<IDispatch> desktop;
  if (windows->FindWindowSW(&location.get(), &root.get(), SWC_DESKTOP, &hwnd, SWFO_NEEDDISPATCH,
                            desktop.Out()) != S_OK ||
      !desktop) {
    return false;
  }
  Com<IServiceProvider> services;
  Com<IShellBrowser> browser;
  Com<IShellView> view;
  Com<IDispatch> background;
  Com<IShellFolderViewDual> folder_view;
  Com<IDispatch> application;
  Com<IShellDispatch2> shell;
  if (FAILED(desktop->QueryInterface(IID_IServiceProvider, services.OutVoid())) ||
      FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.OutVoid())) ||
      FAILED(browser->QueryActiveShellView(view.Out())) || !view ||
      FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.OutVoid())) ||
      FAILED(background->QueryInterface(IID_IShellFolderViewDual, folder_view.OutVoid())) ||
      FAILED(folder_view->get_Application(application.Out())) || !application ||
      FAILED(application->QueryInterface(IID_IShellDispatch2, shell.OutVoid()))) {
    return false;
  }
  Bstr file(url);
  if (!file.get()) return false;
  // No parameters, no working folder, the default verb, SW_SHOWNORMAL.
  Variant parameters, folder, verb, show(SW_SHOWNORMAL);
  return shell->ShellExecute(file.get(), parameters.get(), folder.get(), verb.get(), show.get()) == S_OK;
}

// On a thread of its own: a shell that is busy or hung must not hold up the
// keypad, whose clicks have to go on working meanwhile.
struct Opening {
  std::wstring url;
  std::shared_ptr<OneOpeningAtATime> in_flight;
};

DWORD WINAPI OpenOnWorker(void* argument) {
  std::unique_ptr<Opening> opening(static_cast<Opening*>(argument));
  {
    ComApartment com;
    if (com.ok()) ShellExecuteInDesktopShell(opening->url);
  }
  opening->in_flight->Done();
  return 0;
}

}  // namespace

bool Win32LinkOpener::RunningElevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return true;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool known = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) != FALSE;
  CloseHandle(token);
  return !known || elevation.TokenIsElevated != 0;
}

void Win32LinkOpener::OpenInDesktopShell(const std::string& url) {
  if (!in_flight_->TryBegin()) return;
  std::unique_ptr<Opening> opening(new (std::nothrow) Opening{Widen(url), in_flight_});
  HANDLE worker = opening ? CreateThread(nullptr, 0, &OpenOnWorker, opening.get(), 0, nullptr) : nullptr;
  if (!worker) {
    in_flight_->Done();
    return;
  }
  opening.release();  // the worker owns it now
  CloseHandle(worker);
}

void Win32LinkOpener::OpenHere(const std::string& url) {
  ShellExecuteW(nullptr, nullptr, Widen(url).c_str(), nullptr, L"", SW_SHOWNORMAL);
}

void Win32Shell::OpenLink(const std::string& url) {
  Win32LinkOpener opener(in_flight_);
  OpenLinkAsDesktopUser(opener, url);
}

}  // namespace keypad
