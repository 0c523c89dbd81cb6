/*
 * Implements the colour code, an entry of a colour palette with its own RGB value, whose label,
 * options and export ID belong to the code with the same ID in the master palette, the one with ID
 * 0. GetMasterColorCode finds that code, and the label and several properties are redirected
 * through it. User codes get a generated export ID on insertion, before writing and after reading.
 * An ID read from JSON is only remembered in textID_ and takes effect when ApplyTextID is called.
 */
#include "QRBMPData/Global/ColorCode.h"

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Global/ColorPalette.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectFilterHelpers.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/Crc32.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The callbacks are registered with a TColorCode pointer as their void pointer, so the cast back
// has to name exactly this class; a pointer to one of its bases could be off.
TColorCode* Self(void* object) { return static_cast<TColorCode*>(object); }

bool GetBool(TQRBPropertyData& out, bool value) {
  out = TQRBPropertyData(value);
  return true;
}

// The palette a code lies in: the parent of its colour vector.
IBlockObject* PaletteOf(IBlockObject* code) {
  // The chain is code, colour vector, palette; a link that is missing gives null.
  // GetMasterColorCode goes one step further up to the list of palettes.
  IBlockObject* vector = code ? code->GetParent() : nullptr;
  return vector ? vector->GetParent() : nullptr;
}

IItemIDProvider* PaletteProviderOf(IBlockObject* code) {
  auto* providing = dynamic_cast<IItemIDProviding*>(PaletteOf(code));
  return providing ? providing->GetItemIDProvider() : nullptr;
}

}  // namespace

// The CRC runs over UTF-16LE bytes, so it does not depend on the width of wchar_t: "A" is hashed
// as the bytes 41 00. Case counts, as nothing is folded first.
std::uint32_t TextIdentity(const std::wstring& text) {
  const std::string bytes = Platform::ToUtf16LE(text);
  return Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
}

// The answer is a copy of the pointers in order, so a caller can renumber or move elements of the
// vector while walking it. The elements stay owned by the vector.
std::vector<IBlockObject*> VectorElements(IBOBaseVector& vector) {
  std::vector<IBlockObject*> elements;
  for (std::uint32_t i = 0; i < vector.Size(); ++i) elements.push_back(vector.GetByIndex(i));
  return elements;
}

// Streams the ID as a plain value in JSON only. Just a JSON read answers an ID; other formats and
// writing answer kNoTextID, so the caller has nothing to apply later.
std::uint32_t StreamTextID(TBlockFilter* filter, IBlockObject* object) {
  if (filter->GetFilterType() != BF_TYPE_JSON) return kNoTextID;
  std::uint32_t id = object->GetID();
  filter->DoIOUInt32(L"ID", &id);
  return filter->GetDirection() == BF_DIR_READ ? id : kNoTextID;
}

// Row 0 and column 0 are not drawn and keep the key colour, which sets the swatch off from its
// surroundings. The light edges are drawn after the dark ones and therefore win at the shared
// corners (1,15) and (15,1).
Qrbpaint_ns::TRGBAImage MakeColorSwatch(std::uint32_t argb) {
  using namespace Qrbpaint_ns;
  constexpr TARGB kTransparent = OpaqueARGB(0xFF00FF);
  TRGBAImage image(16, 16, kTransparent);
  const TColor colour = ARGBToColor(argb);
  image.FillRect(1, 1, 15, 15, OpaqueARGB(ShadeColor(colour, -10)));
  const TARGB dark = OpaqueARGB(ShadeColor(colour, -30));
  image.Line(15, 1, 15, 16, dark);
  image.Line(1, 15, 16, 15, dark);
  const TARGB light = OpaqueARGB(ShadeColor(colour, 20));
  image.Line(1, 1, 1, 16, light);
  image.Line(1, 1, 16, 1, light);
  return image;
}

TColorCode::TColorCode(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"CLASS_MP5_COLORCODE") {
  SetClassInfo(&CLSID_TColorCode, TQRBVarParam());
  IMPProject* project = GetProject();
  // The palette's own provider and the colour vector as ID space are looked up from the parent
  // right here, so the code has to be created below its vector; without a palette the provider
  // gets null for the former.
  provider_ = std::make_unique<TItemIDProvider>(
      static_cast<IBlockObject*>(this), PaletteProviderOf(this),
      project ? project->AsIR() : nullptr, &IDSchemeColorCode,
      dynamic_cast<IIDSpace*>(TBlockObject::GetParent()));
  RegisterProperties();
}

// The properties hold callbacks with this object's address and one stores into options_, so they
// are removed before the members go.
TColorCode::~TColorCode() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

// Binds the property names to their values. Only "RGBValue", "options" and "ExportID" have storage
// in this code; the others are worked out by callbacks at each access, several of them in the
// master code. The callbacks keep a pointer to this object, so the properties must not outlive it.
void TColorCode::RegisterProperties() {
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  const ttyp rgbType(VT_UI4, 0xFF000000u, 0u, 0xFFFFFFFFu);
  const ttyp labelType(L"MP5_OBJECT_LABEL", self, manager);
  const tacc rgbAccess(1, 1, {}, TQRBChangeCallback{&TColorCode::AfterRGBChange, this});
  // Both directions use GetLabel, so reading or setting the label in any palette reaches the
  // master's label when there is one.
  const tacc label(
      TQRBGetter{+[](void* s, TQRBPropertyData& out, const TQRBVarParam&) {
                   out = TQRBPropertyData(Self(s)->GetLabel()->GetText());
                   return true;
                 },
                 this},
      TQRBVarParam(),
      TQRBSetter{+[](void* s, const TQRBPropertyData& in, const TQRBVarParam&) {
                   return Self(s)->SetLabel(in.GetText());
                 },
                 this},
      TQRBVarParam());
  const tacc fixName(TQRBGetter{+[](void* s, TQRBPropertyData& out, const TQRBVarParam&) {
                                  return GetBool(out, Self(s)->IsFixName());
                                },
                                this},
                     TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  const tacc fixColor(TQRBGetter{+[](void* s, TQRBPropertyData& out, const TQRBVarParam&) {
                                   return GetBool(out, Self(s)->IsFixColor());
                                 },
                                 this},
                      TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  // The answer is the application's developer mode and does not depend on the code, hence the
  // unnamed object argument.
  const tacc qrbMode(TQRBGetter{+[](void*, TQRBPropertyData& out, const TQRBVarParam&) {
                                  return GetBool(out, object_filters::DeveloperMode());
                                },
                                this},
                     TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  // Through the master: a code whose master palette lacks its number has no value.
  const tacc preferred(
      TQRBGetter{+[](void* s, TQRBPropertyData& out, const TQRBVarParam&) {
                   TColorCode* master = Self(s)->GetMasterColorCode();
                   if (!master) return false;
                   // "Preferred" is bit 0 of the master's options, so all palettes show the same
                   // state for one code.
                   out = TQRBPropertyData(master->options_ & 1u);
                   return true;
                 },
                 this},
      TQRBVarParam(),
      TQRBSetter{+[](void* s, const TQRBPropertyData& in, const TQRBVarParam&) {
                   TColorCode* master = Self(s)->GetMasterColorCode();
                   if (!master) return false;
                   // Only bit 0 changes: options of 6 become 7 when set and go back to 6 when
                   // cleared. Any value other than 0 counts as set.
                   master->options_ = (master->options_ & ~1u) | (in.ToUInt32() ? 1u : 0u);
                   return true;
                 },
                 this},
      TQRBVarParam());
  const tacc functionTag(
      TQRBGetter{+[](void* s, TQRBPropertyData& out, const TQRBVarParam&) {
                   TColorCode* master = Self(s)->GetMasterColorCode();
                   if (!master) return false;
                   // "FunctionTag" is the master's "ExportID" under another name. The "ExportID"
                   // property of a code outside the master palette is separate storage that this
                   // does not touch.
                   out = TQRBPropertyData(master->GetPropertyText(L"ExportID", nullptr, L""));
                   return true;
                 },
                 this},
      TQRBVarParam(),
      TQRBSetter{+[](void* s, const TQRBPropertyData& in, const TQRBVarParam&) {
                   TColorCode* master = Self(s)->GetMasterColorCode();
                   return master && master->SetPropertyText(L"ExportID", in.GetText()) != 0;
                 },
                 this},
      TQRBVarParam());
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"RGBValue", rgbType, tstorValue, rgbAccess, &tpresPlain},
      {L"Label", labelType, tstorNone, label, &tpresPlain},
      {L"IsFixName", ttypBool, tstorNone, fixName, &tpresPlain},
      {L"IsFixColor", ttypBool, tstorNone, fixColor, &tpresPlain},
      {L"QRBMode", ttypBool, tstorNone, qrbMode, &tpresPlain},
      {L"options", ttypUInt32, tstor(&options_, 0, 32), taccReadWrite, &tpresPlain},
      {L"Preferred", ttypUInt32, tstorNone, preferred, &tpresPlain},
      {L"ExportID", labelType, tstorValue, taccReadWrite, &tpresPlain},
      {L"FunctionTag", labelType, tstorNone, functionTag, &tpresPlain},
  };
  AddProperties(descriptions, static_cast<std::uint32_t>(std::size(descriptions)),
                PROP_GROUP_FIXED_NAME);
}

void TColorCode::AfterRGBChange(void* object, IQRBProperty*, const TQRBPropertyData&,
                                TQRBPropertyData&, int eventKind) {
  // The swatch is drawn from the stored value, so it has to wait for the event after the change;
  // earlier events would still see the old colour.
  if (eventKind == PROP_EVENT_AFTER_CHANGE) Self(object)->RebuildBitmap();
}

void TColorCode::RebuildBitmap() {
  // Does nothing until GetBitmap has made an image. After that the image is overwritten in place,
  // so a reference handed out by GetBitmap stays valid and shows the new colour.
  if (bitmap_) *bitmap_ = MakeColorSwatch(GetRGBValue());
}

const Qrbpaint_ns::TRGBAImage& TColorCode::GetBitmap() {
  if (!bitmap_) bitmap_ = std::make_unique<Qrbpaint_ns::TRGBAImage>(MakeColorSwatch(GetRGBValue()));
  return *bitmap_;
}

std::uint32_t TColorCode::GetRGBValue() { return GetPropertyUInt32(L"RGBValue"); }

// Code 12 of palette 3 gives code 12 of palette 0. A code answers itself when it lies in the
// master palette, when there is no palette with ID 0 or when it is not below a list of palettes.
// The answer is null when the master palette has no code with this ID, so callers have to test it.
TColorCode* TColorCode::GetMasterColorCode() {
  IBlockObject* palette = PaletteOf(this);
  auto* palettes = dynamic_cast<IColorPalettes*>(palette ? palette->GetParent() : nullptr);
  if (!palettes) return this;
  IBlockObject* master = palettes->GetVector()->GetByID(0);
  if (!master || master == palette) return this;
  auto* masterPalette = dynamic_cast<IColorPalette*>(master);
  IBOBaseVector* codes = masterPalette ? masterPalette->GetColorCodes() : nullptr;
  return codes ? dynamic_cast<TColorCode*>(codes->GetByID(GetID())) : nullptr;
}

bool TColorCode::InMasterPalette() {
  IBlockObject* palette = PaletteOf(this);
  return palette && palette->GetID() == 0;
}

TBVarString2* TColorCode::GetLabel() {
  TColorCode* master = GetMasterColorCode();
  // The qualified call asks for the master's own label directly and does not run this lookup again
  // on the master. Without a master the code falls back to its own label.
  return master && master != this ? master->TMPObject::GetLabel() : TMPObject::GetLabel();
}

bool TColorCode::SetLabel(const std::wstring& text) { return GetLabel()->SetText(text); }

// The name is fixed for a built-in ID in any palette, unlike the colour, which also depends on
// which palette the code is in.
bool TColorCode::IsFixName() {
  return dynamic_cast<IColorPalette*>(PaletteOf(this)) && IsBuiltInColorID(GetID());
}

// Codes below COLOR_ID_FIRST_TFT are fixed in every palette. Those from there up to
// COLOR_ID_FIRST_USER are fixed in the master palette only, with COLOR_ID_CHANNEL exempt, and the
// user codes after them can be changed everywhere.
bool TColorCode::IsFixColor() {
  const std::uint32_t id = GetID();
  if (id < COLOR_ID_FIRST_TFT) return true;
  return InMasterPalette() && id < COLOR_ID_FIRST_USER && id != COLOR_ID_CHANNEL;
}

// Gives a user code an export ID once; an existing one is never replaced. Project ID "P1", type
// name "T" and ID 300 would give "P1_T_300".
void TColorCode::EnsureExportID() {
  TColorCode* master = GetMasterColorCode();
  // The undo step of the change writes the code, which would ask for the export ID again.
  if (!master || GetID() < COLOR_ID_FIRST_USER || generatingExportID_) return;
  if (!master->GetPropertyText(L"ExportID", nullptr, L"").empty()) return;
  generatingExportID_ = true;
  IMPProject* project = GetProject();
  IQRBPropertyManager* pm = project && project->AsMPO() ? project->AsMPO()->AsPM() : nullptr;
  // Without a project or a project ID this part is empty and the tag starts with the underscore.
  const std::wstring projectID = pm ? pm->GetPropertyText(L"ProjectID", nullptr, L"") : L"";
  // Setting "FunctionTag" stores the text as the master's "ExportID", the very value tested above,
  // so one tag serves the code in all palettes.
  SetPropertyText(L"FunctionTag",
                  Platform::FormatW(L"%s_%s_%u", projectID.c_str(), GetTypeName().c_str(), GetID()));
  generatingExportID_ = false;
}

// Identifies the code by its export ID, or by its colour when it has none: 0xFF0000FF is hashed as
// the decimal text "4278190335". Two codes without an export ID but with the same colour therefore
// share a value.
std::uint32_t TColorCode::GetFunctionTagCRC() {
  TColorCode* master = GetMasterColorCode();
  std::wstring text = master ? master->GetPropertyText(L"ExportID", nullptr, L"") : L"";
  if (text.empty()) text = Platform::FormatW(L"%u", GetRGBValue());
  return TextIdentity(text);
}

// Gives the code the ID that a JSON read left in textID_. The remembered ID is cleared in either
// case, so a second call changes nothing.
void TColorCode::ApplyTextID() {
  if (textID_ != kNoTextID && textID_ != GetID()) SetID(textID_, 0);
  textID_ = kNoTextID;
}

IItemIDProvider* TColorCode::GetItemIDProvider() { return provider_.get(); }

void TColorCode::InitAfterInsert() {
  TMPXMLObject::InitAfterInsert();
  if (provider_) provider_->AssignNewID();
  // Comes last because both the test for a user code and the generated text use GetID(), which
  // should be settled by then.
  EnsureExportID();
}

void TColorCode::BeforeDelete() {
  if (provider_) provider_->ResetID();
  TMPXMLObject::BeforeDelete();
}

void TColorCode::BeforeDoIO(TBlockFilter* filter) {
  TMPXMLObject::BeforeDoIO(filter);
  // The export ID has to exist before DoIOObject writes it. Only codes of the master palette write
  // one, so the others are left out.
  if (filter && filter->GetDirection() == BF_DIR_WRITE && InMasterPalette()) EnsureExportID();
}

void TColorCode::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  textID_ = StreamTextID(values, this);
  // The colour is streamed for every palette, as it is the one value that each palette has of its
  // own.
  if (IQRBProperty* rgb = GetProperty(L"RGBVALUE", false)) values->DoIOProperty(rgb);
  // The other palettes keep no copy of what the master code owns. The JSON form carries no
  // block IDs: there the master palette is the first one.
  bool master = InMasterPalette();
  if (filter->GetFilterType() == BF_TYPE_JSON) {
    IBlockObject* palette = PaletteOf(this);
    auto* palettes = dynamic_cast<IBOBaseVector*>(palette ? palette->GetParent() : nullptr);
    if (palettes) master = palettes->GetIndexOf(palette) == 0;
  }
  if (master) {
    values->DoIOValue(L"ObjectLabel", TMPObject::GetLabel());
    values->DoIOUInt32(L"Options", &options_);
    if (IQRBProperty* exportID = GetProperty(L"ExportID", false)) values->DoIOProperty(exportID);
  }
  EndIO(values);
  // Runs after EndIO, when the stored export ID has been read; a tag is generated only for a user
  // code that came without one.
  if (filter->GetDirection() == BF_DIR_READ && master) EnsureExportID();
}

IQRBClass* CreateColorCode(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TColorCode(parent));
}

}  // namespace Mpd_ns
