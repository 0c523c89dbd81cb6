#include <gtest/gtest.h>

#include <string>

#include "Platform/Text.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/ValidateData.h"
#include "QRBData/VarString2.h"
#include "support/ItemIDTestModel.h"

using namespace Bo_ns;
using namespace QrbTest;

namespace {

struct RefModel {
  explicit RefModel(IItemIDConverter* converter = GetUIntConverter())
      : schema(MakeUserSchema(IDSCHEMA_SEQUENTIAL, converter)) {}
  TObjectIDSchema schema;
  TTestProject project;
  TQRBItemIDDef definition{&schema, GetNoFilter()};
  QrbTest::TTestNode holder{nullptr, 500};
};

struct CountingEvaluator : IQRBExpressionEvaluator {
  bool EvaluateInt(const std::wstring& expression, IBlockObject*, std::int32_t& result) override {
    asked.push_back(expression);
    result = 42;
    return true;
  }
  std::vector<std::wstring> asked;
};

}  // namespace

TEST(ItemID, StoredFormTakesTheConverterWidth) {
  struct Case {
    IItemIDConverter* converter;
    std::vector<std::uint8_t> bytes;
    std::uint32_t readBack;
  };
  const Case cases[] = {
      {GetByteConverter(), {0x45}, 0x45},
      {GetWordConverter(), {0x23, 0x45}, 0x2345},
      {GetUIntConverter(), {0x00, 0x01, 0x23, 0x45}, 0x12345},
  };
  for (const Case& c : cases) {
    RefModel m(c.converter);
    TItemID reference(&m.holder, &m.project, 0, &m.definition);
    reference.SetID(0x12345, true);
    ASSERT_EQ(reference.GetFixedSize(nullptr, false), static_cast<std::int32_t>(c.bytes.size()));
    std::uint8_t buffer[8] = {};
    std::uint8_t flag = 0;
    auto* data =
        static_cast<std::uint8_t*>(reference.GetStreamData(nullptr, false, &flag, buffer, 8));
    EXPECT_EQ(std::vector<std::uint8_t>(data, data + c.bytes.size()), c.bytes);
    TItemID copy(&m.holder, &m.project, 0, &m.definition);
    copy.SetStreamData(nullptr, false, 0, true, data);
    EXPECT_EQ(copy.GetID(), c.readBack);
  }
}

TEST(ItemID, NewReferenceHoldsNoneAndEqualSetChangesNothing) {
  RefModel m;
  TItemID reference(&m.holder, &m.project, 0, &m.definition);
  EXPECT_EQ(reference.GetID(), m.schema.noneID);
  EXPECT_FALSE(reference.IsSet());
  EXPECT_TRUE(reference.SetID(3, true));
  EXPECT_TRUE(reference.IsSet());
  EXPECT_FALSE(reference.SetID(3, true));
  EXPECT_FALSE(reference.SetID(3, false));
}

TEST(ItemID, OrphanedReferenceIsReportedAndCleared) {
  RefModel m;
  TItemID reference(&m.holder, &m.project, 0, &m.definition);
  reference.SetID(7, true);
  EXPECT_EQ(reference.IsDataValid(), VALIDATE_NO_PROVIDER);
  EXPECT_EQ(reference.GetAsText(false), L"(no provider)");
  EXPECT_EQ(reference.GetDataText(), L"Unknown");
  TResultInfo info;
  EXPECT_EQ(reference.FixDataValue(&info, 0), FIX_REPAIRED);
  EXPECT_EQ(info.Text(), L"User 0x00000007 does not (longer) exist. (Cleared)");
  EXPECT_EQ(info.GetSeverity(), 3);
  EXPECT_EQ(reference.GetID(), m.schema.noneID);
}

TEST(ItemID, RefusedProviderIsClearedWithItsText) {
  RefModel m;
  TFilterNoDefault noDefault;
  TQRBItemIDDef strict(&m.schema, &noDefault);
  TItemIDProvider none(0, &m.project, &m.schema);
  TItemIDProvider other(5, &m.project, &m.schema);
  TItemID reference(&m.holder, &m.project, 0, &strict);
  EXPECT_EQ(reference.IsDataValid(), VALIDATE_NONE_NOT_ALLOWED);
  TResultInfo info;
  EXPECT_EQ(reference.FixDataValue(&info, VALIDATE_NONE_NOT_ALLOWED), FIX_REPAIRED);
  EXPECT_EQ(reference.GetID(), 5u);
  EXPECT_EQ(info.Text(), L"Valid User Value auto-selected");
  EXPECT_EQ(reference.IsDataValid(), VALIDATE_OK);
  EXPECT_EQ(reference.FixDataValue(&info, VALIDATE_REFUSED), FIX_REPAIRED);
  EXPECT_EQ(info.Text(), L"User.5 (generic) is not (longer) allowed here. (Cleared)");
  EXPECT_EQ(reference.GetID(), 0u);
}

TEST(ItemID, NoneNotAllowedWithOnlyTheNoneProviderChangesNothing) {
  RefModel m;
  TItemIDProvider none(0, &m.project, &m.schema);
  TItemID reference(&m.holder, &m.project, 0, &m.definition);
  TResultInfo info;
  EXPECT_EQ(reference.FixDataValue(&info, VALIDATE_NONE_NOT_ALLOWED), FIX_NOTHING);
  EXPECT_EQ(reference.GetID(), 0u);
  // The none provider makes the none value valid.
  EXPECT_EQ(reference.IsDataValid(), VALIDATE_OK);
}

TEST(ItemID, TextShowsTheNumberByConverterKind) {
  RefModel m(GetWordConverter());
  TItemIDProvider user(5, &m.project, &m.schema);
  TItemID reference(&m.holder, &m.project, 0, &m.definition);
  reference.SetID(5, true);
  EXPECT_EQ(reference.GetAsText(true), L"(0x0005) User.5 (generic)");
  EXPECT_EQ(reference.GetDataText(), L"User User.5 (generic)");
}

// The text forms store a reference as GetAsText writes it; the number in front is what a read
// takes back, and the provider's text alone names the provider the reference reaches.
TEST(ItemID, TheTextWrittenWithItsNumberReadsBackAsThatNumber) {
  RefModel m(GetWordConverter());
  TItemIDProvider user(5, &m.project, &m.schema);
  TItemID written(&m.holder, &m.project, 0, &m.definition);
  written.SetID(5, true);
  struct Case {
    std::wstring text;
    std::uint32_t id;
  };
  const Case cases[] = {{written.GetAsText(true), 5},
                        {L"(0x0000002A) gone", 42},
                        {L"(0x7) short", 7},
                        {written.GetAsText(false), 5},
                        {L"(0x) empty", 3},
                        {L"(0x12G4) not hex", 3},
                        {L"(0x123456789) too long", 3}};
  for (const Case& c : cases) {
    TItemID read(&m.holder, &m.project, 0, &m.definition);
    read.SetID(3, false);
    read.SetAsText(c.text);
    EXPECT_EQ(read.GetID(), c.id) << Platform::ToUtf8(c.text);
  }
}

TEST(ItemID, AssignFromTextUsesTheRangeOrTheParser) {
  struct Case {
    const wchar_t* text;
    std::uint32_t expected;
    bool parsed;
  };
  const Case cases[] = {
      {L"12", 12, false},
      {L"$0C", 12, false},
      {L"300", 42, true},
      {L"User 3", 42, true},
  };
  CountingEvaluator evaluator;
  IQRBExpressionEvaluator* before = SetExpressionEvaluator(&evaluator);
  for (const Case& c : cases) {
    RefModel m;
    evaluator.asked.clear();
    TItemID reference(&m.holder, &m.project, 0, &m.definition);
    TBVarString2 text(nullptr, 100, c.text, 0, nullptr);
    reference.Assign(&text);
    EXPECT_EQ(reference.GetID(), c.expected) << c.text;
    EXPECT_EQ(!evaluator.asked.empty(), c.parsed) << c.text;
  }
  SetExpressionEvaluator(before);
  RefModel m;
  TItemID reference(&m.holder, &m.project, 0, &m.definition);
  TBVarString2 empty(nullptr, 100, L"", 0, nullptr);
  EXPECT_FALSE(reference.Assign(&empty));
  TItemIDProvider provider(9, &m.project, &m.schema);
  EXPECT_TRUE(reference.Assign(&provider));
  EXPECT_EQ(reference.GetID(), 9u);
  TItemID other(&m.holder, &m.project, 0, &m.definition);
  EXPECT_TRUE(other.Assign(&reference));
  EXPECT_EQ(other.GetID(), 9u);
}

TEST(ItemID, TemporaryCloneStaysOutOfTheCache) {
  RefModel m;
  TItemIDProvider user(4, &m.project, &m.schema);
  TItemID reference(&m.holder, &m.project, 0, &m.definition);
  reference.SetID(4, true);
  const std::size_t before = m.project.GetReferenceCacheSize();
  IQRBClass* temporary = reference.CloneWith(4);
  EXPECT_EQ(m.project.GetReferenceCacheSize(), before);
  EXPECT_EQ(dynamic_cast<TItemID*>(temporary)->GetID(), 4u);
  delete temporary;
  EXPECT_EQ(m.project.GetReferenceCacheSize(), before);
  IQRBClass* copy = reference.Clone();
  EXPECT_EQ(m.project.GetReferenceCacheSize(), before + 1);
  TRegisteredValues refs;
  EXPECT_EQ(m.project.GetProviderReferences(&user, refs), 2);
  delete copy;
  EXPECT_EQ(m.project.GetReferenceCacheSize(), before);
}

TEST(ItemID, NoRelinkOptionDropsLinksWithoutRebuilding) {
  RefModel m;
  TQRBItemIDDef noRelink(&m.schema, GetNoFilter(), ITEMIDDEF_NO_RELINK);
  TItemIDProvider user(4, &m.project, &m.schema);
  TItemID reference(&m.holder, &m.project, 0, &noRelink);
  reference.SetID(4, true);
  TRegisteredValues refs;
  EXPECT_EQ(m.project.GetProviderReferences(&user, refs), 0);
  TItemID withOptions(&m.holder, &m.project, 1, &noRelink);
  withOptions.SetID(4, true);
  EXPECT_EQ(m.project.GetProviderReferences(&user, refs), 1);
}

TEST(ItemID, ResetStoresTheDefaultSilently) {
  RefModel m;
  TItemIDProvider user(4, &m.project, &m.schema);
  TItemID reference(&m.holder, &m.project, 0, &m.definition);
  reference.SetID(4, true);
  reference.Reset();
  EXPECT_EQ(reference.GetID(), 0u);
  // The register still links the old provider: Reset does not update it.
  TRegisteredValues refs;
  EXPECT_EQ(m.project.GetProviderReferences(&user, refs), 1);
}

TEST(ItemID, NotStoredValueWritesNothingAndReadsBackUnchanged) {
  TItemIDConverter notStored(IDCONV_NOT_STORED);
  RefModel m(&notStored);
  TItemID reference(&m.holder, &m.project, 0, &m.definition);
  reference.SetID(0x12345, true);
  EXPECT_EQ(reference.GetFixedSize(nullptr, false), 0);
  std::uint8_t buffer[8] = {};
  std::uint8_t flag = 0;
  void* data = reference.GetStreamData(nullptr, false, &flag, buffer, 8);
  reference.SetStreamData(nullptr, false, 0, true, data);
  EXPECT_EQ(reference.GetID(), 0x12345u);
}

namespace {

// Counts what a reference tells the property it is the value of.
class RecordingProperty : public IQRBProperty {
 public:
  IQRBPropertyManager* GetOwner() override { return nullptr; }
  bool SetOwner(IQRBPropertyManager*) override { return false; }
  bool GetValue(TQRBPropertyData&) override { return false; }
  bool ReadValue(TQRBPropertyData&, bool) override { return false; }
  int SetValue(const TQRBPropertyData&) override { return 0; }
  bool GetText(std::wstring&, const TQRBPropertyData*) override { return false; }
  void RefreshCache() override {}
  TQRBPropertyData& GetCachedValue() override { return cache_; }
  const TQRBPropertyData& GetCachedValue() const override { return cache_; }
  std::uint16_t GetGroup() const override { return 0; }
  void SetGroup(std::uint16_t) override {}
  std::uint16_t GetIndex() const override { return 0; }
  void SetIndex(std::uint16_t) override {}
  TQRBPropertyInfoTypesEx& GetDescription() override { return *description_; }
  std::uint32_t GetTag() const override { return 0; }
  void SetTag(std::uint32_t) override {}
  std::uint32_t GetHash(std::uint32_t) override { return 0; }
  void SetOptions(std::uint16_t) override {}
  std::uint16_t GetOptions() const override { return 0; }
  void BeforeValueUpdate(const TQRBPropertyData*, TQRBPropertyData&) override { ++before; }
  void AfterValueUpdate(const TQRBPropertyData&) override { ++after; }
  void Upgrade(IDataUpgradeInfo*) override {}

  int before = 0;
  int after = 0;

 private:
  TQRBPropertyData cache_;
  TQRBPropertyInfoTypesEx* description_ = nullptr;
};

}  // namespace

TEST(ItemID, NotifyingChangesTellTheAttachedProperty) {
  RefModel m;
  TItemID reference(&m.holder, &m.project, 0, &m.definition);
  RecordingProperty property;
  reference.AttachProperty(&property);
  EXPECT_EQ(property.after, 1) << "attaching reports the cached value once";
  struct Case {
    const char* what;
    std::uint32_t id;
    bool notify;
    int before;
    int after;
  };
  const Case cases[] = {
      {"notifying change", 4, true, 1, 1},
      {"same ID", 4, true, 0, 0},
      {"raw change", 6, false, 0, 0},
  };
  for (const Case& c : cases) {
    property.before = property.after = 0;
    reference.SetID(c.id, c.notify);
    EXPECT_EQ(property.before, c.before) << c.what;
    EXPECT_EQ(property.after, c.after) << c.what;
  }
  property.before = property.after = 0;
  reference.Reset();
  EXPECT_EQ(property.before + property.after, 0) << "Reset tells nobody";
  reference.SetPropertyCache(nullptr);
}
