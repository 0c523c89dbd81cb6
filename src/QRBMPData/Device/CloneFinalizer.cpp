/*
 * Makes the stored configurations of chosen clone devices from their drafts. A caller empties the
 * ID set with Clear, fills it through SetClone and then calls Run, which streams each draft into a
 * cache, skips clones that are up to date and hands the others to MakeClone. There the draft's
 * stream is loaded into a work device among the network devices, which takes the clone's number
 * and name and writes the configuration that ends up in the clone. The cache is kept in the
 * finalizer's data, so later runs can reuse a draft's stream while its change time stays the same.
 */
#include "QRBMPData/Device/CloneFinalizer.h"

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBData/BlockStream.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Device/CloneDeviceConfig.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/ProgressMonitor.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The item-ID device numbers of the idle work device and of a clone while it is made.
constexpr std::uint32_t kWorkDeviceNumber = 125;
// A clone is parked on this number so that the work device can use the clone's own number while it
// writes the configuration.
constexpr std::uint32_t kCloneInProgressNumber = 126;

void SetItemIDNumber(TBaseDevice* device, std::uint32_t number) {
  IItemIDProviding* providing = device ? device->AsItemIDProviding() : nullptr;
  IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
  if (provider) provider->SetIDValue(number, false);
}

std::wstring DescriptionOf(TBaseDevice* device) { return device ? device->GetName() : L""; }

// Deletes the work device from the network devices when the run ends, however it ends.
class TWorkDevice {
 public:
  explicit TWorkDevice(TMPObjectVec* list) : list_(list) {}
  ~TWorkDevice() { Drop(); }
  TWorkDevice(const TWorkDevice&) = delete;
  TWorkDevice& operator=(const TWorkDevice&) = delete;
  // Setting the pointer to null makes a second call harmless. MakeClone uses the same effect: a
  // work device it has kept as a network device is no longer known here and is not deleted.
  void Drop() {
    if (device && list_) list_->DeleteObject(static_cast<IBlockObject*>(device));
    device = nullptr;
  }
  TBaseDevice* device = nullptr;

 private:
  TMPObjectVec* list_;
};

// Switches the project's item-ID check off for its life.
class TNoIDCheck {
 public:
  explicit TNoIDCheck(IMPProject* project) : items_(project ? project->AsIR() : nullptr) {
    if (items_) items_->SetNoIDCheck(true);
  }
  ~TNoIDCheck() {
    if (items_) items_->SetNoIDCheck(false);
  }
  TNoIDCheck(const TNoIDCheck&) = delete;
  TNoIDCheck& operator=(const TNoIDCheck&) = delete;

 private:
  IItemRegister* items_;
};

}  // namespace

// ---- draft cache entry

TMemoryStreamObject::TMemoryStreamObject() : stream(std::make_unique<Platform::MemoryStream>()) {}

// The default constructor runs first because the assignment writes into an existing stream; each
// copy thus owns its own bytes.
TMemoryStreamObject::TMemoryStreamObject(const TMemoryStreamObject& other) : TMemoryStreamObject() {
  *this = other;
}

// The target is emptied and rewound first, so a shorter source leaves no old bytes at the end.
// Self-assignment has to return before that, or the bytes would be lost.
TMemoryStreamObject& TMemoryStreamObject::operator=(const TMemoryStreamObject& other) {
  if (this == &other) return *this;
  stream->SetSize(0);
  stream->SetPosition(0);
  const auto& bytes = other.stream->Bytes();
  if (!bytes.empty()) stream->Write(bytes.data(), bytes.size());
  writtenTime = other.writtenTime;
  madeTime = other.madeTime;
  written = other.written;
  return *this;
}

TMemoryStreamObject::~TMemoryStreamObject() = default;

// ---- finalizer

TCloneDeviceFinalizer::TCloneDeviceFinalizer(IMPProject* project)
    : project_(project), data_(std::make_unique<TCloneFinalizerData>()) {}

TCloneDeviceFinalizer::~TCloneDeviceFinalizer() = default;

void TCloneDeviceFinalizer::Clear() { data_->cloneIDs.clear(); }

// Removing returns whether the ID was in the set. Adding succeeds only for a live clone device of
// the project; adding the same ID twice returns true but keeps one entry.
bool TCloneDeviceFinalizer::SetClone(std::uint32_t deviceID, bool add) {
  if (!add) return data_->cloneIDs.erase(deviceID) != 0;
  TMPObjectVec* clones = project_ ? project_->GetCloneDevices() : nullptr;
  IBlockObject* found = clones ? static_cast<IBOBaseVector*>(clones)->GetByID(deviceID) : nullptr;
  if (!found) return false;
  // The check reports an entry that is no live object.
  if (!IBlockObject::IsBlockObject(found, "TCloneDeviceFinalizer::SetClone")) return false;
  auto* device = dynamic_cast<IBaseDevice*>(found);
  if (!device || device->GetDeviceKind() != DEVKIND_CLONE) return false;
  data_->cloneIDs.insert(deviceID);
  return true;
}

// Returns how many clones are up to date or newly made. Clones that are not found, have no draft
// or fail are not counted: of three IDs with one lacking a draft, the result is at most 2 and the
// task finishes as unsuccessful.
std::uint32_t TCloneDeviceFinalizer::Run(bool replace, bool force) {
  Qrbinfo_ns::TOPMRunable task;
  task.Start(L"Cloning devices...", static_cast<std::int32_t>(data_->cloneIDs.size()));
  if (data_->cloneIDs.empty()) Qrbinfo_ns::OPM_SetInfoText(L"Nothing todo...");
  TMPObjectVec* netDevices = project_ ? project_->GetNetDevices() : nullptr;
  TMPObjectVec* clones = project_ ? project_->GetCloneDevices() : nullptr;

  TWorkDevice guard(netDevices);
  TBaseDevice*& work = guard.device;

  std::uint32_t done = 0;
  // The loop walks a copy, so a Clear or SetClone call made while a clone is being written cannot
  // disturb it.
  const std::set<std::uint32_t> ids = data_->cloneIDs;
  for (const std::uint32_t id : ids) {
    // The work device is created on first need and again after a replaced clone has used up the
    // previous one.
    if (!work && netDevices) {
      work = dynamic_cast<TBaseDevice*>(netDevices->InsertNewObject(-1));
      SetItemIDNumber(work, kWorkDeviceNumber);
    }
    IBlockObject* found = clones ? static_cast<IBOBaseVector*>(clones)->GetByID(id) : nullptr;
    auto* clone = dynamic_cast<TCloneDevice*>(found);
    if (!clone) continue;
    TBaseDevice* draft = clone->GetDraft();
    if (!draft) {
      Qrbinfo_ns::OPM_AddInfo(L"Clone " + DescriptionOf(clone) + L" has no Draft");
      continue;
    }
    // Entries are keyed by the draft's ID, so several clones of one unchanged draft share a single
    // written stream.
    TMemoryStreamObject& entry = data_->draftCache[draft->GetID()];
    const std::uint32_t draftTime = draft->GetLastChange();
    if (!entry.written || entry.writtenTime != draftTime) {
      entry.stream->SetSize(0);
      entry.stream->SetPosition(0);
      if (draft->ToStream(entry.stream.get(), nullptr)) {
        entry.writtenTime = draftTime;
        entry.written = true;
      }
    }
    TCloneDeviceConfig* config = clone->GetCloneDeviceConfig();
    TBlockStream* stored = config ? config->GetConfigStream() : nullptr;
    // A clone whose configuration was never written is never up to date.
    const bool hasConfig = stored && stored->GetStream() && stored->GetStream()->Size() > 0;
    // All time stamps must agree. If everything stands at 500, the clone is skipped; once the
    // draft moves to 520, the cache is rewritten with 520 while the clone still holds 500, so it
    // is made again.
    if (entry.written && hasConfig &&
        config->GetPropertyUInt32(L"DraftChangeTime", false) == entry.writtenTime &&
        draftTime == entry.madeTime) {
      ++done;
      continue;
    }
    if (entry.written && work && MakeClone(clone, draft, entry, work, replace, force)) ++done;
  }
  guard.Drop();
  task.Finish(done == ids.size());
  return done;
}

// Needs a written cache entry and a work device. The work pointer is a reference because replacing
// sets the caller's pointer to null. For a clone with ID 7 and no replacing, the clone goes from 7
// to 126 and the work device from 125 to 7, and both return at the end.
bool TCloneDeviceFinalizer::MakeClone(TCloneDevice* clone, TBaseDevice* draft,
                                      TMemoryStreamObject& entry, TBaseDevice*& work, bool replace,
                                      bool force) {
  Qrbinfo_ns::TOPMRunable task;
  task.Start(Platform::FormatW(L"Cloning '%s' as '%s'", DescriptionOf(draft).c_str(),
                               DescriptionOf(clone).c_str()),
             2);
  const std::uint32_t cloneID = clone->GetID();
  const std::wstring label = clone->GetName();
  SetItemIDNumber(clone, kCloneInProgressNumber);
  bool read = false;
  {
    // The inner block ends the guard straight after the read, so the check is on again before
    // names and numbers are changed.
    TNoIDCheck noCheck(project_);
    entry.stream->SetPosition(0);
    read = work->FromStream(entry.stream.get(), nullptr);
  }
  // The clone keeps its own name; the draft's stream brought the draft's.
  if (auto* name = dynamic_cast<TBVarString2*>(work->GetLabel())) name->SetText(label);
  work->SetPropertyUInt8(L"SendLogicControl", 0);
  task.Step(1);
  // This has to follow both the parking of the clone, which frees the number, and the read, which
  // loads the draft's data into the work device.
  SetItemIDNumber(work, cloneID);
  bool made = false;
  TCloneDeviceConfig* config = clone->GetCloneDeviceConfig();
  TBlockStream* stored = config ? config->GetConfigStream() : nullptr;
  if (read && stored && stored->GetStream()) {
    // The configuration is written to a temporary stream first, so a failed write leaves the
    // clone's stored bytes and time stamp as they were.
    Platform::MemoryStream written;
    if (work->WriteConfigStream(&written, nullptr, 0, force)) {
      TQRBMemoryStream* target = stored->GetStream();
      target->Clear();
      const auto& bytes = written.Bytes();
      if (!bytes.empty()) target->Write(bytes.data(), bytes.size());
      // The clone records the time of the stream it was made from, not the present time. If the
      // draft moves from 500 to 510 meanwhile, the clone holds 500 and the next run makes it
      // again.
      config->SetPropertyUInt32(L"DraftChangeTime", entry.writtenTime);
      entry.madeTime = draft->GetLastChange();
      made = true;
    }
  }
  task.Step(1);
  if (!replace) {
    // The work device steps back first, so the clone's number is free when the clone takes it
    // again. This also happens after a failed read or write.
    SetItemIDNumber(work, kWorkDeviceNumber);
    SetItemIDNumber(clone, cloneID);
  } else if (TMPObjectVec* clones = project_ ? project_->GetCloneDevices() : nullptr) {
    clones->DeleteObject(static_cast<IBlockObject*>(clone));
    // The network device takes the clone's place; the next clone gets a new work device.
    work = nullptr;
  }
  task.Finish(made);
  return made;
}

}  // namespace Mpd_ns
