/*
 * Lets a test drive code that needs a fitter, a unit or a device with values set directly in
 * public fields. The test fills the fields, and the code under test reaches them through the
 * interface methods: a device hands out the unit and the fitter it was given, and the fitter looks
 * its values up in two maps. Other methods give fixed answers. A device only holds the pointers
 * set on it, so the test must keep their targets alive while the device may hand them out.
 */
#pragma once
// Small stand-ins for model classes the program does not have: a device with overrides, a fitting state and
// a fitter, an I/O unit with a hardware part, and a fitter with resource values and globals.
#include <map>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace QrbTest {

using namespace Mpd_ns;

// A name or ID that is not in the maps gives a default-made TConstValue, and the lookup adds no
// entry for it.
class TFakeFitter : public Hwinfo_ns::IHWFitter {
 public:
  std::map<std::wstring, Hwinfo_ns::TConstValue> resources;
  std::map<std::uint32_t, Hwinfo_ns::TConstValue> globals;
  std::uint32_t lastUnitID = 0;

  Hwinfo_ns::TConstValue GetResourceValue(std::uint32_t unitID, const std::wstring& name,
                                          std::uint32_t) override {
    // Only noted: the lookup goes by name alone, so the same name gives the same value for every
    // unit. A miss is noted too.
    lastUnitID = unitID;
    auto it = resources.find(name);
    return it == resources.end() ? Hwinfo_ns::TConstValue() : it->second;
  }
  Hwinfo_ns::TConstValue GetGlobalConst(std::uint32_t nameID) override {
    auto it = globals.find(nameID);
    return it == globals.end() ? Hwinfo_ns::TConstValue() : it->second;
  }
  Hwinfo_ns::IHWInfo* GetInfo() override { return nullptr; }
  void SetDSRoot(Hwinfo_ns::IHWInfoRoot*) override {}
  void SetName(const std::wstring&) override {}
  std::wstring GetName() override { return std::wstring(); }
  // Reports success but does not keep the callback, so no fitting event comes from this fake.
  bool SetEventHandler(Hwinfo_ns::THWFittingCallback, void*) override { return true; }
};

// A unit that stands alone: it is its own top unit, has no parent and gives null for its
// collections.
class TFakeUnit : public TMPObject, public IIOUnit {
 public:
  TFakeUnit(Bo_ns::IBlockObject* parent, std::uint32_t id) : TMPObject(parent, id, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFakeUnit"; }
  bool IsBeingDeleted() override { return deleting; }
  // The same pair that GetTypeID and GetModeBits give below; change them together, or the unit
  // reports two different parts.
  void GetHWPartNumbers(std::uint32_t& first, std::uint32_t& second) override {
    first = 7440;
    second = 14;
  }
  IMPObject* AsMPO() override { return this; }
  std::wstring GetUnitName() override { return L"Unit"; }
  Bo_ns::IBlockObject* GetTFTAssistant() override { return nullptr; }
  bool HasFader() override { return false; }
  bool SetType(std::uint32_t, std::uint32_t*, Bo_ns::IBlockObject*, std::uint32_t) override {
    return false;
  }
  void HWInfoUpdateHook(std::uint32_t, std::uint32_t, std::uint32_t, TUnitUpdateMap&) override {}
  bool HasReservedID() override { return false; }
  std::uint16_t GetChildId() override { return 0; }
  std::uint16_t GetComponentID() override { return 0; }
  std::uint16_t GetPackageUnitID() override { return 0; }
  IIOUnit* GetPackageUnit() override { return nullptr; }
  Hwinfo_ns::IHWPartInfo* GetPartInfo() override { return nullptr; }
  Hwinfo_ns::IUnitPortManager* AsUnitPortManager() override { return nullptr; }
  // Follows the same flag as IsBeingDeleted, so setting deleting makes the unit busy as well.
  bool GetBusy() override { return deleting; }
  Bo_ns::IBOBaseVector* GetConnections() override { return nullptr; }
  Bo_ns::IBOBaseVector* GetGPIs() override { return nullptr; }
  Bo_ns::IBOBaseVector* GetGPOs() override { return nullptr; }
  Bo_ns::IBOBaseVector* GetChannels() override { return nullptr; }
  Bo_ns::IBlockObject* GetSubUnitIDs() override { return nullptr; }
  Bo_ns::IBlockObject* GetPropertyWords() override { return nullptr; }
  IIOUnit* GetTopUnit() override { return this; }
  IIOUnit* GetParentUnit() override { return nullptr; }
  // Refuses, as SetType does: the type stays 7440 whatever is asked.
  bool SetTypeID(std::uint32_t, const std::uint32_t*, const std::uint32_t*,
                 const std::uint32_t*) override {
    return false;
  }
  bool SetModeBits(std::uint32_t, std::uint32_t) override { return false; }
  Hwinfo_ns::IHWPartMode* GetPartMode() override { return nullptr; }
  std::uint32_t GetTypeID() override { return 7440; }
  std::uint32_t GetModeBits() override { return 14; }
  void ApplyPatches(Hwinfo_ns::IHWPartInfo*, std::uint32_t, std::uint32_t, std::uint16_t,
                    Bo_ns::TObjectsList*) override {}
  Hwinfo_ns::IHWPartCombi* GetSubPartCombi() override { return nullptr; }
  std::wstring GetLabelText() override { return L"Unit"; }
  bool AddSubUnitID(std::uint32_t) override { return false; }
  bool AddComponentID(std::uint32_t) override { return false; }
  bool deleting = false;
};

// A device whose answers the test sets: kind, core type, overrides, fitting and logic exchange.
class TFakeDevice : public TBaseDevice {
 public:
  TFakeDevice(Bo_ns::IBlockObject* parent, std::uint32_t id) : TBaseDevice(parent, id) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFakeDevice"; }

  std::uint32_t GetCoreTypeNumber() override { return hwType; }
  std::uint8_t GetDeviceKind() override { return kind; }
  // A name not in the map gives false and leaves value as the caller had it; the base class is not
  // asked. With overrides[L"RESOURCE.MAX_FADER_CHS"] = 250, asking for that exact name sets value
  // to 250 and gives true.
  bool GetOverrideValue(const std::wstring& name, std::int32_t& value) override {
    auto it = overrides.find(name);
    if (it == overrides.end()) return false;
    value = it->second;
    return true;
  }
  // Just ID 1 finds the core unit, which is null until a test sets it. This override would hide
  // the base class's other GetIOUnit overloads, hence the using line after it.
  IIOUnit* GetIOUnit(std::uint32_t id) override { return id == 1 ? coreUnit : nullptr; }
  using TBaseDevice::GetIOUnit;
  // Stores the result as the new state and returns it. By default the state goes from
  // FITSTATE_NONE to FITSTATE_FITTED at the first call; a later change of fitResult shows only
  // after the next one.
  std::int32_t UpdateHWFitting(bool) override { return fittingState = fitResult; }
  std::int32_t GetFittingState() override { return fittingState; }
  Hwinfo_ns::IHWFitter* GetCurrentFitter() override { return fitter; }
  bool AllowsLogicExchange(bool send) override { return send ? sendsLogic : receivesLogic; }
  // Any number but 0 gives the stub; the number itself goes no further. The stub is a member of
  // the device, so the pointer must not outlive it.
  IIOConfig* GetIOConfig() override { return aes67Streams ? &ioConfig : nullptr; }

  // Every count answers one unit, so that the device sends AES67 streams.
  struct TIOConfigStub : IIOConfig {
    // Gives 1 but adds nothing to the list, so it serves callers that go by the count.
    std::uint32_t ListUnits(std::uint32_t, Bo_ns::TObjectsList&, std::uint8_t) override { return 1; }
    std::uint32_t CountSignalPorts(const TUnitItemIdent&, std::uint32_t, Bo_ns::TObjectsList&,
                                   std::uint8_t) override {
      return 0;
    }
    std::uint32_t ListPortSignals(const TUnitItemIdent&, std::uint32_t,
                                  Bo_ns::TObjectsList&) override {
      return 0;
    }
    IMPObject* AsMPO() override { return nullptr; }
    Bo_ns::IBlockObject* AsBO() override { return nullptr; }
  };

  std::map<std::wstring, std::int32_t> overrides;
  std::uint8_t kind = DEVKIND_NET;
  std::uint32_t hwType = 0;
  std::int32_t fittingState = FITSTATE_NONE;
  std::int32_t fitResult = FITSTATE_FITTED;
  std::uint32_t aes67Streams = 0;
  bool sendsLogic = false;
  bool receivesLogic = false;
  IIOUnit* coreUnit = nullptr;
  Hwinfo_ns::IHWFitter* fitter = nullptr;
  TIOConfigStub ioConfig;
};

}  // namespace QrbTest
