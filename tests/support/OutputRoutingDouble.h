#pragma once
// An output routing for tests: a model object with the routing's "Source" audio ID and
// "MuteLogics" bits that streams both, registered under the routing's class ID while a scope
// lives, so that a real device's audio system makes it.
//   QrbTest::OutputRoutingScope routings;          // before the device is made
//   QrbTest::TOutputRoutingDouble::refuse = true;  // every later source is refused
#include <cstdint>
#include <memory>

#include "QRBData/BlockFilter.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Mixer/OutputRouting.h"
#include "QRBMPData/Project/MPObject.h"

namespace QrbTest {

class TOutputRoutingDouble : public Mpd_ns::TMPObject, public Mpd_ns::IOutputRouting {
 public:
  explicit TOutputRoutingDouble(Bo_ns::IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
    SetClassInfo(&Mpd_ns::CLSID_TOutputRouting);
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TOutputRoutingDouble"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    std::uint32_t value = source_ ? source_->GetValue() : 0;
    Bo_ns::TBlockFilter* values = filter;
    BeginIO(values, GetValuesTag(), 1, 0, -1, false);
    values->DoIOUInt32(L"Source", &value);
    values->DoIOUInt8(L"MuteLogics", &muteBits_);
    EndIO(values);
    if (filter->GetDirection() == Bo_ns::BF_DIR_READ)
      source_ = std::make_unique<Mpd_ns::TAudioID>(GetProject(), value);
  }
  std::uint32_t GetRoutedAudioID() override { return GetID(); }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  Mpd_ns::IAudioID* GetSource() override {
    if (refuse) return nullptr;
    if (!source_) source_ = std::make_unique<Mpd_ns::TAudioID>(GetProject(), 0u);
    return source_.get();
  }
  std::uint8_t GetMuteLogics() override { return muteBits_; }
  void SetMuteLogics(std::uint8_t bits) override { muteBits_ = bits; }

  static inline bool refuse = false;

 private:
  std::unique_ptr<Mpd_ns::TAudioID> source_;
  std::uint8_t muteBits_ = 0;
};

class OutputRoutingScope {
 public:
  OutputRoutingScope() {
    TOutputRoutingDouble::refuse = false;
    // The model's own routing class steps aside while the double stands in for it.
    Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
    if (broker->IsRegistered(&Mpd_ns::CLSID_TOutputRouting)) {
      broker->Unregister(&Mpd_ns::CLSID_TOutputRouting);
      displaced_ = true;
    }
    broker->Register(
        &Mpd_ns::CLSID_TOutputRouting,
        [](Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) -> Bo_ns::IQRBClass* {
          return new TOutputRoutingDouble(parent);
        },
        "QrbTest::TOutputRoutingDouble");
  }
  ~OutputRoutingScope() {
    TOutputRoutingDouble::refuse = false;
    Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
    broker->Unregister(&Mpd_ns::CLSID_TOutputRouting);
    if (displaced_)
      broker->Register(&Mpd_ns::CLSID_TOutputRouting, &Mpd_ns::CreateOutputRouting,
                       "Mpd_ns::TOutputRouting", nullptr);
  }
  OutputRoutingScope(const OutputRoutingScope&) = delete;
  OutputRoutingScope& operator=(const OutputRoutingScope&) = delete;

 private:
  bool displaced_ = false;
};

}  // namespace QrbTest
