/*
 * Decides what an edit controller selects while nothing is selected, and remembers selections per
 * context. SaveSelectionInfos keeps the selected indices under the hash of the context's UID, and
 * the load methods find them there until they are cleared. PerformSelect first serves the two
 * actions that name an element by index; otherwise it tries the default or remembered selection
 * and then, with eco_AutoSelect, the default again or the first element that can be shown.
 */
#include "Components/Controls/QRBObjectEditor/AutoSelectFirst.h"

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "QRBData/UID.h"
#include "QRBUtil/CallTrace.h"

namespace Qrbobjedit {

namespace {

std::uint32_t SelectionKeyOf(Bo_ns::IUID* uid) { return uid ? uid->GetHash() : 0; }

}  // namespace

TAutoSelectFirst::TAutoSelectFirst() : data_(std::make_unique<TAutoSelectFirstData>()) {}

TAutoSelectFirst::~TAutoSelectFirst() = default;

std::int32_t TAutoSelectFirst::FindSelectable(TQRBEditControllerBase* controller,
                                              std::int32_t start, std::int32_t& lower,
                                              std::int32_t& upper, std::int32_t& step) {
  // A step of 0 would never leave the range, so it counts as nothing found.
  if (!controller || step == 0) return -1;
  // lower is included and upper is not; the sign of step gives the direction.
  for (std::int32_t index = start; lower <= index && index < upper; index += step) {
    // The qualified name calls the base class's own version even where a subclass overrides it.
    Bo_ns::IQRBEditObject* element =
        controller->TQRBEditControllerBase::GetElementAt(nullptr, static_cast<std::uint32_t>(index));
    if (element && controller->CanShowElement(element)) return index;
  }
  return -1;
}

void TAutoSelectFirst::PerformSelect(TQRBEditControllerBase* controller, const TECIndexSet* indices,
                                     std::uint32_t& actionID) {
  Qrbinfo_ns::TQRBFI trace(L"TAutoSelectFirst::PerformSelect");
  if (!controller) return;
  const std::uint8_t mode = controller->GetEditMode();
  if (mode != cmEdit && mode != cmRestore && mode != cmWakeUp) return;
  if (controller->GetSelectedCount() != 0) return;
  const auto count = static_cast<std::int32_t>(controller->GetElementCount(nullptr, false, false));
  const std::int32_t first =
      indices && !indices->empty() ? static_cast<std::int32_t>(*indices->begin()) : 0;
  if (actionID == 7 && count > 0) {
    std::int32_t i = first, lower = 0, upper = count, forward = 1, backward = -1;
    if (i < 0) i = FindSelectable(controller, 0, lower, upper, forward);
    // An index past the end goes to the nearest showable element before it: index 5 of 5 elements
    // searches from 4 downwards. An index in range is used as it is.
    if (i >= count) i = FindSelectable(controller, count - 1, lower, upper, backward);
    // No element can be shown, so nothing stays selected.
    if (i == -1) controller->ClearSelection(true);
    else controller->Select(controller->TQRBEditControllerBase::GetElementAt(nullptr, static_cast<std::uint32_t>(i)), true);
    return;
  }
  if (actionID == 1) {
    controller->Select(controller->TQRBEditControllerBase::GetElementAt(nullptr, static_cast<std::uint32_t>(first)), true);
    return;
  }
  if (controller->GetSelectedCount() != 0 || count <= 0) return;
  TECIndexSet selection;
  if (mode == cmRestore || mode == cmWakeUp) {
    // cmRestore prefers the default selection and falls back to the remembered one; cmWakeUp goes
    // straight to the remembered one.
    if (mode == cmRestore && controller->GetDefaultSelection(selection, true) && !selection.empty())
      controller->SelectIndices(selection, true, false);
    else if (LoadSelectionInfosByUID(&controller->GetContextUID(), selection))
      controller->SelectIndices(selection, true, false);
  }
  // Asked again, because the indices just passed on may have selected nothing.
  if (controller->GetSelectedCount() != 0 || !controller->GetOptions().Contains(eco_AutoSelect))
    return;
  selection.clear();
  if (!controller->GetDefaultSelection(selection, true) || selection.empty()) {
    // The failed call may have left indices behind.
    selection.clear();
    const std::uint32_t all = controller->GetElementCount(nullptr, true, false);
    for (std::uint32_t i = 0; i < all; ++i) {
      Bo_ns::IQRBEditObject* element = controller->TQRBEditControllerBase::GetElementAt(nullptr, i);
      if (element && controller->CanShowElement(element)) {
        selection.insert(i);
        break;
      }
    }
  }
  if (!selection.empty()) controller->SelectIndices(selection, true, false);
}

void TAutoSelectFirst::SaveSelectionInfos(TQRBEditControllerBase* controller) {
  if (!controller || !controller->GetContext()) return;
  Bo_ns::TUID uid;
  controller->GetContext()->GetUIDAsTUID(&uid);
  const std::uint32_t key = SelectionKeyOf(&uid);
  TECIndexSet indices;
  // Without indices to store, the old entry goes too, so that a later load does not bring back an
  // outdated selection.
  if (controller->GetSelectionIndices(indices)) data_->selections[key] = std::move(indices);
  else data_->selections.erase(key);
}

bool TAutoSelectFirst::LoadSelectionInfos(TQRBEditControllerBase* controller, TECIndexSet& indices) {
  if (!controller || !controller->GetContext()) return false;
  Bo_ns::TUID uid;
  controller->GetContext()->GetUIDAsTUID(&uid);
  return LoadSelectionInfosByUID(&uid, indices);
}

void TAutoSelectFirst::ClearSelectionInfos() { data_->selections.clear(); }

bool TAutoSelectFirst::LoadSelectionInfosByUID(Bo_ns::IUID* uid, TECIndexSet& indices) {
  auto it = data_->selections.find(SelectionKeyOf(uid));
  if (it == data_->selections.end()) return false;
  // A copy, so the entry can be loaded again; when none is found, indices is left untouched.
  indices = it->second;
  return true;
}

}  // namespace Qrbobjedit
