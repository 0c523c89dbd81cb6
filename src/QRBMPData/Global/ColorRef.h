#pragma once
// A colour reference: one byte that names a colour code (bits 0-6) and asks for flashing
// (bit 7); the value of every property of data type "MP5_COLOR".
#include <cstdint>

#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

class IColorRef {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IColorRef() = default;
};

constexpr std::uint8_t COLOR_REF_DEFAULT = 0x0F;

class TColorRef : public TMPObject, public IColorRef {
 public:
  // The class broker's form: a type parameter 1 ("Value") with ':' is a statement list for the
  // expression parser, any other text a value for the string evaluator.
  TColorRef(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo* info);
  ~TColorRef() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TColorRef"; }
  bool IsValueType() override { return true; }
  Bo_ns::IQRBClass* Clone() override;
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  IMPObject* AsMPO() override { return this; }
  std::uint8_t GetData() const { return data_; }

 private:
  void RegisterProperties();
  void InitFromText(const std::wstring& text);
  static void AfterChange(void* object, Bo_ns::IQRBProperty* property,
                          const Bo_ns::TQRBPropertyData& oldValue,
                          Bo_ns::TQRBPropertyData& newValue, int eventKind);

  std::uint8_t data_ = COLOR_REF_DEFAULT;
};

Bo_ns::IQRBClass* CreateColorRef(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
