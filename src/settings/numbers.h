// The skin number as it is kept in SN.ini ("card"/"pifu").
#pragma once

#include <string>

namespace keypad {

// Reads a stored text as a decimal number. Full-width characters (GBK A3 xx, among
// them the full-width digits and signs) count as their ASCII forms and the ideographic
// space (A1 A1) as a blank; then leading blanks are skipped, an optional sign is taken
// and digits are read up to the first other character. No digits give 0; a number
// beyond 32 bits stops at INT_MAX or INT_MIN instead of overflowing.
int TextToNumber(const std::string& gbk);

// Plain decimal: no leading zeros, a sign only for negative numbers.
std::string NumberToText(int number);

}  // namespace keypad
