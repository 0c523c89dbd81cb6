#include "QRBUtil/SignalSlot.h"

namespace Qrb::Signalslot {

TBaseSlot::TBaseSlot(void* owner) : data_(new TSlotData) { data_->owner = owner; }

TBaseSlot::~TBaseSlot() {
  // Each Disconnect removes the signal from the set and tells the signal.
  while (!data_->signals.empty()) Disconnect(*data_->signals.begin());
  delete data_;
}

void TBaseSlot::Connect(ISignal* signal) {
  if (!signal) return;
  if (data_->signals.insert(signal).second) signal->Connect(this);
}

void TBaseSlot::Disconnect(ISignal* signal) {
  if (!signal) return;
  if (data_->signals.erase(signal) != 0) signal->Disconnect(this);
}

}  // namespace Qrb::Signalslot
