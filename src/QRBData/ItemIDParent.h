#pragma once
// The parent provider of an item-ID reference: the provider under which the items that the
// reference may name are numbered, such as a device's provider for the device's mixers. Only the
// model knows which schema hangs under which provider, so it installs the resolver once at start;
// without one, or where it finds none, a reference's parent is what its holder provides. A
// reference given a parent of its own (a key's automix group under the key's mixer) keeps it.
#include <atomic>

#include "QRBData/ItemIDIntf.h"
#include "QRBUtil/InterfaceCast.h"

namespace Bo_ns {

class TItemIDParentResolver {
 public:
  using TFind = IItemIDProvider* (*)(IItemIDRefBase* reference);

  static void Install(TFind find) { Slot().store(find, std::memory_order_release); }
  static TFind Installed() { return Slot().load(std::memory_order_acquire); }
  // The parent the reference was given, else the installed resolver's answer, else the provider
  // that the reference's holder is.
  static IItemIDProvider* Find(IItemIDRefBase* reference) {
    if (!reference) return nullptr;
    if (IItemIDProvider* given = reference->GetParentProvider()) return given;
    if (TFind find = Installed())
      if (IItemIDProvider* parent = find(reference)) return parent;
    IRegisteredValue* value = reference->AsRegisteredValue();
    return Qrbutil_ns::InterfaceCast<IItemIDProvider>(value ? value->GetOwner() : nullptr);
  }

 private:
  static std::atomic<TFind>& Slot() {
    static std::atomic<TFind> slot{nullptr};
    return slot;
  }
};

}  // namespace Bo_ns
