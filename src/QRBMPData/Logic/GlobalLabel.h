#pragma once
// Global labels: project-wide text labels with a number of their own, held by the project's
// global data. Their values come from the XML class "GlobalLabel"; the label adds its number,
// its master device and two actions that XML definitions call on their "Device" property.
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Logic/GlobalLabelIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

// {58F1282E-BAE4-4F0A-9DFC-BFDA25E614E2}
inline constexpr Bo_ns::TQRBClassID CLSID_TGlobalLabelBase = Bo_ns::MakeClassID(
    0x58F1282E, 0xBAE4, 0x4F0A, {0x9D, 0xFC, 0xBF, 0xDA, 0x25, 0xE6, 0x14, 0xE2});

// The item type whose default a reset selector takes.
constexpr std::uint32_t GLOBALLABEL_SELECTOR_ITEM_TYPE = 88;

// The label editor's working copy of a label: the XML values alone.
class TGlobalLabelBase : public TMPXMLObject {
 public:
  explicit TGlobalLabelBase(Bo_ns::IBlockObject* owner);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TGlobalLabelBase"; }
  std::wstring GetTypeName() override { return L"GL"; }
};

class TGlobalLabel : public TGlobalLabelBase, public IGlobalLabel, public Bo_ns::IItemIDProviding {
 public:
  explicit TGlobalLabel(Bo_ns::IBlockObject* owner);
  ~TGlobalLabel() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TGlobalLabel"; }

  IMPObject* AsMPO() override { return this; }
  // Null while the label belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  // The device "MasterDevice" names; null when the reference is empty.
  IBaseDevice* GetDevice() override;
  std::wstring GetTypeName() override { return L"GlobalLabel"; }
  // "Name", else the model object's own name.
  std::wstring GetName() override;
  void InitAfterInsert() override;
  void BeforeDelete() override;
  // "ResetSelector" and "UpdateSelectorParent" on a "Device" property; every other action text
  // goes on to the expression evaluation.
  bool RunScript(Bo_ns::IQRBProperty* property, int eventKind, const std::wstring& script,
                 const Bo_ns::TQRBPropertyData& oldValue,
                 const Bo_ns::TQRBPropertyData& newValue) override;

 private:
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
};

Bo_ns::IQRBClass* CreateGlobalLabelBase(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateGlobalLabel(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
