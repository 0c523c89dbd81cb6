#pragma once
// The slot side of a small signal/slot mechanism. Signal and slot each keep the set of their
// partners, so either side can end a connection and a destroyed slot leaves no dangling pointer
// in a signal. Main thread only; no locks.
#include <cstdint>
#include <set>

namespace Qrb::Signalslot {

class ISlot;

// The signal side. Connect adds the slot to the signal's own collection and, when it was not
// there yet, calls ISlot::Connect back; Disconnect removes it and, when it was there, calls
// ISlot::Disconnect back. Each side calls back only when its own set changed, so a
// connection started from either side ends after one round trip.
class ISignal {
 public:
  virtual void Connect(ISlot* slot) = 0;
  virtual void Disconnect(ISlot* slot) = 0;
  virtual ~ISignal() = default;
};

class ISlot {
 public:
  virtual void Connect(ISignal* signal) = 0;
  virtual void Disconnect(ISignal* signal) = 0;
  // Delivers one emission; defined by the typed slot.
  virtual std::int32_t Invoke(std::int32_t arg1, std::int32_t arg2) = 0;
  // Destroys the slot; defined by the typed slot.
  virtual void Release() = 0;
  virtual ~ISlot() = default;
};

struct TSlotData {
  std::set<ISignal*> signals;  // the signals this slot is connected to
  void* owner = nullptr;
};

// Connection bookkeeping of every slot; typed slots derive from it.
class TBaseSlot : public ISlot {
 public:
  explicit TBaseSlot(void* owner);
  ~TBaseSlot() override;
  TBaseSlot(const TBaseSlot&) = delete;
  TBaseSlot& operator=(const TBaseSlot&) = delete;

  void Connect(ISignal* signal) override;
  void Disconnect(ISignal* signal) override;

  const TSlotData& GetSlotData() const { return *data_; }

 private:
  TSlotData* data_;
};

// A slot that calls a method of its owner; Release deletes it, also from inside its own call.
template <class T>
class TSlot final : public TBaseSlot {
 public:
  using TMethod = std::int32_t (T::*)(std::int32_t, std::int32_t);
  TSlot(T* owner, TMethod method, const char* name) : TBaseSlot(owner), owner_(owner), method_(method), name_(name) {}

  std::int32_t Invoke(std::int32_t arg1, std::int32_t arg2) override { return (owner_->*method_)(arg1, arg2); }
  void Release() override { delete this; }
  const char* GetName() const { return name_; }

 private:
  T* owner_;
  TMethod method_;
  const char* name_;
};

}  // namespace Qrb::Signalslot
