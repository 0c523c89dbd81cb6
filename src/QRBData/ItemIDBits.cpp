#include "QRBData/ItemIDBits.h"

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ResultInfoIntf.h"
#include "QRBData/UID.h"
#include "QRBData/VarString2.h"

namespace Bo_ns {

namespace {

constexpr std::uint8_t kWarningSeverity = 3;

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
  auto* definition = dynamic_cast<TQRBItemIDBitsDef*>(GetDefinition());
  return definition ? definition->GetFirstID() : 0;
}

std::uint32_t TItemIDBits::GetWidth() {
  TObjectIDSchema* schema = GetSchema();
  if (!schema || !schema->converter) return 32;
  return 8 * schema->converter->GetStorageSize(nullptr, GetOwnerClass());
}

IItemIDProvider* TItemIDBits::GetProvider(const std::uint32_t* bit) {
  IItemRegister* reg = GetRegister();
  if (!reg || !bit) return nullptr;
  const std::uint32_t id = static_cast<std::uint32_t>(GetFirstID()) + *bit;
  return reg->FindProvider(GetSchema(), this, &id);
}

void TItemIDBits::SetBit(const std::uint32_t* bit) { SetIDNotify(GetID() | Mask(*bit)); }

void TItemIDBits::ClearBit(const std::uint32_t* bit) { SetIDNotify(GetID() & ~Mask(*bit)); }

bool TItemIDBits::TestBit(const std::uint32_t* bit) { return (GetID() & Mask(*bit)) != 0; }

void TItemIDBits::MoveBit(const std::uint32_t* oldBit, const std::uint32_t* newBit) {
  const bool wasSet = TestBit(oldBit);
  std::uint32_t value = GetID() & ~Mask(*oldBit) & ~Mask(*newBit);
  if (wasSet) value |= Mask(*newBit);
  SetIDNotify(value);
}

bool TItemIDBits::CollectReferencesTo(IItemIDProvider* provider, TRegisteredValues& out) {
  bool found = false;
  for (std::uint32_t bit = 0; bit < 32; ++bit) {
    if (!TestBit(&bit)) continue;
    IItemIDProvider* p = GetProvider(&bit);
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

int TItemIDBits::IsDataValid() {
  TObjectIDFilter* filter = GetDefinition() ? GetDefinition()->GetFilter() : nullptr;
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
  if (code == 0) code = IsDataValid();
  if (code != VALIDATE_NO_PROVIDER && code != VALIDATE_REFUSED) return FIX_NOTHING;
  TObjectIDFilter* filter = GetDefinition() ? GetDefinition()->GetFilter() : nullptr;
  bool cleared = false;
  for (std::uint32_t bit = 0; bit < 32; ++bit) {
    if (!TestBit(&bit)) continue;
    IItemIDProvider* provider = GetProvider(&bit);
    if (!provider ||
        (filter && !filter->Include(GetOwnerClass(), provider, GetSchema(), nullptr))) {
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
    if (!provider) continue;
    if (!text.empty()) text += L", ";
    text += provider->GetIDText(AsClass());
  }
  return text;
}

}  // namespace Bo_ns
