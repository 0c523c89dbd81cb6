/*
 * Hands the class broker a factory that builds a TTestModel from class info, under one fixed ID
 * that the model's own child vectors also name.
 */
#include "support/TestModel.h"

namespace QrbTest {

const Bo_ns::TQRBClassID kTestModelID = Bo_ns::MakeClassID(
    0x5A1E0001, 0x0001, 0x4001, {0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x28});

namespace {
Bo_ns::IQRBClass* CreateTestModel(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info) {
  return new TTestModel(parent, info);
}
}  // namespace

void RegisterTestModel() {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  // A repeated call registers nothing.
  if (!broker->IsRegistered(&kTestModelID))
    broker->Register(&kTestModelID, &CreateTestModel, "QrbTest::TTestModel");
}

}  // namespace QrbTest
