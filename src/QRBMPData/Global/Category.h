#pragma once
// A category: a project-wide name under which fader channels are grouped ("MP5_CATEGORY"
// references follow its item ID). It holds only the XML-defined "Label" and its item ID.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

// {72703E41-760D-431F-B32A-C47DAAC4791F}
inline constexpr Bo_ns::TQRBClassID CLSID_TCategory = Bo_ns::MakeClassID(
    0x72703E41, 0x760D, 0x431F, {0xB3, 0x2A, 0xC4, 0x7D, 0xAA, 0xC4, 0x79, 0x1F});

class ICategory {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

 protected:
  ~ICategory() = default;
};

class TCategory : public TMPXMLObject, public ICategory, public Bo_ns::IItemIDProviding {
 public:
  explicit TCategory(Bo_ns::IBlockObject* parent);
  ~TCategory() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TCategory"; }
  std::wstring GetTypeName() override { return L"Cat"; }
  // The label is the "Label" property, not the model object's own label.
  Bo_ns::TBVarString2* GetLabel() override;
  // Copies "Label" from another category; any other object changes nothing.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void InitAfterInsert() override;
  void BeforeDelete() override;

  IMPObject* AsMPO() override { return this; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

 private:
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
};

Bo_ns::IQRBClass* CreateCategory(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
