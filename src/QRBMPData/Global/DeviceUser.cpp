#include "QRBMPData/Global/DeviceUser.h"

#include <bitset>
#include <iterator>
#include <optional>

#include "Platform/Format.h"
#include "Platform/RandomGuid.h"
#include "Platform/SettingsStore.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageTable.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kUserLabelInUse = 0xA1020046u;

const Qrbinfo_ns::MessageTableEntry kUserMessages[] = {
    {kUserLabelInUse, L"This label is already used. Choose another unique label."},
};

Qrbinfo_ns::TQRBInfoFormatter& UserLog() {
  static const bool registered = Qrbinfo_ns::InfoFormatter().RegisterMessages(
      kUserMessages, static_cast<int>(std::size(kUserMessages)));
  (void)registered;
  return Qrbinfo_ns::InfoFormatter();
}

// The characters the devices can show, as UTF-16 code units (the pictographs as surrogate
// pairs, which the check takes unit by unit).
constexpr char16_t kDeviceCharacters[] =
    u"0123456789abcdefghijklmnopqrstuvwxyz *+-.#,ABCDEFGHIJKLMNOPQRSTUVWXYZ_:;\\/(=%&}?^!.<>)"
    u"\u00F7[{~\u00D7_]-@\u00A1,?\u00FC\u00C9\u00C5\u00E1\u00EA\u00E8\u00D6\u00F2\u00F8\u00D8"
    u"\u00A5\u00F9\u00DC\u00E7\u00DF|\u00E0\u00C4\u00E9\u00F3\u00F1\u00E4\u00C6\u00F6\u00E6"
    u"\u00BF\u20AC\u00FB$\u00A3\U0001F6A6\U0001F4DE\u260E\U0001F507\U0001F508\U0001F50A"
    u"\U0001F4AC\u2714\u274C\u26C5\U0001F553\U0001F468\U0001F444\U0001F4BD\U0001F399\U0001F39A"
    u"\U0001F39B\U0001F4FC\U0001F4E1\u26A0\U0001F4F0\U0001F30D\U0001F3B5\U0001F442\U0001F6F0"
    u"\U0001F310\U0001F3A7\U0001F3A5\U0001F4BF\U0001F3AC\U0001F4F1\U0001F469\U0001F3A4"
    u"\U0001F4FA\U0001F4BB\U0001F4FB\U0001F30F\U0001F30E\U0001F3B6\U0001F4C6\u23F0\U0001F3B8"
    u"\U0001F642\U0001F609\U0001F601\U0001F641\u26BD\U0001F3C0\U0001F3C8\U0001F3C9\U0001F44F"
    u"\u26EA\U0001F512\U0001F319\U0001F31E\U0001F60D\u2B50\U0001F3CD\U0001F697\U0001F6B4"
    u"\U0001F3C1\U0001F3BF\u26F8\U0001F3D2\U0001F94A\u26F5\U0001F3B9\U0001F634\U0001F602"
    u"\U0001F54D\U0001F3BE\U0001F3C7\U0001F4E3\U0001F60E\u26E9\U0001F3D0\U0001F54C\U0001F3BB"
    u"\U0001F3B7\u26F3\U0001F3BA\U0001F941";
static_assert(std::size(kDeviceCharacters) - 1 == 279);

const std::bitset<0x10000>& DeviceCharacterSet() {
  static const std::bitset<0x10000> set = [] {
    std::bitset<0x10000> bits;
    for (std::size_t i = 0; i + 1 < std::size(kDeviceCharacters); ++i)
      bits.set(kDeviceCharacters[i]);
    return bits;
  }();
  return set;
}

std::uint32_t UserCrc32OfUtf8(const std::wstring& text) {
  if (text.empty()) return 0;
  const std::string bytes = Platform::ToUtf8(text);
  return Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
}

// The text of a property value that holds a text or a string object; nullopt for any other.
std::optional<std::wstring> UserTextOf(const TQRBPropertyData& value) {
  if (value.GetType() == VT_LPWSTR) return value.GetText();
  if (value.GetType() == VT_USERDEFINED)
    if (auto* string = dynamic_cast<TBBaseStringIntf*>(value.GetObject()))
      return string->GetText();
  return std::nullopt;
}

// The digits as hexadecimal nibbles; reading ends at the first character that is none.
std::uint16_t UserParsePIN(const std::wstring& text) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < text.size() && i < 4; ++i) {
    const wchar_t c = text[i] == L' ' ? L'0' : text[i];
    std::uint32_t digit = 0;
    if (c >= L'0' && c <= L'9') digit = static_cast<std::uint32_t>(c - L'0');
    else if (c >= L'A' && c <= L'F') digit = static_cast<std::uint32_t>(c - L'A' + 10);
    else if (c >= L'a' && c <= L'f') digit = static_cast<std::uint32_t>(c - L'a' + 10);
    else break;
    value = (value << 4) | digit;
  }
  return static_cast<std::uint16_t>(value);
}

TDeviceUser* UserOf(void* object) { return static_cast<TDeviceUser*>(object); }

}  // namespace

std::uint16_t DeviceUserDefaultPIN() {
  const std::optional<Platform::SettingsValue> value =
      Platform::SettingsStore::ForScope(Platform::SettingsScope::User)
          .ReadValue(DEVICEUSER_SETTINGS_KEY, DEVICEUSER_SETTINGS_PIN);
  if (!value || value->kind != Platform::SettingsValueKind::Number) return DEVICEUSER_BUILTIN_PIN;
  return static_cast<std::uint16_t>(value->number & 0xFFFF);
}

bool HasCharsOutsideDeviceTable(const std::wstring& text) {
  const std::bitset<0x10000>& table = DeviceCharacterSet();
  for (wchar_t c : text) {
    const auto code = static_cast<std::uint32_t>(c);
    if (code > 0xFFFF) {
      const std::uint32_t rest = code - 0x10000;
      if (code > 0x10FFFF || !table.test(0xD800 + (rest >> 10)) ||
          !table.test(0xDC00 + (rest & 0x3FF)))
        return true;
    } else if (!table.test(code)) {
      return true;
    }
  }
  return false;
}

TDeviceUser::TDeviceUser(IBlockObject* parent) : TMPXMLObject(parent, 0, 0, 0, L"TDeviceUser") {
  SetClassInfo(&CLSID_TDeviceUser, TQRBVarParam());
  flags_ = 0;
  IMPProject* project = GetProject();
  provider_ = std::make_unique<TItemIDProvider>(
      static_cast<IBlockObject*>(this), nullptr, project ? project->AsIR() : nullptr,
      &IDSchemeUser, dynamic_cast<IIDSpace*>(TBlockObject::GetParent()));
  RegisterProperties();
  SetPropertyUInt16(L"PIN", DeviceUserDefaultPIN());
}

TDeviceUser::~TDeviceUser() {
  provider_.reset();
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TDeviceUser::RegisterProperties() {
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  const ttyp pinType(VT_UI2, DEVICEUSER_BUILTIN_PIN, std::uint16_t{0}, std::uint16_t{0xFFFF});
  const ttyp displayType(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  const tacc nameAccess(1, 1, TQRBChangeCallback{&TDeviceUser::NameBefore, this}, {});
  // The getter never answers the password: the project keeps only its check value.
  const tacc password(
      TQRBGetter{+[](void*, TQRBPropertyData& out, const TQRBVarParam&) {
                   out = TQRBPropertyData(std::wstring());
                   return true;
                 },
                 this},
      TQRBVarParam(),
      TQRBSetter{+[](void* s, const TQRBPropertyData& in, const TQRBVarParam&) {
                   const std::optional<std::wstring> text = UserTextOf(in);
                   return text && UserOf(s)->SetPassword(text->substr(0, 16));
                 },
                 this},
      TQRBVarParam());
  const tacc specialInfo(
      TQRBGetter{+[](void* s, TQRBPropertyData& out, const TQRBVarParam&) {
                   TDeviceUser* user = UserOf(s);
                   const bool outside =
                       user->passwordSpecial_ ||
                       HasCharsOutsideDeviceTable(user->TMPObject::GetLabel()->GetText());
                   out = TQRBPropertyData(std::uint32_t{outside ? 1u : 0u});
                   return true;
                 },
                 this},
      TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  const tacc pinText(
      TQRBGetter{+[](void* s, TQRBPropertyData& out, const TQRBVarParam&) {
                   out = TQRBPropertyData(Platform::FormatW(
                       L"%04X", static_cast<unsigned>(UserOf(s)->GetPropertyUInt16(L"PIN"))));
                   return true;
                 },
                 this},
      TQRBVarParam(),
      TQRBSetter{+[](void* s, const TQRBPropertyData& in, const TQRBVarParam&) {
                   const std::optional<std::wstring> text = UserTextOf(in);
                   if (!text) return false;
                   return UserOf(s)->SetPropertyUInt16(L"PIN", UserParsePIN(*text)) != 0;
                 },
                 this},
      TQRBVarParam());
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"Name", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(TMPObject::GetLabel())),
       nameAccess, &tpresPlain},
      {L"PIN", pinType, tstorValue, taccReadWrite, &tpresPlain},
      {L"AuthGroup", ttyp(L"MP5_AUTHBITS", self, manager), &tstorValue, &taccReadWrite,
       &tpresPlain},
      {L"AutoLock", ttyp(L"MP5_AUTOLOCK_TIME", self, manager), &tstorValue, &taccReadWrite,
       &tpresPlain},
      {L"DisplayUserName", displayType, tstor(&flags_, 7, 1), taccReadWrite, &tpresPlain},
      {L"Token", ttypString127, tstorValue, taccReadWrite, &tpresPlain},
      {L"Password", &TypeUTF8Text16, tstorNone, password, &tpresPlain},
      {L"PasswordCRC", ttypUInt32, tstorValue, taccReadWrite, &tpresPlain},
      {L"UserCRC", ttypUInt32, tstor(&userCRC_, 0, 32), taccReadWrite, &tpresPlain},
      {L"SpecialInfo", ttypUInt32, tstorNone, specialInfo, &tpresPlain},
      {L"PINStr", &ttypDigits4, tstorNone, pinText, &tpresPlain},
  };
  AddProperties(descriptions, static_cast<std::uint32_t>(std::size(descriptions)),
                PROP_GROUP_FIXED_NAME);
}

std::wstring TDeviceUser::GetDefaultName() {
  return Platform::FormatW(L"(%s %d)", GetTypeName().c_str(),
                           static_cast<int>(GetID() & ~0x8000u));
}

bool TDeviceUser::GetSearchProperties(TObjectsList& list) {
  list.FromCommaText(L"AuthGroup, DisplayUserName, Token");
  return true;
}

bool TDeviceUser::IsConfidentialValue(const std::wstring& propertyName) {
  const std::wstring name = Platform::ToUpper(propertyName);
  return name == L"PIN" || name == L"PINSTR" || name == L"TOKEN" || name == L"PASSWORD" ||
         name == L"PASSWORDCRC";
}

bool TDeviceUser::SetPassword(const std::wstring& text) {
  passwordSpecial_ = HasCharsOutsideDeviceTable(text);
  return SetPropertyUInt32(L"PasswordCRC", UserCrc32OfUtf8(text)) != 0 ||
         GetPropertyUInt32(L"PasswordCRC") == UserCrc32OfUtf8(text);
}

void TDeviceUser::NameBefore(void* object, IQRBProperty*, const TQRBPropertyData& oldValue,
                             TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_BEFORE_CHANGE) return;
  TDeviceUser* user = UserOf(object);
  const std::optional<std::wstring> text = UserTextOf(newValue);
  if (!text) return;
  auto* users = dynamic_cast<IBOBaseVector*>(user->TBlockObject::GetParent());
  for (std::uint32_t i = 0; users && i < users->Size(); ++i) {
    auto* other = dynamic_cast<TDeviceUser*>(users->GetByIndex(i));
    if (!other || other == user) continue;
    const std::wstring name = other->TMPObject::GetLabel()->GetText();
    if (name.empty() || name != *text) continue;
    UserLog().ShowMessageID(kUserLabelInUse, L"O");
    newValue = TQRBPropertyData(UserTextOf(oldValue).value_or(user->TMPObject::GetLabel()->GetText()));
    return;
  }
}

void TDeviceUser::BeforeDoIO(TBlockFilter* filter) {
  TMPXMLObject::BeforeDoIO(filter);
  if (filter->GetDirection() != BF_DIR_WRITE) return;
  // Set in place: a write is no edit, and the undo's own snapshot writes the user again.
  userCRC_ = UserCrc32OfUtf8(GetName());
  RefreshCachedValues();
}

void TDeviceUser::DoIOObject(TBlockFilter* filter) {
  const bool reading = filter->GetDirection() == BF_DIR_READ;
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  for (const wchar_t* name : {L"Name", L"PIN", L"AuthGroup", L"AutoLock", L"DisplayUserName",
                              L"Token"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  // Always written empty; a clear password of an older file is read once, for its check value.
  TBVarString2 password(std::wstring(), 16, VS_UTF8);
  values->DoIOValue(L"Password", &password);
  for (const wchar_t* name : {L"PasswordCRC", L"UserCRC"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
  if (!reading) return;
  if (const std::wstring clear = password.GetText(); !clear.empty()) SetPassword(clear);
  if (filter->IsFileVersionLower(DEVICEUSER_VERSION_TOKEN)) UpdateToken();
}

void TDeviceUser::InitAfterInsert() {
  TMPXMLObject::InitAfterInsert();
  if (provider_) provider_->AssignNewID();
  SetLabel(GetName());
  UpdateToken();
}

void TDeviceUser::BeforeDelete() {
  if (provider_) provider_->ResetID();
  TMPXMLObject::BeforeDelete();
}

IItemIDProvider* TDeviceUser::GetItemIDProvider() { return provider_.get(); }

bool TDeviceUser::UpdateToken() {
  bool stored = false;
  if (const std::optional<Platform::Guid> guid = Platform::NewRandomGuid()) {
    const auto& b = guid->bytes;
    const std::wstring token = Platform::FormatW(
        L"%02X%02X%02X%02X-%02X%02X%02X%02X-%02X%02X%02X%02X-%02X%02X%02X%02X", b[0], b[1], b[2],
        b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    stored = SetPropertyText(L"Token", token) != 0;
  }
  // A user without a password signs in with the PIN's digits.
  const std::uint16_t pin = GetPropertyUInt16(L"PIN");
  if (GetPropertyUInt32(L"PasswordCRC") == 0 && pin != DeviceUserDefaultPIN())
    SetPassword(Platform::FormatW(L"%04X", static_cast<unsigned>(pin)));
  return stored;
}

IQRBClass* CreateDeviceUser(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TDeviceUser(parent));
}

}  // namespace Mpd_ns
