#include "QRBMPData/Panel/FaderEncoder.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {
const wchar_t* const kFaderEncoderValues[] = {L"Function", L"Bus", L"Options"};
}

IQRBClass* CreateFaderEncoder(IBlockObject* parent, TQRBClassInfo*&) {
  return new TFaderEncoder(parent);
}

TFaderEncoder::TFaderEncoder(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TFaderEncoder);
  SetUniqueNamePrefix(L"FADERENCODER");
  TQRBPropertyInfoTypesEx d[] = {
      {L"Function", ttypUInt16, tstorValue, taccReadWrite, &tpresPlain},
      {L"Bus", ttypUInt8, tstorValue, taccReadWrite, &tpresPlain},
      {L"Options", ttypUInt32, tstorValue, taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TFaderEncoder::~TFaderEncoder() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TFaderEncoder::DoIOObject(TBlockFilter* filter) { filter->DoIOProperties(this); }

bool TFaderEncoder::CopyFaderEncoder(IFaderEncoder* other) {
  IMPObject* source = other ? other->AsFaderEncoderMPO() : nullptr;
  if (!source || source == static_cast<IMPObject*>(this)) return false;
  for (const wchar_t* name : kFaderEncoderValues)
    SetPropertyUInt32(name, source->AsPM()->GetPropertyUInt32(name, false));
  return true;
}

}  // namespace Mpd_ns
