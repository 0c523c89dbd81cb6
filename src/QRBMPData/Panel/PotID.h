#pragma once
// The pot ID: a reference to one pot (a rotary encoder, a channel, clean-feed, balance, global
// or soft pot, a TFT up/down element), a 32-bit value of device number and pot address entered
// in the project's register of pot IDs, so that pot providers find and clear every reference to
// their addresses.
#include <cstdint>
#include <string>

#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PassModelInterfaces.h"
#include "QRBData/Property.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/ValidateData.h"
#include "QRBMPData/Panel/PanelIntf.h"

namespace Bo_ns {
class IItemIDConverter;
class IQRBResultInfo;
}  // namespace Bo_ns

namespace Mpd_ns {

class IMPProject;

constexpr std::uint32_t POTID_ADDRESS_MASK = 0x0000FFFF;

// Validity codes of CheckValid.
constexpr int POTID_VALID = 1;
constexpr int POTID_PROVIDER_DEVICE_GONE = -1;
constexpr int POTID_NO_PROVIDER = -2;
constexpr int POTID_NOT_ACCEPTED = -3;
constexpr int POTID_UNKNOWN_DEVICE = -4;

// The level that GetPotLevelText shows as "Off".
constexpr std::int8_t POT_LEVEL_OFF = -101;

// The edit-object and named-data-sink parts share operation names that mean different things;
// each part forwards to an operation of its own.
class TPotIDEditPart : public Bo_ns::TQRBEditObject {
 public:
  std::wstring GetName() override { return GetEditText(); }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override { return AssignFromEditObject(source); }
  virtual std::wstring GetEditText() = 0;
  virtual bool AssignFromEditObject(Bo_ns::IQRBEditObject* source) = 0;
};

class TPotIDSinkPart : public Bo_ns::INamedDataSink {
 public:
  void SetName(const std::wstring& label) override { SetIDLabel(label); }
  std::wstring GetName() override { return GetIDLabel(); }
  std::wstring GetDataText() override { return GetProviderText(); }
  int GetDataKind() override { return 5; }
  virtual void SetIDLabel(const std::wstring& label) = 0;
  virtual std::wstring GetIDLabel() = 0;
  virtual std::wstring GetProviderText() = 0;

 protected:
  ~TPotIDSinkPart() = default;
};

class TPotID : public Bo_ns::IQRBClass,
               public Bo_ns::THexNumRegistered<std::uint32_t>,
               public TPotIDEditPart,
               public IPotID,
               public TPotIDSinkPart,
               public Bo_ns::IQRBPropertyCache,
               public Bo_ns::IQRBPropertyNotify,
               public Bo_ns::IValidateData,
               public Bo_ns::IIDLocalize,
               public Bo_ns::IDataID {
 public:
  // The class broker's form: parameter 0 the register, 1 the label, 2 the accepted kinds.
  TPotID(Bo_ns::IBlockObject* owner, Bo_ns::TQRBClassInfo* info);
  // Value 0 entered in the register under the owner.
  TPotID(Bo_ns::IBlockObject* owner, Bo_ns::TRegisteredValues* registry);
  // A bare value: no owner, no register, no project.
  explicit TPotID(std::uint32_t value);
  // Value 0, no owner: the form a value list reads its entries into.
  TPotID() : TPotID(0u) {}
  // Owner, register and value of the other; label and accepted kinds start empty.
  TPotID(const TPotID& other);
  // Takes the other's owner, register entry and value; label, kinds and cache stay.
  TPotID& operator=(const TPotID& other);
  ~TPotID() override;

  bool operator==(const TPotID& other) const { return *valueRef_ == *other.valueRef_; }
  bool operator!=(const TPotID& other) const { return !(*this == other); }

  static int GetLiveCount();

  // IQRBClass
  bool Assign(Bo_ns::IQRBClass* other) override;
  Bo_ns::IQRBClass* Clone() override;
  bool IsValueType() override { return true; }

  // IBlockValue: the stored width follows the converter (2 bytes for pots of old data).
  void Clear() override;
  void Reset() override { Clear(); }
  std::int32_t GetFixedSize(Bo_ns::TBlockFilter* filter, bool wide) override;
  void* GetStreamData(Bo_ns::TBlockFilter* filter, bool wide, std::uint8_t* flag, void* scratch,
                      std::int32_t scratchSize) override;
  void SetStreamData(Bo_ns::TBlockFilter* filter, bool wide, std::uint8_t flag, bool reading,
                     void* bytes) override;
  bool SetValue(std::uint32_t value) override;
  void SetDefault();

  // IPotID
  Bo_ns::IBlockValue* AsBlockValue() override { return this; }
  const Bo_ns::IBlockValue* AsBlockValue() const override { return this; }
  Bo_ns::IRegisteredValue* AsRegisteredValue() override { return this; }
  const Bo_ns::IRegisteredValue* AsRegisteredValue() const override { return this; }
  Bo_ns::IQRBClass* AsClass() override { return this; }
  Bo_ns::TQRBEditObject* AsEditObject() override { return this; }
  bool IsEqual(IPotID* other) override { return other && other->GetValue() == *valueRef_; }
  IBaseDevice* GetDevice() override;
  IVirtualMixer* GetVirtualMixer() override;
  bool IsAssigned() override { return GetAddress() != 0; }
  std::uint8_t GetDeviceID() override { return static_cast<std::uint8_t>(*valueRef_ >> 24); }
  bool SetDeviceID(std::uint8_t number) override;
  IBaseDevice* GetOwnerDevice() override;
  std::uint16_t GetAddress() override { return static_cast<std::uint16_t>(*valueRef_); }
  bool SetAddress(std::uint16_t address) override;
  std::uint32_t GetValue() override { return *valueRef_; }
  std::wstring GetDisplayName(std::uint8_t flag, bool withDevice) override;
  std::wstring GetSourceText() override;
  std::wstring GetPotName(std::uint8_t flag) override;
  std::wstring GetOwnerText() override;
  bool HasProvider() override { return GetProvider() != nullptr; }
  IPotProviderID* GetProvider() override;
  IMPObject* GetProviderObject() override;
  std::uint8_t GetProviderType() override;
  bool IsAcceptedFrom(IPotID* source) override;
  bool Accepts(IPotID* source, TIDSourceInfo* info) override;
  IEncoder* GetEncoder() override;
  bool IsModuleChannelOrGlobal() override;
  // A pot the console only shows: a valid ID of a module, channel, fader or global pot.
  bool IsDisplayOnly() { return IsModuleChannelOrGlobal(); }

  // Edit object: the display name; a text is never taken.
  std::wstring GetEditText() override { return GetDisplayName(0, false); }
  bool AssignFromEditObject(Bo_ns::IQRBEditObject* source) override;

  // Named data sink: the label.
  void SetIDLabel(const std::wstring& label) override { label_ = label; }
  std::wstring GetIDLabel() override { return label_; }
  std::wstring GetProviderText() override;

  // IQRBPropertyCache
  void AttachProperty(Bo_ns::IQRBProperty* property) override { AttachPropertyCache(property); }
  void AttachPropertyCache(Bo_ns::IQRBProperty* property);

  // IQRBPropertyNotify
  void NotifyChanging(Bo_ns::TQRBPropertyData& data) override { BeforeUpdate(data); }
  void NotifyChanged(Bo_ns::TQRBPropertyData& data) override { AfterUpdate(data); }
  void BeforeUpdate(Bo_ns::TQRBPropertyData& data);
  void AfterUpdate(Bo_ns::TQRBPropertyData& data);

  // Validation and repair.
  int CheckValid();
  int Validate(Bo_ns::IQRBResultInfo* result, int code);
  int IsDataValid() override { return CheckValid(); }
  int FixDataValue(Bo_ns::IQRBResultInfo* info, int code) override { return Validate(info, code); }
  Bo_ns::IDataID* AsDataID() override { return this; }

  // IDataID: the owner's UID; an ID has none of its own.
  bool GetUID(Bo_ns::IUID* uid) override;
  bool GetUIDAsTUID(Bo_ns::TUID* uid) override;

  // A balance pot names the device that holds the ID.
  bool LocalizeID();
  std::int32_t CheckLocalizeID(std::int32_t) override { return LocalizeID() ? 1 : 0; }
  std::int32_t LocalizeID(std::int32_t) override { return LocalizeID() ? 1 : 0; }

  std::uint32_t GetAcceptedKinds() const { return acceptedKinds_; }
  void SetAcceptedKinds(std::uint32_t kinds) { acceptedKinds_ = kinds & 0x03FFFFFFu; }
  IMPProject* GetProject() const { return project_; }
  void SetProject(IMPProject* project) { project_ = project; }
  // Sets the value without undo or notification (a provider's own first ID).
  void Store(std::uint32_t value) { *valueRef_ = value; }

 private:
  void Constructed();
  Bo_ns::IItemIDConverter* Converter();
  std::uint32_t StoredWidth(Bo_ns::TBlockFilter* filter);

  std::uint32_t* valueRef_;
  std::wstring label_;
  std::uint32_t acceptedKinds_ = 0;
  IMPProject* project_ = nullptr;
  Bo_ns::IQRBProperty* property_ = nullptr;
};

// "Off" for POT_LEVEL_OFF, else "%d dB" and, with an assigned pot, " + " and its name.
std::wstring GetPotLevelText(IPotID* pot, std::int8_t level);

// The class broker's create function of TPotID.
Bo_ns::IQRBClass* CreatePotID(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

// The shared empty pot ID (value 0) that pot IDs reset to.
void CreateEmptyPotID();
void FreeEmptyPotID();

}  // namespace Mpd_ns
