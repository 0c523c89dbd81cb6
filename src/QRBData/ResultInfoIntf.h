#pragma once
// The interface of one result info: a finding about one project object (a validation message,
// a repair of a data pass, a fitting result). TQRBResultInfo in ResultInfo.h implements it.
#include <cstdint>
#include <string>

namespace Bo_ns {

class IBlockObject;
class IQRBEditObject;
class IQRBPropertyManager;
class IQRBResultInfo;
class IUID;
class IUIDAuto;

// Fills the text a caller shows for a result info; called at most once per info.
using TResultInfoTextFunction = std::wstring (*)(IQRBResultInfo* info);

// One finding about one project object: validation messages, repairs and fitting results.
class IQRBResultInfo {
 public:
  virtual IBlockObject* AsBO() = 0;
  virtual const IBlockObject* AsBO() const = 0;
  virtual IQRBEditObject* AsEO() = 0;
  virtual const IQRBEditObject* AsEO() const = 0;
  virtual IQRBPropertyManager* AsPM() = 0;
  virtual const IQRBPropertyManager* AsPM() const = 0;
  virtual IUIDAuto* GetUIDAuto() = 0;
  virtual const IUIDAuto* GetUIDAuto() const = 0;
  virtual bool SetUID(IUID* uid) = 0;
  virtual bool SetDataOpType(std::int32_t kind) = 0;
  virtual std::int32_t GetDataOpType() = 0;
  virtual bool SetMessage(std::uint8_t severity, const std::wstring& text) = 0;
  virtual std::wstring GetMessage(TResultInfoTextFunction function) = 0;
  virtual bool SetPropertyName(const std::wstring& name, int index) = 0;
  virtual bool IsPropertyName(const std::wstring& name) = 0;
  virtual std::wstring GetPropertyName() = 0;
  virtual std::uint8_t& GetSeverity() = 0;
  virtual std::uint32_t& GetTimeStamp() = 0;

 protected:
  ~IQRBResultInfo() = default;
};

}  // namespace Bo_ns
