#include <algorithm>

#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

TPotProviderID::TPotProviderID(IMPObject* owner, std::uint8_t type, std::uint32_t index)
    : owner_(owner), type_(type), index_(index) {}

TPotProviderID::~TPotProviderID() { Release(); }

IFixEncoders* TPotProviderID::GetFixEncoders() { return dynamic_cast<IFixEncoders*>(owner_); }

void TPotProviderID::Release() {
  if (allocated_ && allocator_) {
    TPotProviderIDs& list = allocator_->GetPotAllocList();
    list.erase(std::remove(list.begin(), list.end(), static_cast<IPotProviderID*>(this)),
               list.end());
  }
  allocated_ = false;
  allocator_ = nullptr;
}

bool TPotProviderID::TrySetAddrRange(std::uint16_t length) {
  if (length == 0) {
    Release();
    base_ = 0;
    offset_ = 0;
    length_ = 0;
    return true;
  }
  IAllocProvider* allocator = owner_ ? owner_->GetAllocProvider() : nullptr;
  if (!allocator) return false;
  // The block's own addresses are free to it: search without it.
  TPotProviderIDs others;
  for (IPotProviderID* p : allocator->GetPotAllocList())
    if (p && p != static_cast<IPotProviderID*>(this)) others.push_back(p);
  TPotProviderID::Sort(others);
  std::uint16_t start = 1;
  if (!FindFreeRange(start, length, allocator->GetMaxPotAddress() + 1, others, nullptr))
    return false;
  Release();
  allocator_ = allocator;
  base_ = start;
  offset_ = 0;
  length_ = length;
  allocator_->GetPotAllocList().push_back(this);
  allocated_ = true;
  return true;
}

void TPotProviderID::PlaceInside(std::uint16_t base, std::uint16_t offset, std::uint16_t length) {
  Release();
  base_ = base;
  offset_ = offset;
  length_ = length;
}

void TPotProviderID::SetName(const std::wstring& name, bool rename) {
  if (rename || name_.empty()) name_ = name;
}

}  // namespace Mpd_ns
