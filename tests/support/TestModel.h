/*
 * Gives tests a small model that streams through a block filter and nests, since both constructors
 * bind the child vector to the model's own class ID. A test can set a flag that makes reads report
 * a message.
 */
#pragma once
// A model class for the tests: its label in "Values" and a vector of further test models.
#include "QRBData/BlockFilter.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace QrbTest {

extern const Bo_ns::TQRBClassID kTestModelID;

class TTestModel : public Mpd_ns::TMPObject {
 public:
  TTestModel(Bo_ns::IBlockObject* parent, std::uint32_t id)
      : TMPObject(parent, id, 0, 0), children(&kTestModelID, this, 5, L"Child", 0) {}
  TTestModel(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo* info)
      : TMPObject(parent, info), children(&kTestModelID, this, 5, L"Child", 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TTestModel"; }
  std::wstring GetTypeName() override { return L"Model"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    BeginIO(filter, GetValuesTag(), 1, 0, -1, false);
    filter->DoIOValue(L"Label", GetLabel(), nullptr);
    filter->DoIOUInt32(L"Value", &value);
    // Label and value have already been read at this point, and the children still follow; writing
    // ignores the flag.
    if (failRead && filter->GetDirection() == Bo_ns::BF_DIR_READ)
      filter->AddMessage(1000, L"refused");
    EndIO(filter);
    if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
    Bo_ns::IBlockObject* vector = &children;
    filter->DoIONamedBO(L"&Children", &vector, 5);
  }
  // Copies label and value only: children and failRead stay as they are. A null or foreign source
  // returns false before anything changes.
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override {
    auto* source = dynamic_cast<TTestModel*>(other);
    if (!source) return false;
    GetLabel()->SetText(source->GetLabel()->GetText());
    value = source->value;
    return true;
  }

  Mpd_ns::TMPObjectVec children;
  std::uint32_t value = 0;
  bool failRead = false;
};

// Enters the test model with the broker (once per framework scope).
void RegisterTestModel();

}  // namespace QrbTest
