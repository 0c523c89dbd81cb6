/*
 * Implements a reference that stores only the number of an item and looks the item itself up in a
 * register when needed. GetProvider does that look-up, and the text, validation and repair methods
 * build on its answer, with null meaning that no item was found. The schema supplies the valid
 * range, the display name and the none ID that stands for no item. A validation code from
 * IsDataValid feeds FixDataValue, which clears or replaces the number. RegisterItemIDClasses lets
 * the class broker create these references from class information.
 */
#include "QRBData/ItemID.h"

#include <cwctype>
#include <string_view>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/ItemIDBits.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/ResultInfoIntf.h"
#include "QRBData/UID.h"
#include "QRBData/VarString2.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/QRBAppBase.h"

namespace Bo_ns {

namespace {

constexpr std::uint8_t kSeverityWarning = 3;
constexpr std::uint32_t kFixLogLevel = 0x2002;

// With an info object the log line is read back from it, so the log shows the message as info
// holds it. The text is passed as an argument of "%s", so a percent sign in an item name is not
// taken for a format.
void SetAndLog(IQRBResultInfo* info, const std::wstring& text) {
  if (info) info->SetMessage(kSeverityWarning, text);
  Qrbinfo_ns::InfoFormatter().PrintMessage(kFixLogLevel, L"%s",
                                           info ? info->GetMessage(nullptr).c_str() : text.c_str());
}

// The result points into the caller's characters and must not outlive them; a temporary string is
// good only within the same full expression. Text of blanks alone gives an empty view.
std::wstring_view ItemIDTextTrimmed(std::wstring_view text) {
  while (!text.empty() && std::iswspace(static_cast<wint_t>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(static_cast<wint_t>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

TItemID::TItemID(IBlockObject* owner, IItemRegister* reg, std::uint32_t options,
                 IQRBItemIDDef* definition, bool temporary)
    : TItemIDRefBase(&ClassID_TItemID, owner, reg, options, definition, temporary) {
  UpdateCache(IDCACHE_REFERENCE_CHANGED);
}

TItemID::TItemID(IBlockObject* owner, TQRBClassInfo* info)
    : TItemIDRefBase(&ClassID_TItemID, owner, info) {
  const TQRBPropertyData& initial = GetClassInfo()->GetParam(3);
  TObjectIDSchema* schema = GetSchema();
  // The none ID is the start value and remains when the parameter has a type the switch does not
  // list.
  std::uint32_t id = schema ? schema->noneID : 0;
  switch (initial.GetType()) {
    case VT_I2:
    case VT_I4:
    case VT_UI4: id = initial.ToUInt32(); break;
    // Widened through a signed type, so -1 becomes 0xFFFFFFFF; the unsigned byte 255 below becomes
    // 0x000000FF.
    case VT_I1: id = static_cast<std::uint32_t>(static_cast<std::int32_t>(initial.ToInt8())); break;
    case VT_UI1: id = initial.ToUInt8(); break;
    case VT_UI2: id = initial.ToUInt16(); break;
    case VT_USERDEFINED:
      // Assign has already taken over the number; reading it back makes the SetIDNotify below
      // store that same number instead of the none ID.
      Assign(initial.GetObject());
      id = GetID();
      break;
    default: break;
  }
  SetIDNotify(id);
  UpdateCache(IDCACHE_REFERENCE_CHANGED);
}

TItemID::~TItemID() = default;

bool TItemID::GetUIDAsTUID(TUID* uid) { return OwnerUID(uid); }

namespace {

IQRBClass* CreateItemID(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TItemID(parent, info);
}
IQRBClass* CreateItemIDBits(IBlockObject* parent, TQRBClassInfo*& info) {
  return new TItemIDBits(parent, info);
}

}  // namespace

// The checks let this run repeatedly on one broker without entering a class twice.
void RegisterItemIDClasses(TQRBClassBroker& broker) {
  if (!broker.IsRegistered(&ClassID_TItemID))
    broker.Register(&ClassID_TItemID, &CreateItemID, "Bo_ns::TItemID", &InitItemIDRefTypeDef);
  if (!broker.IsRegistered(&ClassID_TItemIDBits))
    broker.Register(&ClassID_TItemIDBits, &CreateItemIDBits, "Bo_ns::TItemIDBits",
                    &InitItemIDRefTypeDef);
}

// The new reference shares owner, register, options and definition; the number is not handed over
// here.
TItemIDRefBase* TItemID::CreateSame(bool temporary) {
  return new TItemID(GetOwner(), GetRegister(), GetOptions(), GetDefinition(), temporary);
}

// The register's cached answer comes first, and only a miss costs a search by schema and current
// number. Null also results when there is no register.
IItemIDProvider* TItemID::GetProvider(const std::uint32_t*) {
  IItemRegister* reg = GetRegister();
  if (!reg) return nullptr;
  if (IItemIDProvider* cached = reg->GetCachedProvider(this)) return cached;
  const std::uint32_t id = GetID();
  return reg->FindProvider(GetSchema(), this, &id);
}

std::wstring TItemID::GetAsText(bool withValue) {
  IItemIDProvider* provider = GetProvider();
  std::wstring text = provider ? provider->GetIDText(GetOwnerClass()) : L"(no provider)";
  if (!withValue) return text;
  TObjectIDSchema* schema = GetSchema();
  std::uint8_t kind =
      schema && schema->converter ? schema->converter->GetStorageKind(nullptr, nullptr) : 0;
  // The digits follow the width in which the ID is stored: ID 5 shows as (0x05), (0x0005) or
  // (0x00000005) before the text.
  const wchar_t* format = kind == IDCONV_BYTE   ? L"(0x%02x) %s"
                          : kind == IDCONV_WORD ? L"(0x%04x) %s"
                                                : L"(0x%08x) %s";
  return Platform::FormatW(format, GetID(), text.c_str());
}

// Tries the forms in a fixed order: the parenthesised hexadecimal number that GetAsText writes, a
// plain number, the text of a registered item, the text of the none ID. False means that none
// fitted and nothing was stored.
bool TItemID::SetAsText(const std::wstring& text) {
  const std::wstring_view whole = ItemIDTextTrimmed(text);
  auto store = [this](std::uint32_t id) {
    THexNumRegistered<std::uint32_t>::SetAsText(Platform::FormatW(L"%u", id));
    return true;
  };
  if (whole.substr(0, 3) == L"(0x") {
    const std::size_t close = whole.find(L')');
    // The digits start at position 3, so a parenthesis at 4 to 11 means one to eight of them, as
    // many as 32 bits hold. In "(0x05) Motor" it stands at 5, the digits are "05", and the name
    // behind is ignored.
    if (close == std::wstring_view::npos || close <= 3 || close > 11) return false;
    const std::wstring digits(whole.substr(3, close - 3));
    for (wchar_t c : digits)
      if (!std::iswxdigit(static_cast<wint_t>(c))) return false;
    // As a binary read: the register learns the number, the owner's change handlers do not run.
    return SetIDRaw(static_cast<std::uint32_t>(std::wcstoul(digits.c_str(), nullptr, 16)));
  }
  std::int32_t number = 0;
  // A number wins over a name, so an item whose text is "12" is not found by that text. A result
  // of -1 is stored as 0xFFFFFFFF.
  if (Platform::TextToInt32(std::wstring(whole), number)) return store(static_cast<std::uint32_t>(number));
  TObjectIDSchema* schema = GetSchema();
  IItemRegister* reg = GetRegister();
  if (whole.empty() || !schema) return false;
  if (reg) {
    TObjectsList providers;
    reg->ListProviders(schema, providers);
    for (std::uint32_t i = 0; i < providers.Count(); ++i) {
      auto* provider = dynamic_cast<IItemIDProvider*>(providers.GetItem(i).GetObject<IQRBClass>());
      // Equal texts can occur under different paths, so the path must match as well; the first
      // item in list order that passes both tests is taken.
      if (provider && provider->GetIDText(GetOwnerClass()) == whole && provider->IDPathMatch(this))
        return store(provider->GetID());
    }
  }
  // The none ID may have no item in the register, so its text is asked of the schema.
  if (schema->textGetter &&
      ItemIDTextTrimmed(schema->textGetter->GetText(schema->noneID, nullptr, GetOwnerClass())) ==
          whole)
    return store(schema->noneID);
  return false;
}

// The definition's filter has the first say on the default, then the schema's none ID; 0 is left
// when there is neither.
void TItemID::Reset() {
  TObjectIDFilter* filter = GetDefinition() ? GetDefinition()->GetFilter() : nullptr;
  TObjectIDSchema* schema = GetSchema();
  StoreNumber(filter ? filter->GetDefault(this) : schema ? schema->noneID : 0);
}

bool TItemID::Assign(IQRBClass* other) { return AssignFrom(other, dynamic_cast<TItemID*>(other)); }

// A number inside the schema's range (or its none or reset ID) is taken as it stands; any other
// text is an expression of the owner, or the none ID when it cannot be evaluated.
std::uint32_t TItemID::IDOfText(const std::wstring& text, std::int32_t number) {
  TObjectIDSchema* schema = GetSchema();
  const auto id = static_cast<std::uint32_t>(number);
  // kNoNumber is ruled out first, because as an unsigned ID it could equal a special ID or fall
  // into the range. With a range of 1 to 100, 50 is returned at once, while 200, unless it is the
  // none or reset ID, has its text evaluated.
  const bool direct = number != kNoNumber && schema &&
                      (id == schema->noneID || id == schema->resetID ||
                       (id >= schema->lowestID && id <= schema->highestID));
  if (direct) return id;
  std::int32_t result = 0;
  IQRBExpressionEvaluator* evaluator = GetExpressionEvaluator();
  if (evaluator && evaluator->EvaluateInt(text, GetOwner(), result))
    return static_cast<std::uint32_t>(result);
  return schema ? schema->noneID : 0;
}

// An item that exists is valid when no filter is defined; otherwise the filter decides and leaves
// its reason in result.
int TItemID::IsDataValid() {
  IItemIDProvider* provider = GetProvider();
  if (!provider) return VALIDATE_NO_PROVIDER;
  TObjectIDResult result;
  TObjectIDFilter* filter = GetDefinition() ? GetDefinition()->GetFilter() : nullptr;
  if (!filter || filter->Include(GetOwnerClass(), provider, GetSchema(), &result))
    return VALIDATE_OK;
  // Status 1 is translated; other codes pass unchanged, so they have to be ones that
  // FixDataValue's switch understands.
  return result.status == 1 ? VALIDATE_REFUSED : result.status;
}

// Code 0 makes it validate first; otherwise the caller's code is trusted and not checked again.
// Codes without a case, VALIDATE_OK among them, change nothing.
int TItemID::FixDataValue(IQRBResultInfo* info, int code) {
  if (code == 0) code = IsDataValid();
  TObjectIDSchema* schema = GetSchema();
  const wchar_t* schemaName = schema && schema->name ? schema->name : L"";
  switch (code) {
    case VALIDATE_NO_PROVIDER:
      // Formatted before Clear, as the message names the number about to be lost.
      SetAndLog(info, Platform::FormatW(L"%s 0x%08x does not (longer) exist. (Cleared)", schemaName,
                                        GetID()));
      Clear();
      return FIX_REPAIRED;
    case VALIDATE_REFUSED:
      // The item is looked up again for its name; if it has gone since the code was determined,
      // the value is cleared without a message.
      if (IItemIDProvider* provider = GetProvider())
        SetAndLog(info, Platform::FormatW(L"%s is not (longer) allowed here. (Cleared)",
                                          provider->GetIDText(GetOwnerClass()).c_str()));
      Clear();
      return FIX_REPAIRED;
    case VALIDATE_NOT_ALLOWED: {
      std::wstring text = Platform::FormatW(
          L"QRB: %s 0x%08x is not allowed here. (Cleared silently)", schemaName, GetID());
      // Every developer mode, 0 included, counts: only the application object's presence matters.
      if (info && GetProcessQRBApp() != nullptr) info->SetMessage(kSeverityWarning, text);
      // Logged from the local text, as info may be null or may not have received the message.
      Qrbinfo_ns::InfoFormatter().PrintMessage(kFixLogLevel, L"%s", text.c_str());
      Clear();
      return FIX_SILENT;
    }
    case VALIDATE_NONE_NOT_ALLOWED: {
      IItemRegister* reg = GetRegister();
      if (!reg || !schema) return FIX_NOTHING;
      TObjectsList providers;
      reg->ListProviders(schema, providers);
      bool selected = false;
      for (std::uint32_t i = 0; i < providers.Count(); ++i) {
        auto* provider =
            dynamic_cast<IItemIDProvider*>(providers.GetItem(i).GetObject<IQRBClass>());
        // The none ID is the value being objected to, so it is no candidate for the replacement.
        if (!provider || provider->GetID() == schema->noneID) continue;
        SetIDNotify(provider->GetID());
        SetAndLog(info, Platform::FormatW(L"Valid %s Value auto-selected", schemaName));
        selected = true;
      }
      return selected ? FIX_REPAIRED : FIX_NOTHING;
    }
    default: return FIX_NOTHING;
  }
}

// The schema name comes from the item found, not from this reference's own schema, so without an
// item there is only the fixed word.
std::wstring TItemID::GetDataText() {
  IItemIDProvider* provider = GetProvider();
  if (!provider) return L"Unknown";
  TObjectIDSchema* schema = provider->GetSchema();
  return Platform::FormatW(L"%s %s", schema && schema->name ? schema->name : L"",
                           provider->GetIDText(AsClass()).c_str());
}

}  // namespace Bo_ns
