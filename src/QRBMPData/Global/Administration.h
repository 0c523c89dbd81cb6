#pragma once
// The project's administration of device access: the user groups, whose item IDs are the bits
// of every "MP5_AUTHBITS" set, the device users, and the "Any User" provider that the
// "MP5_AUTHBITS_ANY" references point to.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/TreeObject.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

// {EDB3400E-E4C6-4324-94BB-6112ED2A7B1E}
inline constexpr Bo_ns::TQRBClassID CLSID_TAdministration = Bo_ns::MakeClassID(
    0xEDB3400E, 0xE4C6, 0x4324, {0x94, 0xBB, 0x61, 0x12, 0xED, 0x2A, 0x7B, 0x1E});
// {5ED2D873-1853-41F5-9B5C-E7779AB6EFD9}
inline constexpr Bo_ns::TQRBClassID CLSID_TAuthGroup = Bo_ns::MakeClassID(
    0x5ED2D873, 0x1853, 0x41F5, {0x9B, 0x5C, 0xE7, 0x77, 0x9A, 0xB6, 0xEF, 0xD9});
// {4254627A-1401-4158-92F7-226A291B6BD2}
inline constexpr Bo_ns::TQRBClassID CLSID_TDeviceUser = Bo_ns::MakeClassID(
    0x4254627A, 0x1401, 0x4158, {0x92, 0xF7, 0x22, 0x6A, 0x29, 0x1B, 0x6B, 0xD2});

// The schema "Auth group" has the eight item IDs 0 to 7: a larger limit still gives eight.
constexpr std::uint32_t ADMIN_MAX_AUTH_GROUPS = 8;
constexpr std::uint32_t ADMIN_ANY_USER_BLOCK_ID = 15;

class TAuthGroup : public TMPObject, public IAuthGroup, public Bo_ns::IItemIDProviding {
 public:
  explicit TAuthGroup(Bo_ns::IBlockObject* parent);
  ~TAuthGroup() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TAuthGroup"; }
  std::wstring GetTypeName() override { return L"User Group"; }
  // The label, also when it is empty.
  std::wstring GetName() override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void InitAfterInsert() override;
  void BeforeDelete() override;

  IMPObject* AsMPO() override { return this; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  bool IsDefined() override;
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

 private:
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
};

class TAdministration : public TMPObject, public Bo_ns::TTreeObject, public IAdministration {
 public:
  explicit TAdministration(Bo_ns::IBlockObject* parent);
  ~TAdministration() override;
  TAdministration(const TAdministration&) = delete;
  TAdministration& operator=(const TAdministration&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TAdministration"; }
  std::wstring GetDescriptionText() override { return L"Administration"; }
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // Whatever the file held, the project keeps the limit's number of groups.
  void AfterRead(Bo_ns::TBlockFilter* filter) override;

  IMPObject* AsMPO() override { return this; }
  void InitGroupLabels() override;
  std::wstring GetAuthGroupName(std::uint32_t index) override;
  Bo_ns::IBOBaseVector* GetDeviceUsers() override { return &users_; }
  Bo_ns::IBOBaseVector* GetAuthGroups() override { return &groups_; }
  void Init() override;

  // The "Any User" provider; null before Init.
  Bo_ns::IBlockObject* GetAnyUserProvider() { return anyUser_; }
  // "RESOURCE.MAX_AUTH_GROUPS", at most eight.
  std::uint32_t GetAuthGroupLimit();

 private:
  void SizeAuthGroups();

  TMPObjectVec groups_;
  TMPObjectVec users_;
  Bo_ns::IBlockObject* anyUser_ = nullptr;
};

Bo_ns::IQRBClass* CreateAdministration(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateAuthGroup(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
