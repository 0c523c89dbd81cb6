#include "QRBMPData/Global/FontInfo.h"

#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

std::uint32_t FontKey(std::uint32_t points, const std::wstring& typeface, std::uint32_t bold,
                      std::uint32_t italic, std::uint32_t flags) {
  return TextIdentity(
      Platform::FormatW(L"%u_%s_%u_%u_%u", points, typeface.c_str(), bold, italic, flags));
}

TFontInfo::TFontInfo(IBlockObject* parent) : TMPXMLObject(parent, 0, 0, 0, L"CLASS_MP5_FONT") {
  SetClassInfo(&CLSID_TFontInfo, TQRBVarParam());
  IMPProject* project = GetProject();
  provider_ = std::make_unique<TItemIDProvider>(
      static_cast<IBlockObject*>(this), nullptr, project ? project->AsIR() : nullptr,
      &IDSchemeFontType, dynamic_cast<IIDSpace*>(TBlockObject::GetParent()));
}

TFontInfo::~TFontInfo() = default;

TBVarString2* TFontInfo::GetLabel() {
  if (auto* label = dynamic_cast<TBVarString2*>(GetPropertyObject(L"Label"))) return label;
  return TMPObject::GetLabel();
}

bool TFontInfo::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TFontInfo*>(source);
  if (!other || other == this) return false;
  TObjectsList names;
  names.FromCommaText(L"Label,Points,Type,__fontoptions,Flags");
  return CopyValuesByName(other, names, true, false);
}

bool TFontInfo::GetSearchProperties(TObjectsList& list) {
  list.Add(TListObject(L"Label"));
  return true;
}

std::uint32_t TFontInfo::GetFontCRC() {
  return FontKey(GetPropertyUInt32(L"Points"), GetPropertyText(L"Type", nullptr, L""),
                 GetPropertyUInt32(L"fontbold"), GetPropertyUInt32(L"fontitalic"),
                 GetPropertyUInt32(L"Flags"));
}

void TFontInfo::DoIOObject(TBlockFilter* filter) {
  // The JSON form carries no block IDs; references name fonts by number.
  textID_ = StreamTextID(filter, this);
  TMPXMLObject::DoIOObject(filter);
}

void TFontInfo::ApplyTextID() {
  if (textID_ != kNoTextID && textID_ != GetID()) SetID(textID_, 0);
  textID_ = kNoTextID;
}

void TFontInfo::InitAfterInsert() {
  TMPXMLObject::InitAfterInsert();
  if (provider_) provider_->AssignNewID();
}

void TFontInfo::BeforeDelete() {
  if (provider_) provider_->ResetID();
  TMPXMLObject::BeforeDelete();
}

IItemIDProvider* TFontInfo::GetItemIDProvider() { return provider_.get(); }

int TObjectIDSortFont::Compare(IItemIDProvider* a, IItemIDProvider* b, IQRBClass* context) {
  auto* fontA = a ? dynamic_cast<IQRBPropertyManager*>(a->GetOwner()) : nullptr;
  auto* fontB = b ? dynamic_cast<IQRBPropertyManager*>(b->GetOwner()) : nullptr;
  if (fontA && fontB) {
    const std::uint32_t pa = fontA->GetPropertyUInt32(L"Points");
    const std::uint32_t pb = fontB->GetPropertyUInt32(L"Points");
    return pa == pb ? 0 : (pa < pb ? -1 : 1);
  }
  const std::uint32_t none = IDSchemeFontType.noneID;
  const std::uint32_t ida = a ? a->GetID() : none, idb = b ? b->GetID() : none;
  if (ida != none && idb != none) return TObjectIDSortBase::Compare(a, b, context);
  if (ida == idb) return 0;
  return ida == none ? -1 : 1;
}

IQRBClass* CreateFontInfo(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TFontInfo(parent));
}

}  // namespace Mpd_ns
