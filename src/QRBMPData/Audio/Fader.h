#pragma once
// A fader strip of a device's mixing: an element of the audio system's "Fader" vector that
// belongs to one virtual mixer and shows fader channels on up to four layers (IDs 0 to 3,
// letters "A" to "D"). It hands out an item ID under "PFader" (0 to 252) and provides no audio
// IDs of its own; its layers' signals follow it when its ID changes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Mixer/VirtualMixerVirtualChild.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

// Child ID of the layer vector.
constexpr std::uint32_t FADER_LAYERS_CHILD_ID = 4;
// The item ID that references to a deleted fader take.
constexpr std::uint32_t FADER_DELETED_REFERENCE_ID = 252;

class TFader : public TMPObject,
               public TVirtualMixerVirtualChild,
               public TSignalProvidingObject,
               public IFader,
               public Bo_ns::IItemIDProviding {
 public:
  explicit TFader(Bo_ns::IBlockObject* parent);
  ~TFader() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TFader"; }

  // "Values" with "MixerID", then "&Layers" unless children are skipped.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"#F"; }
  bool IsLogicRelated() override { return true; }
  // The name, then per layer " %C Fixed Insert" when the context is the layer's insert source
  // and " %C" when it is the layer itself.
  std::wstring GetDescription(Bo_ns::IQRBClass* context) override;
  std::wstring GetDescription(int) override { return GetDescription(nullptr); }
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return true; }
  // A new item ID: the "PFader" space is numbered again from 0.
  void InitAfterInsert() override;
  // The ranges go, the layers are deleted and references to the fader move to 252.
  void BeforeDelete() override;
  void BeforeIDChange(std::uint32_t oldID, std::uint32_t* newID) override;
  void AfterIDChange(std::uint32_t oldID, std::uint32_t newID) override;
  // A renumbering invalidates the IDs before it sets them: the layers' signals are remembered
  // here, so that the change that follows carries their users over.
  void InvalidateID() override;

  // IFader
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() override { return this; }
  ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
  Bo_ns::IBOBaseVector* GetLayers() override { return &layers_; }
  IFaderCh* GetFaderChannel(std::uint8_t layerID) override;
  bool SetLayerChannel(std::uint8_t layerID, IFaderCh* channel, ILayer* templateLayer) override;
  // Null while the fader belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;
  std::uint8_t GetMixerNumber() override { return mixerID_; }
  bool GetLayerDSPPluginIDs(std::uint32_t layer, std::vector<std::uint8_t>& ids) override;

  // IVirtualMixerVirtualChild: through the property manager; true when it changed.
  bool SetMixerNumber(std::uint8_t number) override;

  TMPObjectVec& Layers() { return layers_; }

 private:
  Bo_ns::IBOBaseVector* LayerVector() { return &layers_; }
  void RememberLayerSignals();
  void UpdateWizardAssignment();

  TMPObjectVec layers_;
  std::unique_ptr<Bo_ns::TItemIDProvider> itemIDProvider_;
  // The first signal of each layer by layer ID, while the fader's ID changes.
  std::map<std::uint32_t, std::unique_ptr<TAudioID>> rememberedSignals_;
};

Bo_ns::IQRBClass* CreateFader(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
