#pragma once
// Values that enter a registry while they exist, so that the registry's owner (the item
// register of a project) can find every value of one kind wherever it is stored and rewrite it.
// Classes: IRegisteredValue, TRegisteredValue, THexNumRegistered.
#include <cstdint>
#include <set>

#include "QRBData/BString.h"
#include "QRBData/BaseObject.h"

namespace Bo_ns {

class IRegisteredValue;

// Ordered by the address of each value's IRegisteredValue part; the values are not owned.
using TRegisteredValues = std::set<IRegisteredValue*>;

class IRegisteredValue {
 public:
  virtual ~IRegisteredValue() = default;
  virtual IBlockObject* GetOwner() = 0;
  // Position among the registry's values of the same owner; -1 when not registered.
  virtual std::int32_t GetIndexInRegistry() = 0;
  virtual void Register() = 0;
  virtual void Unregister() = 0;
  virtual TRegisteredValues* GetRegistry() = 0;
  virtual IBlockObject* GetParent() = 0;
  virtual bool SetParent(IBlockObject* owner) = 0;
};

class TRegisteredValue : public IBlockObjectChild, public IRegisteredValue {
 public:
  // Registers itself; a null registry leaves the value in none.
  TRegisteredValue(IBlockObject* owner, TRegisteredValues* registry);
  TRegisteredValue(const TRegisteredValue&) = delete;
  // Takes nothing from the other value: each value keeps its own owner and registry entry.
  TRegisteredValue& operator=(const TRegisteredValue&) { return *this; }
  ~TRegisteredValue() override;

  IBlockObject* GetParent() override { return owner_; }
  // The registry entry stays: the registry is ordered by address, not by owner.
  bool SetParent(IBlockObject* owner) override;
  IBlockObject* GetOwner() override { return GetParent(); }
  std::int32_t GetIndexInRegistry() override;
  void Register() override;
  void Unregister() override;
  TRegisteredValues* GetRegistry() override { return registry_; }
  // Leaves its registry for the given one (a reference whose ID type changed).
  void MoveToRegistry(TRegisteredValues* registry);

 private:
  IBlockObject* owner_;
  TRegisteredValues* registry_;
};

template <typename T>
class THexNumRegistered;

// A 32-bit hex number registered with an owner; it streams through its number part.
template <>
class THexNumRegistered<std::uint32_t> : public TRegisteredValue, public THexNum<std::uint32_t> {
 public:
  THexNumRegistered(std::uint32_t value, IBlockObject* owner, TRegisteredValues* registry)
      : TRegisteredValue(owner, registry), THexNum<std::uint32_t>(value) {}
  THexNumRegistered(IBlockObject* owner, TRegisteredValues* registry)
      : TRegisteredValue(owner, registry) {}
  // The copy registers itself with the source's owner and registry.
  THexNumRegistered(const THexNumRegistered& source)
      : TRegisteredValue(const_cast<THexNumRegistered&>(source).GetParent(),
                         const_cast<THexNumRegistered&>(source).GetRegistry()),
        THexNum<std::uint32_t>(source) {}
  // Copies the number only; owner and registry entry stay this value's own.
  THexNumRegistered& operator=(const THexNumRegistered& source) {
    THexNum<std::uint32_t>::operator=(source);
    return *this;
  }
  ~THexNumRegistered() override = default;
};

}  // namespace Bo_ns
