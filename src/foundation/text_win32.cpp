#include "foundation/text_win32.h"

#include <windows.h>

namespace keypad {

namespace {

constexpr UINT kGb18030 = 54936;
constexpr UINT kGbk = 936;

UINT CodePage() {
  // Fall back to GBK on a system without the GB18030 tables.
  static const UINT page = IsValidCodePage(kGb18030) ? kGb18030 : kGbk;
  return page;
}

}  // namespace

std::wstring Widen(const std::string& gbk) {
  if (gbk.empty()) return {};
  const int n = MultiByteToWideChar(CodePage(), 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CodePage(), 0, gbk.data(), static_cast<int>(gbk.size()), out.data(), n);
  return out;
}

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CodePage(), 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CodePage(), 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

}  // namespace keypad
