/*
 * Drives refills through a nesting depth: the bracket that takes it from 0 to 1 clears the view,
 * and the one that closes at 1 fills it. The view options only decide the control's visibility
 * here, through a hook that subclasses can replace. Key handling and selection messages go through
 * the controller pointer, which ReleaseController can set to null, so the methods that use it test
 * it first.
 */
#include "Components/Controls/QRBVisualizers/VisualizerBase.h"

#include <QWidget>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

TVisualizerBase::TVisualizerBase(TQRBEditControllerBase* controller) : controller_(controller) {}

TVisualizerBase::~TVisualizerBase() {
  controller_ = nullptr;
  viewOptions_ = 0;
  updateDepth_ = -1;
}

void TVisualizerBase::SetViewOptions(std::uint32_t options) {
  const std::uint32_t old = viewOptions_;
  viewOptions_ = options;
  // The new value is stored before the hook runs, so GetViewOptions already returns it there.
  // Setting the same value again does nothing.
  if (options != old) OnViewOptionsChanged(options, old);
}

void TVisualizerBase::OnViewOptionsChanged(std::uint32_t newOptions, std::uint32_t) {
  if (QWidget* control = ControlWidget()) control->setVisible((newOptions & kViewShown) != 0);
}

void TVisualizerBase::UpdateView(TQRBEditControllerBase* controller) {
  // Inside an open bracket nothing is done here, because the outermost EndUpdateView fills the
  // view anyway.
  if (updateDepth_ != 0) return;
  // The bracket is closed also when opening it throws; a fill that throws at its close leaves
  // the bracket closed too, and its exception reaches the caller.
  try {
    BeginUpdateView(controller);
  } catch (...) {
    EndUpdateView(controller);
    throw;
  }
  EndUpdateView(controller);
}

void TVisualizerBase::BeginUpdateView(TQRBEditControllerBase* controller) {
  if (++updateDepth_ == 1) DoClearView(controller);
}

void TVisualizerBase::EndUpdateView(TQRBEditControllerBase* controller) {
  // The depth drops only after the fill, even when the fill throws. Until then it is still 1, so
  // an UpdateView called from the fill returns at once. The test above 0 keeps an unmatched end
  // from taking the depth negative.
  struct Leaver {
    std::int32_t& depth;
    ~Leaver() {
      if (depth > 0) --depth;
    }
  } leaver{updateDepth_};
  if (updateDepth_ == 1) DoEndUpdateView(controller);
}

std::uint32_t TVisualizerBase::GetElementCount() {
  if (updateDepth_ > 0) Qrbinfo_ns::InfoFormatter().Flush();
  return DoGetElementCount();
}

std::uint32_t TVisualizerBase::DoGetElementCount() {
  return controller_ ? controller_->GetElementCount(nullptr, false, false) : 0;
}

std::wstring TVisualizerBase::GetName() {
  const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this));
  if (!controller_) return Platform::FormatW(L"GUI-VIS(0x%08X)", address);
  return Platform::FormatW(L"GUI-VIS(0x%08X) - %s)", address, controller_->GetName().c_str());
}

void TVisualizerBase::SendSelection() {
  Bo_ns::TListObject* entry = controller_ ? controller_->GetSelectedLO() : nullptr;
  if (!entry) return;
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgSelectionAnnounced,
                            reinterpret_cast<Platform::WParam>(controller_),
                            reinterpret_cast<Platform::LParam>(controller_->GetBO(entry)));
}

void TVisualizerBase::NotifySelection(void*) {
  if (controller_ && controller_->GetSelectionAnnouncement()) SendSelection();
}

bool TVisualizerBase::HandleKeyDown(void*, std::uint16_t key, std::uint32_t) {
  if (key == 46) {
    if (controller_ && controller_->IsActionEnabled(50) && controller_->IsActionEnabled(7)) {
      // controller_ can become null while the action runs, so the lock and the call use a copy and
      // the member is tested again afterwards.
      TQRBEditControllerBase* controller = controller_;
      {
        TECGUILockScope lock(*controller);
        controller->ExecuteAction(7, nullptr);
      }
      if (controller_ && controller_->GetSelectedCount() > 0) SendSelection();
    }
    return true;
  }
  if (key == 27) {
    if (controller_ && controller_->GetSelectedCount() > 0 && controller_->IsActionEnabled(51)) {
      TECGUILockScope lock(*controller_);
      controller_->ClearSelection(true);
    }
    return true;
  }
  return false;
}

}  // namespace Qrbobjedit
