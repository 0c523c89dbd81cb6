/*
 * Maps element IDs to heap records and keeps each record's life tied to its renderer element in
 * both directions: deleting a record releases the element, and an element's destroy signal removes
 * the record. CreateElem asks the window's factory for an element, and the record's constructor
 * then enters itself in the map and connects its slot. SetMode starts colour fades, GetFadeValue
 * samples them for a given tick, and an unfinished fade sets the manager's busy flag. Because a
 * release can come back into the map, entries are unlinked before they are deleted.
 */
#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"

#include <chrono>
#include <deque>
#include <map>

#include "QRBTFT/TFTRender.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SignalSlot.h"

namespace Qrbmpgl {

namespace {

constexpr std::uint32_t kGLDisplayRootItem = 4096;
constexpr std::uint32_t kGLModeSelected = 0x002;
constexpr std::uint32_t kGLModeMoved = 0x080;

std::uint32_t GLSteadyTicks() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace

// slotQueue is worked off first in, first out. An empty ticks function means the steady clock is
// used.
struct TQRBMPGLElemManagerData {
  std::map<std::uint32_t, TGLElemInfo*> elems;
  std::deque<Qrb::Signalslot::ISlot*> slotQueue;
  std::function<std::uint32_t()> ticks;
};

TQRBMPGLElemManager::TQRBMPGLElemManager(Qrbtft::ITFTRenderWindow* window)
    : data_(new TQRBMPGLElemManagerData), window_(window) {
  Clear();
}

TQRBMPGLElemManager::~TQRBMPGLElemManager() {
  ReleaseQueuedSlots();
  Clear();
  // Records outside the display root's tree are the map's: each releases its element.
  while (!data_->elems.empty()) {
    // begin() is read afresh each round, because deleting one record may remove others through
    // their destroy signals and would invalidate a kept iterator.
    auto first = data_->elems.begin();
    TGLElemInfo* info = first->second;
    data_->elems.erase(first);
    delete info;
  }
  delete data_;
  Qrbinfo_ns::InfoFormatter().Flush();
}

void TQRBMPGLElemManager::Clear() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBMPGLElemManager::Clear");
  // The root's ID is (4096 << 4) + 0 = 65536.
  RemoveElem(MakeElemID(kGLDisplayRootItem, 0));
}

TGLElemInfo* TQRBMPGLElemManager::InsertElem(std::uint32_t elemID, TGLElemInfo* info) {
  // try_emplace leaves an existing entry alone. The returned record can therefore differ from
  // info, which then does not belong to the map.
  auto [it, added] = data_->elems.try_emplace(elemID, info);
  if (!added)
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x406, L"GLElemMngr::InsertElem -> STILL in list, ElemID: 0x%08x",
                                             elemID);
  return it->second;
}

TGLElemInfo* TQRBMPGLElemManager::CreateElem(std::uint32_t elemID, Qrbtft::ITFTRenderElement* parent,
                                             std::uint32_t kind, std::uint32_t mode) {
  // Queued slots are released here even when the record already exists and nothing is created.
  ReleaseQueuedSlots();
  if (TGLElemInfo* existing = FindElem(elemID)) return existing;
  if (!window_) return nullptr;
  if (!parent) parent = window_->GetRootElement();
  Qrbtft::ITFTRenderElementFactory* factory = window_->GetElementFactory();
  Qrbtft::ITFTRenderElement* element = factory ? factory->CreateElement(kind, parent) : nullptr;
  if (!element) return nullptr;
  // The record registers itself; the map owns it from here.
  new TGLElemInfo(this, elemID, kind, element, mode);
  element->SetPos(0, 0);
  element->SetSize(0, 0);
  // Looked up again instead of kept from new, so the caller gets what the map really holds under
  // the ID.
  return FindElem(elemID);
}

TGLElemInfo* TQRBMPGLElemManager::FindElem(std::uint32_t elemID) {
  auto it = data_->elems.find(elemID);
  return it == data_->elems.end() ? nullptr : it->second;
}

void TQRBMPGLElemManager::RemoveElem(std::uint32_t elemID) {
  auto it = data_->elems.find(elemID);
  if (it == data_->elems.end()) return;
  TGLElemInfo* info = it->second;
  // Erased first: the element's release below removes the records of its subtree from the map.
  data_->elems.erase(it);
  delete info;
}

bool TQRBMPGLElemManager::SetRenderer(Qrbtft::ITFTRenderWindow* window) {
  if (window == window_) return false;
  // Switched before Clear, so code that runs during the releases already sees the new window.
  window_ = window;
  Clear();
  return true;
}

void TQRBMPGLElemManager::QueueSlotRelease(Qrb::Signalslot::ISlot* slot) {
  if (slot) data_->slotQueue.push_back(slot);
}

void TQRBMPGLElemManager::ReleaseQueuedSlots() {
  while (!data_->slotQueue.empty()) {
    Qrb::Signalslot::ISlot* slot = data_->slotQueue.front();
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x406, L"GLElemMngrr: destroy Slot(0x%p)", static_cast<void*>(slot));
    // Taken off the queue before Release, so a nested call cannot release the same slot twice.
    data_->slotQueue.pop_front();
    slot->Release();
  }
}

std::size_t TQRBMPGLElemManager::GetCount() const { return data_->elems.size(); }

std::uint32_t TQRBMPGLElemManager::GetTickCount() const {
  return data_->ticks ? data_->ticks() : GLSteadyTicks();
}

void TQRBMPGLElemManager::SetTickSource(std::function<std::uint32_t()> source) {
  data_->ticks = std::move(source);
}

TGLElemInfo::TGLElemInfo(IQRBMPGLElemManager* manager, std::uint32_t elemID, std::uint32_t kind,
                         Qrbtft::ITFTRenderElement* element, std::uint32_t mode)
    : manager_(manager),
      slot_(new Qrb::Signalslot::TSlot<TGLElemInfo>(this, &TGLElemInfo::OnElemDestroy, "OnElemDestroy")),
      elemID_(elemID),
      element_(element),
      mode_(mode),
      kind_(kind) {
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x406, L"GLRender: Added elem %x/%x (%p), slot(0x%p)", elemID >> 4,
                                           elemID & 15, static_cast<void*>(element), static_cast<void*>(slot_));
  // Registration comes before the connection, so the record can be found in the map by the time a
  // destroy signal can reach it.
  if (manager_) manager_->InsertElem(elemID, this);
  if (element_) element_->GetDestroySignal()->Connect(slot_);
}

TGLElemInfo::~TGLElemInfo() {
  if (Qrbinfo_ns::InfoFormatter().GetMessageLevel() >= 6)
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x406, L"GLRender: Deleting elem %x/%x (%p), slot(0x%p)",
                                             elemID_ >> 4, elemID_ & 15, static_cast<void*>(element_),
                                             static_cast<void*>(slot_));
  slot_->Release();
  slot_ = nullptr;
  if (Qrbtft::ITFTRenderElement* element = element_) {
    // Cleared before Release, so a call coming back into this record finds no element. When the
    // destroy signal led here, element_ is already null and nothing is released a second time.
    element_ = nullptr;
    element->Release();
  }
}

std::int32_t TGLElemInfo::OnElemDestroy(std::int32_t, std::int32_t) {
  // Must precede RemoveElem, whose delete would otherwise release an element that is already being
  // destroyed. After RemoveElem this object is gone, so no member may be used.
  element_ = nullptr;
  // A record that lost its place to an earlier one of the same ID is not the map's to delete.
  if (manager_ && manager_->FindElem(elemID_) == this) manager_->RemoveElem(elemID_);
  return 0;
}

Qrb::Signalslot::ISlot* TGLElemInfo::GetSlot() const { return slot_; }

std::uint32_t TGLElemInfo::Now() const {
  // Fades use the manager's clock, so an installed tick source drives them too. Ticks passed to
  // GetFadeValue must come from that same clock.
  if (auto* own = dynamic_cast<TQRBMPGLElemManager*>(manager_)) return own->GetTickCount();
  return GLSteadyTicks();
}

void TGLElemInfo::StartFade(std::uint32_t channel, std::uint32_t from, std::uint32_t to, std::uint32_t delay,
                            std::uint32_t duration) {
  if (channel >= 5) return;
  // Replaces any fade running on the channel. At tick 1000, a delay of 4000 and a duration of 2500
  // give a fade from 5000 to 7500.
  fades_[channel] = TGLFadeChannel{from, to, Now() + delay, duration};
}

std::uint32_t TGLElemInfo::GetFadeValue(std::uint32_t channel, std::uint32_t tick) {
  if (channel >= 5) return 0;
  const TGLFadeChannel& fade = fades_[channel];
  // Also covers a channel that was never started, which answers 0, and keeps the division below
  // from dividing by zero.
  if (fade.duration == 0) return fade.to;
  if (tick < fade.start) {
    // A waiting fade counts as busy too; otherwise no further frame would be asked for and it
    // might not begin on time.
    if (manager_) manager_->SetBusy();
    return fade.from;
  }
  if (static_cast<std::uint64_t>(tick) > static_cast<std::uint64_t>(fade.start) + fade.duration) return fade.to;
  if (manager_) manager_->SetBusy();
  // Progress from 0 to 256. Each colour byte is blended separately in signed arithmetic, because f
  // - t is negative when a byte rises. From 0x800000FF to 0x000000FF, 75 of 150 ms give w = 128
  // and a top byte of 128 - 128 * 128 / 256 = 64, so the result is 0x400000FF.
  const auto w = static_cast<std::int64_t>(static_cast<std::uint64_t>(tick - fade.start) * 256 / fade.duration);
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const auto f = static_cast<std::int64_t>((fade.from >> shift) & 0xFF);
    const auto t = static_cast<std::int64_t>((fade.to >> shift) & 0xFF);
    const std::int64_t byte = f - (f - t) * w / 256;
    result |= static_cast<std::uint32_t>(byte & 0xFF) << shift;
  }
  return result;
}

// Only the top byte runs down to 0 while the other three stay constant. FadeIn is the mirror
// image; channels 3 and 4 are left alone by both.
void TGLElemInfo::FadeOut(std::uint32_t delay, std::uint32_t duration) {
  StartFade(0, 0x800000FFu, 0x000000FFu, delay, duration);
  StartFade(1, 0xFFFFFFFFu, 0x00FFFFFFu, delay, duration);
  StartFade(2, 0x800000FFu, 0x000000FFu, delay, duration);
}

void TGLElemInfo::FadeIn() {
  StartFade(0, 0x000000FFu, 0x800000FFu, 0, 150);
  StartFade(1, 0x00FFFFFFu, 0xFFFFFFFFu, 0, 150);
  StartFade(2, 0x000000FFu, 0x800000FFu, 0, 150);
}

// Selecting forces the moved bit on: 0x000 to 0x002 is stored as 0x082 and fades in. Setting 0x002
// afterwards clears only the moved bit, so the fade-out waits 4000 ms and then takes 2500 ms.
// Deselecting strips the moved bit and fades out at once over 150 ms; the second test then starts
// nothing more.
void TGLElemInfo::SetMode(std::uint32_t mode) {
  const std::uint32_t old = mode_;
  if ((old ^ mode) & kGLModeSelected) {
    if (mode & kGLModeSelected) {
      mode |= kGLModeMoved;
    } else {
      mode &= ~kGLModeMoved;
      FadeOut(0, 150);
    }
  }
  if ((old ^ mode) & kGLModeMoved) {
    if (mode & kGLModeMoved) FadeIn();
    else if (mode & kGLModeSelected) FadeOut(4000, 2500);
  }
  mode_ = mode;
}

}  // namespace Qrbmpgl
