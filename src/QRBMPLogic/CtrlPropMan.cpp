/*
 * Provides two edit controllers, one that lists its context object as a single row and one for
 * vectors, and enters a creation function for each with the controller factory during static
 * initialisation. The single-object controller works in two steps: InitContext caches the context
 * as a project object, and FillChildList builds the row from that cached pointer, so the list
 * stays empty until InitContext has run. The vector controller leaves the listing to its base
 * class and supplies the row text.
 */
#include "QRBMPLogic/CtrlPropMan.h"

#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kActionMultiSelect = 52;

TQRBEditControllerBase* CreatePropMan(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerPropMan(container, init);
}

TQRBEditControllerBase* CreatePropManVec(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerPropManVec(container, init);
}

const bool propManRegistered = RegisterPropManControllers();

}  // namespace

bool RegisterPropManControllers() {
  // Both results are stored before they are combined, so a failed first registration does not keep
  // the second from being tried.
  const bool single = RegisterControllerClass(kCtrlTypePropMan, &CreatePropMan);
  const bool vector = RegisterControllerClass(kCtrlTypePropManVec, &CreatePropManVec);
  return single && vector;
}

TEditControllerPropMan::TEditControllerPropMan(IQRBEC_Container* container,
                                               TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)propManRegistered;
}

TEditControllerPropMan::~TEditControllerPropMan() = default;

bool TEditControllerPropMan::IsActionEnabled(std::uint32_t actionID,
                                             TQRBEditCtrlDragObject* parameters) {
  if (actionID == kActionMultiSelect) return multiSelect_;
  return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
}

bool TEditControllerPropMan::InitContext(TQRBEditControllerBase*) {
  // The cast gives null for no context or one that is not a project object. Going from an object
  // to null therefore counts as a change, while null on the first call does not.
  auto* object = dynamic_cast<Mpd_ns::IMPObject*>(GetContext());
  const bool changed = object != contextObject_;
  contextObject_ = object;
  return changed;
}

void TEditControllerPropMan::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*,
                                           std::uint16_t) {
  if (!list || !GetContext() || !contextObject_) return;
  Bo_ns::IQRBEditObject* edit = contextObject_->AsEO();
  Bo_ns::IBlockObject* block = contextObject_->AsBO();
  if (!edit) return;
  // The row must be added first, because Last() then refers to it. Its value is the block's ID, or
  // 0 without a block part.
  list->Add(Bo_ns::TListObject(edit));
  list->Last().SetValue(block ? static_cast<std::int32_t>(block->GetID()) : 0);
  const std::wstring caption = edit->GetName();
  list->Last().SetCaption(caption.c_str());
  list->Last().SetSubValue(0);
}

TEditControllerPropManVec::TEditControllerPropManVec(IQRBEC_Container* container,
                                                     TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {}

TEditControllerPropManVec::~TEditControllerPropManVec() = default;

bool TEditControllerPropManVec::IsActionEnabled(std::uint32_t actionID,
                                                TQRBEditCtrlDragObject* parameters) {
  if (actionID == kActionMultiSelect) return false;
  return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
}

std::wstring TEditControllerPropManVec::GetElementText(Bo_ns::IQRBEditObject* element,
                                                       std::int32_t column) {
  if (column != 0 || !element) return std::wstring();
  return element->GetName();
}

}  // namespace Qrbobjedit
