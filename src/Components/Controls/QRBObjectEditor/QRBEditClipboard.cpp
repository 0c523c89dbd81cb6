/*
 * Holds copied or cut elements as one batch of a single mode and controller kind, together with
 * the context they came from. AddObject starts a new batch when either differs; Changed then moves
 * the tick and drops the remembered paste states. After a cut has been pasted, RemoveCutObjects
 * finds the originals through a temporary controller and deletes them with action 7.
 */
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UID.h"

namespace Qrbobjedit {

namespace {

// The key of a paste target: the CRC-32 of the text of its UID.
std::uint32_t PasteKeyOf(Bo_ns::IBlockObject* target) {
  Bo_ns::TUID uid;
  // Targets without a UID share the key 0 and so one remembered state.
  if (!target || !target->GetUIDAsTUID(&uid)) return 0;
  return uid.GetHash();
}

}  // namespace

TQRBEditClipboard::TQRBEditClipboard(IQRBEditControllerFactory* factory,
                                     IQRBEC_Container* container)
    : container_(container), factory_(factory), objects_(this, L"ClipObjs") {}

TQRBEditClipboard::~TQRBEditClipboard() { objects_.Clear(); }

void TQRBEditClipboard::Clear() {
  objects_.Clear();
  context_ = nullptr;
  // mode_ keeps its value; the reset kind is what makes the next AddObject start a new batch.
  kind_ = kClipboardNoKind;
  Changed();
}

void TQRBEditClipboard::AddObject(IQRBEditController* controller, std::uint32_t mode,
                                  Bo_ns::IQRBEditObject* object) {
  if (!controller) return;
  if (mode != mode_ || controller->GetControllerTypeID() != kind_) {
    Clear();
    mode_ = mode;
    kind_ = controller->GetControllerTypeID();
    // The context is taken only when a batch starts, so later objects of the same mode and kind do
    // not replace it.
    context_ = controller->GetContext();
  }
  if (object && !objects_.ContainsEditObject(object)) {
    Bo_ns::TListObject entry;
    entry.SetEditObject(object, controller->GetOptions().Contains(eco_OwnedObjects));
    objects_.Add(entry);
  }
  Changed();
}

Platform::Guid TQRBEditClipboard::GetClassID() {
  if (objects_.Count() == 0) return Platform::Guid{};
  Bo_ns::IQRBEditObject* first = objects_.GetItem(0).TryGetEditObject();
  auto* classPart = dynamic_cast<Bo_ns::IQRBClass*>(first);
  return classPart && classPart->GetClassInfo() ? *classPart->GetClassInfo()->GetClassID()
                                                : Platform::Guid{};
}

std::wstring TQRBEditClipboard::GetDescription() {
  const std::uint32_t count = objects_.Count();
  if (count == 0) return std::wstring();
  if (count == 1) {
    Bo_ns::IQRBEditObject* only = objects_.GetItem(0).TryGetEditObject();
    return L"\"" + (only ? only->GetName() : std::wstring()) + L"\"";
  }
  return Platform::FormatW(L"(%d Elements)", static_cast<int>(count));
}

void TQRBEditClipboard::RemoveCutObjects(const Bo_ns::TObjectsList& skip) {
  IQRBEditController* created =
      factory_ ? factory_->CreateController(container_, kind_, nullptr) : nullptr;
  auto* controller = dynamic_cast<TQRBEditControllerBase*>(created);
  if (controller) {
    try {
      // A local copy, because Clear() below sets context_ to null before action 7 asks for the
      // context.
      Bo_ns::IBlockObject* context = context_;
      controller->OnGetContext = [context](TQRBEditControllerBase*, TQRBEditControllerBase*,
                                           Bo_ns::IBlockObject*& out) {
        out = context;
        return true;
      };
      controller->SetEditMode(cmEdit);
      controller->ClearSelection(false);
      // All at once: selected one by one, a controller without multi-select keeps the last.
      Bo_ns::TObjectsList selection(this, L"CutObjs");
      for (auto it = objects_.BeginConst(); it != objects_.EndConst(); ++it) {
        Bo_ns::IQRBEditObject* object = it->TryGetEditObject();
        // Elements in skip stay in their old place.
        if (!object || skip.ContainsEditObject(object)) continue;
        if (Bo_ns::IQRBEditObject* element = controller->FindElement(object, nullptr, nullptr))
          selection.Add(Bo_ns::TListObject(element));
      }
      if (selection.Count() > 0) {
        const TECActionIDs supported = controller->GetSupportedActions();
        TECActionIDs multiSelect = supported;
        multiSelect.Include(0x34);
        controller->SetSupportedActions(multiSelect);
        controller->Select(selection, false);
        // The widened set serves the one Select call; action 7 runs with the controller's own set
        // again.
        controller->SetSupportedActions(supported);
      }
      // The clipboard lets go of its references before the elements are deleted; selection is a
      // separate list and still names them.
      Clear();
      if (selection.Count() > 0) controller->ExecuteAction(7, nullptr);
    } catch (...) {
      Changed();
      // The temporary controller is given back before the exception goes on to the caller.
      factory_->ReleaseController(container_, created);
      throw;
    }
  }
  Changed();
  if (created) factory_->ReleaseController(container_, created);
}

void TQRBEditClipboard::ForgetObject(Bo_ns::IQRBEditObject* object) {
  // An owned copy is no reference: it stays.
  if (object && objects_.EraseEditObject(object, false)) Changed();
}

void TQRBEditClipboard::Changed() {
  ++changeTick_;
  pasteStates_.clear();
}

void TQRBEditClipboard::SetPasteState(Bo_ns::IBlockObject* target, std::uint8_t state) {
  if (!target) return;
  pasteStates_[PasteKeyOf(target)] = state;
}

std::uint8_t TQRBEditClipboard::GetPasteState(Bo_ns::IBlockObject* target) {
  if (!target) return 0;
  auto it = pasteStates_.find(PasteKeyOf(target));
  // An unknown target answers 0, just like a remembered state of 0.
  return it == pasteStates_.end() ? 0 : it->second;
}

}  // namespace Qrbobjedit
