#pragma once
// The project's diary: a list of entries, each stamped with the local time it was added, the
// account's display name, the program version and a free text. Hidden entries stay in the file
// but offer nothing to the search. The pending "UserNote" of the project is committed here.
#include <cstdint>
#include <string>

#include "Platform/Clock.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBUtil/Util.h"

namespace Mpd_ns {

// {BCD74D0B-1CCE-4F7E-8BC6-2EB055460F31}
inline constexpr Bo_ns::TQRBClassID CLSID_THistoryItem = Bo_ns::MakeClassID(
    0xBCD74D0B, 0x1CCE, 0x4F7E, {0x8B, 0xC6, 0x2E, 0xB0, 0x55, 0x46, 0x0F, 0x31});

constexpr std::uint8_t HISTORY_FLAG_HIDDEN = 0x01;
constexpr std::uint8_t HISTORY_FLAG_OPEN = 0x02;

class IHistoryItem {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IHistoryItem() = default;
};

class THistoryItem : public TMPObject, public IHistoryItem {
 public:
  explicit THistoryItem(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::THistoryItem"; }
  std::wstring GetTypeName() override { return L"ProjectDiary"; }
  // "Values": TimeStamp, UserName, Message, MPVersion, Hidden, Open.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // Stamps the entry with the time and the user's name.
  void InitAfterInsert() override;
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;

  IMPObject* AsMPO() override { return this; }

 private:
  std::uint8_t flags_ = 0;
  std::uint32_t version_ = 0;
};

class TMPHistory : public TMPObjectVec, public IMPHistory {
 public:
  TMPHistory(Bo_ns::IBlockObject* owner, std::uint32_t id);

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMPHistory"; }

  Bo_ns::IBlockObject* AsBO() override { return this; }
  Bo_ns::IBOBaseVector* GetItems() override { return this; }
  IMPObject* AddItem() override { return InsertNewObject(-1); }
  std::wstring GetUserNote() override;
  bool SetUserNote(const std::wstring& text) override;
  bool CommitUserNote() override;

 private:
  Bo_ns::IQRBPropertyManager* ProjectPM();
};

// "yyyymmddhhnnss" of a local time.
std::wstring HistoryTimeStampText(const Platform::LocalDateTime& time);
// The name an entry is stamped with: the lookup's name (by default the account's display name,
// the comment field up to its first comma), else "USERNAME", else "NO User", each step logged.
std::wstring HistoryUserName(Qrbutil_ns::UserNameLookup lookup);

// The clock and the account look-up that new entries use; each setter answers the previous one
// (null: the wall clock and the account database).
using THistoryClock = Platform::LocalDateTime (*)();
THistoryClock SetHistoryClock(THistoryClock clock);
Qrbutil_ns::UserNameLookup SetHistoryUserNameLookup(Qrbutil_ns::UserNameLookup lookup);

Bo_ns::IQRBClass* CreateHistoryItem(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IBlockObject* MakeProjectHistory(Bo_ns::IBlockObject* project, std::uint32_t id);

}  // namespace Mpd_ns
