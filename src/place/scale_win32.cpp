/*
 * Makes the fonts and icons of the keypad's controls and window for a DPI, and holds redraw off
 * around a batch of changes. ControlScale owns every font and icon it makes, and deletes each one
 * once its replacement is in place or when it is destroyed. Attach must come before SetFont or
 * LayOut, because both index the control list it was given. LayOut places each control from the
 * edition's table, sets its font, then reloads the icons, all at the edition's dpi.
 */
#include "place/scale_win32.h"

#include <algorithm>

#include "foundation/dpi_win32.h"
#include "media/app_icon_win32.h"

namespace keypad {

// A font of the control's own, or null where the stock GUI font serves as it
// is (at any DPI but the system's own it is remade at the right height).
HFONT MakeFont(const FontSpec& spec, int dpi) {
  if (spec.stock) return CreateGuiFontForDpi(dpi);
  LOGFONTW lf = {};
  lf.lfHeight = spec.height;
  lf.lfWeight = spec.weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = PROOF_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  return CreateFontIndirectW(&lf);
}

void AllowEveryOwnSize(MINMAXINFO& limits, Size largest) {
  // Only ever raises the system's limit: with a limit of 780 and a largest height of 900 the limit
  // becomes 900, and a limit of 1200 stays 1200.
  limits.ptMaxTrackSize.x = std::max(limits.ptMaxTrackSize.x, static_cast<LONG>(largest.width));
  limits.ptMaxTrackSize.y = std::max(limits.ptMaxTrackSize.y, static_cast<LONG>(largest.height));
}

// Only a visible window is kept, so for a hidden one neither the constructor nor the destructor
// sends WM_SETREDRAW.
RedrawSuspended::RedrawSuspended(HWND window) : window_(IsWindowVisible(window) ? window : nullptr) {
  if (window_) SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
}

RedrawSuspended::~RedrawSuspended() {
  if (!window_) return;
  SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

ControlScale::~ControlScale() {
  for (HFONT font : fonts_) {
    if (font) DeleteObject(font);
  }
  if (big_icon_) DestroyIcon(big_icon_);
  if (small_icon_) DestroyIcon(small_icon_);
}

// Each picked by the system from the five images of the icon.
void ControlScale::LoadIcons(HINSTANCE instance, int dpi) {
  HICON old_big = big_icon_, old_small = small_icon_;
  big_icon_ = LoadAppIcon(instance, SystemMetricForDpi(SM_CXICON, dpi));
  small_icon_ = LoadAppIcon(instance, SystemMetricForDpi(SM_CXSMICON, dpi));
  if (window_) SetIconsOf(window_);
  // The old icons are destroyed only after WM_SETICON has given the window the new ones, so the
  // window never holds a destroyed icon.
  if (old_big) DestroyIcon(old_big);
  if (old_small) DestroyIcon(old_small);
}

void ControlScale::SetIconsOf(HWND window) const {
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon_));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_));
}

void ControlScale::SetFont(size_t index, const Edition& edition) {
  if (fonts_.size() < edition.controls.size()) fonts_.resize(edition.controls.size());
  HFONT old = fonts_[index];
  fonts_[index] = MakeFont(edition.controls[index].font, edition.dpi);
  // A null entry stands for the stock GUI font, which fonts_ does not own and so never deletes.
  HFONT font = fonts_[index] ? fonts_[index] : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW((*controls_)[index], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (old) DeleteObject(old);
}

void ControlScale::LayOut(const Edition& edition) {
  for (size_t i = 0; i < controls_->size(); ++i) {
    const ControlSpec& c = edition.controls[i];
    SetWindowPos((*controls_)[i], nullptr, c.left, c.top, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetFont(i, edition);
  }
  LoadIcons(GetModuleHandleW(nullptr), edition.dpi);
}

}  // namespace keypad
