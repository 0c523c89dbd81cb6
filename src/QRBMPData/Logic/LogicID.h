#pragma once
// The logic ID: a reference to one logic signal of an installation, a packed 32-bit value
// (address, flank type, device number) entered in the project's register of logic IDs, so that
// the providers of logic signals find, clear and re-point every reference to their addresses.
#include <cstdint>
#include <string>

#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PassModelInterfaces.h"
#include "QRBData/Property.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/ValidateData.h"
#include "QRBMPData/Logic/LogicIntf.h"

namespace Bo_ns {
class IBVBaseVector;
class IQRBResultInfo;
}  // namespace Bo_ns

namespace Mpd_ns {

class IMPProject;

// Bits of the value.
constexpr std::uint32_t LOGICID_ADDRESS_MASK = 0x0000FFFF;
constexpr std::uint32_t LOGICID_FLANK_MASK = 0x00C00000;
constexpr std::uint32_t LOGICID_ID_PART_MASK = 0xFF3FFFFF;

// Validity codes of CheckValid.
constexpr int LOGICID_VALID = 1;
constexpr int LOGICID_PROVIDER_DEVICE_GONE = -1;
constexpr int LOGICID_NO_PROVIDER = -2;
constexpr int LOGICID_NOT_ACCEPTED = -3;
constexpr int LOGICID_UNKNOWN_DEVICE = -4;

class TLogicID : public Bo_ns::IQRBClass,
                 public Bo_ns::THexNumRegistered<std::uint32_t>,
                 public Bo_ns::INamedDataSink,
                 public ILogicID,
                 public Bo_ns::IQRBPropertyCache,
                 public Bo_ns::IQRBPropertyNotify,
                 public Bo_ns::IValidateData,
                 public Bo_ns::IIDLocalize,
                 public Bo_ns::IDataID {
 public:
  // Value 0 entered in the registry under the owner; the project is the owner's.
  TLogicID(Bo_ns::IBlockObject* owner, Bo_ns::TRegisteredValues* registry,
           const std::wstring& label, std::uint32_t flags);
  explicit TLogicID(Bo_ns::IBlockObject* owner);
  // A free-standing value 0, as value lists read into before they take the value.
  TLogicID() : TLogicID(0u, 0u) {}
  // A free-standing value: no owner, no registry, no project.
  TLogicID(std::uint32_t value, std::uint32_t flags);
  // The class broker's form: parameter 0 the registry, 1 the label, 2 the flags.
  TLogicID(Bo_ns::IBlockObject* owner, Bo_ns::TQRBClassInfo* info);
  TLogicID(const TLogicID& other);
  // Takes the other's owner, value and flags; the registry entry stays this value's own.
  TLogicID& operator=(const TLogicID& other);
  ~TLogicID() override;

  // Equal values and equal own-signal flag.
  bool operator==(const TLogicID& other) const;
  bool operator!=(const TLogicID& other) const { return !(*this == other); }
  bool IsSameIDPart(const TLogicID& other) const;
  bool IsSameDeviceAndAddress(TLogicID& other);

  static int GetLiveCount();

  // IQRBClass
  bool Assign(Bo_ns::IQRBClass* other) override;
  Bo_ns::IQRBClass* Clone() override;
  // Option 4: a detached copy outside the registry (an old value a property keeps).
  Bo_ns::IQRBClass* Clone(std::uint32_t options) override;
  bool IsValueType() override { return true; }

  // The notifying setter: a new reference keeps the stored flank, an ID part of 0 clears all.
  bool SetValue(std::uint32_t value) override;
  std::uint32_t GetValue() override { return *valueRef_; }
  void SetDefault();
  void BeforeUpdate(Bo_ns::TQRBPropertyData& data);
  void AfterUpdate(Bo_ns::TQRBPropertyData& data);
  // The display name without prefixes.
  std::wstring GetText() { return GetDisplayName(false, false); }
  std::wstring GetProviderText();
  // An editor's value: localised to this ID's device first, taken when accepted.
  bool AssignFromEditObject(TLogicID* other);

  // INamedDataSink: the label.
  void SetName(const std::wstring& name) override { label_ = name; }
  std::wstring GetName() override { return label_; }
  std::wstring GetDataText() override { return GetText(); }
  int GetDataKind() override { return 4; }

  // IQRBPropertyCache
  void AttachProperty(Bo_ns::IQRBProperty* property) override { AttachPropertyCache(property); }
  void AttachPropertyCache(Bo_ns::IQRBProperty* property) { property_ = property; }

  // IQRBPropertyNotify
  void NotifyChanging(Bo_ns::TQRBPropertyData& data) override { BeforeUpdate(data); }
  void NotifyChanged(Bo_ns::TQRBPropertyData& data) override { AfterUpdate(data); }

  // Validation and repair.
  int CheckValid();
  int Validate(Bo_ns::IQRBResultInfo* result, int code);
  int IsDataValid() override { return CheckValid(); }
  int FixDataValue(Bo_ns::IQRBResultInfo* info, int code) override { return Validate(info, code); }
  Bo_ns::IDataID* AsDataID() override { return this; }

  // IDataID: the owner's UID; an ID has none of its own.
  bool GetUID(Bo_ns::IUID* uid) override;
  bool GetUIDAsTUID(Bo_ns::TUID* uid) override;

  // After a device was copied: system and mixer functions name the owner's device.
  bool LocalizeID();
  // Addresses below 31 name the owner's device.
  bool LocalizeDeviceID();
  std::int32_t CheckLocalizeID(std::int32_t) override { return 0; }
  std::int32_t LocalizeID(std::int32_t) override { return LocalizeID() ? 1 : 0; }

  // ILogicID
  Bo_ns::IBlockValue* AsBlockValue() override { return this; }
  Bo_ns::IRegisteredValue* AsRegisteredValue() override { return this; }
  Bo_ns::IQRBClass* AsClass() override { return this; }
  IMPProject* GetProject() override { return project_; }
  IBaseDevice* GetDevice() override;
  IVirtualMixer* GetVirtualMixer() override;
  bool IsAssigned() override { return GetAddress() != 0; }
  std::uint8_t GetDeviceID() override { return static_cast<std::uint8_t>(*valueRef_ >> 24); }
  bool SetDeviceID(std::uint8_t number) override;
  IBaseDevice* GetOwnerDevice() override;
  bool AssignFrom(ILogicID* source) override;
  std::uint8_t GetFlankType() override { return static_cast<std::uint8_t>((*valueRef_ >> 22) & 3); }
  bool SetFlankType(std::uint8_t flank) override;
  std::uint16_t GetAddress() override { return static_cast<std::uint16_t>(*valueRef_); }
  bool SetAddress(std::uint16_t address) override;
  std::wstring GetDisplayName(bool withDevicePrefix, bool withMixerPrefix) override;
  std::wstring GetOwnerText() override;
  bool HasProvider() override { return GetProvider() != nullptr; }
  ILogicProviderID* GetProvider() override;
  IMPObject* GetProviderObject() override;
  std::uint8_t GetProviderType() override;
  bool IsAcceptedFrom(ILogicID* source, bool relaxed) override;
  bool Accepts(ILogicID* source, TIDSourceInfo* info) override;
  std::uint32_t GetFlags() override { return flags_; }
  bool HasFlag(std::uint32_t bits) override;
  bool AddFlags(std::uint32_t bits) override;
  std::uint32_t* GetValueRef() override { return valueRef_; }

 private:
  void Constructed();
  // Stores without notification, undo or flank rule.
  void Store(std::uint32_t value) { *valueRef_ = value; }

  std::uint32_t* valueRef_;
  std::wstring label_;
  std::uint32_t flags_ = 0;
  IMPProject* project_ = nullptr;
  Bo_ns::IQRBProperty* property_ = nullptr;
};

// The value object of a named property as a logic ID; null when the property is missing or
// holds another type.
TLogicID* GetLogicIDProperty(Bo_ns::IQRBPropertyManager* properties, const std::wstring& name);
ILogicID* GetILogicIDProperty(Bo_ns::IQRBPropertyManager* properties, const std::wstring& name);

// The model object that holds the ID; null for a free-standing one.
IMPObject* GetLogicIDOwner(ILogicID* id);
// The ID's label, the name of the reference within its owner.
std::wstring GetLogicIDLabel(ILogicID* id);

// The class broker's create function of TLogicID.
Bo_ns::IQRBClass* CreateLogicID(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

// Creates the four shared empty IDs (flags 1, 7, 3, 9) into EmptyLogicIDs, and frees them.
void CreateEmptyLogicIDs();
void FreeEmptyLogicIDs();

// A logic function (the flag rules of a logic ID look for it too).
class ILogicFct {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual ILogicIDProviding* AsLogicIDProviding() = 0;
  virtual Bo_ns::IBVBaseVector* GetSourceIDs() = 0;
  // False, and nothing changed, past the end; otherwise the source takes the value through
  // its acceptance check and undo.
  virtual bool SetSourceID(std::uint32_t index, std::uint32_t value) = 0;

 protected:
  virtual ~ILogicFct() = default;
};

// The interface of global logic that the flag rules of a logic ID look for.
class IGlobalLogicBase {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  virtual ~IGlobalLogicBase() = default;
};

}  // namespace Mpd_ns
