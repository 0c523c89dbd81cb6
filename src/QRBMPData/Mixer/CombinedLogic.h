#pragma once
// A combined logic: a named entry of a virtual mixer's "COMBINEDLOGIC" list with an item ID from
// 0 to 7 ("Combined Logic"), by which fader channels and other objects name it singly or in bit
// sets. The mixer's combined logics are numbered consecutively in list order.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Mixer/VirtualMixerVirtualChild.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

class ICombinedLogic {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~ICombinedLogic() = default;
};

class TCombinedLogic : public TMPObject,
                       public ICombinedLogic,
                       public TVirtualMixerVirtualChild,
                       public Bo_ns::IItemIDProviding {
 public:
  explicit TCombinedLogic(Bo_ns::IBlockObject* parent);
  ~TCombinedLogic() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TCombinedLogic"; }

  // The label alone, in the object's own block.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"CL"; }
  // The mixer's combined logics are numbered 0, 1, 2 ... in list order; a sibling whose number
  // changes takes the references and bit sets that named it along.
  void InitAfterInsert() override;
  // Every reference and bit set that names it is reset.
  void BeforeDelete() override;

  IMPObject* AsMPO() override { return this; }

  // IVirtualMixerVirtualChild: the owning mixer's ID, whatever the stored number is.
  std::uint8_t GetMixerNumber() override;
  bool SetMixerNumber(std::uint8_t) override { return false; }
  IVirtualMixer* GetVirtualMixer() override;

  // Null while the combined logic belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

 private:
  Bo_ns::TItemIDProvider* OwnProvider();

  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
};

Bo_ns::IQRBClass* CreateCombinedLogic(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
