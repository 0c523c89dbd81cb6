// A unit of another maker in a real network device of the sample: its two ranges, its channels
// by direction, the refused places, its stored form in every block format and with the mode
// that leaves the children out, and its texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/IOUnit/ChannelSettings.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/ThirdPartyUnit.h"
#include "support/BlockFormats.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

// Adds a device and one third-party unit to it. A gtest ASSERT cannot be used in a constructor, so
// a failed step leaves unit null and each test asserts on unit first; a unit that is not null
// implies a device that is not null. Both pointers are plain references, and this struct does not
// delete them.
struct ThirdPartyScope : QrbTest::SampleNetDeviceScope {
  ThirdPartyScope() {
    device = AddSampleDevice(L"Hall");
    TMPObjectVec* units = device ? device->GetThirdPartyUnits() : nullptr;
    unit = units ? dynamic_cast<TThirdPartyUnit*>(units->InsertNew(-1)) : nullptr;
  }
  TNetDevice* device = nullptr;
  TThirdPartyUnit* unit = nullptr;
};

TIOChannel* AsChannel(IMPChannel* channel) { return dynamic_cast<TIOChannel*>(channel); }

// Gives the value of the first audio ID in the channel's range, or 0 when the channel, its range
// or the ID is missing. As 0 also passes a test for a clear bit, such a test needs an address
// check beside it.
std::uint32_t FirstValue(IMPChannel* channel) {
  TIOChannel* own = AsChannel(channel);
  IAudioIDProvider* range = own ? own->GetChannelProvider() : nullptr;
  IAudioID* id = range ? range->GetAudioID(0) : nullptr;
  return id ? id->GetValue() : 0;
}

// Returns the stored bytes, or an empty vector when the filter reports BF_FIRST_ERROR or above.
// The file header is always left out, so a reader of these bytes must be given
// BF_MODE_NO_FILE_HEADER too.
std::vector<std::uint8_t> WriteThirdParty(QrbTest::BlockFormat format, TThirdPartyUnit& unit,
                                          std::uint32_t flags) {
  Platform::MemoryStream stream;
  if (QrbTest::MakeBlockFilter(format, &stream, flags | Bo_ns::BF_MODE_NO_FILE_HEADER)
          ->Write(L"TPU", &unit) >= Bo_ns::BF_FIRST_ERROR)
    return {};
  return stream.Bytes();
}

}  // namespace

TEST(ThirdPartyUnit, RangesAndChannelsByDirection) {
  ThirdPartyScope s;
  ASSERT_NE(s.unit, nullptr);
  TThirdPartyUnit& unit = *s.unit;
  EXPECT_EQ(unit.GetTypeName(), L"Sel");
  EXPECT_TRUE(unit.IsLogicRelated());
  // No range yet: no channel is made.
  EXPECT_EQ(unit.SetChannel(0, 0, L"Early"), nullptr);
  unit.CreateAudioRanges(8, 4);
  ASSERT_EQ(unit.GetAudioIDProviderCount(), 2u);
  IAudioIDProvider* in = unit.GetAudioIDProvider(0);
  IAudioIDProvider* out = unit.GetAudioIDProvider(1);
  EXPECT_FALSE(in->IsOutput());
  EXPECT_TRUE(out->IsOutput());
  EXPECT_EQ(in->GetCount(), 8u);
  EXPECT_EQ(out->GetCount(), 4u);
  EXPECT_EQ(in->GetProviderType(), AUDIO_PROVIDER_CARD_IO);

  // The vector is still empty, so this channel lands at position 0, while its address follows the
  // requested index: start + 2.
  IMPChannel* c2 = unit.SetChannel(2, 0, L"In C");
  ASSERT_NE(c2, nullptr);
  EXPECT_EQ(FirstValue(c2) & AUDIOID_ADDRESS_MASK, in->GetStartAddress() + 2);
  EXPECT_EQ(FirstValue(c2) & AUDIOID_OUTPUT_BIT, 0u);
  IMPChannel* o0 = unit.SetChannel(0, 1, L"Out A");
  ASSERT_NE(o0, nullptr);
  EXPECT_EQ(FirstValue(o0) & AUDIOID_ADDRESS_MASK, out->GetStartAddress());
  EXPECT_NE(FirstValue(o0) & AUDIOID_OUTPUT_BIT, 0u);
  EXPECT_TRUE(AsChannel(o0)->HasUnitProvider());
  // Index 0 of the inputs is the channel at 2: it is updated in place, audio ID and label.
  IMPChannel* c0 = unit.SetChannel(0, 0, L"In A");
  EXPECT_EQ(c0, c2);
  EXPECT_EQ(FirstValue(c0) & AUDIOID_ADDRESS_MASK, in->GetStartAddress());
  EXPECT_EQ(AsChannel(c0)->TMPObject::GetLabel()->GetText(), L"In A");
  EXPECT_TRUE(AsChannel(c0)->HasUnitProvider());
  // A new one goes to its index in the vector: the output went to index 0 before.
  IMPChannel* c1 = unit.SetChannel(1, 0, L"In B");
  ASSERT_NE(c1, nullptr);
  EXPECT_NE(c1, c0);
  EXPECT_EQ(unit.GetChannelVector().GetIndexOf(c1->AsMPO()->AsBO()), 1);

  // Counts by direction, whatever the order in the vector.
  EXPECT_EQ(unit.GetChannelVector().Size(), 3u);
  EXPECT_EQ(unit.GetChannelCount(0), 2u);
  EXPECT_EQ(unit.GetChannelCount(1), 1u);
  EXPECT_EQ(unit.GetChannel(0, 1), o0);
  // Follows from that order: among the inputs In B comes first and In A second, although their
  // addresses run the other way.
  EXPECT_EQ(unit.GetChannel(0, 0), c1);
  EXPECT_EQ(unit.GetChannel(1, 0), c0);
  EXPECT_EQ(unit.GetChannel(1, 1), nullptr);

  IMPChannel* again = unit.SetChannel(0, 1, L"Main L");
  EXPECT_EQ(again, o0);
  EXPECT_EQ(AsChannel(o0)->TMPObject::GetLabel()->GetText(), L"Main L");
  EXPECT_EQ(unit.GetChannelCount(1), 1u);

  // Places outside the ranges are refused and change nothing.
  struct Refused {
    std::uint32_t index;
    std::uint32_t direction;
  };
  // Inputs run from 0 to 7 and outputs from 0 to 3, so 8 and 4 are the first indexes past each
  // range. Direction 2 is neither input nor output.
  for (const Refused& r : {Refused{8, 0}, Refused{4, 1}, Refused{0, 2}, Refused{100, 0}}) {
    EXPECT_EQ(unit.SetChannel(r.index, r.direction, L"No"), nullptr) << r.index << "/" << r.direction;
  }
  EXPECT_EQ(unit.GetChannelVector().Size(), 3u);

  // The result is the number of channels removed. There is no second output, so nothing goes; the
  // next call removes the only one and leaves both inputs in place.
  EXPECT_EQ(unit.DeleteChannel(1, 1), 0);
  EXPECT_EQ(unit.GetChannelCount(1), 1u);
  EXPECT_EQ(unit.DeleteChannel(0, 1), 1);
  EXPECT_EQ(unit.GetChannelCount(1), 0u);
  EXPECT_EQ(unit.GetChannelCount(0), 2u);

  EXPECT_TRUE(unit.SetAssignedUnit(L"Hall stage"));
  EXPECT_EQ(unit.GetAssignedUnit(), L"Hall stage");
  EXPECT_EQ(unit.GetPropertyText(L"AssignedUnit", nullptr, L""), L"Hall stage");
  unit.ClearRanges();
  EXPECT_EQ(unit.GetAudioIDProviderCount(), 0u);
  // Clearing the ranges does not delete the channels. c0 stays valid but loses the unit's provider
  // that it had after SetChannel.
  EXPECT_FALSE(AsChannel(c0)->HasUnitProvider());
}

TEST(ThirdPartyUnit, TheStoredFormInEveryFormatAndWithoutChildren) {
  ThirdPartyScope s;
  ASSERT_NE(s.unit, nullptr);
  TThirdPartyUnit& unit = *s.unit;
  unit.CreateAudioRanges(8, 4);
  ASSERT_NE(unit.SetChannel(0, 0, L"Desk L"), nullptr);
  ASSERT_NE(unit.SetChannel(0, 1, L"Return"), nullptr);
  ASSERT_TRUE(unit.SetAssignedUnit(L"Hall stage"));
  ASSERT_TRUE(unit.SetLabel(L"Guest desk"));
  TMPObjectVec* units = s.device->GetThirdPartyUnits();
  // Each pass writes the same unit, reads it into a fresh one in the same device and compares
  // label, assigned unit, ranges and channels. The trace adds the format to a failure message,
  // since the checks are the same for all formats.
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    const std::vector<std::uint8_t> bytes = WriteThirdParty(format, unit, 0);
    ASSERT_FALSE(bytes.empty());
    auto* back = dynamic_cast<TThirdPartyUnit*>(units->InsertNew(-1));
    ASSERT_NE(back, nullptr);
    Platform::MemoryStream stream(bytes);
    EXPECT_LT(QrbTest::MakeBlockFilter(format, &stream, Bo_ns::BF_MODE_NO_FILE_HEADER)
                  ->Read(L"TPU", back),
              Bo_ns::BF_FIRST_ERROR);
    EXPECT_EQ(back->GetAssignedUnit(), L"Hall stage");
    EXPECT_EQ(back->TMPObject::GetLabel()->GetText(), L"Guest desk");
    EXPECT_EQ(back->GetAudioIDProviderCount(), 2u);
    EXPECT_EQ(back->GetChannelCount(0), 1u);
    EXPECT_EQ(back->GetChannelCount(1), 1u);
    IMPChannel* returned = back->GetChannel(0, 1);
    ASSERT_NE(returned, nullptr);
    EXPECT_EQ(AsChannel(returned)->TMPObject::GetLabel()->GetText(), L"Return");
    // Removes the copy again, so that copies do not pile up in the device from one format to the
    // next.
    units->DeleteObject(back->AsMPO()->AsBO());
  }
  // Without the children only "Values" is written.
  const std::vector<std::uint8_t> xml =
      WriteThirdParty(QrbTest::BlockFormat::XML, unit, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN);
  // The XML form is UTF-16: its ASCII text without the zero bytes.
  std::string text;
  // Dropping the zero bytes turns UTF-16 ASCII into plain text. The bytes of a byte-order mark
  // would remain, which does not disturb a search.
  for (std::uint8_t byte : xml)
    if (byte != 0) text += static_cast<char>(byte);
  // This has to be found before the two absences below mean anything: a failed write gives an
  // empty text, in which they would hold as well.
  EXPECT_NE(text.find("Hall stage"), std::string::npos) << text;
  EXPECT_EQ(text.find("APIDs"), std::string::npos) << text;
  // "Return" is the label of the output channel, so it would appear if the channels were written.
  EXPECT_EQ(text.find("Return"), std::string::npos) << text;
}

TEST(ThirdPartyUnit, TheTextWithPathNamesTheDeviceFirst) {
  ThirdPartyScope s;
  ASSERT_NE(s.unit, nullptr);
  ASSERT_TRUE(s.unit->SetLabel(L"Guest"));
  const std::wstring own = s.unit->GetDescriptionText(false);
  // The qualified call runs the base class version directly, which shows that without the path the
  // unit adds nothing to it.
  EXPECT_EQ(own, s.unit->TMPObject::GetDescriptionText());
  EXPECT_EQ(s.unit->GetDescriptionText(true), s.device->GetDescriptionText() + L"." + own);
}

TEST(ChannelSettings, CopiesCarryEveryFieldAndNothingIsWritten) {
  QrbTest::SampleModelScope model;
  TChannelSettings settings;
  settings.Label().SetText(L"Vocals");
  settings.source = 0x01008003;
  settings.data = 0xFA02;
  settings.data2 = 0x0300;
  settings.muteBits = 5;
  // The caller owns what Clone returns. The unique_ptr holds it, and copy below is only a typed
  // view that must not be deleted.
  std::unique_ptr<Bo_ns::IQRBClass> clone(settings.Clone());
  auto* copy = dynamic_cast<TChannelSettings*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Label().GetText(), L"Vocals");
  EXPECT_EQ(copy->source, 0x01008003u);
  EXPECT_EQ(copy->data, 0xFA02);
  EXPECT_EQ(copy->data2, 0x0300);
  EXPECT_EQ(copy->muteBits, 5);
  // The clone belongs to no parent, whatever object it was made from.
  EXPECT_EQ(copy->GetParent(), nullptr);
  TChannelSettings other;
  // Assigns from the clone and not from settings, so the values have to survive two copies in a
  // row.
  EXPECT_TRUE(other.AssignFrom(copy));
  EXPECT_EQ(other.Label().GetText(), L"Vocals");
  EXPECT_EQ(other.data2, 0x0300);
  EXPECT_FALSE(other.AssignFrom(nullptr));
  // With no properties to list, the settings offer nothing to be written, although all their
  // fields are copied.
  EXPECT_EQ(other.GetPropertyCount(), 0u);
}
