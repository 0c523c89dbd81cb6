// The operations of the item-ID converter, the class broker's data-type table, the ID text
// getter and the ID filter under the names their callers use, with those callers' signatures:
// taking each as a member pointer fails to compile when a name or a signature drifts, and each
// answers as the operation it names.
#include <gtest/gtest.h>

#include "QRBData/DataUpgradeInfo.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/QrbClassBroker.h"

using namespace Bo_ns;

namespace {

// The signatures as their callers spell them.
[[maybe_unused]] std::uint8_t (IItemIDConverter::*const kGetWidthCode)(TBlockFilter*, IQRBClass*) =
    &IItemIDConverter::GetWidthCode;
[[maybe_unused]] std::uint32_t (IItemIDConverter::*const kGetSize)(TBlockFilter*, IQRBClass*) =
    &IItemIDConverter::GetSize;
[[maybe_unused]] std::uint32_t (IItemIDConverter::*const kConvertValue)(TBlockFilter*, IQRBClass*,
                                                                        std::uint32_t) =
    &IItemIDConverter::ConvertValue;
[[maybe_unused]] void (IItemIDConverter::*const kUpgradeValue)(IDataUpgradeInfo*, IQRBProperty*) =
    &IItemIDConverter::UpgradeValue;
[[maybe_unused]] TBaseQRBDataTypeDef* (TQRBClassBroker::*const kFindDataTypeDef)(
    const std::wstring&) const = &TQRBClassBroker::FindDataTypeDef;
[[maybe_unused]] void (TQRBClassBroker::*const kRegisterDataTypeDef)(const std::wstring&,
                                                                     TBaseQRBDataTypeDef*) =
    &TQRBClassBroker::RegisterDataTypeDef;
[[maybe_unused]] void (TQRBClassBroker::*const kAddDataTypeAlias)(const std::wstring&,
                                                                  const std::wstring&) =
    &TQRBClassBroker::AddDataTypeAlias;
[[maybe_unused]] bool (TGetObjectIDText::*const kHandlesValue)(std::uint32_t, IItemIDProvider*,
                                                               IQRBClass*) =
    &TGetObjectIDText::HandlesValue;
[[maybe_unused]] std::uint32_t (TObjectIDFilter::*const kGetDefaultValue)(IItemIDRefBase*) =
    &TObjectIDFilter::GetDefaultValue;

// A converter of its own: the names reach its overrides.
class TRecordingConverter : public TItemIDConverter {
 public:
  // The width code given here is the one GetWidthCode hands back below, and GetSize answers two
  // bytes for it without needing a filter or a class.
  TRecordingConverter() : TItemIDConverter(IDCONV_WORD) {}
  // Adding 1000 tells a converted value from one passed through unchanged: 5 comes back as 1005.
  // ConvertValue takes the number itself while this override takes a pointer to it, and null
  // answers 0 without being read.
  std::uint32_t Convert(TBlockFilter*, IQRBClass*, const std::uint32_t* value) override {
    return value ? *value + 1000 : 0;
  }
  // UpgradeValue returns nothing, so the first version of the info is kept in upgradedFrom as
  // proof that the call arrived here.
  void Upgrade(IDataUpgradeInfo* info, IQRBProperty*) override {
    upgradedFrom = info ? info->GetFirstVersion() : 0;
  }
  std::uint32_t upgradedFrom = 0;
};

class TClaimingText : public TGetObjectIDText {
 public:
  TClaimingText() : TGetObjectIDText(L"(None)") {}
  // Claiming the single ID 7 shows that HandlesValue follows this override: it answers true for 7
  // and false for 8.
  bool HasText(std::uint32_t id, IItemIDProvider*, IQRBClass*) override { return id == 7; }
};

}  // namespace

TEST(OperationNames, EachAnswersAsTheOperationItNames) {
  TRecordingConverter converter;
  EXPECT_EQ((converter.*kGetWidthCode)(nullptr, nullptr), IDCONV_WORD);
  EXPECT_EQ((converter.*kGetSize)(nullptr, nullptr), 2u);
  EXPECT_EQ((converter.*kConvertValue)(nullptr, nullptr, 5), 1005u);
  // The second argument is what GetFirstVersion returns, so 0x07000000 is the number expected in
  // upgradedFrom.
  TDataUpgradeInfo info(1, 0x07000000, 0x07400000);
  (converter.*kUpgradeValue)(&info, nullptr);
  EXPECT_EQ(converter.upgradedFrom, 0x07000000u);
  EXPECT_EQ(GetByteConverter()->GetSize(nullptr, nullptr), 1u);
  // A value with high bits set shows that the 32-bit converter cuts nothing off.
  EXPECT_EQ(GetUIntConverter()->ConvertValue(nullptr, nullptr, 0xABCD1234u), 0xABCD1234u);

  TQRBClassBroker broker;
  auto* type = new TQRBNativeTypeDef(17, 0, 255, GetByteConverter());
  (broker.*kRegisterDataTypeDef)(L"Mp5_Level", type);
  (broker.*kAddDataTypeAlias)(L"old_level", L"MP5_LEVEL");
  // Names match in any case: registered as Mp5_Level, the type is found as MP5_level. The alias
  // ignores case on both sides, being declared against MP5_LEVEL and looked up as OLD_LEVEL.
  EXPECT_EQ((broker.*kFindDataTypeDef)(L"MP5_level"), type);
  EXPECT_EQ(broker.FindDataTypeDef(L"OLD_LEVEL"), type);
  // A name that was never registered answers null rather than throwing.
  EXPECT_EQ(broker.FindDataTypeDef(L"unknown"), nullptr);

  TGetObjectIDText plain(L"(None)");
  // Without an override of HasText the same ID 7 is not claimed, so the true answer below comes
  // from TClaimingText.
  EXPECT_FALSE((plain.*kHandlesValue)(7, nullptr, nullptr));
  TClaimingText claiming;
  EXPECT_TRUE(claiming.HandlesValue(7, nullptr, nullptr));
  EXPECT_FALSE(claiming.HandlesValue(8, nullptr, nullptr));

  TNoFilter filter;
  EXPECT_EQ((filter.*kGetDefaultValue)(nullptr), 0u);
  EXPECT_EQ(filter.GetDefaultValue(nullptr), filter.GetDefault(nullptr));
}
