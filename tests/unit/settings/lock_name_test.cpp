#include "settings/lock_name.h"

#include <gtest/gtest.h>

#include <string>

namespace keypad {
namespace {

using std::wstring;

// Everything after the namespace: the part the path goes into.
wstring AfterNamespace(const wstring& name) {
  return name.substr(name.find(L'\\') + 1);
}

TEST(SharedObjectName, SameFileMeetsOnOneNameOthersNot) {
  const wstring file = L"C:\\Program Files\\Keypad\\SN.ini";
  const wstring name = SharedObjectName(file, L"lock");
  EXPECT_EQ(name, L"Local\\MirevakKeypad.lock:C:/PROGRAM FILES/KEYPAD/SN.INI");

  struct Case {
    const char* what;
    wstring path, purpose;
    bool same;
  } cases[] = {
      {"other letter case", L"c:\\program files\\keypad\\sn.INI", L"lock", true},
      {"another folder", L"C:\\Program Files\\Keypad2\\SN.ini", L"lock", false},
      {"another drive", L"D:\\Program Files\\Keypad\\SN.ini", L"lock", false},
      {"another object of the same file", file, L"changes", false},
  };
  for (const auto& c : cases) {
    const wstring other = SharedObjectName(c.path, c.purpose);
    EXPECT_EQ(other == name, c.same) << c.what;
    // A backslash after the namespace would name a namespace of its own.
    EXPECT_EQ(AfterNamespace(other).find(L'\\'), wstring::npos) << c.what;
    EXPECT_LE(other.size(), kObjectNameLimit) << c.what;
  }
}

TEST(SharedObjectName, LongPathsAreShortenedButStayApart) {
  const wstring deep = L"\\" + wstring(300, L'x') + L"\\SN.ini";
  const wstring a = SharedObjectName(L"C:" + deep, L"lock");
  const wstring b = SharedObjectName(L"D:" + deep, L"lock");  // differs only in the part cut away
  EXPECT_LE(a.size(), kObjectNameLimit);
  EXPECT_EQ(a.rfind(L"Local\\MirevakKeypad.lock:", 0), 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a, SharedObjectName(L"c:" + deep, L"lock"));
  EXPECT_EQ(AfterNamespace(a).find(L'\\'), wstring::npos);
  // The name keeps the end of the path, for people reading a list of objects.
  EXPECT_EQ(a.substr(a.size() - 7), L"/SN.INI");
}

}  // namespace
}  // namespace keypad
