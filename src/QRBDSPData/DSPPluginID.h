#pragma once
// The 8-bit ID of a DSP plug-in type (the key of the description table and of the DSP cost
// table) as a value that editors show by the plug-in's name, and a stored list of such IDs
// (a fader layer keeps the plug-ins chosen for it in one).
#include <cstdint>
#include <string>

#include "QRBDSPData/DSPClassIDs.h"
#include "QRBData/BVVector.h"
#include "QRBData/EditObject.h"
#include "QRBData/QrbClassBroker.h"

namespace Qrbdspinfo_ns {

class TDSPPluginID : public Bo_ns::THexNum<std::uint8_t>,
                     public Bo_ns::IQRBClass,
                     public Bo_ns::TQRBEditObject {
 public:
  TDSPPluginID();
  // Takes the other's 8-bit value (none from a value that is no plug-in ID or byte number).
  explicit TDSPPluginID(Bo_ns::IBlockValue* other);
  explicit TDSPPluginID(const std::uint8_t* byte);
  TDSPPluginID(const TDSPPluginID& other);
  // The value only; the class part stays.
  TDSPPluginID& operator=(const TDSPPluginID& other);
  ~TDSPPluginID() override = default;

  // The name of the plug-in's description, else "(Unknown DSP Plugin: ID=" and the decimal ID.
  virtual std::wstring GetCaption();
  // The value stays: false.
  virtual bool SetCaption(const std::wstring& text);
  virtual void CaptionHook() {}

  bool Assign(Bo_ns::IQRBClass* other) override;
  Bo_ns::IQRBClass* Clone() override { return new TDSPPluginID(*this); }
  bool IsValueType() override { return true; }

  // IQRBEditObject
  std::wstring GetName() override { return GetCaption(); }
  bool SetLabel(const std::wstring& label) override { return SetCaption(label); }
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override;
};

class TDSPPluginIDs : public Bo_ns::TBVVector<TDSPPluginID> {
 public:
  TDSPPluginIDs(Bo_ns::IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                std::uint16_t options);
  // The broker's form: the container's parameters come from the class info.
  TDSPPluginIDs(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo* info);

  const wchar_t* GetQualifiedClassName() override { return L"Qrbdspinfo_ns::TDSPPluginIDs"; }
};

// The broker's create functions of the two classes.
Bo_ns::IQRBClass* CreateDSPPluginID(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateDSPPluginIDs(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Qrbdspinfo_ns

namespace Bo_ns {
extern template class TBVBaseVector<Qrbdspinfo_ns::TDSPPluginID>;
extern template class TBVVector<Qrbdspinfo_ns::TDSPPluginID>;
}  // namespace Bo_ns
