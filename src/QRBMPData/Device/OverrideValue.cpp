#include "QRBMPData/Device/OverrideValue.h"

#include <atomic>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/Crc32.h"

namespace Mpd_ns {

using namespace Bo_ns;

std::uint32_t OverrideValueID(const std::wstring& name) {
  // The platform's fixed table, not the user's locale: a stored ID never depends on the machine.
  const std::string bytes = Platform::ToUtf16LE(Platform::ToUpper(name));
  return bytes.empty() ? 0u : Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
}

namespace {

std::atomic<std::uint64_t> overrideValueGeneration{0};

// The override whose properties this thread streams. Its stream holds the overrides' list and
// the override locked, and "BaseValue", which is not stored, would look through the device's
// unit list, a peer of that list that a unit being made holds while it asks the overrides.
thread_local const TOverrideValue* t_streaming = nullptr;

void BumpOverrideValueGeneration() {
  overrideValueGeneration.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace

std::uint64_t OverrideValueGeneration() {
  return overrideValueGeneration.load(std::memory_order_acquire);
}

IQRBClass* CreateOverrideValue(IBlockObject* parent, TQRBClassInfo*&) {
  auto* made = new TOverrideValue(parent);
  made->IQRBClass::SetClassInfo(&CLSID_TOverrideValue);
  return made;
}

TOverrideValue::TOverrideValue(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 2, L"TOverrideValue") {
  BumpOverrideValueGeneration();
  SetClassInfo(&CLSID_TOverrideValue, TQRBVarParam());
  const ttyp value(VT_I4, std::int32_t{0}, std::numeric_limits<std::int32_t>::min(),
                   std::numeric_limits<std::int32_t>::max());
  const tacc labelAccess(1, 1, TQRBChangeCallback{&TOverrideValue::BeforeLabelChange, this},
                         TQRBChangeCallback{&TOverrideValue::AfterLabelChange, this});
  const tacc baseValue(
      TQRBGetter{+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
                   auto* item = static_cast<TOverrideValue*>(self);
                   // No value for the stream: the stream writes none, and the cache stays.
                   if (t_streaming == item) return false;
                   const std::wstring name = item->GetPropertyText(L"Label", nullptr, L"");
                   out = TQRBPropertyData(item->GetConst(name, static_cast<IMPObject*>(item),
                                                             kOverrideNoBaseValue,
                                                             MPO_CONST_NO_OVERRIDE));
                   return true;
                 },
                 this},
      TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", ttypString127, tstorValue, labelAccess, &tpresPlain},
      {L"Value", value, tstorValue, taccReadWrite, &tpresPlain},
      {L"BaseValue", value, tstorNone, baseValue, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TOverrideValue::~TOverrideValue() {
  BumpOverrideValueGeneration();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TOverrideValue::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  {
    struct Streaming {
      explicit Streaming(const TOverrideValue* item) : outer(std::exchange(t_streaming, item)) {}
      ~Streaming() { t_streaming = outer; }
      const TOverrideValue* outer;
    } streaming(this);
    values->DoIOProperties(this);
  }
  EndIO(values);
  // The ID follows the name, also for a file whose stored ID does not.
  if (filter->GetDirection() == BF_DIR_READ)
    SetID(OverrideValueID(GetPropertyText(L"Label", nullptr, L"")), 0);
}

bool TOverrideValue::SetID(std::uint32_t id, int mode) {
  const bool changed = TMPXMLObject::SetID(id, mode);
  BumpOverrideValueGeneration();
  return changed;
}

std::wstring TOverrideValue::GetName() {
  std::wstring text = GetPropertyText(L"Label", nullptr, L"");
  return text.empty() ? GetDefaultName() : text;
}

bool TOverrideValue::SetLabel(const std::wstring& text) {
  const std::wstring before = GetPropertyText(L"Label", nullptr, L"");
  if (before == text) return false;
  if (IUndoManager* undo = GetProjectUndoManager()) undo->SaveObject(this, L"Set", L"Label", text);
  SetPropertyText(L"Label", text);
  return GetPropertyText(L"Label", nullptr, L"") != before;
}

bool TOverrideValue::IsIDTakenBySibling(std::uint32_t id) {
  auto* vector = dynamic_cast<IBOBaseVector*>(TBlockObject::GetParent());
  for (std::uint32_t i = 0; vector && i < vector->Size(); ++i) {
    IBlockObject* other = vector->GetByIndex(i);
    if (other && other != static_cast<IBlockObject*>(this) && other->GetID() == id) return true;
  }
  return false;
}

void TOverrideValue::BeforeLabelChange(void* self, IQRBProperty*, const TQRBPropertyData& oldValue,
                                       TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_BEFORE_CHANGE) return;
  auto* item = static_cast<TOverrideValue*>(self);
  // Two overrides of one device with one ID would leave the device's look-up to chance.
  if (item->IsIDTakenBySibling(OverrideValueID(newValue.GetText())))
    newValue.Assign(oldValue, true);
}

void TOverrideValue::AfterLabelChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                      TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  static_cast<TOverrideValue*>(self)->SetID(OverrideValueID(newValue.GetText()), 0);
}

}  // namespace Mpd_ns
