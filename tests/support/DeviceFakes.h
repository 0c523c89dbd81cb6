/*
 * Tests get objects whose answers come from public fields: a case sets a field, runs the code and
 * reads the field back. The logic and pot providers each hold their first ID as a member and
 * compose its value from a device number in the top byte and an address in the low 16 bits. Units,
 * I/O configurations and fitting processors come from the class broker instead, through factories
 * that DeviceFakeClasses registers, so that scope has to stand before a device asks for them.
 * TestDeviceProject then builds devices into a project's vectors. Two static flags, reset by the
 * scope's constructor, steer what the broker-made configuration and fitting processor answer.
 */
#pragma once
// Fakes of the subsystems a device builds on that the program does not have, for tests that
// link QRBMPData:
// logic and pot IDs and their provider blocks, a unit with a part number, an I/O configuration,
// a DSP fitting processor, and a scope that registers the fake classes with the class broker
// under the device's class IDs. Audio IDs and their ranges are the real classes
// (support/AudioRanges.h).
//
//   QrbTest::DeviceFakeClasses classes;          // registers, unregisters at its end
//   QrbTest::TestDeviceProject sample;           // a project with devices in its vectors
//   auto* device = sample.AddDevice(13, 64);     // a mixing core with ID 64
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/RegisteredValues.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPProject.h"

namespace QrbTest {

// ---- logic

class TFakeLogicID : public Bo_ns::TRegisteredValue,
                     public Mpd_ns::ILogicID,
                     public Bo_ns::INamedDataSink {
 public:
  // The provider fake below passes null for owner and registry and value 0, then writes the value
  // itself in Refresh().
  TFakeLogicID(Bo_ns::IBlockObject* owner, Bo_ns::TRegisteredValues* registry, std::uint32_t value,
               std::uint8_t providerType)
      : TRegisteredValue(owner, registry), value(value), providerType(providerType) {}
  Bo_ns::IBlockValue* AsBlockValue() override { return nullptr; }
  Bo_ns::IRegisteredValue* AsRegisteredValue() override { return this; }
  Bo_ns::IQRBClass* AsClass() override { return nullptr; }
  Mpd_ns::IMPProject* GetProject() override { return nullptr; }
  Mpd_ns::IBaseDevice* GetDevice() override { return nullptr; }
  Mpd_ns::IVirtualMixer* GetVirtualMixer() override { return nullptr; }
  // Looks at the whole value, so a device number without an address counts as assigned: 0x40000000
  // is assigned here, while TFakePotID, which tests only the low 16 bits, calls the same value
  // unassigned.
  bool IsAssigned() override { return value != 0; }
  std::uint8_t GetDeviceID() override { return static_cast<std::uint8_t>(value >> 24); }
  // Replaces the top byte only and reports whether anything changed: number 65 on 0x40000005 gives
  // 0x41000005 and true, and the same call again gives false.
  bool SetDeviceID(std::uint8_t number) override {
    const std::uint32_t before = value;
    value = (value & 0x00FFFFFFu) | (static_cast<std::uint32_t>(number) << 24);
    return value != before;
  }
  Mpd_ns::IBaseDevice* GetOwnerDevice() override { return nullptr; }
  // Copies the value alone; providerType and idName stay as they are. A null source clears the
  // value to 0, and the result is true even when nothing changed.
  bool AssignFrom(Mpd_ns::ILogicID* source) override {
    value = source ? source->GetValue() : 0;
    return true;
  }
  // The flank type sits in bits 22 and 23, between device number and address: 0x40C00005 has flank
  // type 3. SetFlankType() refuses, so a test that needs one writes it into value.
  std::uint8_t GetFlankType() override { return static_cast<std::uint8_t>((value >> 22) & 3); }
  bool SetFlankType(std::uint8_t) override { return false; }
  std::uint16_t GetAddress() override { return static_cast<std::uint16_t>(value); }
  // The mask keeps the device number and the flank bits. Unlike TFakePotID::SetAddress(), it
  // answers true even for the address already set.
  bool SetAddress(std::uint16_t address) override {
    value = (value & 0xFFFF0000u) | address;
    return true;
  }
  std::uint32_t GetValue() override { return value; }
  // The value 0x40000005 reads "Logic 64.5", or "Long Logic 64.5" with the device prefix, so a
  // test can tell from the text which form was asked for.
  std::wstring GetDisplayName(bool withDevicePrefix, bool) override {
    return (withDevicePrefix ? std::wstring(L"Long ") : std::wstring()) +
           Platform::FormatW(L"Logic %u.%u", value >> 24, value & 0xFFFF);
  }
  std::wstring GetOwnerText() override { return idName; }
  bool HasProvider() override { return false; }
  Mpd_ns::ILogicProviderID* GetProvider() override { return nullptr; }
  Mpd_ns::IMPObject* GetProviderObject() override { return nullptr; }
  std::uint8_t GetProviderType() override { return providerType; }
  bool IsAcceptedFrom(Mpd_ns::ILogicID*, bool) override { return true; }
  bool Accepts(Mpd_ns::ILogicID*, Mpd_ns::TIDSourceInfo*) override { return true; }
  std::uint32_t GetFlags() override { return 0; }
  bool HasFlag(std::uint32_t) override { return false; }
  bool AddFlags(std::uint32_t) override { return false; }
  // Gives direct access to the field: a write through this pointer goes past the setters and their
  // change results.
  std::uint32_t* GetValueRef() override { return &value; }
  void SetName(const std::wstring& name) override { idName = name; }
  std::wstring GetName() override { return idName; }
  std::wstring GetDataText() override { return GetDisplayName(false, false); }
  int GetDataKind() override { return 4; }

  std::uint32_t value;
  std::uint8_t providerType;
  std::wstring idName = L"Source";
};

// A block of logic addresses; it moves within its allocator's list like the real provider.
class TFakeLogicProvider : public Mpd_ns::ILogicProviderID {
 public:
  // Members are initialised in the order of their declaration, so device gets its number only
  // after first is built. That is why first starts with value 0 and Refresh() fills it in the
  // body: device 64 and base 100 give 0x40000064.
  TFakeLogicProvider(std::uint8_t type, std::uint16_t base, std::uint16_t length,
                     std::uint8_t device = 64)
      : type(type), base(base), length(length), first(nullptr, nullptr, 0, type), device(device) {
    Refresh();
  }
  std::uint16_t GetBase() override { return base; }
  // The sum is cut to 16 bits, so it wraps past 65535 rather than reaching into the device byte of
  // the ID.
  std::uint16_t GetFirstAddress() override { return static_cast<std::uint16_t>(base + offset); }
  std::int32_t GetLength() override { return length; }
  std::uint8_t GetFlag() override { return flag ? 1 : 0; }
  // Points into this provider, so the pointer ends with it.
  Mpd_ns::ILogicID* GetFirstLogicID() override { return &first; }
  Mpd_ns::IMPObject* GetOwner() override { return nullptr; }
  std::uint16_t GetOffset() override { return offset; }
  std::uint8_t GetType() override { return type; }
  bool Reregister() override { return true; }
  // A write through this pointer moves the base but leaves the first ID's value behind until
  // Refresh() runs.
  std::uint16_t* GetBaseRef() override { return &base; }
  bool SetType(std::uint8_t newType) override {
    const bool changed = newType != type;
    type = newType;
    return changed;
  }
  void RemoveLogicIDs() override {}
  std::wstring GetTypeName() override { return Mpd_ns::GetLogicProviderTypeName(type); }
  Mpd_ns::IBaseDevice* GetDevice() override { return nullptr; }
  std::wstring GetText(bool withDevicePrefix) override {
    return first.GetDisplayName(withDevicePrefix, false);
  }
  // True as soon as a test has put an ID into users; nothing in this class fills that list.
  bool IsUsed() override { return !users.empty(); }
  bool SetAllocProvider(Mpd_ns::IAllocProvider*) override { return false; }
  // Moves the first address without touching the base: base 10 with offset 5 starts at 15. No
  // check against other ranges is made.
  bool SetOffset(std::uint16_t newOffset, bool) override {
    offset = newOffset;
    Refresh();
    return true;
  }
  void RelocateLogicIDs(std::uint16_t, std::int32_t) override {}
  Bo_ns::IBlockValue* AsBlockValue() override { return nullptr; }
  void SetBase(std::uint16_t newBase, bool, bool) override {
    base = newBase;
    Refresh();
  }
  // Gives its range up and takes the first free one below the allocator's limit (else stays).
  bool SetLength(std::uint16_t newLength, bool, bool) override {
    // The new length is stored before the search, because the search has to find room for the new
    // size, not the old one.
    length = newLength;
    // Without a list there are no neighbours to avoid, so the base stays and only the length
    // changes.
    if (!allocList) return true;
    Mpd_ns::TLogicProviderIDs others;
    // Leaves this provider out, so that its own present range counts as free and it can stay where
    // it is or grow in place.
    for (Mpd_ns::ILogicProviderID* p : *allocList)
      if (p != this) others.push_back(p);
    // Sorts the copy only; the allocator's list keeps its order.
    Mpd_ns::TLogicProviderID::Sort(others);
    // The variable goes in as the address where the search begins and comes back as the range
    // found. It is taken over as base only on success; the method's result is true either way, so
    // a caller sees a failed search only by the unchanged base.
    std::uint16_t start = 1;
    if (Mpd_ns::TLogicProviderID::FindFreeRange(start, length, limit, others, nullptr))
      base = start;
    Refresh();
    return true;
  }
  // Appends to what the caller already has in ids, whereas TFakePotProvider::CollectPotIDs()
  // empties the list.
  void CollectLogicIDs(std::vector<Mpd_ns::ILogicID*>& ids) override {
    for (Mpd_ns::ILogicID* id : users) ids.push_back(id);
  }
  bool Deduplicate() override {
    // A test announces a duplicate by setting dedupBase, with 0 meaning none. The order works
    // once: with dedupBase 200 the first call moves the base to 200 and returns true, the second
    // returns false and moves nothing.
    if (dedupBase == 0) return false;
    base = dedupBase;
    dedupBase = 0;
    Refresh();
    return true;
  }
  // Composes the first ID's value anew from device, base and offset, dropping flank bits or
  // anything else written there. Device 64, base 10 and offset 5 give 0x4000000F. It has to run
  // after every change of these three, also when a test writes the fields directly.
  void Refresh() { first.value = (static_cast<std::uint32_t>(device) << 24) | GetFirstAddress(); }

  std::uint8_t type;
  std::uint16_t base;
  std::uint16_t length;
  std::uint16_t offset = 0;
  bool flag = false;
  TFakeLogicID first;
  std::uint8_t device;
  // Not owned. The list may hold this provider too, since SetLength() skips its own entry.
  Mpd_ns::TLogicProviderIDs* allocList = nullptr;
  std::int32_t limit = 4000;
  std::uint16_t dedupBase = 0;
  // Not owned; the IDs a test declares as users of this block, in the order CollectLogicIDs()
  // hands them out.
  std::vector<Mpd_ns::ILogicID*> users;
};

// ---- pots

class TFakePotID : public Bo_ns::TRegisteredValue, public Mpd_ns::IPotID {
 public:
  TFakePotID(Bo_ns::IBlockObject* owner, Bo_ns::TRegisteredValues* registry, std::uint32_t value)
      : TRegisteredValue(owner, registry), value(value) {}
  Bo_ns::IBlockValue* AsBlockValue() override { return nullptr; }
  const Bo_ns::IBlockValue* AsBlockValue() const override { return nullptr; }
  Bo_ns::IRegisteredValue* AsRegisteredValue() override { return this; }
  const Bo_ns::IRegisteredValue* AsRegisteredValue() const override { return this; }
  Bo_ns::IQRBClass* AsClass() override { return nullptr; }
  Bo_ns::TQRBEditObject* AsEditObject() override { return nullptr; }
  // Two IDs are equal when their whole values match, device number included; a null ID equals
  // nothing.
  bool IsEqual(Mpd_ns::IPotID* other) override { return other && other->GetValue() == value; }
  Mpd_ns::IBaseDevice* GetDevice() override { return nullptr; }
  Mpd_ns::IVirtualMixer* GetVirtualMixer() override { return nullptr; }
  bool IsAssigned() override { return (value & 0xFFFF) != 0; }
  std::uint8_t GetDeviceID() override { return static_cast<std::uint8_t>(value >> 24); }
  bool SetDeviceID(std::uint8_t number) override {
    const std::uint32_t before = value;
    value = (value & 0x00FFFFFFu) | (static_cast<std::uint32_t>(number) << 24);
    return value != before;
  }
  Mpd_ns::IBaseDevice* GetOwnerDevice() override { return nullptr; }
  std::uint16_t GetAddress() override { return static_cast<std::uint16_t>(value); }
  // Reports a change, not success: setting the address already held returns false.
  bool SetAddress(std::uint16_t address) override {
    const std::uint32_t before = value;
    value = (value & 0xFFFF0000u) | address;
    return value != before;
  }
  std::uint32_t GetValue() override { return value; }
  // Shows the address alone: 0x40000007 reads "Pot 7", so pots with the same address on different
  // devices have the same text.
  std::wstring GetDisplayName(std::uint8_t, bool) override {
    return Platform::FormatW(L"Pot %u", value & 0xFFFF);
  }
  std::wstring GetSourceText() override { return L"Internal"; }
  std::wstring GetPotName(std::uint8_t) override { return L"(none)"; }
  std::wstring GetOwnerText() override { return std::wstring(); }
  bool HasProvider() override { return false; }
  Mpd_ns::IPotProviderID* GetProvider() override { return nullptr; }
  Mpd_ns::IMPObject* GetProviderObject() override { return nullptr; }
  std::uint8_t GetProviderType() override { return providerType; }
  bool IsAcceptedFrom(Mpd_ns::IPotID*) override { return true; }
  bool Accepts(Mpd_ns::IPotID*, Mpd_ns::TIDSourceInfo*) override { return true; }
  Mpd_ns::IEncoder* GetEncoder() override { return nullptr; }
  bool IsModuleChannelOrGlobal() override { return false; }
  std::uint32_t value;
  std::uint8_t providerType = 0;
};

// Counts the repairs an owner of pot providers is asked for.
struct TFixRecorder : Mpd_ns::IFixEncoders {
  // Entries are appended in call order, so a test can compare both which repairs were asked for
  // and their sequence.
  void FixEncoderIDs() override { calls.push_back(L"ids"); }
  void FixEncoderNames() override { calls.push_back(L"names"); }
  std::vector<std::wstring> calls;
};

// A pot provider with a fixed device number and no offset. Unlike the logic fake it has no
// allocator list, so it neither searches for a free range nor moves to one.
class TFakePotProvider : public Mpd_ns::IPotProviderID {
 public:
  // The first ID is built with value 0 and completed in the body, where it takes over the
  // provider's type and device number 64: base 3 gives 0x40000003.
  TFakePotProvider(std::uint8_t type, std::uint16_t base, std::uint16_t length)
      : type(type), base(base), length(length), first(nullptr, nullptr, 0) {
    first.providerType = type;
    first.value = (64u << 24) | base;
  }
  Bo_ns::IQRBClass* AsClass() override { return nullptr; }
  const Bo_ns::IQRBClass* AsClass() const override { return nullptr; }
  std::uint8_t GetType() override { return type; }
  Mpd_ns::IBaseDevice* GetDevice() override { return nullptr; }
  bool SetOffset(std::uint16_t) override { return false; }
  std::uint16_t GetOffset() override { return 0; }
  Mpd_ns::IMPObject* GetOwner() override { return nullptr; }
  std::wstring GetPotName(std::uint8_t) override { return name; }
  std::uint16_t* GetBasePointer() override { return &base; }
  std::uint16_t GetFirstAddress() override { return base; }
  bool Reallocate() override { return false; }
  std::int32_t RemoveFromPotIDs() override { return 0; }
  std::wstring GetTypeName() override { return Mpd_ns::GetPotProviderTypeName(type); }
  std::wstring GetSourceText() override { return L"Internal"; }
  std::wstring GetDisplayName(std::uint8_t, bool) override { return name; }
  // Returns false for the length already set. Length 0 gives the range up, and the base with it:
  // length 8 at base 20 becomes length 0 at base 0.
  bool SetAddrRange(std::uint16_t newLength) override {
    if (newLength == length) return false;
    length = newLength;
    if (newLength == 0) base = 0;
    return true;
  }
  std::uint16_t GetAddrRange() override { return length; }
  Mpd_ns::IPotID* GetFirstPotID() override { return &first; }
  void CollectPotIDs(std::vector<Mpd_ns::IPotID*>& ids) override { ids.clear(); }
  Mpd_ns::IEncoder* GetEncoder() override { return nullptr; }
  Mpd_ns::IEncoder* CreateEncoder(const std::wstring&, bool) override { return nullptr; }
  std::int32_t DeleteEncoder() override { return 0; }
  std::uint8_t GetRegisterFlag() override { return 1; }
  // Hands out the recorder held in this provider, so a test reads in owner.calls what the code
  // under test requested.
  Mpd_ns::IFixEncoders* AsFixEncoders() override { return &owner; }
  // The tests' names of the length and the base.
  std::uint16_t GetLength() { return length; }
  std::uint16_t GetBaseAddress() { return base; }

  std::uint8_t type;
  std::uint16_t base;
  std::uint16_t length;
  TFakePotID first;
  std::wstring name = L"Encoder";
  TFixRecorder owner;
};

// ---- units and sub-objects

class TFakeIOUnit : public Mpd_ns::TMPObject, public Mpd_ns::IIOUnit {
 public:
  explicit TFakeIOUnit(Bo_ns::IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFakeIOUnit"; }
  bool IsBeingDeleted() override { return false; }
  // Reports the number last given to SetType(), or 0 before that; the second number is 0 in either
  // case.
  void GetHWPartNumbers(std::uint32_t& first, std::uint32_t& second) override {
    first = partNumber;
    second = 0;
  }
  IMPObject* AsMPO() override { return this; }
  std::wstring GetUnitName() override { return L"Unit"; }
  Bo_ns::IBlockObject* GetTFTAssistant() override { return nullptr; }
  bool HasFader() override { return false; }
  // Accepts whatever part number comes, without a lookup, and leaves the other arguments
  // untouched.
  bool SetType(std::uint32_t part, std::uint32_t*, Bo_ns::IBlockObject*, std::uint32_t) override {
    partNumber = part;
    return true;
  }
  // Records "<phase>:<unit ID>" in the shared map under key 0, as its own step.
  void HWInfoUpdateHook(std::uint32_t phase, std::uint32_t, std::uint32_t,
                        Mpd_ns::TUnitUpdateMap& shared) override {
    // The unit adds itself before the size is taken, so the first unit in a map counts as 1. The
    // step packs three numbers: phase 2, ID 5, second entry in the map gives 2000 + 5 + 200 =
    // 2205. The parts stay readable only with IDs below 100 and fewer than ten entries.
    shared[0].push_back(this);
    steps.push_back(phase * 1000 + GetID() + 100 * static_cast<std::uint32_t>(shared[0].size()));
  }
  std::uint32_t partNumber = 0;
  std::vector<std::uint32_t> steps;
};

class TFakeIOConfig : public Mpd_ns::TMPObject, public Mpd_ns::IIOConfig {
 public:
  explicit TFakeIOConfig(Bo_ns::IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFakeIOConfig"; }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  // One unit sends AES67 streams while providesStreams is set; no unit otherwise.
  std::uint32_t ListUnits(std::uint32_t, Bo_ns::TObjectsList&, std::uint8_t) override {
    // Only the count answers; the list passed in is left as it was.
    return providesStreams ? 1 : 0;
  }
  std::uint32_t CountSignalPorts(const Mpd_ns::TUnitItemIdent&, std::uint32_t,
                                 Bo_ns::TObjectsList&, std::uint8_t) override {
    return 0;
  }
  std::uint32_t ListPortSignals(const Mpd_ns::TUnitItemIdent&, std::uint32_t,
                                Bo_ns::TObjectsList&) override {
    return 0;
  }
  Mpd_ns::IMPObject* AsMPO() override { return this; }
  // Shared by all configurations, because the broker's factory creates the instances and a test
  // may hold no pointer to them.
  static inline bool providesStreams = false;
};

class TFakeFittingProcessor : public Mpd_ns::TMPObject, public Mpd_ns::IFittingProcessor {
 public:
  explicit TFakeFittingProcessor(Bo_ns::IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFakeFittingProcessor"; }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  // The answer is the shared flag alone; the argument has no influence.
  bool UpdateFitting(bool) override { return fits; }
  static inline bool fits = true;
};

// Registers the fakes under the device's class IDs for its lifetime.
class DeviceFakeClasses {
 public:
  // The flags are static and would carry a setting from one test into the next, so each new scope
  // puts them back to their defaults.
  DeviceFakeClasses() {
    Add<TFakeIOUnit>(&Mpd_ns::CLSID_TIOUnit, "QrbTest::TFakeIOUnit");
    Add<TFakeIOConfig>(&Mpd_ns::CLSID_TIOConfig, "QrbTest::TFakeIOConfig");
    Add<TFakeFittingProcessor>(&Mpd_ns::CLSID_TFittingProcessor, "QrbTest::TFakeFittingProcessor");
    TFakeIOConfig::providesStreams = false;
    TFakeFittingProcessor::fits = true;
  }
  // Takes back just the classes this scope registered itself; one that was registered before stays
  // in the broker.
  ~DeviceFakeClasses() {
    Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
    for (const Bo_ns::TQRBClassID* id : added_) broker->Unregister(id);
  }
  // A copy would carry the same IDs and unregister them at its own end, while the first scope
  // still relies on them.
  DeviceFakeClasses(const DeviceFakeClasses&) = delete;
  DeviceFakeClasses& operator=(const DeviceFakeClasses&) = delete;

 private:
  // T needs a constructor that takes the parent alone; the class info the broker offers is not
  // used.
  template <typename T>
  void Add(const Bo_ns::TQRBClassID* id, const char* name) {
    Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
    // An ID that is already taken keeps its class and is not noted in added_. A nested scope
    // therefore leaves the outer scope's registrations alone when it ends.
    if (broker->IsRegistered(id)) return;
    broker->Register(
        id,
        [](Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) -> Bo_ns::IQRBClass* {
          return new T(parent);
        },
        name);
    added_.push_back(id);
  }
  // Holds the addresses of the class IDs, not copies, so the IDs have to outlive the scope.
  std::vector<const Bo_ns::TQRBClassID*> added_;
};

// A project with devices built into its vectors the way the project inserts them.
class TestDeviceProject {
 public:
  TestDeviceProject() : project(nullptr, Mpd_ns::BID_Project_Temp, nullptr) {}

  // vectorID: 13 mixing cores, 10 other makers, 6 or 8 unsupported, 17 clones.
  Mpd_ns::TBaseDevice* AddDevice(std::uint32_t vectorID, std::uint32_t id) {
    // Returns null for a vector the project does not have, and nothing is created in that case.
    Mpd_ns::TMPObjectVec* vector = Vector(vectorID);
    if (!vector) return nullptr;
    auto* device = new Mpd_ns::TBaseDevice(vector, 0);
    // The device enters the vector first, then gets its ID, and InitAfterInsert() runs last, so
    // that it finds both in place.
    vector->InsertElem(static_cast<std::uint32_t>(-1), device, false);
    device->SetID(id, 0);
    device->InitAfterInsert();
    return device;
  }

  // Three vectors have getters of their own; other IDs are looked up among the project's children.
  // A child that is missing or is not a vector gives null, which AddDevice() passes on.
  Mpd_ns::TMPObjectVec* Vector(std::uint32_t vectorID) {
    switch (vectorID) {
      case 13: return project.GetNetDevices();
      case 17: return project.GetCloneDevices();
      case 10: return project.GetThirdPartyDevices();
      default: return dynamic_cast<Mpd_ns::TMPObjectVec*>(project.GetChildByID(vectorID));
    }
  }

  Bo_ns::TRegisteredValues* Registry(int kind) { return project.GetValueRegistry(kind); }

  Mpd_ns::TMPProject project;
};

// For tests of a device's own address space: its devices made from here on have no logic
// container, whose system functions would take the first 31 logic addresses. The model's
// next registration brings the container back.
inline void LeaveOutLogicContainer() { Bo_ns::GetQRBClassBroker()->Unregister(&Mpd_ns::CLSID_TLogic); }

// Network devices made from here on have no audio system: for the tests of a part whose
// addresses the system's balance pots and ranges would share.
inline void LeaveOutAudioSystem() { Bo_ns::GetQRBClassBroker()->Unregister(&Mpd_ns::CLSID_TAudio); }

}  // namespace QrbTest
