#include "QRBMPData/Logic/MixerTimer.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/TextBlockFilter.h"
#include "QRBData/XMLClassDef.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Project/MPIDTypes.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The block of the class definition's values, beside the "Values" block (ID 1).
constexpr std::uint32_t kTimerClassValuesBlock = 2;
const wchar_t* const kTimerClassValuesName = L"ClassValues";

// Calls f with every property of the class definition's streamed groups, until it answers false.
template <class F>
void ForEachTimerClassValue(TXMLClassDef* definition, IQRBPropertyManager* manager, F f) {
  if (!definition || !manager) return;
  for (const TXMLPropGroupDef& entry : definition->groups) {
    TXMLPropGroup* group = entry.second;
    if (!group || entry.first == 0 || entry.first > 255 || (group->options & XMLGRP_NOT_STREAMED))
      continue;
    for (std::uint32_t index = 0;; ++index) {
      IQRBProperty* property =
          manager->GetGroupPropertyByIndex(index, static_cast<std::uint16_t>(entry.first));
      if (!property) break;
      if (!f(property)) return;
    }
  }
}

}  // namespace

IQRBClass* CreateMixerTimer(IBlockObject* parent, TQRBClassInfo*&) {
  return new TMixerTimer(parent);
}

TMixerTimer::TMixerTimer(IBlockObject* owner) : TMPXMLObject(owner, 0, 0, 0, L"MixerTimer") {
  SetClassInfo(&CLSID_TMixerTimer, TQRBVarParam());
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  TQRBPropertyInfoTypesEx d[] = {
      {L"Start", LogicIDPropertyType(this, L"Start", 2), tstorValue, taccReadWrite, &tpresPlain},
      {L"Stop", LogicIDPropertyType(this, L"Stop", 2), tstorValue, taccReadWrite, &tpresPlain},
      {L"Reset", LogicIDPropertyType(this, L"Reset", 2), tstorValue, taccReadWrite, &tpresPlain},
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"Options", ttypUInt32, tstor(&options_, 0, 32), taccReadWrite, &tpresPlain},
      {L"TimerMode", ttyp(L"MP5_MIXERTIMERMODES", self, manager), tstor(&options_, 0, 3),
       taccReadWrite, &tpresPlain},
      {L"StopAtZero", ttypUInt32, tstor(&options_, 3, 1), taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  options_ = 0;
  RefreshCachedValues();
}

TMixerTimer::~TMixerTimer() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TMixerTimer::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  for (const wchar_t* name : {L"Start", L"Stop", L"Reset", L"Label", L"Options"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
  DoIOClassValues(filter);
  if (filter->GetDirection() == BF_DIR_READ) RefreshCachedValues();
}

bool TMixerTimer::HoldsClassValues() {
  bool held = false;
  ForEachTimerClassValue(GetClassDef(), this, [&held](IQRBProperty* property) {
    ttyp* type = property->GetType();
    TQRBPropertyData value;
    held = !type || type->GetTypeCode() == VT_USERDEFINED || !property->GetValue(value) ||
           !(value == type->GetDefault());
    return !held;
  });
  return held;
}

void TMixerTimer::ResetClassValues() {
  ForEachTimerClassValue(GetClassDef(), this, [](IQRBProperty* property) {
    ttyp* type = property->GetType();
    if (type && type->GetTypeCode() != VT_USERDEFINED) property->SetValue(type->GetDefault());
    return true;
  });
}

void TMixerTimer::DoIOClassValues(TBlockFilter* filter) {
  const std::int32_t direction = filter->GetDirection();
  const std::int32_t type = filter->GetFilterType();
  const bool stream = type == BF_TYPE_BINARY || type == BF_TYPE_BIG_BINARY ||
                      type == BF_TYPE_BINARY32 || type == BF_TYPE_XML || type == BF_TYPE_JSON;
  if (direction == BF_DIR_CLEAR_VALUES) {
    ResetClassValues();
    return;
  }
  if (direction == BF_DIR_WRITE) {
    // A timer without such values keeps the bytes of its own fields alone.
    if (!HoldsClassValues()) return;
  } else if (direction == BF_DIR_READ) {
    if (stream) {
      auto* text = dynamic_cast<TextBlockFilter*>(filter);
      const bool present = text ? text->HasChildBlock(kTimerClassValuesName)
                                : filter->GetResult() == BF_OK &&
                                      filter->PeekBlockID() == kTimerClassValuesBlock;
      // A stream from before the values, or of a timer without them (an undo's record among
      // them): the values are their defaults.
      if (!present) {
        ResetClassValues();
        return;
      }
    }
  } else {
    return;
  }
  TBlockFilter* block = filter;
  BeginIO(block, kTimerClassValuesName, kTimerClassValuesBlock, 0, -1, false);
  DoIOProperties(block, this);
  EndIO(block);
}

}  // namespace Mpd_ns
