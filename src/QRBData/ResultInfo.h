#pragma once
// Result infos: one finding about one project object (a validation message, a repair of a data
// pass, a fitting result), and the typed list that collects them.
#include <cstdint>
#include <string>

#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/ResultInfoIntf.h"
#include "QRBData/UIDAuto.h"
#include "QRBData/VarString2.h"

namespace Bo_ns {

class IUID;
class IUIDAuto;
class TQRBClassBroker;

class TQRBResultInfo : public IQRBClass,
                       public TBlockObject,
                       public TQRBEditObject,
                       public TQRBPropertyManager,
                       public IQRBResultInfo {
 public:
  explicit TQRBResultInfo(IBlockObject* parent);
  ~TQRBResultInfo() override;

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TQRBResultInfo"; }
  bool Assign(IQRBClass* other) override;
  IQRBClass* Clone() override;
  bool IsValueType() override { return true; }
  void DoIOObject(TBlockFilter* filter) override;

  // IQRBResultInfo
  IBlockObject* AsBO() override { return this; }
  const IBlockObject* AsBO() const override { return this; }
  IQRBEditObject* AsEO() override { return this; }
  const IQRBEditObject* AsEO() const override { return this; }
  IQRBPropertyManager* AsPM() override { return this; }
  const IQRBPropertyManager* AsPM() const override { return this; }
  IUIDAuto* GetUIDAuto() override { return &object_; }
  const IUIDAuto* GetUIDAuto() const override { return &object_; }
  bool SetUID(IUID* uid) override;
  bool SetDataOpType(std::int32_t kind) override;
  std::int32_t GetDataOpType() override { return dataOpType_; }
  bool SetMessage(std::uint8_t severity, const std::wstring& text) override;
  std::wstring GetMessage(TResultInfoTextFunction function) override;
  bool SetPropertyName(const std::wstring& name, int index) override;
  bool IsPropertyName(const std::wstring& name) override;
  std::wstring GetPropertyName() override { return propertyName_.GetText(); }
  std::uint8_t& GetSeverity() override { return severity_; }
  std::uint32_t& GetTimeStamp() override { return timeStamp_; }

  // IQRBEditObject
  std::wstring GetName() override;
  std::wstring GetDefaultName() override { return GetName(); }
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(IQRBEditObject* other) override;

  TUIDAuto& ObjectRef() { return object_; }

 private:
  TUIDAuto object_;
  TBVarString2 propertyName_;
  std::int32_t dataOpType_ = -1;
  TBVarString2 message_;
  std::wstring displayText_;
  std::uint32_t timeStamp_ = 0;
  std::uint8_t severity_ = 0;
};

class IQRBResultInfos {
 public:
  virtual IBaseObjectVector* GetVector() = 0;
  virtual const IBaseObjectVector* GetVector() const = 0;
  // "\n<path>/<property> - <message>" for every element.
  virtual std::wstring GetText() = 0;
  virtual std::uint32_t CountBySeverity(std::uint8_t lowest, std::uint8_t highest) = 0;
  // Deletes the infos about the object of uid and about its ancestors.
  virtual std::uint32_t DeleteForUID(IUID* uid) = 0;

 protected:
  ~IQRBResultInfos() = default;
};

class TQRBResultInfos : public TBaseObjectVector<IQRBResultInfo>, public IQRBResultInfos {
 public:
  TQRBResultInfos(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                  std::uint16_t options);

  const wchar_t* GetQualifiedClassName() override { return L"Bo_ns::TQRBResultInfos"; }
  IBaseObjectVector* GetVector() override { return this; }
  const IBaseObjectVector* GetVector() const override { return this; }
  std::wstring GetText() override;
  std::uint32_t CountBySeverity(std::uint8_t lowest, std::uint8_t highest) override;
  std::uint32_t DeleteForUID(IUID* uid) override;

  TQRBResultInfo* At(std::uint32_t index);
};

// Appends a new info about object; null when the list creates none.
IQRBResultInfo* AddResultInfo(IQRBResultInfos* list, IValidateData* object);
// The same for a block object, which need not check itself (the object whose value was repaired).
IQRBResultInfo* AddBlockResultInfo(IQRBResultInfos* list, TBlockObject* object);
// Points info at object and sets its kind to 0.
void SetResultInfoObject(IQRBResultInfo* info, IValidateData* object);
void SetResultInfoBlock(IQRBResultInfo* info, TBlockObject* object);
// "<caption>.<property> - <message>"; "<NO DataObject>" when the reference does not resolve.
std::wstring FormatResultInfo(IQRBResultInfo* info);

// Enters TQRBResultInfo ("Bo_ns::TQRBResultInfo") with the class broker; does nothing when it is
// there.
void RegisterResultInfoClass(TQRBClassBroker& broker);

}  // namespace Bo_ns
