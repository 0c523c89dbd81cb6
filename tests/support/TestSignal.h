#pragma once
// A minimal signal for tests of the slot side: keeps its slots, calls each slot back only when
// its own collection changed, counts the calls it receives and can emit to its slots.
#include <cstdint>
#include <set>

#include "QRBUtil/SignalSlot.h"

namespace QrbTest {

class TestSignal : public Qrb::Signalslot::ISignal {
 public:
  TestSignal() = default;
  TestSignal(const TestSignal&) = delete;
  TestSignal& operator=(const TestSignal&) = delete;
  ~TestSignal() override {
    while (!slots_.empty()) Disconnect(*slots_.begin());
  }

  void Connect(Qrb::Signalslot::ISlot* slot) override {
    ++connectCalls;
    if (slot && slots_.insert(slot).second) slot->Connect(this);
  }
  void Disconnect(Qrb::Signalslot::ISlot* slot) override {
    ++disconnectCalls;
    if (slot && slots_.erase(slot) != 0) slot->Disconnect(this);
  }

  // A slot may disconnect itself while it is called.
  void Emit(std::int32_t arg1, std::int32_t arg2) {
    const std::set<Qrb::Signalslot::ISlot*> current = slots_;
    for (Qrb::Signalslot::ISlot* slot : current) {
      if (slots_.count(slot) != 0) slot->Invoke(arg1, arg2);
    }
  }

  bool Has(const Qrb::Signalslot::ISlot* slot) const {
    return slots_.count(const_cast<Qrb::Signalslot::ISlot*>(slot)) != 0;
  }
  std::size_t SlotCount() const { return slots_.size(); }

  int connectCalls = 0;
  int disconnectCalls = 0;

 private:
  std::set<Qrb::Signalslot::ISlot*> slots_;
};

}  // namespace QrbTest
