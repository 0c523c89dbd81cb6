#include "HWDB/XMLParser/Parts/HWLogic.h"

#include <iterator>

#include "HWDB/XMLParser/Parts/HWAttributeReader.h"
#include "HWDB/XMLParser/Parts/HWBitFields.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Hwinfo_ns {

namespace {

// Whoever sets the type sets the two flags that follow from it. This runs before the change,
// so that setting the type it already has (0 on a new port) sets the flags too.
void TypeChanging(void* object, Bo_ns::IQRBProperty* property,
                  const Bo_ns::TQRBPropertyData& oldValue, Bo_ns::TQRBPropertyData& newValue,
                  int eventKind) {
  KeepLowBits(object, property, oldValue, newValue, eventKind);
  auto* logic = static_cast<THWLogic*>(object);
  const std::uint32_t type = newValue.ToUInt32();
  logic->SetPropertyBool(L"Direction", type == 0 || type == 0x80);
  logic->SetPropertyBool(L"FixedLabel", type == 0x1D);
}

}  // namespace

THWLogic::THWLogic(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
  const Bo_ns::tacc lowBits(1, 1, Bo_ns::TQRBChangeCallback{&KeepLowBits, this});
  const Bo_ns::tacc typeAccess(1, 1, Bo_ns::TQRBChangeCallback{&TypeChanging, this});
  Bo_ns::TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Label", &Bo_ns::ttypString127, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"Assoc", Bo_ns::ttypUInt32, Bo_ns::tstor(&logicWord_, 0, 16), lowBits, &Bo_ns::tpresPlain},
      {L"FixedLabel", Bo_ns::ttypUInt32, Bo_ns::tstor(&logicWord_, 22, 1), lowBits,
       &Bo_ns::tpresPlain},
      {L"Direction", Bo_ns::ttypUInt32, Bo_ns::tstor(&logicWord_, 23, 1), lowBits,
       &Bo_ns::tpresPlain},
      {L"Type", Bo_ns::ttypUInt32, Bo_ns::tstor(&logicWord_, 24, 8), typeAccess,
       &Bo_ns::tpresPlain}};
  AddFixedDescriptions(descriptions, std::size(descriptions));
}

std::wstring THWLogic::GetClassName() { return GetPropertyValueText(L"Label", 0, L""); }

void THWLogic::ImportXML(IHWInfo* context, xmlNode* node) {
  const THWAttributeReader read(context, node, *this);
  read.Number(L"Type", L"Type", 0, L"LogicType");
  read.Number(L"Assoc", L"Assoc", 0);
  read.TextTo(L"Label", L"name");
}

}  // namespace Hwinfo_ns
