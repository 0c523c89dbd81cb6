#pragma once
// A layer of a fader strip: the fader channel shown at that position of the strip, the insert
// source fed into its insert point, three consecutive logic addresses (fader start, PFL, fader
// function), one pot address, one stereo "PreFader" range of signals and the chain of DSP
// plug-ins of the position. Layers of channels of one input pool share their chain.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBDSPData/DSPPluginID.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class IItemIDRefBase;
}

namespace Mpd_ns {

class TLogicProviderID;
class TPotProviderID;

// Child ID of the DSP plug-in chain.
constexpr std::uint32_t LAYER_CHAIN_CHILD_ID = 2;
// Provider types of the layer's signals.
constexpr std::uint8_t LAYER_PREFADER_PROVIDER_TYPE = 15;
constexpr std::uint8_t LAYER_FADERSTART_PROVIDER_TYPE = 19;
constexpr std::uint8_t LAYER_PFL_PROVIDER_TYPE = 7;
constexpr std::uint8_t LAYER_FADERFCT_PROVIDER_TYPE = 8;
constexpr std::uint8_t LAYER_POT_KIND = 25;

class TLayer : public TMPObject,
               public TSignalProvidingObject,
               public ILayer,
               public IVirtualMixerVirtualChild,
               public ILogicIDProviding,
               public IPotIDProviding {
 public:
  explicit TLayer(Bo_ns::IBlockObject* parent);
  ~TLayer() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TLayer"; }

  // "Values" with the four stored values, then "DSPFcts" and "&APIDs" unless children are
  // skipped; a read leaves the pot provider with one address.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"Layer"; }
  // The label, else the description.
  std::wstring GetName() override;
  // The fader's description for this layer, then the layer's letter.
  std::wstring GetDescription(int) override;
  std::wstring GetDescriptionText() override { return GetDescription(0); }
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  // The range, the insert source, the pot address and a pot captioned with the description.
  void InitAfterInsert() override;
  // Logic IDs that name the layer are cleared, the ranges released, the pot address given back.
  void BeforeDelete() override;
  // A placed layer takes its own first signal as insert source again; the pot caption follows.
  void AfterIDChange(std::uint32_t oldID, std::uint32_t newID) override;
  Bo_ns::IBlockObject* AsBO() override { return TMPObject::AsBO(); }

  // ILayer
  IMPObject* AsMPO() override { return this; }
  ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }
  IPotIDProviding* AsPotIDProviding() override { return this; }
  std::uint32_t CountDSPPlugin(std::uint32_t id) override;
  Bo_ns::IQRBEditObject* AddDSPPlugin(std::uint8_t id) override;
  bool RemoveDSPPluginByID(std::uint8_t id) override;
  void UpdatePoolProcessings(ILayer* other) override;
  Bo_ns::IBVBaseVector* GetDSPPlugins() override { return &chain_; }
  bool IsDSPPluginExcluded(std::uint8_t id) override;
  bool InsertDSPPlugin(std::int32_t index, std::uint8_t id) override;
  bool RemoveDSPPlugin(std::int32_t index) override;
  bool SortDSPPlugins(std::int32_t from, std::int32_t to) override;
  IFader* GetFader() override;
  std::uint32_t GetFaderChannelID() override;

  // IVirtualMixerVirtualChild: the fader's mixer; a layer cannot be given another.
  std::uint8_t GetMixerNumber() override;
  bool SetMixerNumber(std::uint8_t) override { return false; }
  IVirtualMixer* GetVirtualMixer() override;

  // ILogicIDProviding: the base block when allocating, else fader start, PFL, fader function.
  std::uint32_t GetLogicProviderCount(std::uint8_t allocating) override { return allocating ? 1 : 3; }
  ILogicProviderID* GetLogicProvider(std::uint32_t index, std::uint8_t allocating) override;

  // IPotIDProviding: the one pot provider at every index.
  std::uint32_t GetPotProviderCount(std::uint8_t) override { return 1; }
  IPotProviderID* GetPotProviderID(std::uint8_t, std::uint32_t) override;

  // Saves the pot into the undo step ("Update Fader Pot. Label") and captions it with the
  // layer's description; nothing without a pot.
  void UpdateFaderPotLabel();

  // The fader channel that "FaderChID" names; null without one.
  IFaderCh* GetFaderChannel();
  IAudioID* GetInsertSource();
  Qrbdspinfo_ns::TDSPPluginIDs& Chain() { return chain_; }

  static void AfterFaderChChange(void* self, Bo_ns::IQRBProperty* property,
                                 const Bo_ns::TQRBPropertyData& oldValue,
                                 Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void AfterInsertSourceChange(void* self, Bo_ns::IQRBProperty* property,
                                      const Bo_ns::TQRBPropertyData& oldValue,
                                      Bo_ns::TQRBPropertyData& newValue, int eventKind);

 private:
  void RegisterProperties();
  void SynchronisePool();
  void ResetInsertSource();
  // Whether the channel belongs to an input pool; its pool's provider comes out.
  bool ChannelPool(IFaderCh* channel, Bo_ns::IItemIDProvider*& pool);
  void SaveUndo(Bo_ns::IBlockObject* object, const wchar_t* label);

  Qrbdspinfo_ns::TDSPPluginIDs chain_;
  std::unique_ptr<TLogicProviderID> baseProvider_;
  std::unique_ptr<TLogicProviderID> faderStartProvider_;
  std::unique_ptr<TLogicProviderID> pflProvider_;
  std::unique_ptr<TLogicProviderID> faderFctProvider_;
  std::unique_ptr<TPotProviderID> potProvider_;
  // The value object of "FaderChID", held by its type.
  Bo_ns::IItemIDRefBase* faderChRef_ = nullptr;
};

Bo_ns::IQRBClass* CreateLayer(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
