/*
 * Implements a reference to several items at once, held as one 32-bit number whose bits name items
 * by their offset from the definition's first ID. Single-bit changes read the number, alter it and
 * store it whole through SetIDNotify, while readers test a bit and then ask GetProvider, which
 * looks the item up in the register. GetAsText and SetAsText are a pair, so the formats of one and
 * the parsing of the other must change together. IsDataValid finds set bits whose provider is
 * missing or refused, and FixDataValue clears them.
 */
#include "QRBData/ItemIDBits.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <string_view>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ResultInfoIntf.h"
#include "QRBData/UID.h"
#include "QRBData/VarString2.h"

namespace Bo_ns {

namespace {

constexpr std::uint8_t kWarningSeverity = 3;

// The remainder keeps the shift below 32, since a shift by the full width or more is undefined;
// bit 33 therefore addresses the same bit as 1.
std::uint32_t Mask(std::uint32_t bit) { return 1u << (bit % 32); }

}  // namespace

TQRBItemIDBitsDef::TQRBItemIDBitsDef(TObjectIDSchema* schema, TObjectIDFilter* filter,
                                     std::int32_t firstID, std::uint32_t options)
    : TBaseQRBDataTypeDef(&ClassID_TItemIDBits, TYPE_OBJECT),
      schema_(schema),
      filter_(filter),
      firstID_(firstID),
      options_(options) {}

TItemIDBits::TItemIDBits(IBlockObject* owner, IItemRegister* reg, std::uint32_t options,
                         IQRBItemIDDef* definition, bool temporary)
    : TItemIDRefBase(&ClassID_TItemIDBits, owner, reg, options, definition, temporary) {
  SetIDNotify(0);
}

TItemIDBits::TItemIDBits(IBlockObject* owner, TQRBClassInfo* info)
    : TItemIDRefBase(&ClassID_TItemIDBits, owner, info) {
  SetIDNotify(0);
}

TItemIDBits::~TItemIDBits() = default;

bool TItemIDBits::GetUIDAsTUID(TUID* uid) { return OwnerUID(uid); }

TItemIDRefBase* TItemIDBits::CreateSame(bool temporary) {
  return new TItemIDBits(GetOwner(), GetRegister(), GetOptions(), GetDefinition(), temporary);
}

std::int32_t TItemIDBits::GetFirstID() {
  // A missing definition, or one of another kind, fails the cast, and the numbering then starts at
  // 0.
  auto* definition = dynamic_cast<TQRBItemIDBitsDef*>(GetDefinition());
  return definition ? definition->GetFirstID() : 0;
}

std::uint32_t TItemIDBits::GetWidth() {
  TObjectIDSchema* schema = GetSchema();
  // Without a converter the full number counts; otherwise its size in bytes decides, so 2 bytes
  // give 16 bits.
  if (!schema || !schema->converter) return 32;
  return 8 * schema->converter->GetStorageSize(nullptr, GetOwnerClass());
}

IItemIDProvider* TItemIDBits::GetProvider(const std::uint32_t* bit) {
  IItemRegister* reg = GetRegister();
  if (!reg || !bit) return nullptr;
  // With a first ID of 100, bit 3 asks for item 103. The addition is unsigned, so with a first ID
  // of -1 bit 1 wraps round to item 0.
  const std::uint32_t id = static_cast<std::uint32_t>(GetFirstID()) + *bit;
  return reg->FindProvider(GetSchema(), this, &id);
}

void TItemIDBits::SetBit(const std::uint32_t* bit) { SetIDNotify(GetID() | Mask(*bit)); }

void TItemIDBits::ClearBit(const std::uint32_t* bit) { SetIDNotify(GetID() & ~Mask(*bit)); }

bool TItemIDBits::TestBit(const std::uint32_t* bit) { return (GetID() & Mask(*bit)) != 0; }

void TItemIDBits::MoveBit(const std::uint32_t* oldBit, const std::uint32_t* newBit) {
  const bool wasSet = TestBit(oldBit);
  // The old bit was read before both are cleared, so the new place takes its state and loses its
  // own. Moving bit 1 to 4 in 0x06 gives 0x04, then 0x14, in a single store; equal bit numbers
  // leave the value as it was.
  std::uint32_t value = GetID() & ~Mask(*oldBit) & ~Mask(*newBit);
  if (wasSet) value |= Mask(*newBit);
  SetIDNotify(value);
}

bool TItemIDBits::CollectReferencesTo(IItemIDProvider* provider, TRegisteredValues& out) {
  bool found = false;
  for (std::uint32_t bit = 0; bit < 32; ++bit) {
    if (!TestBit(&bit)) continue;
    IItemIDProvider* p = GetProvider(&bit);
    // Identity is decided by AsObject, not by comparing interface pointers; a null argument
    // matches nothing.
    if (p && provider && p->AsObject() == provider->AsObject()) {
      out.insert(AsRegisteredValue());
      found = true;
    }
  }
  return found;
}

bool TItemIDBits::Assign(IQRBClass* other) {
  return AssignFrom(other, dynamic_cast<TItemIDBits*>(other));
}

std::wstring TItemIDBits::GetAsText(bool withValue) {
  const std::uint32_t width = GetWidth();
  std::wstring text;
  if (withValue) {
    // LeadingValue tells these forms apart by the bracket or the digit count, so 6 is written
    // (0x06), 0006 or 00000006 according to the width.
    const wchar_t* format = width == 8 ? L"(0x%02X) " : width == 16 ? L"%04X " : L"%08X ";
    text = Platform::FormatW(format, GetID());
  }
  bool any = false;
  for (std::uint32_t bit = 0; bit < width; ++bit) {
    if (!TestBit(&bit)) continue;
    any = true;
    if (!text.empty()) text += L", ";
    IItemIDProvider* provider = GetProvider(&bit);
    text += provider ? provider->GetIDText(GetOwnerClass()) : L" (unknown prov.)";
  }
  TObjectIDSchema* schema = GetSchema();
  if (!any && schema && schema->textGetter)
    text += schema->textGetter->GetText(schema->noneID, nullptr, GetOwnerClass());
  return text;
}

namespace {

bool IsHexDigits(std::wstring_view text) {
  if (text.empty()) return false;
  for (wchar_t c : text)
    if (!std::iswxdigit(static_cast<wint_t>(c))) return false;
  return true;
}

std::wstring_view Trimmed(std::wstring_view text) {
  while (!text.empty() && std::iswspace(static_cast<wint_t>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(static_cast<wint_t>(text.back()))) text.remove_suffix(1);
  return text;
}

// The number GetAsText puts in front of the texts: "(0x06) ", "0006 " or "00000006 ".
bool LeadingValue(std::wstring_view text, std::uint32_t width, std::uint32_t& value) {
  std::wstring_view digits;
  if (text.substr(0, 3) == L"(0x") {
    const std::size_t close = text.find(L')');
    if (close == std::wstring_view::npos) return false;
    digits = text.substr(3, close - 3);
  } else {
    // When there is no space, min turns the failed search into the full length, so a bare number
    // is read too. Without a bracket exactly width / 4 digits are required, four at width 16; a
    // first word of another length is left to be read as an item's text.
    const std::size_t end = std::min(text.find(L' '), text.size());
    digits = text.substr(0, end);
    if (digits.size() != width / 4) return false;
  }
  // Eight hex digits fill 32 bits, so longer input is refused before conversion. The copy into a
  // string supplies the terminator that wcstoul needs and a view does not promise.
  if (!IsHexDigits(digits) || digits.size() > 8) return false;
  value = static_cast<std::uint32_t>(std::wcstoul(std::wstring(digits).c_str(), nullptr, 16));
  return true;
}

}  // namespace

bool TItemIDBits::SetAsText(const std::wstring& text) {
  const std::uint32_t width = std::min<std::uint32_t>(GetWidth(), 32);
  const std::wstring_view whole = Trimmed(text);
  std::uint32_t value = 0;
  if (!LeadingValue(whole, width, value)) {
    TObjectIDSchema* schema = GetSchema();
    const std::wstring none = schema && schema->textGetter
                                  ? schema->textGetter->GetText(schema->noneID, nullptr, GetOwnerClass())
                                  : std::wstring();
    // Empty text and the schema's none text skip the search and store 0.
    if (!whole.empty() && whole != Trimmed(none)) {
      bool unresolved = false;
      std::size_t start = 0;
      while (start <= whole.size()) {
        std::size_t end = whole.find(L", ", start);
        if (end == std::wstring_view::npos) end = whole.size();
        const std::wstring_view name = Trimmed(whole.substr(start, end - start));
        // Steps over the two-character separator; after the last name this lands beyond the end,
        // which stops the loop.
        start = end + 2;
        if (name.empty()) continue;
        bool found = false;
        // The lowest bit wins when two providers share a text.
        for (std::uint32_t bit = 0; bit < width && !found; ++bit) {
          IItemIDProvider* provider = GetProvider(&bit);
          if (provider && provider->GetIDText(GetOwnerClass()) == name) {
            value |= Mask(bit);
            found = true;
          }
        }
        unresolved = unresolved || !found;
      }
      // A text of items none of which is here reads as nothing, rather than as no items.
      if (unresolved && value == 0) return false;
    }
  }
  // The qualified call goes straight to the base's number parsing; an unqualified one would come
  // back into this method.
  return THexNumRegistered<std::uint32_t>::SetAsText(Platform::FormatW(L"0x%08X", value));
}

int TItemIDBits::IsDataValid() {
  TObjectIDFilter* filter = GetDefinition() ? GetDefinition()->GetFilter() : nullptr;
  // The lowest failing bit decides the code, and an empty field is valid.
  for (std::uint32_t bit = 0; bit < 32; ++bit) {
    if (!TestBit(&bit)) continue;
    IItemIDProvider* provider = GetProvider(&bit);
    if (!provider) return VALIDATE_NO_PROVIDER;
    if (filter && !filter->Include(GetOwnerClass(), provider, GetSchema(), nullptr))
      return VALIDATE_REFUSED;
  }
  return VALIDATE_OK;
}

int TItemIDBits::FixDataValue(IQRBResultInfo* info, int code) {
  // Code 0 makes the method run the check itself. The code only opens the way: the loop tests each
  // set bit again, so missing and refused providers are both cleared whichever code was passed.
  if (code == 0) code = IsDataValid();
  if (code != VALIDATE_NO_PROVIDER && code != VALIDATE_REFUSED) return FIX_NOTHING;
  TObjectIDFilter* filter = GetDefinition() ? GetDefinition()->GetFilter() : nullptr;
  bool cleared = false;
  for (std::uint32_t bit = 0; bit < 32; ++bit) {
    if (!TestBit(&bit)) continue;
    IItemIDProvider* provider = GetProvider(&bit);
    if (!provider ||
        (filter && !filter->Include(GetOwnerClass(), provider, GetSchema(), nullptr))) {
      // Each cleared bit is a store of its own through SetIDNotify, so two failing bits cause two.
      ClearBit(&bit);
      cleared = true;
    }
  }
  if (!cleared) return FIX_NOTHING;
  TObjectIDSchema* schema = GetSchema();
  if (info)
    info->SetMessage(kWarningSeverity,
                     Platform::FormatW(L"%s %08x does not exist or is not accepted here. (Cleared)",
                                       schema && schema->name ? schema->name : L"", GetID()));
  return FIX_REPAIRED;
}

std::wstring TItemIDBits::GetDataText() {
  std::wstring text;
  for (std::uint32_t bit = 0; bit < 32; ++bit) {
    if (!TestBit(&bit)) continue;
    IItemIDProvider* provider = GetProvider(&bit);
    // Unlike GetAsText, this leaves no placeholder for a bit without a provider.
    if (!provider) continue;
    if (!text.empty()) text += L", ";
    text += provider->GetIDText(AsClass());
  }
  return text;
}

}  // namespace Bo_ns
