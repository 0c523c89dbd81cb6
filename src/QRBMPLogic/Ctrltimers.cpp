/*
 * Lists the timers of one virtual mixer and resolves which mixer that is. Lookups go through
 * MixerListMixerOf with a predicate that recognises a timer, then on to the mixer's timer vector.
 * InitContext works the other way, from the vector that is the context up to its parent mixer, and
 * keeps both.
 */
#include "QRBMPLogic/Ctrltimers.h"

#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Logic/MixerTimer.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPLogic/Ctrlsnapshotlogic.h"

namespace Qrbobjedit {

namespace {
bool TimerIsElement(Bo_ns::IBlockObject* object) {
  return object && dynamic_cast<Mpd_ns::IMixerTimer*>(object);
}
}  // namespace

Bo_ns::IBlockObject* TimersContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = MixerListMixerOf(object, &TimerIsElement);
  // The vector itself may have been passed in. It is accepted only if its parent mixer names this
  // very object as its timers, so another child of the mixer gives null.
  if (!mixer && object) {
    Bo_ns::IBlockObject* parent = object->GetParent();
    auto* owner = parent ? dynamic_cast<Mpd_ns::IVirtualMixer*>(parent) : nullptr;
    Bo_ns::IBOBaseVector* timers = owner ? owner->GetTimers() : nullptr;
    return timers && timers->GetBlockObject() == object ? object : nullptr;
  }
  Bo_ns::IBOBaseVector* timers = mixer ? mixer->GetTimers() : nullptr;
  return timers ? timers->GetBlockObject() : nullptr;
}

TEditControllerTimer::TEditControllerTimer(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)RegisterSnapshotLogicControllers;
  // No action of its own: adding, removing and the clipboard stay off.
  SetSupportedActions(TECActionIDs{});
}

std::uint32_t TEditControllerTimer::GetControllerTypeID() { return kCtrlTypeTimer; }

// Writes out only on success; when the base finds nothing or no timers can be reached, the
// caller's value stays as it was.
bool TEditControllerTimer::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote)) return false;
  Mpd_ns::IVirtualMixer* mixer = MixerListMixerOf(found, &TimerIsElement);
  Bo_ns::IBOBaseVector* timers = mixer ? mixer->GetTimers() : nullptr;
  if (!timers) return false;
  out = timers->GetBlockObject();
  return true;
}

std::wstring TEditControllerTimer::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  return MixerListRowText(*this, element, column);
}

// Both members are replaced before returning, and the result says whether either differs. A
// context that is not a vector sets both to null.
bool TEditControllerTimer::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* object = vector ? vector->GetBlockObject() : nullptr;
  Bo_ns::IBlockObject* parent = object ? object->GetParent() : nullptr;
  auto* mixer = parent ? dynamic_cast<Mpd_ns::IVirtualMixer*>(parent) : nullptr;
  const bool changed = vector != vector_ || mixer != mixer_;
  vector_ = vector;
  mixer_ = mixer;
  return changed;
}

}  // namespace Qrbobjedit
