#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockValue.h"

#include <map>
#include <memory>
#include <utility>

#include "QRBData/BaseObject.h"
#include "QRBData/BlockValue.h"

namespace Qrbobjedit {

namespace {

using TBlockValuePlace = std::pair<const void*, const void*>;

std::map<TBlockValuePlace, std::unique_ptr<TQRBBlockValueEditObject>>& BlockValueStandIns() {
  static std::map<TBlockValuePlace, std::unique_ptr<TQRBBlockValueEditObject>> standIns;
  return standIns;
}

}  // namespace

// ---- the stand-in of one value

TQRBBlockValueEditObject* TQRBBlockValueEditObject::For(Bo_ns::IBVBaseVector* vector,
                                                        Bo_ns::IBlockValue* value) {
  if (!vector || !value) return nullptr;
  // operator[] inserts an empty slot for an unknown pair, which the next line fills. Asking again
  // for the same pair returns the same pointer, so entries from successive list fills can be
  // matched by address.
  std::unique_ptr<TQRBBlockValueEditObject>& slot = BlockValueStandIns()[{vector, value}];
  if (!slot) slot = std::make_unique<TQRBBlockValueEditObject>(vector, value);
  return slot.get();
}

std::size_t TQRBBlockValueEditObject::Count() { return BlockValueStandIns().size(); }

// The class part starts with a null class info; GetClassInfo asks the value's own class first and
// falls back to this base only when there is none.
TQRBBlockValueEditObject::TQRBBlockValueEditObject(Bo_ns::IBVBaseVector* vector,
                                                   Bo_ns::IBlockValue* value)
    : Bo_ns::IQRBClass(static_cast<Bo_ns::TQRBClassInfo*>(nullptr)),
      vector_(vector),
      vectorObject_(vector ? vector->GetBlockObjectIntf() : nullptr),
      value_(value) {}

TQRBBlockValueEditObject::~TQRBBlockValueEditObject() = default;

Bo_ns::IBlockValue* TQRBBlockValueEditObject::GetValue() const {
  if (!vector_ || !value_) return nullptr;
  // A vector that is no block object any more is not read at all.
  if (vectorObject_ && !Bo_ns::IBlockObject::IsBlockObject(vectorObject_, "TQRBBlockValueEditObject"))
    return nullptr;
  // The search is linear, so each call costs up to the size of the vector; value_ is handed out
  // only after its address has been found among the current elements.
  const std::uint32_t size = vector_->Size();
  for (std::uint32_t i = 0; i < size; ++i)
    if (vector_->GetValueObject(i) == value_) return value_;
  return nullptr;
}

Bo_ns::IQRBClass* TQRBBlockValueEditObject::GetValueClass() const {
  Bo_ns::IBlockValue* value = GetValue();
  return value ? dynamic_cast<Bo_ns::IQRBClass*>(value) : nullptr;
}

std::int32_t TQRBBlockValueEditObject::GetIndex() const {
  if (!GetValue()) return -1;
  const std::uint32_t size = vector_->Size();
  for (std::uint32_t i = 0; i < size; ++i)
    if (vector_->GetValueObject(i) == value_) return static_cast<std::int32_t>(i);
  return -1;
}

std::wstring TQRBBlockValueEditObject::GetName() {
  Bo_ns::IBlockValue* value = GetValue();
  return value ? value->GetAsText(false) : std::wstring();
}

bool TQRBBlockValueEditObject::AssignFrom(Bo_ns::IQRBEditObject* other) {
  auto* source = other ? dynamic_cast<TQRBBlockValueEditObject*>(other) : nullptr;
  if (!source || source == this) return false;
  Bo_ns::IBlockValue* target = GetValue();
  Bo_ns::IBlockValue* from = source->GetValue();
  if (!target || !from) return false;
  // A value with a class part (a logic ID) applies its own rules; a number takes the text.
  Bo_ns::IQRBClass* targetClass = dynamic_cast<Bo_ns::IQRBClass*>(target);
  Bo_ns::IQRBClass* fromClass = dynamic_cast<Bo_ns::IQRBClass*>(from);
  // Both sides need a class part for this path; if just one has it, the value goes across as text.
  if (targetClass && fromClass) return targetClass->Assign(fromClass);
  return target->SetAsText(from->GetAsText(false));
}

bool TQRBBlockValueEditObject::IsLogicRelated() {
  Bo_ns::IBlockValue* value = GetValue();
  auto* edit = value ? dynamic_cast<Bo_ns::IQRBEditObject*>(value) : nullptr;
  return edit && edit->IsLogicRelated();
}

Bo_ns::TQRBClassInfo* TQRBBlockValueEditObject::GetClassInfo() {
  if (Bo_ns::IQRBClass* value = GetValueClass()) return value->GetClassInfo();
  return Bo_ns::IQRBClass::GetClassInfo();
}

bool TQRBBlockValueEditObject::Assign(Bo_ns::IQRBClass* other) {
  auto* source = other ? dynamic_cast<TQRBBlockValueEditObject*>(other) : nullptr;
  if (source) return AssignFrom(source);
  Bo_ns::IQRBClass* value = GetValueClass();
  return value && other && value->Assign(other);
}

// ---- the controller

Bo_ns::IBVBaseVector* TQRBEditControllerBlockValue::GetContextValueVector() {
  Bo_ns::IBlockObject* context = GetContext();
  return context ? dynamic_cast<Bo_ns::IBVBaseVector*>(context) : nullptr;
}

TQRBBlockValueEditObject* TQRBEditControllerBlockValue::ValueElementOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<TQRBBlockValueEditObject*>(element) : nullptr;
}

void TQRBEditControllerBlockValue::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                                 std::uint16_t level) {
  // The list is flat: a request for the children of an entry adds nothing.
  if (!list || (level != 0 && parent)) return;
  Bo_ns::IBVBaseVector* vector = GetContextValueVector();
  if (!vector) return;
  const std::uint32_t size = vector->Size();
  for (std::uint32_t i = 0; i < size; ++i) {
    TQRBBlockValueEditObject* element = TQRBBlockValueEditObject::For(vector, vector->GetValueObject(i));
    if (!element) continue;
    list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBEditObject*>(element)));
    // The entry's number is the position in the vector, not a running count, so a skipped null
    // value leaves a gap: with position 1 null, the entries carry 0 and 2.
    list->Last().SetValue(static_cast<std::int32_t>(i));
  }
}

void TQRBEditControllerBlockValue::InitOptions() {
  TQRBEditControllerBase::InitOptions();
  OptionsRef().Include(eco_SortDescending);
}

bool TQRBEditControllerBlockValue::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                                TQRBEditCtrlDragObject* parameters,
                                                Bo_ns::IQRBEditObject*) {
  if (!IsActionEnabled(1, parameters)) return false;
  Bo_ns::IBVBaseVector* vector = GetContextValueVector();
  // Inserting at Size() appends: a vector of three values gets the new one at position 3.
  Bo_ns::IBlockValue* value = vector ? vector->InsertNewValue(vector->Size()) : nullptr;
  if (!value) return false;
  element = TQRBBlockValueEditObject::For(vector, value);
  return element != nullptr;
}

bool TQRBEditControllerBlockValue::DeleteElementFromContext(TListObjectInfo& entry) {
  Bo_ns::IBVBaseVector* vector = GetContextValueVector();
  TQRBBlockValueEditObject* element =
      entry.listObject ? ValueElementOf(entry.listObject->TryGetEditObject()) : nullptr;
  Bo_ns::IBlockValue* value = element && element->GetVector() == vector ? element->GetValue() : nullptr;
  if (!vector || !value) return false;
  entry.listObject->ReleaseObject();
  return vector->DeleteValue(value);
}

bool TQRBEditControllerBlockValue::QueryActionHandler(std::uint32_t actionID,
                                                      TQRBEditCtrlDragObject*) {
  // The handler may receive a null vector, since the context is passed on without a check.
  if ((actionID != 1 && actionID != 7) || !OnActionHandler) return true;
  return OnActionHandler(this, GetContextValueVector(), actionID);
}

bool TQRBEditControllerBlockValue::DoOnAction(std::uint32_t actionID,
                                              TQRBEditCtrlDragObject* parameters, bool& handled,
                                              bool& refresh) {
  if (!QueryActionHandler(actionID, parameters)) {
    // A refusal is reported as handled with no refresh, and the base controller is not called, so
    // the action does not run there.
    handled = true;
    refresh = false;
    return false;
  }
  return TQRBEditControllerBase::DoOnAction(actionID, parameters, handled, refresh);
}

}  // namespace Qrbobjedit
