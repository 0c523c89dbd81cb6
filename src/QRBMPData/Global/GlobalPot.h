#pragma once
// Global pots: encoders of the whole installation, named and driven by their "SourcePot". Global
// pot n owns the pot address base + n - 1 of the global data node's global-pot block.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

class TPotProviderID;

// {46D8E46D-1F8B-4CCE-84CD-EF75F66DCAA4}
inline constexpr Bo_ns::TQRBClassID CLSID_TGlobalPotBase = Bo_ns::MakeClassID(
    0x46D8E46D, 0x1F8B, 0x4CCE, {0x84, 0xCD, 0xEF, 0x75, 0xF6, 0x6D, 0xCA, 0xA4});

// The editor's form: the XML-defined values, label and source pot.
class TGlobalPotBase : public TMPXMLObject {
 public:
  explicit TGlobalPotBase(Bo_ns::IBlockObject* owner);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TGlobalPotBase"; }
  std::wstring GetTypeName() override { return L"GP"; }
  bool CanBeTagged() override { return false; }
};

class TGlobalPot : public TGlobalPotBase, public IEncoder, public IPotIDProviding {
 public:
  explicit TGlobalPot(Bo_ns::IBlockObject* owner);
  ~TGlobalPot() override;
  TGlobalPot(const TGlobalPot&) = delete;
  TGlobalPot& operator=(const TGlobalPot&) = delete;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TGlobalPot"; }

  // IEncoder
  std::wstring GetEncoderText(std::uint8_t) override { return GetName(); }
  IMPObject* AsMPObject() override { return this; }
  std::uint16_t GetProviderOffset() override { return 0; }
  IPotProviderID* GetPotProvider() override;
  std::uint32_t GetLocalNumber(std::uint32_t) override { return 0; }
  IMPObject* GetProvidingObject(bool) override { return nullptr; }
  std::uint8_t GetPotKind() override;

  // IPotIDProviding
  std::uint32_t GetPotProviderCount(std::uint8_t) override { return 1; }
  IPotProviderID* GetPotProviderID(std::uint8_t, std::uint32_t) override { return GetPotProvider(); }

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool CanBeTagged() override { return TMPObject::CanBeTagged(); }
  void AfterIDChange(std::uint32_t oldID, std::uint32_t newID) override;
  void BeforeDelete() override;

 private:
  void FollowID(std::uint32_t id);

  // The base word a global pot outside a project stands on.
  std::uint16_t noBase_ = 0;
  std::unique_ptr<TPotProviderID> block_;
};

Bo_ns::IQRBClass* CreateGlobalPotBase(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateGlobalPot(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
