#pragma once
// A selector of a device's audio system: a source switch that picks one source of a selector
// source list, with one input and one output range of stereo signals of its own. It is numbered
// by its item ID, which is its block ID.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

// The flag byte: Store in bit 0, AcceptExternal in bit 1.
constexpr std::uint8_t SELECTOR_STORE = 0x01;
constexpr std::uint8_t SELECTOR_ACCEPT_EXTERNAL = 0x02;

class TSelector : public TMPXMLObject,
                  public TSignalProvidingObject,
                  public ISelector,
                  public Bo_ns::IItemIDProviding {
 public:
  explicit TSelector(Bo_ns::IBlockObject* parent);
  ~TSelector() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSelector"; }

  // ISelector
  ISignalProvidingObject* AsSignalProvider() override { return this; }
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IItemIDProvider* GetSelectorItemIDProvider() override { return GetItemIDProvider(); }
  // Null while the selector belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  // "Values" with every property (the flag byte once, as "Store"), then the signal ranges
  // unless children are skipped.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"Sel"; }
  bool IsLogicRelated() override { return true; }
  // "Sel n label" with the position in the vector, counted from 1.
  std::wstring GetDescription(int flags) override;
  // The device's name, ".", and the description.
  std::wstring GetDescriptionText() override { return GetDescriptionText(true); }
  std::wstring GetDescriptionText(bool withDevice);
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  // Draws the item ID, then makes the input and output ranges.
  void InitAfterInsert() override;
  // Gives back the ranges, then the item ID.
  void BeforeDelete() override;

  std::uint8_t GetFlags() const { return flags_; }

 private:
  std::unique_ptr<Bo_ns::TItemIDProvider> provider_;
  std::uint8_t flags_ = 0;
};

Bo_ns::IQRBClass* CreateSelector(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
