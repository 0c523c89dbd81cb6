#pragma once
// The neighbours of an I/O channel for tests and benchmarks: a unit of the sample database
// whose own ranges hold its channels' ranges, and an audio system whose fader channels and
// selector entries are model objects with a label and the audio IDs they take.
//   auto* unit = new QrbTest::TRangedUnit(63);      // then into a device's unit list
//   unit->GetProviderList()->Create(unit->table.data(), 2, device);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace QrbTest {

using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;
using Bo_ns::IQRBClass;
using Bo_ns::MakeClassID;
using Bo_ns::TQRBClassID;
using Bo_ns::TQRBPropertyInfoTypesEx;
using Mpd_ns::AUDIOFMT_RANGE;
using Mpd_ns::IAudio;
using Mpd_ns::IFaderCh;
using Mpd_ns::IMPProject;
using Mpd_ns::TAudioID;
using Mpd_ns::TAudioIDCreationInfo;
using Mpd_ns::TIOUnit;
using Mpd_ns::TMPObject;
using Mpd_ns::TMPObjectVec;
using Mpd_ns::TSignalProvidingObject;

// Where the unit's own ranges start.
inline constexpr std::uint32_t kUnitIn = 200;
inline constexpr std::uint32_t kUnitOut = 300;

// A unit of the sample whose own ranges (one per direction) hold its channels' ranges.
class TRangedUnit : public TIOUnit {
 public:
  // The unit's own ranges, filled from the table in place of its part's signals.
  TSignalProvidingObject* Signals() { return AsSignalProvidingObject(); }
  Mpd_ns::TAudioIDProviders* GetProviderList() { return Signals()->GetProviderList(); }
  explicit TRangedUnit(std::uint8_t type) : TIOUnit(nullptr) {
    table = {{type, AUDIOFMT_RANGE, 64, false, kUnitIn, kUnitIn, true},
             {type, AUDIOFMT_RANGE, 64, true, kUnitOut, kUnitOut, true}};
  }
  std::vector<TAudioIDCreationInfo> table;
};

// A fader channel or a selector entry: a model object with a label and the audio IDs it takes.
class TLabelSink : public TMPObject, public IFaderCh {
 public:
  TLabelSink(IBlockObject* parent, IMPProject* project, std::uint32_t source,
             std::uint32_t right = 0)
      : TMPObject(parent, 1, 0, 0),
        left(std::make_unique<TAudioID>(project, source)),
        second(std::make_unique<TAudioID>(project, right)) {
    TQRBPropertyInfoTypesEx d[] = {
        {L"Label", Bo_ns::ttypString127, Bo_ns::tstorValue, Bo_ns::taccReadWrite,
         &Bo_ns::tpresPlain},
        {L"SourceLeft", Bo_ns::ttypEditObjectDummy,
         Bo_ns::tstor(static_cast<IQRBClass*>(left.get())), Bo_ns::taccReadWrite,
         &Bo_ns::tpresPlain},
        {L"SourceRight", Bo_ns::ttypEditObjectDummy,
         Bo_ns::tstor(static_cast<IQRBClass*>(second.get())), Bo_ns::taccReadWrite,
         &Bo_ns::tpresPlain},
    };
    AddProperties(d, 3, Bo_ns::PROP_GROUP_FIXED_NAME);
  }
  ~TLabelSink() override {
    while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TLabelSink"; }
  std::uint8_t GetMixerNumber() override { return 0; }
  std::uint32_t GetFaderChID() override { return 1; }
  std::wstring GetFaderChName() override { return Label(); }
  std::uint32_t GetBlockLogicID(std::uint32_t) override { return 0; }
  std::uint32_t GetSourceAudioID() override { return left->GetValue(); }
  std::wstring Label() { return GetPropertyText(L"Label", nullptr, L""); }
  std::unique_ptr<TAudioID> left;
  std::unique_ptr<TAudioID> second;
};

inline const TQRBClassID kSinkVectorID =
    MakeClassID(0x5E1F0A11, 0x0001, 0x4C11, {0xA1, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07});

// An audio system with those as its fader channels and its one selector source list.
class TSinkAudio : public TMPObject, public IAudio {
 public:
  explicit TSinkAudio(IBlockObject* parent)
      : TMPObject(parent, 0, 0, 0),
        faderChannels(&kSinkVectorID, this, 1, L"FaderCh", 0),
        lists(&kSinkVectorID, this, 2, L"SelectorList", 0),
        list(&kSinkVectorID, nullptr, 3, L"Selector", 0) {}
  ~TSinkAudio() override {
    for (TLabelSink* sink : owned) delete sink;
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TSinkAudio"; }
  IBOBaseVector* GetFaders() override { return nullptr; }
  IBOBaseVector* GetFaderChannels() override { return &faderChannels; }
  IBOBaseVector* GetMuteLogics() override { return nullptr; }
  IBlockObject* AsBO() override { return this; }
  void Init() override {}
  IBOBaseVector* GetOutputRoutings() override { return nullptr; }
  IBOBaseVector* GetSelectorSourceLists() override { return &lists; }
  TMPObjectVec faderChannels;
  TMPObjectVec lists;
  TMPObjectVec list;
  std::vector<TLabelSink*> owned;
};

}  // namespace QrbTest
