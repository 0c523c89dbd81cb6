// Repair and tidying of a device's logic address blocks: blocks beyond the limit move back into
// range, the address space is compressed, and blocks whose first logic ID is not unique are
// reported (and optionally given a new base).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BOVector.h"
#include "QRBData/PropertyData.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManagerIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"
#include "QRBUtil/Util.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr const wchar_t* kReasonGeneral = L"General LogicID compression";
constexpr const wchar_t* kReasonAbove =
    L"Associated Logic is above MAX_LOGIC_PROVIDER_IDS_PER_DEVICE";
constexpr const wchar_t* kReasonAbort =
    L"The LogicAddr could not be moved in second try. Maybe there is no space left in the "
    L"Address space.";

// The key puts the device ID into the top eight bits and the low 16 bits of the ID's value below
// it, so equal values in different devices stay apart. Device 3 with value 0x0012 gives
// 0x03000012; bits 16 to 23 of the value are dropped and stay zero in the key.
std::uint32_t UniquenessKey(ILogicID* id) {
  const std::uint32_t value = id->GetValue();
  return (static_cast<std::uint32_t>(id->GetDeviceID()) << 24) | (value & 0xFFFF);
}

// Where reports go for a project that has no file yet.
std::filesystem::path StateFolder() {
  std::filesystem::path folder;
  // Only an absolute XDG_STATE_HOME counts; an empty or relative one falls through to HOME, and
  // the temporary folder is the last resort. With HOME set to /home/user the result is
  // /home/user/.local/state/qrb.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') folder = state;
  else if (const char* home = std::getenv("HOME"); home && *home)
    folder = std::filesystem::path(home) / ".local" / "state";
  else folder = std::filesystem::temp_directory_path();
  return folder / "qrb";
}

}  // namespace

// Mode 1 pulls blocks down to the end of their predecessor; every other mode touches only blocks
// that reach beyond the limit. The result is a count, or -1 when a block outside mode 1 fails a
// second time, so callers must test the sign before they use it as a number.
std::int32_t TBaseDevice::CompressLogicIDs(std::int32_t mode) {
  const std::int32_t limit = GetConst(L"MAX_LOGIC_PROVIDER_IDS_PER_DEVICE");
  TLogicProviderIDs& list = GetLogicAllocList();
  // The walk needs address order, because in mode 1 the entry at i - 1 is taken as the neighbour
  // that lies directly below the block.
  TLogicProviderID::Sort(list);
  std::set<ILogicProviderID*> failedOnce;
  std::int32_t count = 0;
  std::size_t i = 0;
  while (i < list.size()) {
    ILogicProviderID* block = list[i];
    if (!block) {
      ++i;
      continue;
    }
    const std::uint32_t oldBase = block->GetBase();
    const std::uint16_t length = block->GetLength();
    const wchar_t* reason = nullptr;
    // The sum is formed in 64 bits, so it cannot wrap and a negative limit is not turned into a
    // huge unsigned one. The end is exclusive: with a limit of 100, base 96 and length 4 still
    // fits, while base 97 reaches 101 and has to move.
    if (mode == 1) reason = kReasonGeneral;
    else if (static_cast<std::int64_t>(oldBase) + length > limit) reason = kReasonAbove;
    if (!reason) {
      ++i;
      continue;
    }
    if (mode == 1) {
      ILogicProviderID* previous = i > 0 ? list[i - 1] : nullptr;
      const std::uint32_t end =
          previous ? static_cast<std::uint32_t>(previous->GetBase()) + previous->GetLength() : 0;
      // The block at index 0, or one behind a null entry, has no predecessor to close up to and
      // keeps its base. A block that touches or overlaps its predecessor stays too. With a
      // predecessor at base 10 and length 4 the end is 14, so a block at 14 stays and one at 20
      // moves down to 14.
      if (!previous || oldBase <= end) {
        ++i;
        continue;
      }
      block->SetBase(static_cast<std::uint16_t>(end), false, true);
    } else {
      // The length stays the same; whether this call gave the block another place shows only in
      // the base read back below, which is why the old base was saved first.
      block->SetLength(length, true, true);
    }
    const std::uint32_t newBase = block->GetBase();
    // A block that landed beyond the limit again has not been corrected.
    const bool moved =
        newBase != oldBase && (mode == 1 || static_cast<std::int64_t>(newBase) + length <= limit);
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2004, L"%s %d LogicIDs OldBase = %u NewBase = %u (Move Reason: %s)",
        moved ? L"Relocated" : L"failed to relocate on first try.", static_cast<int>(length),
        oldBase, newBase, reason);
    ++count;
    if (moved) {
      // A block closing the gap in front of it keeps its place in the order, and the blocks
      // before it have no gaps: the walk from the start would only pass over them again.
      const bool inOrder =
          mode == 1 && list[i - 1]->GetFirstAddress() < block->GetFirstAddress() &&
          (i + 1 >= list.size() ||
           (list[i + 1] && block->GetFirstAddress() < list[i + 1]->GetFirstAddress()));
      if (inOrder) {
        ++i;
        continue;
      }
      // The new base may have changed the block's place in the order, so the list is sorted again
      // and indexes from before are void. Outside mode 1 the restart cannot repeat this move by
      // itself, as a block counts as moved only when it now ends within the limit.
      TLogicProviderID::Sort(list);
      i = 0;
      continue;
    }
    if (mode == 1) {
      ++i;
      continue;
    }
    // A block that failed is met again only when a later block moved and restarted the walk, so it
    // gets its second try with the addresses laid out differently. Failing that one too ends the
    // whole run, which also keeps the walk from circling.
    if (failedOnce.count(block)) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          0x2004, L"Abort move of %d LogicIDs OldBase = %u (Abort Reason: %s)",
          static_cast<int>(length), oldBase, kReasonAbort);
      return -1;
    }
    failedOnce.insert(block);
    ++i;
  }
  return count;
}

void TBaseDevice::CorrectLogicBaseAddresses() {
  // The correction runs even when there is no project to report to; only the message depends on
  // the project's extra data. Zero means nothing was out of range and stays silent.
  const std::int32_t n = CompressLogicIDs(0);
  IMPProject* project = GetProject();
  IExtraData* extra = project ? project->GetExtraData() : nullptr;
  if (!extra || n == 0) return;
  if (n > 0)
    extra->AddResultInfo(1, 1,
                         Platform::FormatW(L"Corrected %d logic base address(es) in device %s",
                                           static_cast<int>(n), GetName().c_str()));
  else
    extra->AddResultInfo(
        1, 1,
        Platform::FormatW(
            L"Logic address correction failed in device %s. Please contact QRB Support.",
            GetName().c_str()));
}

// True means that duplicates were found and the report was written. False covers both a clean list
// and a report that could not be written; in the second case reportPath is already set and an
// error has been added, in the first it is left untouched.
bool TBaseDevice::CheckLogicIDsUnique(bool fix, std::wstring& reportPath) {
  std::vector<std::wstring> report;
  std::map<std::uint32_t, ILogicProviderID*> seen;
  TLogicProviderIDs& list = GetLogicProviderIDs();
  std::size_t i = 0;
  while (i < list.size()) {
    ILogicProviderID* block = list[i];
    ILogicID* first = block ? block->GetFirstLogicID() : nullptr;
    if (!first) {
      ++i;
      continue;
    }
    const std::uint32_t key = UniquenessKey(first);
    // The insertion fails when the key is taken, so the block met first keeps its ID and the later
    // one is reported and, with fix set, moved.
    if (seen.emplace(key, block).second) {
      ++i;
      continue;
    }
    report.push_back(L"------------------------------------");
    report.push_back(Platform::FormatW(L"LogicID %s - Address %08x is not Unique",
                                       first->GetDisplayName(true, true).c_str(), key));
    std::vector<ILogicID*> users;
    block->CollectLogicIDs(users);
    for (ILogicID* user : users) {
      if (!user) continue;
      IMPObject* holder = GetLogicIDOwner(user);
      // A user without an owner, or whose owner has no name to offer, is listed under "global".
      const std::wstring holderName =
          holder && holder->AsEO() ? holder->AsEO()->GetName() : L"global";
      report.push_back(
          Platform::FormatW(L"used in: %s.%s", holderName.c_str(), GetLogicIDLabel(user).c_str()));
    }
    if (fix) {
      // Report lines survive the restart, so a duplicate that was repaired still appears in the
      // file. The walk ends after a pass in which no block was given a new base.
      if (block->Deduplicate()) {
        // Every block is entered again: the new base may collide with any of them.
        seen.clear();
        i = 0;
        continue;
      }
      report.push_back(L"Could not fix automatically");
    }
    ++i;
  }
  if (report.empty()) return false;

  IMPProject* project = GetProject();
  IMPProjectManager* manager = project ? project->GetProjectManager() : nullptr;
  const std::wstring projectFile = manager ? manager->GetFileName() : std::wstring();
  // The report goes next to the project file when there is one.
  std::filesystem::path folder =
      projectFile.empty() ? StateFolder()
                          : std::filesystem::path(Platform::ToUtf8(projectFile)).parent_path();
  std::error_code error;
  // The error code keeps this call from throwing. Its value is not looked at, since a folder that
  // could not be made shows up when the file is checked after writing.
  std::filesystem::create_directories(folder, error);
  const std::wstring name = Platform::FormatW(L"LOGIC_DEDUPLICATE_%s.txt",
                                              Qrbutil_ns::RemoveNonAlphanumeric(GetName()).c_str());
  const std::filesystem::path path = folder / Platform::ToUtf8(name);
  reportPath = Platform::FromUtf8(path.string());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  for (const std::wstring& line : report) file << Platform::ToUtf8(line) << '\n';
  // Buffered text may fail only when it reaches the disk, so the flush has to come before the
  // stream is tested. That one test covers opening, writing and flushing.
  file.flush();
  if (!file) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2002, L"TBaseDevice::CheckLogicIDsUnique - the report \"%s\" could not be written",
        reportPath.c_str());
    Qrbinfo_ns::OPM_AddError(L"The report of non-unique logic IDs could not be written: " +
                             reportPath);
    return false;
  }
  return true;
}

// ---- send-logic limit

void TBaseDevice::SetSendLogicControl(void* object, Bo_ns::IQRBProperty*,
                                      const Bo_ns::TQRBPropertyData& oldValue,
                                      Bo_ns::TQRBPropertyData& newValue, int) {
  auto* device = static_cast<TBaseDevice*>(object);
  // Only the change from zero to non-zero needs a free sender. Switching off, or changing a
  // control that is already on, passes without a look at the project.
  if (!device || newValue.ToInt32() == 0 || oldValue.ToInt32() != 0) return;
  IMPProject* project = device->GetProject();
  // A project written under a higher limit can have fewer than no free senders.
  if (project && project->GetFreeLogicSenders() <= 0) newValue = oldValue;
}

// ---- the input-logic list

std::uint32_t TBaseDevice::RebuildInputLogicList() {
  // The list is rebuilt from scratch, in the order of the units and then of the inputs within each
  // unit. That position is the index GetInputLogicID takes, so the list has to be rebuilt after
  // units or inputs change.
  inputLogicIDs_.clear();
  for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(ioUnits_.GetByIndex(i));
    IBOBaseVector* gpis = unit ? unit->GetGPIs() : nullptr;
    for (std::uint32_t k = 0; gpis && k < gpis->Size(); ++k) {
      IBlockObject* element = gpis->GetByIndex(k);
      if (!dynamic_cast<IInputLogic*>(element)) continue;
      // An input without its provider block yet counts with the empty ID.
      auto* provider = dynamic_cast<ILogicProviderID*>(element);
      ILogicID* first = provider ? provider->GetFirstLogicID() : nullptr;
      inputLogicIDs_.push_back(first ? first->GetValue() : 0);
    }
  }
  return static_cast<std::uint32_t>(inputLogicIDs_.size());
}

std::uint32_t TBaseDevice::GetInputLogicID(std::uint32_t index) {
  // An index past the end gives 0, the same value as an input without a first logic ID, so the
  // caller cannot tell the two apart.
  return index < inputLogicIDs_.size() ? inputLogicIDs_[index] : 0;
}

}  // namespace Mpd_ns
