/*
 * Builds projects of a chosen size from objects whose content is small and predictable.
 * RegisterDeviceStandIn() comes first, because AddStandInDevices() has the project's vector create
 * the devices through the class broker. Writing and reading share one path: each DoIOObject()
 * names its values, and the device then passes its object vector to the same filter.
 */
#pragma once
// A stand-in network device for whole-project tests and benchmarks: a label, a number and a
// list of plain objects, each with a label and a value. Registered under the network-device
// class, so a project writes and reads it like a real device.
#include <cstdint>
#include <string>

#include "QRBData/BlockFilter.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"

namespace QrbTest {

// The class ID under which the broker creates the objects in a device's vector.
inline const Bo_ns::TQRBClassID kStandInObjectID = Bo_ns::MakeClassID(
    0x5A1E0030, 0x0001, 0x4001, {0x80, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01});

class TStandInObject : public Mpd_ns::TMPObject {
 public:
  TStandInObject(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo* info)
      : TMPObject(parent, info) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TStandInObject"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    BeginIO(filter, GetValuesTag(), 1, 0, -1, false);
    filter->DoIOValue(L"Label", GetLabel(), nullptr);
    filter->DoIOUInt32(L"Value", &value);
    EndIO(filter);
  }
  std::uint32_t value = 0;
};

class TStandInDevice : public Mpd_ns::TMPObject {
 public:
  TStandInDevice(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo* info)
      : TMPObject(parent, info), objects(&kStandInObjectID, this, 5, L"Object", 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TStandInDevice"; }
  // The device's own values stand between BeginIO() and EndIO(); the vector follows as a block of
  // its own. The 5 is the ID the constructor gave the vector.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    BeginIO(filter, GetValuesTag(), 1, 0, -1, false);
    filter->DoIOValue(L"Label", GetLabel(), nullptr);
    filter->DoIOUInt32(L"Number", &number);
    EndIO(filter);
    Bo_ns::IBlockObject* vector = &objects;
    filter->DoIONamedBO(L"&Objects", &vector, 5);
  }
  Mpd_ns::TMPObjectVec objects;
  std::uint32_t number = 0;
};

inline void RegisterDeviceStandIn() {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  // Both checks let a test register repeatedly. A network-device class registered earlier stays,
  // and AddStandInDevices() then stops at its first cast.
  if (!broker->IsRegistered(&kStandInObjectID))
    broker->Register(
        &kStandInObjectID,
        [](Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info) -> Bo_ns::IQRBClass* {
          return new TStandInObject(parent, info);
        },
        "QrbTest::TStandInObject");
  if (!broker->IsRegistered(&Mpd_ns::CLSID_TNetDevice))
    broker->Register(
        &Mpd_ns::CLSID_TNetDevice,
        [](Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info) -> Bo_ns::IQRBClass* {
          return new TStandInDevice(parent, info);
        },
        "QrbTest::TStandInDevice");
}

// Adds count stand-in devices of objectsPerDevice objects each to the project.
inline void AddStandInDevices(Mpd_ns::IMPProject& project, std::uint32_t count,
                              std::uint32_t objectsPerDevice) {
  for (std::uint32_t d = 0; d < count; ++d) {
    auto* device = dynamic_cast<TStandInDevice*>(project.GetNetDevices()->InsertNewObject(-1));
    // Stops at the first object of another class; what was added until then stays in the project.
    if (!device) return;
    device->SetID(d + 1, 0);
    device->number = d + 1;
    device->GetLabel()->SetText(L"Stage rack " + std::to_wstring(d + 1));
    for (std::uint32_t o = 0; o < objectsPerDevice; ++o) {
      auto* object = dynamic_cast<TStandInObject*>(device->objects.InsertNewObject(-1));
      if (!object) return;
      object->SetID(o + 1, 0);
      // Encodes the place: the third device's eighth object gets 200007. Values are distinct up to
      // 100000 objects per device.
      object->value = d * 100000 + o;
      object->GetLabel()->SetText(L"Fader " + std::to_wstring(o + 1));
    }
  }
}

}  // namespace QrbTest
