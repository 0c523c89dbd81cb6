#pragma once
// A location name: a project-wide named place where hardware units stand. Units refer to it by
// its item ID (1 to 65533, schema "Location"); deleting it leaves those units without location.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

extern const Bo_ns::TQRBClassID CLSID_TLocationName;

class ILocationName {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

 protected:
  ~ILocationName() = default;
};

class TLocationName : public TMPObject, public ILocationName, public Bo_ns::IItemIDProviding {
 public:
  explicit TLocationName(Bo_ns::IBlockObject* parent);
  ~TLocationName() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TLocationName"; }

  // "Values" with "Label" alone.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // A new name takes one above the highest ID in use.
  void InitAfterInsert() override;
  // Every unit that stood here is left without location.
  void BeforeDelete() override;
  std::wstring GetTypeName() override { return L"LOC"; }

  // ILocationName
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  // IItemIDProviding; null while the name belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

 private:
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
};

Bo_ns::IQRBClass* CreateLocationName(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
