// The project's fonts: the 13 built-in fonts at their fixed numbers, and the merge of another
// project's fonts during a TFT import.
#include <cmath>
#include <iterator>
#include <map>
#include <vector>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Global/FontInfo.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Puts the built-in fonts at their fixed numbers and merges another project's fonts into the list.
// Both jobs recognise equal fonts by a key made from their properties rather than by number or
// label. Initialisation first merges duplicates, then settles each built-in number in turn, and
// last brings back fonts parked on temporary numbers; later steps rely on that order. The import
// asks a control object what to do with each font and reports the outcome to it.
constexpr std::uint32_t kFontWarningLevel = 0x2003;

struct TBuiltInFont {
  std::uint32_t pixels;
  std::uint32_t dpi;
  const wchar_t* typeface;
  std::uint32_t bold;
  std::uint32_t italic;
  std::uint32_t flags;
  const wchar_t* label;

  // Integer division drops the fraction: 19 pixels at 120 dpi give 1368 / 120 = 11 points,
  // matching the label "TFT 11Pt".
  std::uint32_t Points() const { return pixels * 72 / dpi; }
  // Compared with the GetFontCRC of real fonts, so both must be built from the same values. Rows 2
  // and 9 are both Arial at 7 points and differ only in their flags, 1 and 3.
  std::uint32_t Key() const { return FontKey(Points(), typeface, bold, italic, flags); }
};

// Number = position + 1.
constexpr TBuiltInFont kBuiltInFonts[GLOBAL_BUILTIN_FONT_COUNT] = {
    {10, 120, L"Arial", 0, 0, 1, L"TFT 6Pt"},        {12, 120, L"Arial", 0, 0, 1, L"TFT 7Pt"},
    {15, 120, L"Arial", 0, 0, 1, L"TFT 9Pt"},        {18, 120, L"Arial", 0, 0, 1, L"TFT 10Pt"},
    {19, 120, L"Arial", 0, 0, 1, L"TFT 11Pt"},       {24, 120, L"Arial", 0, 0, 1, L"TFT 14Pt"},
    {36, 120, L"Arial", 0, 0, 1, L"TFT 21Pt"},       {50, 120, L"Arial", 0, 0, 1, L"TFT 30Pt"},
    {7, 72, L"Arial", 0, 0, 3, L"Cons. Small Key"},  {9, 72, L"Arial", 0, 0, 3, L"Cons. Big Key"},
    {11, 72, L"Arial", 0, 0, 3, L"Cons. Fader Key"}, {100, 120, L"Arial", 0, 0, 1, L"TFT 60Pt"},
    {150, 120, L"Arial", 0, 0, 1, L"TFT 90Pt"},
};

IFontInfo* FontOf(IBlockObject* object) { return dynamic_cast<IFontInfo*>(object); }

std::wstring FontName(IBlockObject* font) {
  auto* edit = dynamic_cast<IQRBEditObject*>(font);
  return edit ? edit->GetName() : std::wstring();
}

// Moves the font and every reference to it.
void MoveFont(IBlockObject* font, std::uint32_t number) {
  IFontInfo* info = FontOf(font);
  IItemIDProvider* provider = info ? info->AsItemIDProviding()->GetItemIDProvider() : nullptr;
  // ChangeID on the provider is what carries the references along; the bare SetID serves only
  // fonts that have no provider.
  if (provider) provider->ChangeID(number);
  else font->SetID(number, 0);
}

void SetFontLabel(IBlockObject* font, const wchar_t* label) {
  if (auto* pm = dynamic_cast<IQRBPropertyManager*>(font)) pm->SetPropertyText(L"Label", label);
}

IBlockObject* FindFontByKey(TMPObjectVec& fonts, std::uint32_t key) {
  for (IBlockObject* font : VectorElements(fonts))
    if (IFontInfo* info = FontOf(font); info && info->GetFontCRC() == key) return font;
  return nullptr;
}

}  // namespace

void TGlobalData::InitFonts() {
  auto& log = Qrbinfo_ns::InfoFormatter();
  const std::int32_t max = GetConst(L"$MAX_FONT_TYPES");

  // Equal fonts become one; references to the dropped one move to the one kept.
  std::map<std::uint32_t, IBlockObject*> byKey;
  // A separate list of pointers, so that deleting a font from the vector does not disturb the
  // loop.
  const std::vector<IBlockObject*> walk = VectorElements(fonts_);
  for (IBlockObject* font : walk) {
    IFontInfo* info = FontOf(font);
    if (!info) continue;
    const std::uint32_t key = info->GetFontCRC();
    auto kept = byKey.find(key);
    // The first font in list order is kept, together with its number.
    if (kept == byKey.end()) {
      byKey.emplace(key, font);
      continue;
    }
    log.PrintMessage(kFontWarningLevel,
                     L"TGlobalData::InitFonts -> Equal fonts found! Font-A: %s; Font-B: %s",
                     FontName(kept->second).c_str(), FontName(font).c_str());
    if (IItemIDProvider* provider = info->AsItemIDProviding()->GetItemIDProvider())
      provider->MoveReferences(kept->second->GetID());
    // Must follow the move of the references, which would otherwise still name the deleted font.
    fonts_.DeleteObject(font);
  }

  std::map<std::uint32_t, std::uint32_t> builtInByKey;
  for (std::uint32_t n = 1; n <= GLOBAL_BUILTIN_FONT_COUNT; ++n) {
    const TBuiltInFont& row = kBuiltInFonts[n - 1];
    auto [at, added] = builtInByKey.emplace(row.Key(), n);
    if (!added)
      log.PrintMessage(kFontWarningLevel,
                       L"TGlobalData::InitFonts -> Equal Default-fonts found! Font-A: %s; Font-B: %s",
                       kBuiltInFonts[at->second - 1].label, row.label);
  }

  auto freeUserNumber = [this]() -> std::uint32_t {
    // Returns 0 when all numbers from 20 to 236 are taken; the caller reads that as no room.
    for (std::uint32_t id = GLOBAL_USER_FONT_FIRST; id <= GLOBAL_USER_FONT_LAST; ++id)
      if (!fonts_.TBOBaseVector::GetByID(id)) return id;
    return 0;
  };
  // A font on a built-in number that is no built-in font leaves that number.
  auto moveUserFont = [&](IBlockObject* font, std::uint32_t n) {
    // The present fonts plus one for each built-in number from n on, as if all of those still had
    // to be added. With 15 fonts this is 28 at n = 1 and 16 at n = 13. If it is not below the
    // maximum, the user font is deleted with a warning.
    const std::uint32_t room = fonts_.Size() + GLOBAL_BUILTIN_FONT_COUNT - (n - 1);
    const std::uint32_t number = freeUserNumber();
    if (static_cast<std::int64_t>(room) < max && number != 0) {
      MoveFont(font, number);
      return;
    }
    log.PrintMessage(kFontWarningLevel,
                     L"TGlobalData::InitFonts -> To many user fonts in project, delete user font!");
    fonts_.DeleteObject(font);
  };

  std::uint32_t temporary = GLOBAL_TEMP_FONT_FIRST;
  std::map<std::uint32_t, std::uint32_t> parked;  // built-in number -> temporary number
  // If fonts 1 and 2 are swapped, n = 1 parks the font found there at 237 and fetches its own font
  // from 2. At n = 2 the place is empty and the number is skipped; the last loop then moves 237 to
  // 2.
  for (std::uint32_t n = 1; n <= GLOBAL_BUILTIN_FONT_COUNT; ++n) {
    const TBuiltInFont& row = kBuiltInFonts[n - 1];
    IBlockObject* font = fonts_.TBOBaseVector::GetByID(n);
    if (parked.count(n)) {
      // Its built-in font comes back from its temporary number at the end.
      if (font) moveUserFont(font, n);
      continue;
    }
    if (font) {
      IFontInfo* info = FontOf(font);
      const std::uint32_t key = info ? info->GetFontCRC() : 0;
      auto builtIn = builtInByKey.find(key);
      if (builtIn == builtInByKey.end()) {
        moveUserFont(font, n);
        font = nullptr;
      } else if (builtIn->second != n) {
        // It cannot go straight to its own number, which may still be occupied by a font not yet
        // looked at.
        MoveFont(font, temporary);
        parked[builtIn->second] = temporary++;
        font = nullptr;
      }
    }
    if (!font) {
      // The built-in font may sit elsewhere, for example on a user number; moving it keeps its
      // references, which a new font would not have.
      font = FindFontByKey(fonts_, row.Key());
      if (font) MoveFont(font, n);
    }
    if (!font) {
      font = fonts_.InsertNew(-1);
      if (!font) continue;
      MoveFont(font, n);
      // These five properties are the same values that Key() uses, so that a later run recognises
      // the font as this built-in one.
      if (auto* pm = dynamic_cast<IQRBPropertyManager*>(font)) {
        pm->SetPropertyUInt32(L"Points", row.Points());
        pm->SetPropertyText(L"Type", row.typeface);
        pm->SetPropertyUInt32(L"fontbold", row.bold);
        pm->SetPropertyUInt32(L"fontitalic", row.italic);
        pm->SetPropertyUInt32(L"Flags", row.flags);
      }
    }
    // Also overwrites the label of a font that was already in place.
    SetFontLabel(font, row.label);
  }
  // Runs last, when the loop above has cleared the built-in numbers these fonts belong to. Their
  // labels are set here because the loop skipped them.
  for (const auto& [number, at] : parked) {
    IBlockObject* font = fonts_.TBOBaseVector::GetByID(at);
    if (!font) continue;
    MoveFont(font, number);
    SetFontLabel(font, kBuiltInFonts[number - 1].label);
  }
}

void TGlobalData::ImportFonts(IBOBaseVector* source, ITFTImportExportControl* control) {
  if (source && control) {
    const std::int32_t max = GetConst(L"$MAX_FONT_TYPES");
    const std::uint32_t countAtStart = fonts_.Size();
    std::vector<std::pair<IBlockObject*, std::uint32_t>> own;
    // Keys are taken before anything is added, so a source font can equal only a font that was
    // here at the start, not one added by this same import.
    for (IBlockObject* font : VectorElements(fonts_))
      if (IFontInfo* info = FontOf(font)) own.emplace_back(font, info->GetFontCRC());
    std::vector<IBlockObject*> sources;
    for (std::uint32_t i = 0; i < source->Size(); ++i)
      if (IBlockObject* font = source->GetByIndex(i); FontOf(font)) sources.push_back(font);
    // In any other mode nothing is inserted; the actions are still worked out and reported.
    const bool importing = control->GetMode() == 1;
    for (IBlockObject* s : sources) {
      const std::uint32_t number = s->GetID();
      std::uint32_t action = TFT_IMPORT_ADD;
      // A font the control turns down is skipped without a result. Otherwise the control may have
      // changed the action.
      if (!control->GetElem(TFT_IMPORT_FONT, number, action)) continue;
      IBlockObject* target = nullptr;
      if (action == TFT_IMPORT_USE_EQUAL) {
        const std::uint32_t key = FontOf(s)->GetFontCRC();
        for (const auto& [font, fontKey] : own)
          if (!target && fontKey == key) target = font;
        // With no equal font the request becomes an addition, or a refusal once the list had
        // reached the maximum at the start.
        if (!target)
          action = static_cast<std::int64_t>(countAtStart) < max ? TFT_IMPORT_ADD : TFT_IMPORT_REFUSE;
      }
      if (action == TFT_IMPORT_ADD && importing) {
        IMPObject* added = fonts_.InsertNewObject(-1);
        if (!added) action = TFT_IMPORT_REFUSE;
        else {
          added->AsEO()->AssignFrom(dynamic_cast<IQRBEditObject*>(s));
          target = added->AsBO();
        }
      }
      if (action == TFT_IMPORT_USE_SAME_NUMBER) {
        target = fonts_.TBOBaseVector::GetByID(number);
        // Nothing of that number: reported as an addition, and nothing is made.
        if (!target) action = TFT_IMPORT_ADD;
      }
      // The target is null for a refusal and for an addition that was only reported.
      control->SetResult(TFT_IMPORT_FONT, number, action, dynamic_cast<IMPObject*>(target));
    }
  }
  // This pass runs over the fonts even when the source or the control is null.
  TBlockFilterRefSystem pass(0x10, true);
  pass.Write(L"Fonts", &fonts_);
}

}  // namespace Mpd_ns
