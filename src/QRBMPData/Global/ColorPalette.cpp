/*
 * Implements the colour palettes of a project and the collection that holds them, starting from a
 * fixed table of built-in colours. The palette with number 0 acts as master: CheckColorCodes fills
 * it from the table, and fills the others from the master's codes, so that one number means the
 * same colour entry across palettes. The collection adds and deletes codes in its palettes
 * together for the same reason. It also remembers one palette as the preview by its ID provider
 * and links the colour-code references again when that choice is set. Reading only notes numbers
 * and upgrade steps, which are applied once the objects they concern are loaded; imports match
 * colours and palettes by a CRC identity and report to a control object.
 */
#include "QRBMPData/Global/ColorPalette.h"

#include <algorithm>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/DebugSink.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectFilterHelpers.h"
#include "QRBMPData/TFTView/TFTImportExportControlIntf.h"
#include "QRBUtil/Colors.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kSetColorLogLevel = 0x2005;
// The colour vector is created with this ID and streamed under it in DoIOObject, after the values
// group with ID 1, so changing it changes the stored format.
constexpr std::uint32_t kColorsBlockID = 2;

// The key lamp colours come from the application's fixed custom colours.
std::uint32_t Lamp(std::uint32_t id) { return Qrbpaint_ns::GetCustomColor(id, 0xFFDDDDDD); }

// The array size has to equal the number of rows below, because the searches and CheckColorCodes
// walk the whole array: 10 lamp colours, White and the 21 numbers from 16 to 36 make 32.
struct TBuiltInTable {
  TBuiltInColor rows[32];
};

// The columns are number, export ID, bright value, dark value and the preferred flag. The table is
// built at the first call, so the lamp colours are asked for once and keep the values of that
// moment. Numbers 11 to 14 have no row and therefore do not count as built-in.
const TBuiltInTable& Table() {
  static const TBuiltInTable table = {{
      {1, L"Yellow", Lamp(1), Lamp(1), false},
      {2, L"Red", Lamp(2), Lamp(2), false},
      {3, L"Orange", Lamp(3), Lamp(3), false},
      {4, L"Green", Lamp(4), Lamp(4), false},
      {5, L"Blue", Lamp(5), Lamp(5), false},
      {6, L"Silver", Lamp(6), Lamp(6), false},
      {7, L"Gray", Lamp(7), Lamp(7), false},
      {8, L"Black", Lamp(8), Lamp(8), false},
      {9, L"Cyan", Lamp(9), Lamp(9), false},
      {10, L"Magenta", Lamp(10), Lamp(10), false},
      {15, L"White", Lamp(15), Lamp(15), true},
      {16, L"TFTBackground", 0xFFC9D0D4, 0xFF1C212D, false},
      {17, L"TFTMain", 0xFF5C646D, 0xFFB6B6B6, false},
      {18, L"TFTOVLBack", 0xFFC9D0D4, 0xFFC9D0D4, false},
      {19, L"TFTOVLBanner", 0xFFAFB2B2, 0xFF515151, false},
      {20, L"TFTOVLText", 0xFF5C646D, 0xFF5C646D, false},
      {21, L"TFTDisabledElem", 0xFF6D757E, 0xFF6D757E, false},
      {22, L"Channel Color", 0xFFFFFFFF, 0xFF808080, false},
      {23, L"TFTMagenta", 0xFFBD0096, 0xFFBD0096, false},
      {24, L"TFTRed", 0xFFB52423, 0xFFD60000, true},
      {25, L"TFTOrange", 0xFFFF8714, 0xFFFF8714, false},
      {26, L"TFTYellow", 0xFFE5C239, 0xFFFFD900, true},
      {27, L"TFTGreen", 0xFF2F9A31, 0xFF47C74A, true},
      {28, L"TFTDarkBlue", 0xFF144684, 0xFF1F54B8, true},
      {29, L"TFTLightBlue", 0xFF1F8ECC, 0xFF1F8ECC, false},
      {30, L"TFTDarkGray", 0xFF6D757E, 0xFF6D757E, false},
      {31, L"TFTLightGray", 0xFFEEF1F2, 0xFFEEF1F2, false},
      {32, L"TFTButtonOff", 0xFFC9D0D4, 0xFF2B3244, false},
      {33, L"TFTPPMBottom", 0xFF2F9A31, 0xFF47C74A, false},
      {34, L"TFTPPMTop", 0xFFB52423, 0xFFC60000, false},
      {35, L"TFTR128Bottom", 0xFF144684, 0xFF1F54B8, false},
      {36, L"TFTR128Top", 0xFFFF8714, 0xFFFF8714, false},
  }};
  return table;
}

// Gives null both for a null object and for one of another class, so callers need a single test.
TColorCode* CodeOf(IBlockObject* object) { return dynamic_cast<TColorCode*>(object); }

void RunReferencePass(const wchar_t* name, IBlockObject* object) {
  TBlockFilterRefSystem pass(0x10, true);
  pass.Write(name, object);
}

// The pointer must have been made from a TColorPalette pointer, as RegisterProperties does with
// this. The class has several bases, so a base pointer passed as void could come back with a wrong
// address.
TColorPalette* SelfPalette(void* object) { return static_cast<TColorPalette*>(object); }

}  // namespace

// ---- built-in colour codes

const TBuiltInColor* GetBuiltInColors(std::size_t& count) {
  count = std::size(Table().rows);
  return Table().rows;
}

// The row belongs to the static table and stays valid for the rest of the run. Null means that the
// number is not built-in, for instance 12 or 40.
const TBuiltInColor* FindBuiltInColor(std::uint32_t id) {
  for (const TBuiltInColor& row : Table().rows)
    if (row.id == id) return &row;
  return nullptr;
}

bool IsBuiltInColorID(std::uint32_t id) { return FindBuiltInColor(id) != nullptr; }

// Column 1 is dark and any other column, negative ones included, is bright: the row of number 22
// gives 0xFF808080 for column 1 and 0xFFFFFFFF for column 0.
std::uint32_t BuiltInColorValue(const TBuiltInColor& row, std::int32_t column) {
  return column == 1 ? row.dark : row.bright;
}

// The label is looked up in two steps, number to define name and define name to text. A text equal
// to its own define name counts as no text, and then, as without a database, the export ID serves
// as the label.
std::wstring BuiltInColorLabel(const TBuiltInColor& row) {
  if (Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB()) {
    const std::wstring name = database->GetDefineName(L"KeyColorCode", row.id);
    if (!name.empty()) {
      std::wstring text = database->GetText(name);
      if (!text.empty() && text != name) return text;
    }
  }
  return row.exportID;
}

// ---- palette

TColorPalette::TColorPalette(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"TColorPalette"),
      colors_(&CLSID_TColorCode, this, kColorsBlockID, L"ColorCode", 0) {
  SetClassInfo(&CLSID_TColorPalette, TQRBVarParam());
  IMPProject* project = GetProject();
  // The provider needs the project's item register and an ID space. Either may be null, for a
  // palette without a project or below a parent that is not an ID space.
  provider_ = std::make_unique<TItemIDProvider>(
      static_cast<IBlockObject*>(this), nullptr, project ? project->AsIR() : nullptr,
      &IDSchemeColorPalette, dynamic_cast<IIDSpace*>(TBlockObject::GetParent()));
  RegisterProperties();
}

// The properties go while the members are still alive, since those are destroyed after this body.
// The list shrinks with each removal, so taking the first entry until none is left reaches them
// all.
TColorPalette::~TColorPalette() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TColorPalette::RegisterProperties() {
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  const ttyp labelType(L"MP5_OBJECT_LABEL", self, manager);
  // Label has no storage of its own: both directions go to the TMPObject label, and the qualified
  // calls reach that one without virtual dispatch.
  const tacc label(
      TQRBGetter{+[](void* s, TQRBPropertyData& out, const TQRBVarParam&) {
                   out = TQRBPropertyData(SelfPalette(s)->TMPObject::GetLabel()->GetText());
                   return true;
                 },
                 this},
      TQRBVarParam(),
      TQRBSetter{+[](void* s, const TQRBPropertyData& in, const TQRBVarParam&) {
                   return SelfPalette(s)->TMPObject::SetLabel(in.GetText());
                 },
                 this},
      TQRBVarParam());
  // The empty setter leaves the property without a way to write it; the value is asked for anew at
  // each read.
  const tacc qrbMode(TQRBGetter{+[](void*, TQRBPropertyData& out, const TQRBVarParam&) {
                                  out = TQRBPropertyData(object_filters::DeveloperMode());
                                  return true;
                                },
                                this},
                     TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Label", labelType, tstorNone, label, &tpresPlain},
      {L"ExportID", labelType, tstorValue, taccReadWrite, &tpresPlain},
      {L"QRBMode", ttypBool, tstorNone, qrbMode, &tpresPlain},
  };
  AddProperties(descriptions, static_cast<std::uint32_t>(std::size(descriptions)),
                PROP_GROUP_FIXED_NAME);
}

IItemIDProvider* TColorPalette::GetItemIDProvider() { return provider_.get(); }

// Searches up through all ancestors instead of expecting the direct parent to be the collection. A
// palette outside a collection gets null, which CheckColorCodes, IndexInCollection and
// ImportColors handle.
IColorPalettes* TColorPalette::GetPalettes() {
  for (IBlockObject* at = TBlockObject::GetParent(); at; at = at->GetParent())
    if (auto* palettes = dynamic_cast<IColorPalettes*>(at)) return palettes;
  return nullptr;
}

TColorCode* TColorPalette::FindCode(std::uint32_t id) { return CodeOf(colors_.TBOBaseVector::GetByID(id)); }

// Callers should check that the result lies within their bounds, as UpgradeUserColorIDs does,
// since a range may have no free number. A negative bound turns into a very large unsigned one.
std::int32_t TColorPalette::GetFreeColorCode(std::int32_t lowest, std::int32_t highest) {
  const auto low = static_cast<std::uint32_t>(lowest), high = static_cast<std::uint32_t>(highest);
  return static_cast<std::int32_t>(colors_.GetHighestUniqueID(low, high));
}

// Goes by the built-in table, so a code numbered 12 also counts here, whereas CountUserColors
// looks at 37 to 63 only.
bool TColorPalette::HasUserColors() {
  for (IBlockObject* code : VectorElements(colors_))
    if (code && !IsBuiltInColorID(code->GetID())) return true;
  return false;
}

std::uint32_t TColorPalette::CountUserColors() {
  std::uint32_t count = 0;
  for (IBlockObject* code : VectorElements(colors_)) {
    // A null element gets number 0, which lies below the user range and so is not counted.
    const std::uint32_t id = code ? code->GetID() : 0;
    if (id >= COLOR_ID_FIRST_USER && id <= COLOR_ID_LAST_USER) ++count;
  }
  return count;
}

std::uint32_t TColorPalette::GetFreeUserColorCount() {
  const std::uint32_t used = CountUserColors();
  // The comparison comes first because the subtraction is unsigned: one colour above the limit
  // would otherwise give 0xFFFFFFFF free places instead of 0.
  return used >= PALETTE_MAX_USER_COLORS ? 0 : PALETTE_MAX_USER_COLORS - used;
}

// The export ID alone decides when there is one, so two palettes with the same export ID are equal
// whatever their colours are. Only without it do the colour values form the identity, which then
// changes with them.
std::uint32_t TColorPalette::GetPaletteCRC() {
  std::wstring text = GetPropertyText(L"ExportID", nullptr, L"");
  if (text.empty())
    for (std::uint32_t i = 0; i < colors_.Size(); ++i)
      text += Platform::FormatW(L"RGB%x(%u)", i, GetColor(i));
  return TextIdentity(text);
}

// Changes an existing code and does not create one; a number without a code gives false.
bool TColorPalette::SetColor(std::uint32_t id, std::uint32_t value) {
  TColorCode* code = FindCode(id);
  if (!code) return false;
  Qrbinfo_ns::InfoFormatter().PrintMessage(kSetColorLogLevel,
                                           L"SetColor Pal(%u) Idx(%u) Val(%x) Result(%d)", GetID(),
                                           id, value, 1);
  return code->SetPropertyUInt32(L"RGBValue", value) != 0;
}

// The result 0 can mean a missing code as well as a stored value of 0; use FindCode where the
// difference matters.
std::uint32_t TColorPalette::GetColor(std::uint32_t id) {
  TColorCode* code = FindCode(id);
  return code ? code->GetRGBValue() : 0;
}

// The vector chooses a number for the new code, which is then replaced by the requested one. The
// caller has to make sure beforehand that the number is unused, as CheckColorCodes does with
// FindCode.
TColorCode* TColorPalette::InsertCode(std::uint32_t id) {
  TColorCode* code = CodeOf(colors_.InsertNew(-1));
  if (code && code->GetID() != id) code->SetID(id, 0);
  return code;
}

// This is the position in the collection, not the palette number, and -1 outside a collection.
int TColorPalette::IndexInCollection() {
  IColorPalettes* palettes = GetPalettes();
  return palettes ? palettes->GetVector()->GetIndexOf(this) : -1;
}

// Adds the missing codes and refreshes existing ones. The column selects the built-in values, 0
// bright and 1 dark, while -1 makes a palette other than the master copy the master's values. With
// reset, such a palette also overwrites the values of codes it already has; the master ignores
// reset. Codes that exist in this palette alone are left as they are.
void TColorPalette::CheckColorCodes(std::int32_t column, bool reset) {
  IColorPalettes* palettes = GetPalettes();
  // A palette without a collection, or in one that has no palette 0, finds no master and is
  // treated as the master itself.
  auto* master =
      dynamic_cast<TColorPalette*>(palettes ? palettes->GetVector()->GetByID(0) : nullptr);
  if (!master || master == this) {
    // The master has no column of its own to copy from.
    if (column < 0) column = 0;
    std::size_t count = 0;
    const TBuiltInColor* rows = GetBuiltInColors(count);
    for (std::size_t i = 0; i < count; ++i) {
      const TBuiltInColor& row = rows[i];
      TColorCode* code = FindCode(row.id);
      if (!code) {
        code = InsertCode(row.id);
        if (!code) continue;
        code->SetPropertyUInt32(L"Preferred", row.preferred ? 1u : 0u);
        code->SetPropertyUInt32(L"RGBValue", BuiltInColorValue(row, column));
        code->SetLabel(BuiltInColorLabel(row));
        code->SetPropertyText(L"ExportID", row.exportID);
        continue;
      }
      // An existing code is restored only as far as it reports its colour or its name as fixed, so
      // other changes made to it survive repeated calls.
      if (code->IsFixColor()) code->SetPropertyUInt32(L"RGBValue", BuiltInColorValue(row, column));
      if (code->IsFixName()) {
        code->SetLabel(BuiltInColorLabel(row));
        code->SetPropertyText(L"ExportID", row.exportID);
      }
    }
    SortCodes();
    return;
  }
  for (std::uint32_t i = 0; i < master->colors_.Size(); ++i) {
    TColorCode* m = CodeOf(master->colors_.TBOBaseVector::GetByIndex(i));
    if (!m) continue;
    const std::uint32_t id = m->GetID();
    const TBuiltInColor* row = FindBuiltInColor(id);
    // User colours have no row and so take the master's value whatever the column. With column 1,
    // number 22 becomes 0xFF808080, while a user code 40 copies the colour that the master has.
    const std::uint32_t value =
        column == -1 || !row ? m->GetRGBValue() : BuiltInColorValue(*row, column);
    TColorCode* code = FindCode(id);
    if (!code) {
      code = InsertCode(id);
      if (code) code->SetPropertyUInt32(L"RGBValue", value);
    } else if (reset) {
      code->SetPropertyUInt32(L"RGBValue", value);
    }
  }
  RunReferencePass(L"ColorScheme", this);
  SortCodes();
}

// Brings the codes of another palette into this one. Mode 1 of the control carries the changes
// out; in other modes the same decisions are made and reported through SetResult, but nothing is
// changed. The return value is true even when colours were refused, so the outcome has to be taken
// from the control.
bool TColorPalette::ImportColors(IColorPalette* source, ITFTImportExportControl* control) {
  IBOBaseVector* from = source ? source->GetColorCodes() : nullptr;
  if (!from || !control) return true;
  // Each own code with its identity, taken before anything is added.
  std::vector<std::pair<TColorCode*, std::uint32_t>> own;
  for (IBlockObject* element : VectorElements(colors_))
    if (TColorCode* code = CodeOf(element)) own.emplace_back(code, code->GetFunctionTagCRC());
  // The list is complete before the loop starts, so codes added on the way cannot lengthen it,
  // even if the source is this palette.
  std::vector<TColorCode*> sources;
  for (std::uint32_t i = 0; i < from->Size(); ++i)
    if (TColorCode* code = CodeOf(from->GetByIndex(i))) sources.push_back(code);
  const bool importing = control->GetMode() == 1;
  IColorPalettes* palettes = GetPalettes();
  for (TColorCode* s : sources) {
    const std::uint32_t number = s->GetID();
    std::uint32_t action = TFT_IMPORT_USE_EQUAL;
    // USE_EQUAL is only the proposal: it is handed to the control and the action is read back. If
    // the control declines the element, the code is skipped without a result.
    control->SetElem(TFT_IMPORT_COLOR_CODE, number, action);
    if (!control->GetElem(TFT_IMPORT_COLOR_CODE, number, action)) continue;
    IMPObject* target = nullptr;
    if (action == TFT_IMPORT_USE_EQUAL) {
      const std::uint32_t identity = s->GetFunctionTagCRC();
      // The first own code with the identity wins. Codes added during this run are not in the
      // list, so a later source code is not matched to them.
      auto match = std::find_if(own.begin(), own.end(),
                                [identity](const auto& entry) { return entry.second == identity; });
      // Using an existing code takes no user slot, so a full palette still takes a match.
      if (match == own.end()) {
        action = TFT_IMPORT_ADD;
      } else {
        target = match->first;
        // Equal identity does not mean equal colour, so the matched code takes over the source
        // value, in this palette only.
        if (importing) SetColor(match->first->GetID(), s->GetRGBValue());
      }
    }
    if (action == TFT_IMPORT_ADD && importing) {
      // The collection adds the code to its palettes under a number of its own choice, which may
      // differ from the source number; the target passed to SetResult connects the two. Null, for
      // instance when no user place is free, turns the action into a refusal.
      IMPObject* added = palettes ? palettes->AddColorCode(s->GetRGBValue()) : nullptr;
      if (!added) {
        action = TFT_IMPORT_REFUSE;
      } else {
        target = added;
        added->AsPM()->SetPropertyText(L"Label", s->GetLabel()->GetText());
        added->AsPM()->SetPropertyText(L"FunctionTag",
                                       s->GetPropertyText(L"FunctionTag", nullptr, L""));
      }
    }
    if (action == TFT_IMPORT_USE_SAME_NUMBER) {
      target = FindCode(number);
      if (!target) action = TFT_IMPORT_ADD;
    }
    control->SetResult(TFT_IMPORT_COLOR_CODE, number, action, target);
  }
  SortCodes();
  return true;
}

void TColorPalette::EnsureExportID() {
  // The undo step of the change writes the palette, which would ask for the export ID again.
  if (generatingExportID_ || !GetPropertyText(L"ExportID", nullptr, L"").empty()) return;
  generatingExportID_ = true;
  // The number is counted from one in the text: palette 0 becomes Color_Scheme_1 and palette 1
  // becomes Color_Scheme_2.
  SetPropertyText(L"ExportID", Platform::FormatW(L"Color_Scheme_%u", GetID() + 1));
  generatingExportID_ = false;
}

// The number is assigned before the export ID is made, because EnsureExportID builds its text from
// the number.
void TColorPalette::InitAfterInsert() {
  TMPXMLObject::InitAfterInsert();
  CheckColorCodes(0, true);
  if (provider_) provider_->AssignNewID();
  EnsureExportID();
}

void TColorPalette::BeforeDelete() {
  // The preview moves on first: the codes and the palette give up their numbers below, and
  // whatever still refers to them then follows to no colour.
  auto* palettes = dynamic_cast<TColorPalettes*>(TBlockObject::GetParent());
  // From here until EndPaletteDelete, leaving_ keeps PreviewCandidate from choosing this palette
  // again, so the pair has to enclose both the reset of the number and the base class's deletion
  // work.
  if (palettes) palettes->BeginPaletteDelete(this);
  if (provider_) provider_->ResetID();
  TMPXMLObject::BeforeDelete();
  if (palettes) palettes->EndPaletteDelete();
}

void TColorPalette::BeforeDoIO(TBlockFilter* filter) {
  TMPXMLObject::BeforeDoIO(filter);
  // A palette that was read from a file may lack an export ID; it gets one before the values group
  // is written. Palette 0 is left out here.
  if (filter && filter->GetDirection() == BF_DIR_WRITE && GetID() != 0) EnsureExportID();
}

// One routine serves both directions, so the order of its steps is the stored order: first the
// values group, then the colours. Work that needs other loaded objects is not done here but noted
// for later.
void TColorPalette::DoIOObject(TBlockFilter* filter) {
  const bool reading = filter->GetDirection() == BF_DIR_READ;
  // The binary formats write the group only when it has content; the text formats cannot look
  // ahead and read it when it is there.
  const std::int32_t type = filter->GetFilterType();
  const bool textFormat = type == BF_TYPE_XML || type == BF_TYPE_JSON;
  if (!reading || textFormat || (filter->GetResult() == BF_OK && filter->PeekBlockID() == 1)) {
    // The group works on its own copy of the pointer, so filter still names the outer filter for
    // the colours and the version checks below.
    TBlockFilter* values = filter;
    BeginIO(values, GetValuesTag(), 1, 0, -1, false);
    // The palette's own number is only remembered here and is set by the collection's
    // ApplyTextIDs, whereas the numbers of its codes are applied below, once the colour list is
    // read.
    textID_ = StreamTextID(values, this);
    values->DoIOValue(L"ObjectLabel", TMPObject::GetLabel());
    if (IQRBProperty* exportID = GetProperty(L"ExportID", false)) values->DoIOProperty(exportID);
    EndIO(values);
  }
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN))
    DoIOOwnedBO(filter, L"&Colors", &colors_, kColorsBlockID);
  if (!reading) return;
  if (textFormat) {
    for (IBlockObject* code : VectorElements(colors_))
      if (TColorCode* read = CodeOf(code)) read->ApplyTextID();
    SortCodes();
  }
  IMPProject* project = GetProject();
  if (!project) return;
  // The upgrades wait for the finalize phase because CheckColorCodes needs the collection's
  // palette 0 and its codes, which may not be loaded yet while this palette is being read.
  auto addProc = [&](std::uint32_t version, TALProc proc) {
    TALProcInfo info;
    info.Version = version;
    info.Proc = proc;
    info.Obj = this;
    info.PhaseMask = plsFinalize;
    project->AddAfterLoadProc(info);
  };
  if (filter->IsFileVersionLower(PALETTE_VERSION_USER_COLOR_IDS))
    addProc(PALETTE_VERSION_USER_COLOR_IDS, [](TALProcTarget* target) {
      if (auto* palette = dynamic_cast<TColorPalette*>(target)) palette->UpgradeUserColorIDs();
    });
  if (filter->IsFileVersionLower(PALETTE_VERSION_CHANNEL_COLOR))
    addProc(PALETTE_VERSION_CHANNEL_COLOR, [](TALProcTarget* target) {
      if (auto* palette = dynamic_cast<TColorPalette*>(target)) palette->UpgradeChannelColor();
    });
}

void TColorPalette::ApplyTextID() {
  if (textID_ != kNoTextID && textID_ != GetID()) SetID(textID_, 0);
  // Forgetting the number makes a second call harmless: it cannot undo a number that was changed
  // in between.
  textID_ = kNoTextID;
}

// Moves the codes numbered 32 to 37 to free numbers from 38 to 63. That clears 32 to 36 for the
// built-in colours, which the closing CheckColorCodes then creates where they are missing. Its
// reset argument is false, so in a palette other than the master the existing values stay.
void TColorPalette::UpgradeUserColorIDs() {
  for (std::uint32_t n = 32; n <= COLOR_ID_FIRST_USER; ++n) {
    TColorCode* code = FindCode(n);
    if (!code) continue;
    const std::uint32_t id = colors_.GetHighestUniqueID(38, COLOR_ID_LAST_USER);
    // No free number: the code stays where it is.
    if (id < 38 || id > COLOR_ID_LAST_USER) continue;
    if (IItemIDProvider* provider = code->GetItemIDProvider()) provider->ChangeID(id);
    else code->SetID(id, 0);
    if (GetID() == 0 && id >= COLOR_ID_FIRST_USER) code->EnsureExportID();
  }
  CheckColorCodes(0, false);
}

// CheckColorCodes comes first so that the channel colour exists before it is looked up. Its value,
// label and export ID are then set to the built-in ones whatever they were before.
void TColorPalette::UpgradeChannelColor() {
  CheckColorCodes(0, false);
  TColorCode* code = FindCode(COLOR_ID_CHANNEL);
  const TBuiltInColor* row = FindBuiltInColor(COLOR_ID_CHANNEL);
  if (!code || !row) return;
  const int index = IndexInCollection();
  // The second palette by position counts as the dark one and gets 0xFF808080; the others, and a
  // palette outside a collection, get 0xFFFFFFFF.
  code->SetPropertyUInt32(L"RGBValue", BuiltInColorValue(*row, index == 1 ? 1 : 0));
  code->SetLabel(BuiltInColorLabel(*row));
  code->SetPropertyText(L"ExportID", L"Channel Color");
}

IQRBClass* CreateColorPalette(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TColorPalette(parent));
}

// ---- collection

TColorPalettes::TColorPalettes(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName)
    : TMPObjectVec(&CLSID_TColorPalette, parent, id, elemName, 0) {
  SetClassInfo(&CLSID_TColorPalettes, TQRBVarParam());
}

TColorPalettes::~TColorPalettes() = default;

IBlockObject* TColorPalettes::CreateElem() {
  return static_cast<TMPObject*>(new TColorPalette(this));
}

void TColorPalettes::ClearWithoutNotify() {
  // The preview is a plain pointer to a provider owned by one of the palettes, so it is dropped
  // before they go.
  preview_ = nullptr;
  TMPObjectVec::ClearWithoutNotify();
}

// Takes a position, whereas PaletteByID takes a palette number; the two differ as soon as the
// numbers have gaps or another order.
TColorPalette* TColorPalettes::PaletteAt(std::uint32_t index) {
  return dynamic_cast<TColorPalette*>(TBOBaseVector::GetByIndex(index));
}

TColorPalette* TColorPalettes::PaletteByID(std::uint32_t id) {
  return dynamic_cast<TColorPalette*>(TBOBaseVector::GetByID(id));
}

IColorPalette* TColorPalettes::GetFirstPalette() { return PaletteAt(0); }

void TColorPalettes::ApplyTextIDs() {
  for (std::uint32_t i = 0; i < Size(); ++i)
    if (TColorPalette* palette = PaletteAt(i)) palette->ApplyTextID();
}

// Creates the two standard palettes in an empty collection and leaves a filled one untouched.
void TColorPalettes::Init() {
  if (Size() != 0) return;
  for (int i = 0; i < 2; ++i) InsertNew(-1);
  if (TColorPalette* bright = PaletteAt(0)) bright->TMPObject::GetLabel()->SetText(L"QRB Bright");
  if (TColorPalette* dark = PaletteAt(1)) {
    // Reset is true so that codes the palette already holds take the dark values too, not only
    // newly created ones.
    dark->CheckColorCodes(1, true);
    dark->TMPObject::GetLabel()->SetText(L"QRB Dark");
  }
  TColorPalette* first = PaletteAt(0);
  SetPreviewPalette(first ? first->GetItemIDProvider() : nullptr);
}

// Adds one user colour to the palettes under a common number and returns the code of the first
// palette, or null when that one is missing or full. Free places are counted in the first palette
// alone, which relies on the palettes holding the same numbers.
IMPObject* TColorPalettes::AddColorCode(std::uint32_t value) {
  TColorPalette* first = PaletteAt(0);
  if (!first || first->GetFreeUserColorCount() == 0) return nullptr;
  std::uint32_t id = 0;
  for (std::uint32_t i = 0; i < Size(); ++i) {
    TColorPalette* palette = PaletteAt(i);
    if (!palette) continue;
    auto* code = dynamic_cast<TColorCode*>(palette->Colors().InsertNew(-1));
    if (!code) continue;
    // Every palette holds the new code under the number the first one gave it.
    if (i == 0) id = code->GetID();
    else if (code->GetID() != id) code->SetID(id, 0);
    // SetColor finds the code by its number, so it has to follow the SetID above.
    palette->SetColor(id, value);
  }
  const std::uint32_t count = first->Colors().Size();
  // The new code is taken to be the last element, so the first palette must not be sorted before
  // this point; ImportColors sorts after its loop.
  return count ? dynamic_cast<IMPObject*>(first->Colors().TBOBaseVector::GetByIndex(count - 1)) : nullptr;
}

// Removes the number from whichever palettes hold it, so that they keep the same set. The result
// is true even if none had it.
bool TColorPalettes::DeleteColorCode(std::uint32_t id) {
  for (std::uint32_t i = 0; i < Size(); ++i)
    if (TColorPalette* palette = PaletteAt(i))
      if (TColorCode* code = palette->FindCode(id)) palette->Colors().DeleteObject(code);
  return true;
}

void TColorPalettes::SetPreviewPalette(IItemIDProvider* palette) {
  preview_ = PreviewCandidate(palette);
  RelinkColorCodeReferences();
}

IItemIDProvider* TColorPalettes::PreviewCandidate(IItemIDProvider* palette) {
  // A provider of none of this collection's palettes counts as missing, and so does the
  // palette being deleted: the master takes its place, without one the first palette.
  TColorPalette* chosen = nullptr;
  if (palette && palette->GetID() != IDSchemeColorPalette.noneID)
    for (std::uint32_t i = 0; !chosen && i < Size(); ++i)
      if (TColorPalette* candidate = PaletteAt(i);
          candidate && candidate != leaving_ && candidate->GetItemIDProvider() == palette)
        chosen = candidate;
  if (!chosen) chosen = PaletteByID(0);
  // Palette 0 may be the one being deleted. With palettes 0 and 1, deleting 0 while it is the
  // preview rejects it here and the loop below picks 1; if it was the only palette, the result is
  // null.
  if (chosen == leaving_) chosen = nullptr;
  for (std::uint32_t i = 0; !chosen && i < Size(); ++i)
    if (PaletteAt(i) != leaving_) chosen = PaletteAt(i);
  return chosen ? chosen->GetItemIDProvider() : nullptr;
}

void TColorPalettes::BeginPaletteDelete(TColorPalette* palette) {
  // Set before the preview moves, because PreviewCandidate reads it to pass over this palette.
  leaving_ = palette;
  if (palette && preview_ && palette->GetItemIDProvider() == preview_) SetPreviewPalette(nullptr);
}

void TColorPalettes::RelinkColorCodeReferences() {
  // The register keeps every colour-code reference linked to the code it found, below the
  // preview palette of that time; the links are made again below the current one.
  IMPProject* project = GetProject();
  IItemRegister* reg = project ? project->AsIR() : nullptr;
  TRegisteredValues* values = reg ? reg->GetSchemaReferences(&IDSchemeColorCode) : nullptr;
  if (!values) return;
  // The loop runs over a copy, so it does not depend on the register's own list staying unchanged
  // while UpdateCache works on the references.
  const std::vector<IRegisteredValue*> references(values->begin(), values->end());
  for (IRegisteredValue* value : references) {
    auto* reference = dynamic_cast<IItemIDRefBase*>(value);
    IQRBClass* object = reference ? reference->AsClass() : nullptr;
    if (!object) continue;
    // The value of the reference stays the same; the pair of changing and changed notices is what
    // makes the register look up its code again.
    reg->UpdateCache(object, IDCACHE_REFERENCE_CHANGING);
    reg->UpdateCache(object, IDCACHE_REFERENCE_CHANGED);
  }
}

IBlockObject* TColorPalettes::GetPreviewPalette() {
  for (std::uint32_t i = 0; i < Size(); ++i)
    if (TColorPalette* palette = PaletteAt(i); palette && palette->GetItemIDProvider() == preview_)
      return palette;
  return nullptr;
}

// Imports whole palettes in the same two modes as ImportColors, which does the work for the codes
// inside them. ADD is the starting action here, and the control may replace it.
bool TColorPalettes::ImportPalettes(IColorPalettes* source, ITFTImportExportControl* control) {
  if (source && control) {
    std::vector<std::pair<TColorPalette*, std::uint32_t>> own;
    // The identities are taken before the loop because ImportColors can change the very colours
    // that an identity is made of.
    for (std::uint32_t i = 0; i < Size(); ++i)
      if (TColorPalette* palette = PaletteAt(i)) own.emplace_back(palette, palette->GetPaletteCRC());
    std::vector<TColorPalette*> sources;
    IBOBaseVector* from = source->GetVector();
    for (std::uint32_t i = 0; from && i < from->Size(); ++i)
      if (auto* palette = dynamic_cast<TColorPalette*>(from->GetByIndex(i))) sources.push_back(palette);
    const bool importing = control->GetMode() == 1;
    for (TColorPalette* p : sources) {
      const std::uint32_t number = p->GetID();
      std::uint32_t action = TFT_IMPORT_ADD;
      if (!control->GetElem(TFT_IMPORT_PALETTE, number, action)) continue;
      TColorPalette* target = nullptr;
      if (action == TFT_IMPORT_USE_EQUAL) {
        const std::uint32_t identity = p->GetPaletteCRC();
        auto match = std::find_if(own.begin(), own.end(),
                                  [identity](const auto& entry) { return entry.second == identity; });
        // Without an equal palette, a trial run reports ADD, while a real import puts the colours
        // into palette 0 and keeps the action USE_EQUAL.
        if (match != own.end()) {
          target = match->first;
        } else if (!importing) {
          action = TFT_IMPORT_ADD;
        } else {
          for (const auto& entry : own)
            if (entry.first->GetID() == 0) target = entry.first;
        }
        if (target) target->ImportColors(p, control);
      }
      if (action == TFT_IMPORT_ADD && importing) {
        target = dynamic_cast<TColorPalette*>(InsertNew(-1));
        if (!target) {
          action = TFT_IMPORT_REFUSE;
        } else {
          target->TMPObject::GetLabel()->SetText(p->TMPObject::GetLabel()->GetText());
          // The source's export ID replaces whatever the new palette has. The colours follow last:
          // codes that match by identity take the source values, and others are added throughout
          // the collection.
          target->SetPropertyText(L"ExportID", p->GetPropertyText(L"ExportID", nullptr, L""));
          target->ImportColors(p, control);
        }
      }
      if (action == TFT_IMPORT_USE_SAME_NUMBER) {
        target = PaletteByID(number);
        if (!target) action = TFT_IMPORT_ADD;
      }
      control->SetResult(TFT_IMPORT_PALETTE, number, action, target);
    }
  }
  // This part also runs without a source or control, so a call always ends with the first palette
  // as the preview.
  RunReferencePass(L"Palettes", this);
  TColorPalette* first = PaletteAt(0);
  SetPreviewPalette(first ? first->GetItemIDProvider() : nullptr);
  return true;
}

// The rows go by position, not by number, so unequal IDs in one row show palettes that are out of
// step. The name comes from palette 0: a first code Yellow in two palettes gives "#01 - Yellow -
// ID(1) - ID(1) - ".
void TColorPalettes::DumpPalettes() {
  std::uint32_t largest = 0;
  for (std::uint32_t i = 0; i < Size(); ++i)
    if (TColorPalette* palette = PaletteAt(i)) largest = std::max(largest, palette->Colors().Size());
  for (std::uint32_t index = 0; index < largest; ++index) {
    std::wstring line = Platform::FormatW(L"#%02d - ", static_cast<int>(index + 1));
    for (std::uint32_t i = 0; i < Size(); ++i) {
      TColorPalette* palette = PaletteAt(i);
      auto* code = palette ? CodeOf(palette->Colors().TBOBaseVector::GetByIndex(index)) : nullptr;
      if (!code) continue;
      if (palette->GetID() == 0) line += Platform::FormatW(L"%s - ", code->GetLabel()->GetText().c_str());
      line += Platform::FormatW(L"ID(%d) - ", static_cast<int>(code->GetID()));
    }
    Platform::DebugOutput(line);
  }
}

}  // namespace Mpd_ns
