#pragma once
// The audio system of a device: the lists of everything in the device that carries or processes
// audio outside the I/O units (selector source lists, mute logics, input pools, pots, faders and
// fader channels, buses, output functions, switch inserts, output routings, fixed processings,
// selectors, downmixes, AES67 stream configurations), four balance pots and the device-wide
// ranges of MIDI, VCA and master signals.
#include <cstdint>
#include <string>

#include "QRBData/TreeObject.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Mpd_ns {

// The ID under which the audio system hands out its detached scratch objects.
constexpr std::uint32_t AUDIO_SCRATCH_ID = 0x80000000u;
// The ranges of the audio system's own signals.
constexpr std::uint32_t AUDIO_RANGE_COUNT = 4;

class TAudio : public TMPObject,
               public Bo_ns::TTreeObject,
               public TSignalProvidingObject,
               public IAudio,
               public TALProcTarget {
 public:
  TAudio(Bo_ns::IBlockObject* owner, std::uint32_t id);
  ~TAudio() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TAudio"; }

  // IAudio
  void CreateBalancePots() override;
  IOutputFct* GetOutputFctByID(std::uint32_t id) override;
  ISelector* GetSelectorByID(std::uint32_t id) override;
  IEncoder* GetPotByID(std::uint32_t id) override;
  IEncoder* AddPot() override;
  void UpdatePoolProcessings(IFaderCh* channel) override;
  IFaderCh* AddFaderCh(std::int32_t index) override;
  IMPObject* AsMPO() override { return this; }
  ISignalProvidingObject* GetSignalProvidingObject() override { return this; }
  IMPChannel* FindRoutedChannel(std::uint32_t unitID) override;
  TMPObjectVec* GetFixedProcs() override { return &fixedProcs_; }
  Bo_ns::IBOBaseVector* GetFaders() override { return &faders_; }
  Bo_ns::IBOBaseVector* GetFaderChs() override { return &faderChs_; }
  Bo_ns::IBOBaseVector* GetPgmBuses() override { return &pgmBuses_; }
  TMPObjectVec* GetOutputFcts() override { return &outputFcts_; }
  TMPObjectVec* GetSuperOutputFcts() override { return &superOutputFcts_; }
  Bo_ns::IBOBaseVector* GetCleanFeeds() override { return &cleanFeeds_; }
  TMPObjectVec* GetPots() override { return &pots_; }
  Bo_ns::IBOBaseVector* GetMuteLogics() override { return &muteLogics_; }
  Bo_ns::IBOBaseVector* GetInputPools() override { return &inputPools_; }
  Bo_ns::IBOBaseVector* GetSelSourceLists() override { return &selSourceLists_; }
  Bo_ns::IBOBaseVector* GetOutputRoutings() override { return &outputRoutings_; }
  Bo_ns::IBOBaseVector* GetSelectors() override { return &selectors_; }
  TMPObjectVec* GetSwitchInserts() override { return &switchInserts_; }
  TMPObjectVec* GetSoftPots() override { return &softPots_; }
  TMPObjectVec* GetDownmixes() override { return &downmixes_; }
  TMPObjectVec* GetAES67StreamConfigs() override { return &aes67Configs_; }
  std::uint32_t CountUsedFaderLayers() override;
  std::int32_t GetBusIndex(ISumBus* bus) override;
  TAudioBusRef GetBusByIndex(std::int32_t index) override;
  IFader* GetUsedFaderLayer(std::uint32_t n, std::uint8_t& layer) override;
  IMPChannel* FindChannelOfOutputRouting(IOutputRouting* routing, std::uint32_t unitID) override;
  void RemoveAudioIDFromAllSelectorSourceLists(IAudioID* id) override;
  std::uint32_t GetMaxUsedFaderLayers() override;
  std::uint32_t CountPgmBuses(std::int32_t kind, std::uint8_t* type) override;
  bool DeleteFaderCh(std::uint32_t id) override;
  IFaderCh* FindFaderChOfChannel(IMPChannel* channel) override;
  void SetPoolDefaultView(Bo_ns::IItemIDProviding* pool, Bo_ns::IItemIDProviding* view) override;
  std::uint32_t CountSelectorSources() override;
  IEncoder* AddSoftPot() override;
  bool DeleteSoftPot(std::uint32_t id) override;
  std::uint32_t GetProviderAudioID(ISignalProvidingObject* object,
                                   std::uint8_t subChannel) override;
  // Null for the scratch ID while its class is not registered.
  IOutputRouting* GetOutputRouting(std::uint32_t id) override;
  IAES67StreamConfig* GetAES67StreamConfig(std::uint32_t id) override;
  bool SetStereo(IMPChannel* channel, bool stereo) override;
  std::uint32_t CountRoutingsFromSelectorsAndInserts() override;
  void RemoveAudioIDFromSelectorSourceList(IAudioID* id, std::uint32_t list) override;
  void AddSelectorSource(IAudioID* id, std::uint32_t list) override;
  bool IsCleanFeedSource(Bo_ns::IItemIDProviding* object) override;
  std::uint32_t CountCleanFeedsOfOtherFaderChs(IFaderCh* channel) override;
  void GetOutputFctUsage(std::int32_t& maximum, std::int32_t& used, bool& prioritising,
                         bool& anyPriority) override;
  // Every layer whose "FaderChID" names no channel goes, each fader's layers in order.
  void RemoveLayersWithoutFaderCh() override;
  Bo_ns::IBlockObject* AsBO() override { return this; }
  // Everything a new system holds is made by its constructor.
  void Init() override {}
  Bo_ns::IBOBaseVector* GetFaderChannels() override { return &faderChs_; }
  Bo_ns::IBOBaseVector* GetSelectorSourceLists() override { return &selSourceLists_; }

  // After a read: pots without ID or provider and soft pots whose pot is gone are deleted,
  // each with a warning; level pots get their fixed range.
  void RepairPots();
  // The balance pot providers in member order: 1 left, 1 right, 2 left, 2 right.
  TPotProviderID* GetBalancePotProvider(std::uint32_t index);

  // The project tree: output functions, super output functions, fixed processings, downmixes.
  unsigned GetTreeChildCount() override { return 4; }
  Bo_ns::IBlockObject* GetTreeChild(unsigned index) override;

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetDescription(int) override { return L"Audio System"; }
  // In the context of an output routing that feeds an I/O channel, that channel's description.
  std::wstring GetDescription(Bo_ns::IBlockObject* context);
  std::wstring GetDescriptionText() override { return L"Audio"; }
  bool CanBeTagged() override { return false; }
  // The balance pots leave every pot ID that names them.
  void BeforeDelete() override;

 private:
  // The element at the index as a model object; null past the end.
  static IMPObject* ModelAt(TMPObjectVec& vector, std::uint32_t index) {
    Bo_ns::IBlockObject* element = vector.GetByIndex(index);
    return element ? dynamic_cast<IMPObject*>(element) : nullptr;
  }
  static void RepairPotsProc(TALProcTarget* target);
  static void RemoveLayersWithoutFaderChProc(TALProcTarget* target);
  // A system read queues the pot repair and the removal of layers without a channel once each;
  // one deleted before the project ran them takes them back.
  void QueueAfterReadProcedures();
  void RemoveAfterReadProcedures();

  TPotProviderID balance1Left_;
  TPotProviderID balance1Right_;
  TPotProviderID balance2Left_;
  TPotProviderID balance2Right_;
  TMPObjectVec selSourceLists_;
  TMPObjectVec muteLogics_;
  TMPObjectVec inputPools_;
  TMPObjectVec pots_;
  TMPObjectVec softPots_;
  TMPObjectVec faders_;
  TMPObjectVec faderChs_;
  TMPObjectVec pgmBuses_;
  TMPObjectVec cleanFeeds_;
  TMPObjectVec outputFcts_;
  TMPObjectVec superOutputFcts_;
  TMPObjectVec switchInserts_;
  TMPObjectVec outputRoutings_;
  TMPObjectVec fixedProcs_;
  TMPObjectVec selectors_;
  TMPObjectVec downmixes_;
  TMPObjectVec aes67Configs_;
  Bo_ns::IBlockObject* scratchRouting_ = nullptr;
  Bo_ns::IBlockObject* scratchAES67Config_ = nullptr;
  IMPProject* afterReadProject_ = nullptr;
};

Bo_ns::IQRBClass* CreateAudio(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
