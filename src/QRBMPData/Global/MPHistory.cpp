/*
 * Defines the entries of a project's diary and the list that holds them. An entry exposes its
 * fields as named properties, which are streamed in an order of their own, and it receives its
 * time and user name when it is inserted rather than when it is built. Both come from replaceable
 * function pointers shared by the whole process, with the system clock and the account entry as
 * defaults. The list keeps no pending note itself: it reads and clears a property of the project,
 * and hands the text to the project to be added as a message.
 */
#include "QRBMPData/Global/MPHistory.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BString.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarString2.h"
#include "QRBData/VarStringDef.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/ValuePresentation.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Atomic, so a setter may swap the pointer while another thread stamps an entry.
std::atomic<THistoryClock> historyClock{nullptr};
std::atomic<Qrbutil_ns::UserNameLookup> historyLookup{nullptr};

ttyp_u& HistoryNameType() {
  static ttyp_u type(&VarString2ClassID, MakeVarStringParams(L"", 16, 0x40, nullptr));
  return type;
}
ttyp_u& HistoryMessageType() {
  static ttyp_u type(&VarString2ClassID, MakeVarStringParams(L"TEST_TTYPE", 32767, 0x10, nullptr));
  return type;
}
ttyp& HistoryFlagType() {
  static ttyp type(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  return type;
}
ttyp& HistoryVersionType() {
  static ttyp type(VT_UI4, std::uint32_t{0}, std::uint32_t{0}, std::uint32_t{0xFFFFFFFF});
  return type;
}

// "yyyymmddhhnnss" shown as "yyyy-mm-dd, hh:nn:ss"; other texts as they stand.
void ShowHistoryTimeStamp(std::wstring& text, IQRBPropertyManager*, std::intptr_t number,
                          const TQRBVarParam&) {
  // The number carries an IQRBClass pointer and must be cast back to exactly that type before the
  // dynamic cast. An object that is no block value gives an empty text.
  auto* value = dynamic_cast<IBlockValue*>(reinterpret_cast<IQRBClass*>(number));
  const std::wstring digits = value ? value->GetAsText(false) : std::wstring();
  // Only the length decides: the 14 characters are split by position and not checked to be digits.
  if (digits.size() != 14) {
    text = digits;
    return;
  }
  text = digits.substr(0, 4) + L"-" + digits.substr(4, 2) + L"-" + digits.substr(6, 2) + L", " +
         digits.substr(8, 2) + L":" + digits.substr(10, 2) + L":" + digits.substr(12, 2);
}

tpres& HistoryTimeStampPresentation() {
  // The cast to void* drops the function's type, so a changed parameter list would still compile
  // here.
  static tpres presentation(
      2, TQRBVarParam(TQRBPropertyData(reinterpret_cast<void*>(&ShowHistoryTimeStamp))));
  return presentation;
}

// The account's display name: the comment field of the account entry up to its first comma.
Qrbutil_ns::UserNameLookupResult AccountDisplayName() {
  Qrbutil_ns::UserNameLookupResult result;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf answers -1 when the system states no limit; 1,024 bytes are the start then.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  int error = 0;
  // ERANGE means the buffer was too small. Starting at 1,024 bytes, ten doublings reach 1,048,576,
  // where the loop gives up and the error is reported below. The strings of the entry lie in this
  // buffer, so they must be copied before it is resized or destroyed.
  while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) ==
             ERANGE &&
         buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  // No error and a null result means that the account database has no entry for this user ID.
  if (error != 0 || !found) {
    result.error = error;
    return result;
  }
  std::string name = found->pw_gecos ? found->pw_gecos : "";
  // Without a comma find gives npos, and the whole field is kept.
  name = name.substr(0, name.find(','));
  result.name = Platform::FromUtf8(name);
  // The name is asked for into 256 characters.
  if (result.name.empty()) result.status = Qrbutil_ns::UserNameStatus::NotAvailable;
  else if (result.name.size() > 255) result.status = Qrbutil_ns::UserNameStatus::TooLong;
  else result.status = Qrbutil_ns::UserNameStatus::Found;
  // An overlong name is dropped, not cut: 255 characters pass, 256 come back empty.
  if (result.status != Qrbutil_ns::UserNameStatus::Found) result.name.clear();
  return result;
}

// The streaming order, independent of the order in which the constructor registers the properties.
// The names must match those there, since DoIOObject skips an unknown one silently.
const wchar_t* const kHistoryStreamOrder[] = {L"TimeStamp", L"UserName", L"Message",
                                              L"MPVersion", L"Hidden",   L"Open"};

}  // namespace

std::wstring HistoryTimeStampText(const Platform::LocalDateTime& time) {
  // Zero padding gives each part a fixed width, so month 3 becomes "03". ShowHistoryTimeStamp
  // relies on the resulting 14 characters.
  return Platform::FormatW(L"%04d%02d%02d%02d%02d%02d", time.year, time.month, time.day, time.hour,
                           time.minute, time.second);
}

std::wstring HistoryUserName(Qrbutil_ns::UserNameLookup lookup) {
  auto& log = Qrbinfo_ns::InfoFormatter();
  const Qrbutil_ns::UserNameLookupResult found =
      lookup ? lookup() : AccountDisplayName();
  // Only a found name returns from the switch; the other cases log their reason and go on to the
  // environment. A lookup passed in that fails does not fall back to the account entry.
  switch (found.status) {
    case Qrbutil_ns::UserNameStatus::Found:
      log.PrintMessage(0x105, L"History message -> Got username from system. %s; Res: 0x%08x",
                       found.name.c_str(), static_cast<unsigned>(found.error));
      return found.name;
    case Qrbutil_ns::UserNameStatus::TooLong:
      log.PrintMessage(0x103, L"History message -> Got no username from system. User Name is to "
                              L"long!");
      break;
    case Qrbutil_ns::UserNameStatus::NotAvailable:
      log.PrintMessage(0x103, L"History message -> Got no username from system. User Name not "
                              L"availabl in requested format!");
      break;
    case Qrbutil_ns::UserNameStatus::Failed:
      log.PrintWin32Error(0x103, L"History message -> Got no username from system!",
                          static_cast<std::uint32_t>(found.error));
      break;
  }
  // The length is measured in bytes before the conversion: 1,023 are accepted, 1,024 are not.
  const char* environment = std::getenv("USERNAME");
  // The variable is read into 1,024 characters: an empty or longer value gives nothing.
  if (environment && environment[0] != '\0' && std::strlen(environment) < 0x400) {
    const std::wstring name = Platform::FromUtf8(environment);
    log.PrintMessage(0x105, L"Got username from environment: %s", name.c_str());
    return name;
  }
  return L"NO User";
}

THistoryClock SetHistoryClock(THistoryClock clock) { return historyClock.exchange(clock); }

Qrbutil_ns::UserNameLookup SetHistoryUserNameLookup(Qrbutil_ns::UserNameLookup lookup) {
  return historyLookup.exchange(lookup);
}

// ---- entry

THistoryItem::THistoryItem(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_THistoryItem, TQRBVarParam());
  tstor version(&version_, 0, 32);
  // Bit 0 and bit 1 of the flags byte, the same bits as the masks HISTORY_FLAG_HIDDEN (1) and
  // HISTORY_FLAG_OPEN (2). GetSearchProperties tests the mask directly, so offset and mask must
  // change together.
  tstor hidden(&flags_, 0, 1);
  tstor open(&flags_, 1, 1);
  TQRBPropertyInfoTypesEx descriptions[] = {
      {L"UserName", HistoryNameType(), tstorValue, taccReadWrite, tpresPlain},
      {L"TimeStamp", HistoryNameType(), tstorValue, taccReadWrite, HistoryTimeStampPresentation()},
      {L"Message", HistoryMessageType(), tstorValue, taccReadWrite, tpresPlain},
      {L"MPVersion", HistoryVersionType(), version, taccReadWrite, PresVersion},
      {L"Hidden", HistoryFlagType(), hidden, taccReadWrite, tpresPlain},
      {L"Open", HistoryFlagType(), open, taccReadWrite, tpresPlain},
  };
  AddProperties(descriptions, static_cast<std::uint32_t>(std::size(descriptions)),
                PROP_GROUP_FIXED_NAME);
}

void THistoryItem::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  for (const wchar_t* name : kHistoryStreamOrder)
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
}

void THistoryItem::InitAfterInsert() {
  TMPObject::InitAfterInsert();
  // Loaded once, so the null test and the call use the same pointer even if the setter runs in
  // between.
  const THistoryClock clock = historyClock.load();
  SetPropertyText(L"TimeStamp", HistoryTimeStampText(clock ? clock() : Platform::NowLocal()));
  SetPropertyText(L"UserName", HistoryUserName(historyLookup.load()));
}

bool THistoryItem::GetSearchProperties(TObjectsList& list) {
  if (flags_ & HISTORY_FLAG_HIDDEN) return false;
  list.Add(TListObject(L"Message, UserName, MPVersion"));
  return true;
}

// ---- list

TMPHistory::TMPHistory(IBlockObject* owner, std::uint32_t id)
    : TMPObjectVec(&CLSID_THistoryItem, owner, id, L"History", 0) {}

IQRBPropertyManager* TMPHistory::ProjectPM() {
  IMPProject* project = GetProject();
  // Null outside a project; reading the note then gives an empty text and setting it fails.
  return project && project->AsMPO() ? project->AsMPO()->AsPM() : nullptr;
}

std::wstring TMPHistory::GetUserNote() {
  // An empty answer can mean no project, no such property or an empty note.
  IQRBPropertyManager* pm = ProjectPM();
  return pm && pm->GetProperty(L"UserNote", false) ? pm->GetPropertyText(L"UserNote", nullptr, L"")
                                                   : std::wstring();
}

bool TMPHistory::SetUserNote(const std::wstring& text) {
  IQRBPropertyManager* pm = ProjectPM();
  return pm && pm->SetPropertyText(L"UserNote", text) != 0;
}

bool TMPHistory::CommitUserNote() {
  const std::wstring note = GetUserNote();
  IMPProject* project = GetProject();
  if (note.empty() || !project) return false;
  // The message is added before the note is cleared, so an exception while adding leaves the note
  // pending. The result of clearing is not looked at: true means only that the text was passed to
  // the project.
  project->AddHistoryMessage(note, false);
  SetUserNote(L"");
  return true;
}

IQRBClass* CreateHistoryItem(IBlockObject* parent, TQRBClassInfo*&) {
  // The cast names the base through which the object converts to the returned interface. The class
  // info reference stays as the caller set it.
  return static_cast<TMPObject*>(new THistoryItem(parent));
}

IBlockObject* MakeProjectHistory(IBlockObject* project, std::uint32_t id) {
  return static_cast<TMPObjectVec*>(new TMPHistory(project, id));
}

}  // namespace Mpd_ns
