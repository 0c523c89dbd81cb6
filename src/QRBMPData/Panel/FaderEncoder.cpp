/*
 * Gives typed access to a fader encoder's function, number and hidden layer, which are read and
 * copied by property name. The constructor adds one property in code, IsIndep, which is worked out
 * on each read from the encoder's place in the object tree.
 */
#include "QRBMPData/Panel/FaderEncoder.h"

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The values AssignFrom copies. IsIndep is not among them, as it follows from the encoder's own
// parents.
const wchar_t* const kFaderEncoderValues[] = {L"Function", L"Number", L"HiddenLayer"};

tacc FaderEncoderIsIndepAccess(TFaderEncoder* encoder) {
  // The unary plus turns the lambda into a plain function pointer, which can capture nothing, so
  // the encoder travels as the self argument.
  return tacc(TQRBGetter{+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
                           out = TQRBPropertyData(static_cast<TFaderEncoder*>(self)->IsIndependent());
                           return true;
                         },
                         encoder},
              TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
}

}  // namespace

IQRBClass* CreateFaderEncoder(IBlockObject* parent, TQRBClassInfo*&) {
  return new TFaderEncoder(parent);
}

TFaderEncoder::TFaderEncoder(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"ENCODERTYPE.ETFADERENCODER") {
  SetClassInfo(&CLSID_TFaderEncoder);
  SetUniqueNamePrefix(L"ENCODER");
  const tacc isIndep = FaderEncoderIsIndepAccess(this);
  TQRBPropertyInfoTypesEx d[] = {
      {L"IsIndep", &ttypBool, tstorNone, isIndep, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

// IsIndep's getter holds this encoder as its context, so the property is removed before the
// encoder is gone.
TFaderEncoder::~TFaderEncoder() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

// The parent is the vector and its parent the owner. An owner that is no unit gives false, and so
// does a missing parent.
bool TFaderEncoder::IsIndependent() {
  IBlockObject* vector = GetParent();
  return dynamic_cast<IIOUnit*>(vector ? vector->GetParent() : nullptr) != nullptr;
}

std::wstring TFaderEncoder::GetName() {
  return Platform::FormatW(L"FaderEncoder%d", static_cast<int>(GetID()));
}

std::uint32_t TFaderEncoder::GetFunction() { return GetPropertyUInt32(L"Function"); }

namespace {
// The class stores both as bytes, which the typed getters of other widths refuse.
std::uint16_t FaderEncoderValue(TFaderEncoder& encoder, const wchar_t* name) {
  TQRBPropertyData value;
  // The untyped value is converted whatever its stored width; a property that cannot be read
  // counts as 0.
  return encoder.GetPropertyValue(name, value) ? value.ToUInt16() : 0;
}
}  // namespace

std::uint16_t TFaderEncoder::GetHiddenLayer() { return FaderEncoderValue(*this, L"HiddenLayer"); }

std::uint16_t TFaderEncoder::GetNumber() { return FaderEncoderValue(*this, L"Number"); }

bool TFaderEncoder::AssignFrom(IQRBEditObject* other) {
  auto* encoder = dynamic_cast<TFaderEncoder*>(other);
  if (!encoder || encoder == this) return false;
  for (const wchar_t* name : kFaderEncoderValues) {
    TQRBPropertyData value;
    // A value the other encoder cannot supply leaves this one's unchanged.
    if (encoder->GetPropertyValue(name, value)) SetPropertyValue(name, value);
  }
  return true;
}

}  // namespace Mpd_ns
