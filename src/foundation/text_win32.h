// The program's texts are GBK bytes; windows speak UTF-16. GB18030 (54936) is
// byte-identical to GBK for every GBK character and can also hold what GBK
// cannot, so a name typed with such a character is not turned into "?".
#pragma once

#include <string>

namespace keypad {

std::wstring Widen(const std::string& gbk);
std::string Narrow(const std::wstring& text);

}  // namespace keypad
