#pragma once
// TECLabelEditGUIProvider: turns a text edit into an in-place label editor of a controller. It
// filters the typed characters through an optional character filter, marks the edit while its
// text differs from what was applied, and on Enter or when the focus leaves renames the
// selected elements (action 8); Esc restores the text the edit had when it got the focus.
//
// The edit itself is the GUI side's: a registered binder wraps a control in an ILabelEditControl
// and feeds its focus and key events to the provider.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Bo_ns {
class ICharFilter;
}

namespace Qrbobjedit {

class TQRBEditControllerBase;
class TQRBEditCtrlDragObject;
class TECLabelEditGUIProvider;

// The bound edit as the provider sees it.
class ILabelEditControl {
 public:
  virtual ~ILabelEditControl() = default;
  virtual std::wstring GetText() = 0;
  virtual void SetText(const std::wstring& text) = 0;
  // The modified colour (light green) or the window colour.
  virtual void ShowModified(bool modified) = 0;
  // The provider lets go: the control's own event handling comes back.
  virtual void Unbind() = 0;
};

// Wraps a control in its binding, null when the control is no text edit.
using TLabelEditBinder = ILabelEditControl* (*)(TECLabelEditGUIProvider* provider, void* control);
void RegisterLabelEditBinder(TLabelEditBinder binder);
void UnregisterLabelEditBinder(TLabelEditBinder binder);

// Key codes the provider reacts to.
enum : std::uint16_t { kKeyBack = 8, kKeyReturn = 13, kKeyEscape = 27, kKeyDelete = 46 };

class TECLabelEditGUIProvider {
 public:
  using TRenameEvent =
      std::function<void(TQRBEditControllerBase*, void* control, TQRBEditCtrlDragObject*&)>;

  explicit TECLabelEditGUIProvider(TQRBEditControllerBase* controller);
  ~TECLabelEditGUIProvider();
  TECLabelEditGUIProvider(const TECLabelEditGUIProvider&) = delete;
  TECLabelEditGUIProvider& operator=(const TECLabelEditGUIProvider&) = delete;

  // Binds the control (null unbinds); answers the bound edit, null when it is none.
  ILabelEditControl* SetControl(void* control);
  void* GetControl() const { return control_; }
  ILabelEditControl* GetEdit() const { return edit_.get(); }
  void SetCharFilter(const Bo_ns::ICharFilter* filter);
  const Bo_ns::ICharFilter* GetCharFilter() const { return filter_; }
  bool IsModified() const { return modified_; }

  // The bound edit's events.
  void OnEnter();
  void OnExit();
  // A key swallowed comes back as 0.
  void OnKeyDown(std::uint16_t& key, bool isEdit = true);
  // A dropped character comes back as 0.
  void OnKeyPress(wchar_t& character, bool control);
  // Renames the selection to the edit's text when it was changed.
  void Apply();

  TRenameEvent OnRename;
  bool useContextMaster = false;

 private:
  void SetModified(bool modified);

  TQRBEditControllerBase* controller_;
  void* control_ = nullptr;
  std::unique_ptr<ILabelEditControl> edit_;
  bool modified_ = false;
  const Bo_ns::ICharFilter* filter_ = nullptr;
  std::wstring savedText_;
};

}  // namespace Qrbobjedit
