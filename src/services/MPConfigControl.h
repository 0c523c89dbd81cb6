#pragma once
// What the settings store needs of the windows whose placement it keeps: a control's name,
// bounds, parent and children, alignment, a form's window state, the settings name of an
// enclosing editor frame, and a tree view's header with its columns. The GUI side implements
// these over its widgets; the settings store itself stays free of the toolkit.
#include <cstdint>
#include <string>
#include <vector>

namespace Qrbapp {

// Alignment of a control in its parent, as the toolkit names it.
enum class TControlAlign : std::int32_t {
  None = 0,
  Top = 1,
  Bottom = 2,
  Left = 3,
  Right = 4,
  Client = 5,
  Custom = 6
};

// Window state of a form: 0 normal, 1 minimised, 2 maximised.
enum TWindowState : std::int32_t { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// What a control is, for the walks of the placement operations.
enum class TControlKind : std::int32_t {
  Control,      // any other control
  Form,         // a top-level window with a window state
  Panel,        // a panel (split layouts are made of them)
  EditorFrame,  // an editor frame; its settings name names it in stored settings
  Frame,        // a plain frame; its class name names it
};

class IMPConfigControl {
 public:
  virtual std::wstring GetName() = 0;
  virtual TControlKind GetKind() = 0;
  virtual std::int32_t GetLeft() = 0;
  virtual std::int32_t GetTop() = 0;
  virtual std::int32_t GetWidth() = 0;
  virtual std::int32_t GetHeight() = 0;
  virtual void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                         std::int32_t height) = 0;
  virtual TControlAlign GetAlign() = 0;
  virtual IMPConfigControl* GetParent() = 0;
  // The direct children, in the parent's order.
  virtual std::vector<IMPConfigControl*> GetControls() = 0;
  // Forms only.
  virtual std::int32_t GetWindowState() = 0;
  virtual void SetWindowState(std::int32_t state) = 0;
  // Editor frames: the name of their stored settings (by default their class name); plain
  // frames: their class name.
  virtual std::wstring GetSettingsName() = 0;

 protected:
  ~IMPConfigControl() = default;
};

class IMPConfigTreeView {
 public:
  virtual IMPConfigControl* AsControl() = 0;
  virtual bool IsHeaderVisible() = 0;
  virtual std::int32_t GetColumnCount() = 0;
  virtual std::int32_t GetColumnWidth(std::int32_t column) = 0;
  virtual void SetColumnWidth(std::int32_t column, std::int32_t width) = 0;
  virtual bool IsColumnVisible(std::int32_t column) = 0;
  virtual void SetAutoSizeIndex(std::int32_t column) = 0;
  virtual void SetAutoResize(bool on) = 0;

 protected:
  ~IMPConfigTreeView() = default;
};

// The size of the screen on which windows are kept; the GUI installs its own, headless the
// size stays as set (1920 x 1080 at start).
void SetConfigScreenSize(std::int32_t width, std::int32_t height);
std::int32_t GetConfigScreenWidth();
std::int32_t GetConfigScreenHeight();

}  // namespace Qrbapp
