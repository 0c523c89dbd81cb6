#pragma once
// A PGM routing rule of a virtual mixer ("PGMRules"): a named 64-bit mask of the PGM bus
// routings it denies, and an item ID of the "PGMRouting" schema (1 to 20) by which fader
// channels name it.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BVVector.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Mixer/VirtualMixerVirtualChild.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

// Child ID of the deny list.
constexpr std::uint32_t PGMRULE_DENY_CHILD_ID = 2;

class IPGMRoutingRule {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual IVirtualMixerVirtualChild* AsVirtualMixerChild() = 0;
  // True when the mask changed.
  virtual bool SetDenyMask(std::uint64_t mask) = 0;
  virtual std::uint64_t GetDenyMask() = 0;

 protected:
  ~IPGMRoutingRule() = default;
};

class TPGMRoutingRule : public TMPObject,
                        public TVirtualMixerVirtualChild,
                        public IPGMRoutingRule,
                        public Bo_ns::IItemIDProviding {
 public:
  explicit TPGMRoutingRule(Bo_ns::IBlockObject* parent);
  ~TPGMRoutingRule() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TPGMRoutingRule"; }

  // "Values" with the label, then the two words as "&PGMDeny" unless children are skipped.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"PGM Rule"; }
  // The label and the mask of another rule.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  // The item ID is drawn.
  void InitAfterInsert() override;
  // The item IDs are given back.
  void BeforeDelete() override;

  // IPGMRoutingRule
  IMPObject* AsMPO() override { return this; }
  IVirtualMixerVirtualChild* AsVirtualMixerChild() override { return this; }
  // Undoable ("Set", "Talk attenuation", the low word in decimal).
  bool SetDenyMask(std::uint64_t mask) override;
  // Word 1 in the high half, word 0 in the low one.
  std::uint64_t GetDenyMask() override;

  // IVirtualMixerVirtualChild: the holding mixer's ID (255 outside a mixer's list); a rule
  // cannot be given another.
  std::uint8_t GetMixerNumber() override;
  bool SetMixerNumber(std::uint8_t) override { return false; }
  IVirtualMixer* GetVirtualMixer() override;

  // Null while the rule belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  Bo_ns::TBVVector<std::uint32_t>& DenyList() { return deny_; }

 private:
  Bo_ns::TBVVector<std::uint32_t> deny_;
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
};

Bo_ns::IQRBClass* CreatePGMRoutingRule(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
