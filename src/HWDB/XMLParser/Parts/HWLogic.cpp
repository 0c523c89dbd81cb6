#include "HWDB/XMLParser/Parts/HWLogic.h"

#include <iterator>
#include <utility>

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
  static const Bo_ns::TQRBClassDescriptions table(this, this, &MakeDescriptions);
  // The label and the word: the port holds them until its table is first used.
  static const THWPlainFields fields(table);
  AddClassFields(table, fields);
}

std::vector<Bo_ns::TQRBPropertyInfoTypesEx> THWLogic::MakeDescriptions(void* object) {
  auto* logic = static_cast<THWLogic*>(object);
  const Bo_ns::tacc lowBits(1, 1, Bo_ns::TQRBChangeCallback{&KeepLowBits, logic});
  const Bo_ns::tacc typeAccess(1, 1, Bo_ns::TQRBChangeCallback{&TypeChanging, logic});
  std::uint32_t* word = &logic->logicWord_;
  Bo_ns::TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Label", &Bo_ns::ttypString127, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"Assoc", Bo_ns::ttypUInt32, Bo_ns::tstor(word, 0, 16), lowBits, &Bo_ns::tpresPlain},
      {L"FixedLabel", Bo_ns::ttypUInt32, Bo_ns::tstor(word, 22, 1), lowBits, &Bo_ns::tpresPlain},
      {L"Direction", Bo_ns::ttypUInt32, Bo_ns::tstor(word, 23, 1), lowBits, &Bo_ns::tpresPlain},
      {L"Type", Bo_ns::ttypUInt32, Bo_ns::tstor(word, 24, 8), typeAccess, &Bo_ns::tpresPlain}};
  std::vector<Bo_ns::TQRBPropertyInfoTypesEx> made;
  made.reserve(std::size(descriptions));
  for (Bo_ns::TQRBPropertyInfoTypesEx& description : descriptions)
    made.push_back(std::move(description));
  return made;
}

std::wstring THWLogic::GetClassName() { return GetPropertyValueText(L"Label", 0, L""); }

void THWLogic::ImportXML(IHWInfo* context, xmlNode* node) {
  const THWAttributeReader read(context, node, *this);
  read.Number(L"Type", L"Type", 0, L"LogicType");
  read.Number(L"Assoc", L"Assoc", 0);
  read.TextTo(L"Label", L"name");
}

}  // namespace Hwinfo_ns
