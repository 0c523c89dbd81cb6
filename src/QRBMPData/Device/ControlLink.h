#pragma once
// A control link ties logic of this device to a module of a remote device on the network: the
// local module, and conditions that each name a trigger of this device and the remote module and
// address it acts on.
#include <cstdint>
#include <string>

#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

extern const Bo_ns::TQRBClassID CLSID_TControlLink;
extern const Bo_ns::TQRBClassID CLSID_TControlLinkCondition;

class IControlLink {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual TMPObjectVec* GetConditions() = 0;

 protected:
  ~IControlLink() = default;
};

class IControlLinkCondition {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IControlLinkCondition() = default;
};

class TControlLinkCondition : public TMPXMLObject, public IControlLinkCondition {
 public:
  explicit TControlLinkCondition(Bo_ns::IBlockObject* owner);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TControlLinkCondition"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // The link's description, "." and the condition's "RemoteIP".
  std::wstring GetDescription(int flags) override;
  // The short name of the class, as its unique names begin: a condition without a label is
  // named "(CTLC <number>)".
  std::wstring GetTypeName() override { return L"CTLC"; }
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  IMPObject* AsMPO() override { return this; }

  // "%d.%d.%d.%d", highest byte first; false when the text is no such address.
  static std::wstring AddressText(std::uint32_t address);
  static bool ParseAddress(const std::wstring& text, std::uint32_t& address);

 private:
  std::uint32_t remoteAddress_ = 0;
};

class TControlLink : public TMPXMLObject, public IControlLink {
 public:
  explicit TControlLink(Bo_ns::IBlockObject* owner);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TControlLink"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"CTL"; }
  // Takes the source's label, local module and copies of its conditions in place of its own.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  IMPObject* AsMPO() override { return this; }
  TMPObjectVec* GetConditions() override { return &conditions_; }

 private:
  TMPObjectVec conditions_;
};

Bo_ns::IQRBClass* CreateControlLink(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);
Bo_ns::IQRBClass* CreateControlLinkCondition(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
