// The logic of a real unit of the sample database: its inputs provide logic signals at
// addresses of their device, its outputs take a logic source, and both survive every format.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "support/BlockFormats.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

// Writes the unit under the name "Unit" without a file header and returns the raw bytes. A failed
// write gives an empty vector, so a caller has to check for that before it reads the bytes back.
std::vector<std::uint8_t> WriteUnitLogic(QrbTest::BlockFormat format, TIOUnit& unit) {
  Platform::MemoryStream stream;
  if (QrbTest::MakeBlockFilter(format, &stream, Bo_ns::BF_MODE_NO_FILE_HEADER)
          ->Write(L"Unit", &unit) >= Bo_ns::BF_FIRST_ERROR)
    return {};
  return stream.Bytes();
}

// Reads the bytes into a unit that already exists. The caller inserts that unit first, with a part
// that fits the saved one, and reads under the same name and header mode as the write.
void ReadUnitLogic(QrbTest::BlockFormat format, const std::vector<std::uint8_t>& bytes, TIOUnit& unit) {
  Platform::MemoryStream stream(bytes);
  const std::int16_t result =
      QrbTest::MakeBlockFilter(format, &stream, Bo_ns::BF_MODE_NO_FILE_HEADER)->Read(L"Unit", &unit);
  // A missing hardware description is accepted although its code may lie in the error range. As
  // this is an expectation and not an assertion, the caller still goes on to compare the unit.
  EXPECT_TRUE(result < Bo_ns::BF_FIRST_ERROR || result == Bo_ns::BF_HWDB_MISSING_DESCRIPTION)
      << result;
}

// Gives null for a null unit, a unit without inputs, an index past the end or an object of another
// type. GPIBasesOf relies on that null to end its loop.
TInputLogic* GPIOf(IIOUnit* unit, std::uint32_t index) {
  Bo_ns::IBOBaseVector* gpis = unit ? unit->GetGPIs() : nullptr;
  return gpis && index < gpis->Size() ? dynamic_cast<TInputLogic*>(gpis->GetByIndex(index))
                                      : nullptr;
}

// Returns the output's own property object, not a copy, so an Assign through the pointer changes
// what the unit later writes.
TLogicID* GPOSourceOf(IIOUnit* unit, std::uint32_t index) {
  Bo_ns::IBOBaseVector* gpos = unit ? unit->GetGPOs() : nullptr;
  auto* output = gpos && index < gpos->Size() ? dynamic_cast<TOutputLogic*>(gpos->GetByIndex(index))
                                              : nullptr;
  return output ? GetLogicIDProperty(output->AsPM(), L"Source") : nullptr;
}

std::vector<std::uint16_t> GPIBasesOf(IIOUnit* unit) {
  std::vector<std::uint16_t> bases;
  for (std::uint32_t i = 0; TInputLogic* input = GPIOf(unit, i); ++i)
    bases.push_back(input->GetLogicProvider(0, 0)->GetBase());
  return bases;
}

}  // namespace

class UnitLogicRoundTrip : public ::testing::TestWithParam<QrbTest::BlockFormat> {};

TEST(IOUnitLogic, InputsProvideSignalsOfTheirDeviceAndAnOutputTakesOneAsItsSource) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  IIOUnit* unit = device->GetIOUnit(10);
  TInputLogic* input = GPIOf(unit, 1);
  ASSERT_NE(input, nullptr);
  ILogicID* signal = input->GetLogicID();
  EXPECT_TRUE(signal->IsAssigned());
  // The signal carries just the low byte of the device number: a device 0x0107 would appear here
  // as 0x07.
  EXPECT_EQ(signal->GetDeviceID(), device->GetID() & 0xFF);
  EXPECT_EQ(input->GetLogicProvider(0, 0)->GetType(), 2);
  // Every input of the device has an address of its own.
  std::vector<std::uint16_t> all = GPIBasesOf(device->GetIOUnit(1));
  // The bases of unit 10 join those of unit 1, so a clash between two units shows up as well as
  // one within a unit.
  for (std::uint16_t base : GPIBasesOf(unit)) all.push_back(base);
  // adjacent_find compares neighbours, so equal bases must first be brought together: 5, 3, 5
  // becomes 3, 5, 5 and the pair is found.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_EQ(std::count(all.begin(), all.end(), 0), 0);

  TLogicID* source = GPOSourceOf(unit, 0);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->GetName(), L"Source");
  EXPECT_EQ(source->GetFlags(), 4u);
  Bo_ns::TObjectsList used;
  auto* ioUnit = dynamic_cast<TIOUnit*>(unit);
  // The same call with the same arguments is repeated after the Assign, so the change from no
  // entry to one comes from the assignment alone.
  ioUnit->ListPortSignals(0, 0x40000000 | 0x2 | 0x8000, used, 0);
  EXPECT_EQ(used.Count(), 0u) << "no input is used yet";
  EXPECT_TRUE(source->Assign(signal->AsClass()));
  EXPECT_EQ(source->GetValue(), signal->GetValue());
  // The source holds a value, and this checks that the value leads back to the input that provides
  // it.
  EXPECT_EQ(source->GetProviderObject(), static_cast<IMPObject*>(input));
  EXPECT_EQ(source->CheckValid(), LOGICID_VALID);
  // The count above is an expectation and does not stop the test, so the list is emptied to keep
  // leftovers out of the second count.
  used.Clear();
  ioUnit->ListPortSignals(0, 0x40000000 | 0x2 | 0x8000, used, 0);
  ASSERT_EQ(used.Count(), 1u);
  EXPECT_EQ(used.GetItemConst(0).GetObject<IMPObject>(), static_cast<IMPObject*>(input));
}

TEST_P(UnitLogicRoundTrip, InputBasesAndAnOutputsSourceComeBackAndShiftedBasesReadHigher) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  auto* written = dynamic_cast<TIOUnit*>(device->GetIOUnit(10));
  ASSERT_NE(written, nullptr);
  TLogicID* source = GPOSourceOf(written, 0);
  ASSERT_NE(source, nullptr);
  // The source and its flank type are set before the write, because the bytes are a snapshot and
  // later changes would not reach them.
  ASSERT_TRUE(source->Assign(GPIOf(written, 1)->GetLogicID()->AsClass()));
  ASSERT_TRUE(source->SetFlankType(2));
  const std::vector<std::uint16_t> bases = GPIBasesOf(written);
  // Two empty lists would compare equal below and prove nothing.
  ASSERT_FALSE(bases.empty());
  const auto bytes = WriteUnitLogic(GetParam(), *written);
  ASSERT_FALSE(bytes.empty());

  // A second unit of the same part on the same device takes the data, so the values compared below
  // are not those still standing in the written unit.
  auto* read = dynamic_cast<TIOUnit*>(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 11));
  ASSERT_NE(read, nullptr);
  ReadUnitLogic(GetParam(), bytes, *read);
  EXPECT_EQ(GPIBasesOf(read), bases);
  ASSERT_NE(GPOSourceOf(read, 0), nullptr);
  EXPECT_EQ(GPOSourceOf(read, 0)->GetValue(), source->GetValue());

  auto* shifted = dynamic_cast<TIOUnit*>(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 12));
  ASSERT_NE(shifted, nullptr);
  // The switch is on for this one read. The same bytes then give bases raised by 8192, for example
  // 16 becomes 8208, which shows that the shift happens while reading and not in the stored data.
  device->SetShiftLogicBases(true);
  ReadUnitLogic(GetParam(), bytes, *shifted);
  device->SetShiftLogicBases(false);
  std::vector<std::uint16_t> higher;
  // The sum is computed as int and has to be cut back to 16 bits to match the type of the bases.
  for (std::uint16_t base : bases) higher.push_back(static_cast<std::uint16_t>(base + 8192));
  EXPECT_EQ(GPIBasesOf(shifted), higher);
}

// The list of formats drives the suite, so a format added to kBlockFormats is covered without a
// change here.
INSTANTIATE_TEST_SUITE_P(Formats, UnitLogicRoundTrip, ::testing::ValuesIn(QrbTest::kBlockFormats));
