#pragma once
// Real audio IDs and ranges for tests: a model object with ranges of its own (the signal-
// providing mix-in over a table of range descriptions), loose ranges that give an audio ID a
// provider context without being placed, and registered audio IDs.
//
//   QrbTest::TTestSignalSource* source = QrbTest::AddSignalSource(device, {{2, 1, 2, false}});
//   auto id = QrbTest::MakeAudioID(device, registry);          // registered, owned by device
//   id->AssignFrom(source->GetAudioID(0, 1));
#include <cstdint>
#include <memory>
#include <vector>

#include "QRBData/BlockFilter.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Project/MPObject.h"

namespace QrbTest {

constexpr std::uint32_t AudioValue(std::uint8_t device, std::uint16_t address, bool output = false,
                                   bool phase = false) {
  return (static_cast<std::uint32_t>(device) << 24) | (phase ? Mpd_ns::AUDIOID_PHASE_BIT : 0u) |
         (output ? Mpd_ns::AUDIOID_OUTPUT_BIT : 0u) | (address & Mpd_ns::AUDIOID_ADDRESS_MASK);
}

// A model object under parent whose ranges come from the table, placed in its device.
class TTestSignalSource : public Mpd_ns::TMPObject, public Mpd_ns::TSignalProvidingObject {
 public:
  TTestSignalSource(Bo_ns::IBlockObject* parent, std::uint32_t id,
                    std::vector<Mpd_ns::TAudioIDCreationInfo> ranges)
      : TMPObject(parent, id, 0, 0),
        TSignalProvidingObject(this, nullptr, 0),
        table(std::move(ranges)) {
    GetProviderList()->Create(table.data(), static_cast<std::uint32_t>(table.size()), nullptr);
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TTestSignalSource"; }
  std::wstring GetDescriptionText() override { return L"Source"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    TMPObject::DoIOObject(filter);
    Bo_ns::IBlockObject* list = GetProviderList();
    filter->DoIONamedBO(L"&APIDs", &list, 2);
  }
  std::vector<Mpd_ns::TAudioIDCreationInfo> table;
};

inline std::unique_ptr<TTestSignalSource> AddSignalSource(
    Bo_ns::IBlockObject* parent, std::vector<Mpd_ns::TAudioIDCreationInfo> ranges,
    std::uint32_t id = 1) {
  return std::make_unique<TTestSignalSource>(parent, id, std::move(ranges));
}

// A range in no device and no list: it only lends its type, format and count to IDs.
inline std::unique_ptr<Mpd_ns::TAudioIDProvider> LooseRange(std::uint8_t type,
                                                            std::uint8_t format,
                                                            std::uint32_t count,
                                                            std::uint16_t start = 0,
                                                            bool output = false) {
  Mpd_ns::TAudioIDCreationInfo info(type, format, count, output, start, 0, false);
  return std::make_unique<Mpd_ns::TAudioIDProvider>(nullptr, &info, 1);
}

// An audio ID registered with the owner; with a range given, the value takes that range's
// context without a search.
inline std::unique_ptr<Mpd_ns::TAudioID> MakeAudioID(Bo_ns::IBlockObject* owner,
                                                     Bo_ns::TRegisteredValues* registry,
                                                     std::uint32_t value = 0,
                                                     Mpd_ns::IAudioIDProvider* range = nullptr) {
  auto id = std::make_unique<Mpd_ns::TAudioID>(owner, registry, L"Source", 0, 1u);
  if (value != 0) id->UpdateProviderInfo(range, value);
  return id;
}

}  // namespace QrbTest
