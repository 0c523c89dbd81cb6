// Number properties of every kind keep their value through a JSON document.
#include <gtest/gtest.h>

#include <vector>

#include "JSON/QRB/JSONFilter.h"
#include "Platform/Streams.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"

namespace {

using namespace Bo_ns;

// Combines a streamable block with a property manager: the constructor registers one property for
// each row of Cases, and DoIOObject hands the whole set to the filter.
class TNumbers : public TBlockObject, public TQRBPropertyManager {
 public:
  TNumbers() : TBlockObject(nullptr, 1, false, 0), TQRBPropertyManager(nullptr) {
    std::vector<TQRBPropertyInfoTypesEx> d;
    // Registration and checks draw on the same table, so a new number type needs only a new row.
    for (const auto& c : Cases())
      d.emplace_back(c.name, c.type, &tstorValue, &taccReadWrite, &tpresPlain);
    AddProperties(d.data(), static_cast<std::uint32_t>(d.size()), PROP_GROUP_FIXED_NAME);
  }
  const wchar_t* GetQualifiedClassName() override { return L"TNumbers"; }
  void DoIOObject(TBlockFilter* filter) override { filter->DoIOProperties(this); }

  struct Case {
    const wchar_t* name;
    ttyp* type;
    TQRBPropertyData value;
  };
  // A local static is built on first use, so the table is ready whenever the first object is
  // constructed. U32 holds 4000000000, which is beyond the signed 32-bit range, and both fractions
  // are exact in binary, which permits comparison without a tolerance.
  static const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {L"U8", &ttypUInt8, TQRBPropertyData(std::uint8_t{200})},
        {L"I8", &ttypInt8, TQRBPropertyData(std::int8_t{-5})},
        {L"I16", &ttypInt16, TQRBPropertyData(std::int16_t{-300})},
        {L"U32", &ttypUInt32, TQRBPropertyData(std::uint32_t{4000000000u})},
        {L"F", &ttypFloat, TQRBPropertyData(1.5f)},
        {L"D", &ttypDouble, TQRBPropertyData(-2.25)},
    };
    return cases;
  }
};

TEST(JSONPropertyValues, EveryNumberTypeRoundTrips) {
  TNumbers written;
  // Setting must report 1 for each property; otherwise the document would carry defaults.
  for (const auto& c : TNumbers::Cases()) ASSERT_EQ(written.SetPropertyValue(c.name, c.value), 1);
  Platform::MemoryStream stream;
  ASSERT_EQ(TJSONFilter(&stream, 0x01, nullptr).Write(L"NUM", &written), 0);
  TNumbers read;
  stream.SetPosition(0);
  ASSERT_EQ(TJSONFilter(&stream, 0x01, nullptr).Read(L"NUM", &read), 0);
  for (const auto& c : TNumbers::Cases()) {
    TQRBPropertyData data;
    ASSERT_TRUE(read.GetPropertyValue(c.name, data));
    EXPECT_TRUE(data == c.value) << c.type->GetTypeCode();
  }
  // Reads the float through the double accessor, which must widen 1.5 without change.
  EXPECT_DOUBLE_EQ(read.GetPropertyDouble(L"F"), 1.5);
}

}  // namespace
