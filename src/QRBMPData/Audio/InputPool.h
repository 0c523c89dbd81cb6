#pragma once
// An input pool of a device's audio system: a named group to which fader channels belong
// through their "Pool" reference. Its own label of seven characters is its whole block.
#include <memory>
#include <string>

#include "QRBData/VarString2.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

constexpr std::uint16_t INPUT_POOL_LABEL_LENGTH = 7;

class TInputPool : public TMPObject, public IInputPool, public Bo_ns::IItemIDProviding {
 public:
  explicit TInputPool(Bo_ns::IBlockObject* parent);
  ~TInputPool() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TInputPool"; }

  // The single field "Label".
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // The pool's own label, not the model object's.
  Bo_ns::TBVarString2* GetLabel() override { return &poolLabel_; }
  std::wstring GetTypeName() override { return L"Pool"; }
  // From another pool its label; the item ID stays.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  void InitAfterInsert() override { AssignNewItemID(); }
  void BeforeDelete() override;

  void AssignNewItemID();
  // Every reference to the pool is reset: its fader channels are left without pool.
  void ClearItemIDReferences();

  // IInputPool
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  // Null while the pool belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

 private:
  Bo_ns::TBVarString2 poolLabel_;
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
};

Bo_ns::IQRBClass* CreateInputPool(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
