/*
 * Creates, copies and assigns a parentless record whose label object belongs to the record itself,
 * so a copy takes over the label's text and never the label object.
 */
#include "QRBMPData/IOUnit/ChannelSettings.h"

#include <cstdint>
#include <string>

namespace Mpd_ns {

namespace {
constexpr std::uint16_t kChannelSettingsLabelLength = 127;
}  // namespace

TChannelSettings::TChannelSettings()
    : TMPObject(nullptr, 0, 0, 0), label_(this, kChannelSettingsLabelLength, L"", 0, nullptr) {}

TChannelSettings::TChannelSettings(const TChannelSettings& other)
    : TMPObject(nullptr, 0, 0, 0),
      source(other.source),
      data(other.data),
      data2(other.data2),
      muteBits(other.muteBits),
      label_(this, kChannelSettingsLabelLength,
             const_cast<Bo_ns::TBVarString2&>(other.label_).GetText(), 0, nullptr) {}

TChannelSettings::~TChannelSettings() = default;

bool TChannelSettings::AssignFrom(Bo_ns::IQRBEditObject* other) {
  auto* settings = dynamic_cast<TChannelSettings*>(other);
  // A null or foreign object fails the cast before any member is touched, so false means the
  // record is unchanged.
  if (!settings) return false;
  label_.SetText(settings->label_.GetText());
  source = settings->source;
  data = settings->data;
  data2 = settings->data2;
  muteBits = settings->muteBits;
  return true;
}

}  // namespace Mpd_ns
