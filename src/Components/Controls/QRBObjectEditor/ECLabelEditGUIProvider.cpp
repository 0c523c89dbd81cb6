/*
 * Carries a rename from a bound edit to the controller. SetControl finds the binding, the key
 * events set the modified flag, and Apply acts only while that flag is set, so leaving an
 * untouched edit renames nothing. Enter and loss of focus both end in Apply. The controller and
 * the filter are borrowed, while the binding is owned and let go in SetControl, which the
 * destructor also uses.
 */
#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"

#include <algorithm>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/CharFilter.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

// A local static is built on first use, so a binder may register during the static initialisation
// of another source file.
std::vector<TLabelEditBinder>& Binders() {
  static std::vector<TLabelEditBinder> binders;
  return binders;
}

constexpr wchar_t kCtrlV = 22;
constexpr wchar_t kCtrlX = 24;

}  // namespace

void RegisterLabelEditBinder(TLabelEditBinder binder) {
  auto& binders = Binders();
  if (binder && std::find(binders.begin(), binders.end(), binder) == binders.end())
    binders.push_back(binder);
}

void UnregisterLabelEditBinder(TLabelEditBinder binder) {
  auto& binders = Binders();
  binders.erase(std::remove(binders.begin(), binders.end(), binder), binders.end());
}

TECLabelEditGUIProvider::TECLabelEditGUIProvider(TQRBEditControllerBase* controller)
    : controller_(controller) {}

TECLabelEditGUIProvider::~TECLabelEditGUIProvider() { SetControl(nullptr); }

ILabelEditControl* TECLabelEditGUIProvider::SetControl(void* control) {
  // Binding the same control again keeps the binding and any text not yet applied.
  if (control == control_) return edit_.get();
  if (edit_) {
    edit_->Unbind();
    edit_.reset();
    // Set directly, as there is no edit left to recolour; a change not yet applied is dropped with
    // the old binding.
    modified_ = false;
  }
  control_ = control;
  if (control)
    for (TLabelEditBinder binder : Binders())
      if (ILabelEditControl* edit = binder(this, control)) {
        // The first binder in registration order that accepts the control wins, and the provider
        // owns what it returns.
        edit_.reset(edit);
        break;
      }
  return edit_.get();
}

void TECLabelEditGUIProvider::SetCharFilter(const Bo_ns::ICharFilter* filter) {
  filter_ = filter;
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x20005, L"Installed Char Input Filter '%s' for EC(%s)", filter ? filter->GetName() : L"UNKNOWN",
      controller_ ? controller_->GetDiagName().c_str() : L"UNKNOWN");
}

void TECLabelEditGUIProvider::SetModified(bool modified) {
  if (modified == modified_) return;
  modified_ = modified;
  if (edit_) edit_->ShowModified(modified);
}

void TECLabelEditGUIProvider::OnEnter() {
  if (edit_) savedText_ = edit_->GetText();
}

void TECLabelEditGUIProvider::OnExit() {
  Apply();
  savedText_.clear();
}

void TECLabelEditGUIProvider::OnKeyDown(std::uint16_t& key, bool isEdit) {
  if (!isEdit) {
    key = 0;
    return;
  }
  if (key == kKeyReturn) {
    key = 0;
    Apply();
  } else if (key == kKeyEscape) {
    if (edit_) edit_->SetText(savedText_);
    SetModified(false);
  } else if (key == kKeyDelete || key == 22)
    SetModified(true);
}

void TECLabelEditGUIProvider::OnKeyPress(wchar_t& character, bool control) {
  if (character == kKeyBack) {
    SetModified(true);
    return;
  }
  if (character == kKeyReturn) return;
  // Checked as the label will be set, so a filter of stored texts also keeps typing clean.
  if (filter_ && !filter_->IsValidChar(character, Bo_ns::CF_PURPOSE_SET)) {
    // An invalid character is dropped, but with Ctrl held it passes, so that shortcuts still reach
    // the edit. Of these only paste and cut mark the text as changed.
    if (!control) character = 0;
    else if (character == kCtrlV || character == kCtrlX)
      SetModified(true);
    return;
  }
  SetModified(true);
}

void TECLabelEditGUIProvider::Apply() {
  if (!modified_) return;
  // Cleared before the rename: if the rename takes the focus away, OnExit calls Apply again, and
  // that call returns at the test above.
  SetModified(false);
  if (!edit_ || !controller_) return;
  TQRBEditControllerBase* target = useContextMaster ? controller_->GetContextMaster() : controller_;
  if (!target) return;
  TQRBEditCtrlDragObject* parameters = controller_->CreateActionParams(8, nullptr, true, true);
  std::wstring text = edit_->GetText();
  // Pasted text has not passed the check in OnKeyPress, so the whole text is checked again here
  // and invalid characters become underscores.
  if (filter_ && !filter_->IsValidText(text.c_str(), Bo_ns::CF_PURPOSE_SET))
    filter_->ReplaceInvalid(text, L'_');
  // The handler gets the parameters by reference and may replace them. Without a handler they are
  // reset and the rename runs with null.
  if (OnRename) OnRename(controller_, control_, parameters);
  else if (parameters) {
    parameters->Reset();
    parameters = nullptr;
  }
  target->RenameTo(text, parameters);
}

}  // namespace Qrbobjedit
