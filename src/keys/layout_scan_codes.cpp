#include "keys/layout_scan_codes.h"

namespace keypad {

std::uint8_t LayoutScanCodes::ScanCodeInFront(int vk) {
  return TableOf(layouts_.InFront())[static_cast<std::uint8_t>(vk)];
}

const LayoutScanCodes::Table& LayoutScanCodes::TableOf(LayoutId layout) {
  auto found = tables_.find(layout);
  if (found == tables_.end()) found = tables_.emplace(layout, AskedOfTheSystem(layout)).first;
  return found->second;
}

LayoutScanCodes::Table LayoutScanCodes::AskedOfTheSystem(LayoutId layout) {
  Table table{};
  for (int vk = 0; vk < static_cast<int>(table.size()); ++vk) {
    table[static_cast<std::size_t>(vk)] = static_cast<std::uint8_t>(layouts_.ScanCode(vk, layout));
  }
  return table;
}

}  // namespace keypad
