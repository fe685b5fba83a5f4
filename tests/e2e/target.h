// The names by which the tests find target.exe's window and its edit box.
#pragma once

namespace e2e_target {

constexpr wchar_t kClass[] = L"KeypadE2ETarget";
constexpr int kEditId = 100;

}  // namespace e2e_target
