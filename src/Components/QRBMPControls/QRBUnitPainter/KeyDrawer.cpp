#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"

#include <algorithm>
#include <cwchar>

#include "HWDB/XMLParser/Parts/HWGraphics.h"
#include "HWDB/XMLParser/Parts/HWMetafiles.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemRegister.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/XMLClassDef.h"
#include "QRBData/PropertyManager.h"

namespace Unitpainter_ns {

void TKeyText::Clear() {
  Count = 0;
  Length = 0;
  std::fill(std::begin(Buffer), std::end(Buffer), L'\0');
  std::fill(std::begin(Lines), std::end(Lines), nullptr);
}

void TKeyText::SetText(const std::wstring& text, wchar_t separator) {
  Clear();
  if (text.empty()) return;
  // Capped at the buffer: a copy never reads past it.
  Length = static_cast<std::int32_t>(std::min<std::size_t>(text.size() + 1, kBufferSize));
  const std::size_t copied = std::min<std::size_t>(text.size(), kBufferSize - 1);
  std::copy_n(text.data(), copied, Buffer);
  Lines[0] = Buffer;
  Count = 1;
  for (std::size_t i = 0; i < copied && Count + 1 < kMaxLines + 1; ++i) {
    if (Buffer[i] != separator) continue;
    Buffer[i] = L'\0';
    Lines[Count++] = Buffer + i + 1;
  }
}

const wchar_t* TKeyText::GetLine(std::int32_t index) const {
  return index >= 0 && index < Count ? Lines[index] : nullptr;
}

TKeyText& TKeyText::operator=(const TKeyText& other) {
  if (this == &other) return *this;
  Clear();
  if (other.Length == 0) return *this;
  Length = other.Length;
  Count = other.Count;
  std::copy(std::begin(other.Buffer), std::end(other.Buffer), Buffer);
  for (std::int32_t i = 0; i < Count; ++i) Lines[i] = Buffer + (other.Lines[i] - other.Buffer);
  return *this;
}

void TKeyBitmaps::ReleaseBitmap() {
  if (!Bitmap) return;
  if (OwnsBitmap) delete Bitmap;
  else if (Source.Kind == 1 && Source.Provider) Source.Provider->ReleaseCachedImage(Source.Name);
  Bitmap = nullptr;
  OwnsBitmap = 0;
}

void TKeyBitmaps::SetBitmap(Hwinfo_ns::IHWBitmap* bitmap, bool owns) {
  ReleaseBitmap();
  Bitmap = bitmap;
  OwnsBitmap = owns ? 1 : 0;
}

// An owned picture is not shared between two keys: the copy goes without it and renders its
// own at its next paint; a cached one is shared and counted.
TKeyBitmaps& TKeyBitmaps::operator=(const TKeyBitmaps& other) {
  if (this == &other) return *this;
  ReleaseBitmap();
  Source = other.Source;
  if (other.Bitmap && !other.OwnsBitmap && Source.Kind == 1 && Source.Provider) {
    Source.Provider->AcquireCachedImage(Source.Name);
    Bitmap = other.Bitmap;
  }
  return *this;
}

namespace {

// The class of the database that describes the key type: the "KeyTypes" term of that number
// names it. Null when the list has no such number or the database no such class.
Bo_ns::IXMLClass* KeyTypeClassOf(std::uint32_t keyTypeID, Hwinfo_ns::IHWInfoDB& db) {
  Bo_ns::IQRBXMLDefinitionProvider* classes = db.GetXMLDefinitionProvider();
  if (!classes) return nullptr;
  Bo_ns::TObjectsList terms(nullptr, L"KD_KEYTYPES_L");
  db.ListKeyTerms(L"KeyTypes", terms, nullptr);
  for (std::uint32_t i = 0; i < terms.Count(); ++i) {
    const Bo_ns::TListObject& term = terms.GetItemConst(i);
    if (static_cast<std::uint32_t>(term.GetValue()) != keyTypeID) continue;
    return classes->GetXMLClass(term.GetCaption());
  }
  return nullptr;
}

// The whole-number value that the class gives the property; false when it has none.
bool KeyTypeClassValue(Bo_ns::IXMLClass& type, const wchar_t* name, std::int64_t& value) {
  Bo_ns::IQRBPropertyManager* property = type.FindProperty(name);
  if (!property) return false;
  const std::wstring text = property->GetPropertyText(L"Value", nullptr, L"");
  if (text.empty()) return false;
  wchar_t* end = nullptr;
  const long long number = std::wcstoll(text.c_str(), &end, 0);
  if (!end || *end != L'\0') return false;
  value = number;
  return true;
}

bool ReadKeyTypeClassGeometry(Bo_ns::IXMLClass& type, TKeyDrawInfo& info) {
  std::int64_t width = 0, height = 0, innerWidth = 0, innerHeight = 0, flags = 0;
  if (!KeyTypeClassValue(type, L"PKWidth", width) || !KeyTypeClassValue(type, L"PKHeight", height) ||
      !KeyTypeClassValue(type, L"PKInnerWidth", innerWidth) ||
      !KeyTypeClassValue(type, L"PKInnerHeight", innerHeight))
    return false;
  info.PKWidth = static_cast<float>(static_cast<std::int32_t>(width));
  info.PKHeight = static_cast<float>(static_cast<std::int32_t>(height));
  info.PKInnerWidth = static_cast<float>(static_cast<std::int32_t>(innerWidth));
  info.PKInnerHeight = static_cast<float>(static_cast<std::int32_t>(innerHeight));
  info.Flags = KeyTypeClassValue(type, L"Flags", flags) ? static_cast<std::uint32_t>(flags) : 0;
  info.Border = 8;
  return true;
}

}  // namespace

// The database's register holds the key types it was given as items; a database that has
// none there describes each type by the class its "KeyTypes" term names.
bool ReadKeyTypeGeometry(std::uint32_t keyTypeID, Hwinfo_ns::IHWInfoDB* db, TKeyDrawInfo& info) {
  if (!db) return false;
  Bo_ns::IItemRegister* reg = db->GetItemRegister();
  Bo_ns::IItemIDProvider* provider =
      reg ? reg->FindProviderByTypeName(L"QRB_HW_KEYTYPE", &keyTypeID) : nullptr;
  auto* type = provider ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(provider->GetOwner()) : nullptr;
  if (!type) {
    Bo_ns::IXMLClass* typeClass = KeyTypeClassOf(keyTypeID, *db);
    return typeClass && ReadKeyTypeClassGeometry(*typeClass, info);
  }
  info.PKWidth = static_cast<float>(type->GetPropertyInt32(L"PKWidth"));
  info.PKHeight = static_cast<float>(type->GetPropertyInt32(L"PKHeight"));
  info.PKInnerWidth = static_cast<float>(type->GetPropertyInt32(L"PKInnerWidth"));
  info.PKInnerHeight = static_cast<float>(type->GetPropertyInt32(L"PKInnerHeight"));
  info.Flags = type->HasProperty(L"Flags", false) ? type->GetPropertyUInt32(L"Flags") : 0;
  info.Border = 8;
  return true;
}

bool ReadKeyFontOptions(Bo_ns::IQRBPropertyManager* owner, std::uint32_t& fontStyle,
                        std::int32_t& fontPoints, const wchar_t* propertyName) {
  auto* font = owner ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(
                           owner->GetPropertyObject(propertyName))
                     : nullptr;
  if (!font) return false;
  fontPoints = font->GetPropertyInt32(L"Points");
  fontStyle = 0;
  if (font->GetPropertyInt32(L"FontBold") != 0) fontStyle |= 1;
  if (font->GetPropertyInt32(L"FontItalic") != 0) fontStyle |= 2;
  return true;
}

}  // namespace Unitpainter_ns
