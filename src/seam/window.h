// What a handler may do to the main window. Controls are addressed by their
// names (GBK); sizes are outer sizes, positions client coordinates.
#pragma once

#include <string>

#include "foundation/geometry.h"

namespace keypad {

class Window {
 public:
  virtual ~Window() = default;
  virtual std::string Caption(const std::string& control) = 0;
  virtual void SetCaption(const std::string& control, const std::string& text) = 0;
  // A second text each control carries; the code buttons keep their stock code here.
  virtual std::string Tag(const std::string& control) = 0;
  virtual void SetTag(const std::string& control, const std::string& text) = 0;
  virtual bool Checked(const std::string& control) = 0;
  virtual void SetChecked(const std::string& control, bool checked) = 0;
  virtual void ShowControl(const std::string& control, bool show) = 0;
  virtual void MoveControl(const std::string& control, int left, int top) = 0;

  // As the table gives it at the keypad's scale, and as the handlers last set
  // it: the window's own rectangle differs where the system draws its frame
  // at another scale (place/window_frame.h), and it is never read back.
  virtual Size OuterSize() = 0;
  // Each keeps the top-left corner and the other dimension.
  virtual void SetOuterWidth(int width) = 0;
  virtual void SetOuterHeight(int height) = 0;

  // The keypad's size on top of its monitor's scale, in percent. Set, the
  // window is laid out at it with the top-left corner staying (kept on a
  // screen once shown); before the first placing it is only remembered.
  virtual int KeypadSize() = 0;
  virtual void SetKeypadSize(int percent) = 0;

  virtual void SetWindowCaption(const std::string& text) = 0;
  virtual void AddTrayIcon() = 0;
  // A notice that pops up from the tray icon, taking neither the focus nor the
  // foreground (the keystrokes must still reach the terminal). Before the icon
  // is there it waits for it.
  virtual void ShowTrayNotice(const std::string& title, const std::string& text) = 0;
  // Still hidden: the window goes to `place` (its outer top-left corner, in
  // virtual-screen pixels; null: the design place on the primary monitor),
  // takes on the scale of the monitor there, and gets the edition's normal
  // size (height first). Nothing of it is on the screen yet.
  virtual void PlaceForTheFirstTime(const Point* place) = 0;
  // Moved wholly onto a monitor's work area where it is not, topmost, normal
  // show state, shown, then the non-activating style: the end of start-up.
  virtual void ShowForTheFirstTime() = 0;
};

}  // namespace keypad
