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
  Bo_ns::IBOBaseVector* GetFaders() override { return &faders_; }
  Bo_ns::IBOBaseVector* GetFaderChannels() override { return &faderChs_; }
  Bo_ns::IBOBaseVector* GetMuteLogics() override { return &muteLogics_; }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  // Everything a new system holds is made by its constructor.
  void Init() override {}
  Bo_ns::IBOBaseVector* GetOutputRoutings() override { return &outputRoutings_; }
  Bo_ns::IBOBaseVector* GetInputPools() override { return &inputPools_; }
  Bo_ns::IBOBaseVector* GetSelectorSourceLists() override { return &selSourceLists_; }
  Bo_ns::IBOBaseVector* GetSelectors() override { return &selectors_; }
  Bo_ns::IBOBaseVector* GetPgmBuses() override { return &pgmBuses_; }
  Bo_ns::IBOBaseVector* GetCleanFeeds() override { return &cleanFeeds_; }
  void UpdatePoolProcessings(IFaderCh* channel) override;
  IFaderCh* AddFaderCh(std::int32_t index) override;
  bool DeleteFaderCh(std::uint32_t id) override;
  // Every layer whose "FaderChID" names no channel goes, each fader's layers in order.
  void RemoveLayersWithoutFaderCh() override;
  IMPChannel* GetOutputRoutingChannel(Bo_ns::IBlockObject* routing) override;
  void GetOutputFctBudget(std::int32_t& maximum, std::int32_t& used, bool& allowed,
                          bool& anyLow) override;

  TMPObjectVec* GetSwitchInserts() { return &switchInserts_; }
  TMPObjectVec* GetOutputFcts() { return &outputFcts_; }
  TMPObjectVec* GetSuperOutputFcts() { return &superOutputFcts_; }
  TMPObjectVec* GetFixedProcs() { return &fixedProcs_; }
  TMPObjectVec* GetDownmixes() { return &downmixes_; }
  TMPObjectVec* GetAES67StreamConfigs() override { return &aes67Configs_; }
  TMPObjectVec* GetPots() { return &pots_; }
  // The element of that ID; for AUDIO_SCRATCH_ID the detached scratch object, made on the first
  // call and the same on every later one (null while its class is not registered).
  Bo_ns::IBlockObject* GetOutputRouting(std::uint32_t id);
  Bo_ns::IBlockObject* GetAES67StreamConfig(std::uint32_t id);
  // The balance pot providers in member order: 1 left, 1 right, 2 left, 2 right.
  TPotProviderID* GetBalancePotProvider(std::uint32_t index);

  // The project tree: output functions, super output functions, fixed processings, downmixes.
  unsigned GetTreeChildCount() override { return 4; }
  Bo_ns::IBlockObject* GetTreeChild(unsigned index) override;

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetDescription(int) override { return L"Audio System"; }
  std::wstring GetDescriptionText() override { return L"Audio"; }
  bool CanBeTagged() override { return false; }
  // The balance pots leave every pot ID that names them.
  void BeforeDelete() override;

 private:
  static void RemoveLayersWithoutFaderChProc(TALProcTarget* target);
  // A system read queues the removal of layers without a channel once; one deleted before the
  // project ran it takes it back.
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
