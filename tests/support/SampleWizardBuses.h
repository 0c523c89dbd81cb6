#pragma once
// The sample wizard console's parts for the wizard's monitoring, buses and on-air pages: what
// the program gives a wizard console it makes (the output functions, logic function 1, the
// cue-split pot and the on-air keys the sample's definitions of those pages name), and the
// first mixer's sum buses (the PFL bus first) and clean feeds.
//   QrbTest::AddWizardPageFunctions(device);
//   QrbTest::AddWizardBuses(device, 5, 7);
#include <algorithm>
#include <cstdint>

#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Wizard/WizardData.h"

namespace QrbTest {

inline bool AddWizardPageFunctions(Mpd_ns::IBaseDevice* device) {
  return Mpd_ns::MakeWizardPageElements(device);
}

// A new element's ID: one past the highest of the vector's others.
inline void TakeNextID(Bo_ns::IBOBaseVector* vector, Bo_ns::IBlockObject* made) {
  std::uint32_t next = 0;
  bool any = false;
  for (std::uint32_t i = 0; i < vector->Size(); ++i) {
    Bo_ns::IBlockObject* other = vector->GetByIndex(i);
    if (other == made) continue;
    next = any ? std::max(next, other->GetID() + 1) : other->GetID() + 1;
    any = true;
  }
  made->SetID(next, 0);
}

// The first mixer with at least that many sum buses (the first of them the PFL bus) and clean
// feeds; false when the device has no first mixer.
inline bool AddWizardBuses(Mpd_ns::IBaseDevice* device, std::int32_t sums, std::int32_t feeds) {
  auto* audio = device ? dynamic_cast<Mpd_ns::TAudio*>(device->GetAudio()) : nullptr;
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  if (!audio || !mixer || !mixer->GetSumBuses() || !mixer->GetCleanFeeds()) return false;
  while (mixer->GetSumBuses()->GetCount() < sums) {
    Bo_ns::IBlockObject* made = audio->GetPgmBuses()->InsertNew(-1);
    auto* bus = dynamic_cast<Mpd_ns::TSumBus*>(made);
    if (!bus) return false;
    TakeNextID(audio->GetPgmBuses(), made);
    bus->SetMixerNumber(0);
  }
  while (mixer->GetCleanFeeds()->GetCount() < feeds) {
    Bo_ns::IBlockObject* made = audio->GetCleanFeeds()->InsertNew(-1);
    auto* bus = dynamic_cast<Mpd_ns::TCleanFeedBus*>(made);
    if (!bus) return false;
    TakeNextID(audio->GetCleanFeeds(), made);
    bus->SetMixerNumber(0);
  }
  for (std::int32_t i = 0; i < mixer->GetSumBuses()->GetCount(); ++i) {
    auto* bus = dynamic_cast<Mpd_ns::ISumBus*>(mixer->GetSumBuses()->GetItem(i));
    if (!bus) return false;
    const std::int32_t kind = i == 0 ? 2 : 0;
    if (bus->GetBusType() != kind) bus->SetBusType(kind);
  }
  return true;
}

}  // namespace QrbTest
