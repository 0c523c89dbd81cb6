/*
 * Holds action records and reports only real changes of them: a setter returns early on an equal
 * value, otherwise stores it and then calls OnChanged with the record. The list owns its records,
 * so a pointer from Add or Find stays valid while the list lives, even when the vector grows.
 */
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"

namespace Qrbobjedit {

void TQRBECAction::SetVisible(bool visible) {
  if (visible == Visible) return;
  Visible = visible;
  if (OnChanged) OnChanged(this);
}

void TQRBECAction::SetEnabled(bool enabled) {
  if (enabled == Enabled) return;
  Enabled = enabled;
  if (OnChanged) OnChanged(this);
}

void TQRBECAction::SetCaption(const std::wstring& caption) {
  if (caption == Caption) return;
  Caption = caption;
  if (OnChanged) OnChanged(this);
}

void TQRBECAction::SetChecked(bool checked) {
  if (checked == Checked) return;
  Checked = checked;
  if (OnChanged) OnChanged(this);
}

TQRBECAction* TQRBECActionList::Add(const std::wstring& name, const std::wstring& caption) {
  actions_.push_back(std::make_unique<TQRBECAction>());
  TQRBECAction* action = actions_.back().get();
  action->Name = name;
  action->Caption = caption;
  return action;
}

TQRBECAction* TQRBECActionList::Find(std::uint32_t tag) const {
  for (const auto& action : actions_)
    if (action->Tag == tag) return action.get();
  return nullptr;
}

void TQRBECActionList::Update() {
  if (!OnUpdate) return;
  // The size is read again each round, so a record that OnUpdate adds is visited too.
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    bool handled = false;
    OnUpdate(actions_[i].get(), handled);
  }
}

}  // namespace Qrbobjedit
