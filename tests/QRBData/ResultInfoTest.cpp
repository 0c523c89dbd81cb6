/*
 * Checks result infos, the findings that hold a severity, a message, a property name and a
 * reference to an object, from single values up to lists and formatted text. The tests on single
 * infos need little around them, while those on lists need the class registered with the broker,
 * since the list creates its elements there. Tests that resolve a reference to a real object also
 * register a root with the provider and remove it again at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Platform/Dispatcher.h"
#include "QRBData/DataObjectsProvider.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UID.h"
#include "QRBData/ValidateData.h"
#include "support/ProviderScope.h"
#include "support/RecordingFilter.h"
#include "support/UIDPath.h"
#include "support/UIDTestTree.h"

using namespace Bo_ns;
using QrbTest::OpKind;
using QrbTest::RecordingFilter;
using QrbTest::UIDPath;

namespace {

// Seconds of the system clock cut to 32 bits, the form in which the info gives its time stamp, so
// the two can be compared directly.
std::uint32_t Now() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// A list whose elements the class broker creates.
struct ListScope {
  // Declared before the list, so the framework starts first and is taken down last.
  QrbTest::TFrameworkScope framework;
  TQRBResultInfos list{nullptr, 4, L"ResultInfo", 0};
  ListScope() { RegisterResultInfoClass(*GetQRBClassBroker()); }
  // The destructor body runs before the members are destroyed, so the elements go while both the
  // list and the framework are still alive.
  ~ListScope() { list.Clear(); }
  TQRBResultInfo* Add(std::initializer_list<std::uint32_t> path, std::uint8_t severity,
                      const wchar_t* text) {
    // Position -1 puts the element at the end, and the tests on texts and deletion count on that
    // order. The broker creates the element, which is why the constructor registers the class
    // first.
    auto* info = dynamic_cast<TQRBResultInfo*>(list.InsertNew(-1));
    TUID uid = UIDPath(path);
    info->ObjectRef().SetUID(&uid);
    info->SetMessage(severity, text);
    return info;
  }
};

// The count is part of the text, so the text itself shows which call made it.
int g_calls = 0;
std::wstring CountingText(IQRBResultInfo*) { return L"shown " + std::to_wstring(++g_calls); }

TEST(ResultInfo, StartsWithItsMarkerValuesAndTheTimeOfCreation) {
  // The creation time is bracketed between two readings of the clock, so the test also holds when
  // a second passes in between.
  const std::uint32_t before = Now();
  TQRBResultInfo info(nullptr);
  EXPECT_EQ(info.GetDataOpType(), -1);
  EXPECT_EQ(info.GetSeverity(), 0);
  EXPECT_EQ(info.GetPropertyName(), L"<NO ResultPropName255>");
  EXPECT_EQ(info.GetMessage(nullptr), L"EmptyResultMessage1024");
  EXPECT_GE(info.GetTimeStamp(), before);
  EXPECT_LE(info.GetTimeStamp(), Now());
  EXPECT_EQ(info.GetID(), 0u);
  EXPECT_TRUE(info.IsValueType());
  EXPECT_EQ(*info.GetClassInfo()->GetClassID(), ClassID_TQRBResultInfo);
}

TEST(ResultInfo, DisplayTextIsMadeOnceAndMadeAnewAfterAssign) {
  g_calls = 0;
  TQRBResultInfo info(nullptr);
  EXPECT_EQ(info.GetMessage(&CountingText), L"shown 1");
  EXPECT_EQ(info.GetMessage(&CountingText), L"shown 1");
  // The second request was answered from the kept text. Only Assign discards it, after which the
  // function runs again and gives "shown 2".
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(info.GetMessage(nullptr), L"EmptyResultMessage1024");  // the stored message stays
  TQRBResultInfo other(nullptr);
  ASSERT_TRUE(info.Assign(&other));
  EXPECT_EQ(info.GetMessage(&CountingText), L"shown 2");
}

TEST(ResultInfo, PropertyNameIsStoredOnlyWhenItDiffersBeyondCase) {
  // The cases run on one info and build on each other: GAIN differs from the stored Gain in case
  // only, so it is refused and the old spelling stays.
  struct Case {
    const wchar_t* name;
    bool stored;
    const wchar_t* after;
  } cases[] = {
      {L"Gain", true, L"Gain"},
      {L"Gain", false, L"Gain"},
      {L"GAIN", false, L"Gain"},
      {L"Pan", true, L"Pan"},
  };
  TQRBResultInfo info(nullptr);
  for (const auto& c : cases) {
    EXPECT_EQ(info.SetPropertyName(c.name, -1), c.stored) << c.name;
    EXPECT_EQ(info.GetPropertyName(), c.after);
  }
  EXPECT_TRUE(info.IsPropertyName(L"pAN"));
  EXPECT_FALSE(info.IsPropertyName(L"Pa"));
}

TEST(ResultInfo, KindAndTextsAreLimited) {
  TQRBResultInfo info(nullptr);
  EXPECT_TRUE(info.SetDataOpType(16));
  // The setter reports a change, so the same kind a second time gives false.
  EXPECT_FALSE(info.SetDataOpType(16));
  info.SetMessage(3, std::wstring(2000, L'm'));
  // Longer texts are cut, not refused: 2000 characters become 1024 here, and 300 become 127 for
  // the property name below.
  EXPECT_EQ(info.GetMessage(nullptr).size(), 1024u);
  EXPECT_EQ(info.GetSeverity(), 3);
  info.SetPropertyName(std::wstring(300, L'p'), -1);
  EXPECT_EQ(info.GetPropertyName().size(), 127u);
}

TEST(ResultInfo, EditNameShowsTheMessageAndLabelsAreRefused) {
  TQRBResultInfo info(nullptr);
  info.SetMessage(1, L"bad value");
  const std::wstring name = info.GetName();
  EXPECT_EQ(name.rfind(L"ResultInfo(0x", 0), 0u);
  // The hexadecimal part in the middle is not known beforehand, so only the start and the last 11
  // characters, the length of the expected ending, are compared.
  EXPECT_EQ(name.substr(name.size() - 11), L") bad value");
  EXPECT_EQ(info.GetDefaultName(), name);
  EXPECT_FALSE(info.SetLabel(L"x"));
}

TEST(ResultInfo, StreamsItsValuesAndTheReferenceUnlessTheFilterLeavesReferencesOut) {
  for (std::uint32_t flags : {0u, 0x800u}) {
    TQRBResultInfo info(nullptr);
    info.SetMessage(200, L"m");
    RecordingFilter filter(BF_DIR_WRITE, flags);
    info.DoIOObject(&filter);
    std::vector<std::wstring> names;
    // End marks are dropped, which leaves the names of blocks and values in the order they were
    // written.
    for (const auto& op : filter.Ops())
      if (op.kind != OpKind::EndSubBlock && op.kind != OpKind::EndBO) names.push_back(op.name);
    std::vector<std::wstring> expected = {L"Values",       L"DataOpType", L"Message",
                                          L"PropertyName", L"TimeStamp",  L"Severity"};
    if (flags == 0) expected.push_back(L"&UID");
    ASSERT_GE(names.size(), expected.size()) << flags;
    names.resize(expected.size());  // the reference's own values follow its block
    EXPECT_EQ(names, expected) << flags;
    EXPECT_EQ(filter.OpsOfKind(OpKind::BeginBO).size(), flags == 0 ? 1u : 0u);
    const auto severity = filter.OpsOfKind(OpKind::Int32);
    // The two 32-bit values are the kind and the severity, in this order, so index 1 is the
    // severity. Read as a signed byte, 200 would have come out as -56.
    ASSERT_EQ(severity.size(), 2u);
    EXPECT_EQ(severity[1].value, L"200");  // widened without sign
  }
}

TEST(ResultInfo, ReadBackKeepsTheLowByteOfTheSeverityAndTheStoredTime) {
  TQRBResultInfo written(nullptr);
  written.SetMessage(7, L"stored");
  written.SetDataOpType(2);
  // The getter returns a reference, so the time can be set through it. A value far from the
  // present shows that reading replaces the time of creation.
  written.GetTimeStamp() = 12345;
  written.SetPropertyName(L"Level", -1);
  RecordingFilter record(BF_DIR_WRITE, 0x800);
  written.DoIOObject(&record);
  std::vector<QrbTest::RecordedOp> script = record.Ops();
  // Changes the recorded severity to 0x107 before it is played back. Only the low byte, 7, fits
  // the field.
  for (auto& op : script)
    if (op.name == L"Severity") op.value = L"263";  // 0x107
  RecordingFilter replay(script, 0x800);
  TQRBResultInfo read(nullptr);
  read.DoIOObject(&replay);
  EXPECT_EQ(read.GetSeverity(), 7);
  EXPECT_EQ(read.GetTimeStamp(), 12345u);
  EXPECT_EQ(read.GetDataOpType(), 2);
  EXPECT_EQ(read.GetMessage(nullptr), L"stored");
  EXPECT_EQ(read.GetPropertyName(), L"Level");
}

TEST(ResultInfo, AssignAndCloneCopyTheValuesAndOnlyFromResultInfos) {
  ListScope scope;
  TQRBResultInfo* source = scope.Add({1, 2, 4}, 3, L"copied");
  source->SetPropertyName(L"Gain", -1);
  source->SetDataOpType(9);
  // The clone belongs to the caller, which deletes it below. It has no parent, so the list neither
  // counts it nor has it among its children.
  IQRBClass* copy = source->Clone();
  auto* info = dynamic_cast<TQRBResultInfo*>(copy);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetMessage(nullptr), L"copied");
  EXPECT_EQ(info->GetSeverity(), 3);
  EXPECT_EQ(info->GetPropertyName(), L"Gain");
  EXPECT_EQ(info->GetDataOpType(), 9);
  EXPECT_EQ(info->ObjectRef().Path().GetAsText(), source->ObjectRef().Path().GetAsText());
  // The clone stays outside the list until it is inserted.
  EXPECT_EQ(info->GetParent(), nullptr);
  EXPECT_EQ(scope.list.Size(), 1u);
  EXPECT_EQ(scope.list.GetChildList()->size(), 1u);
  delete copy;

  TQRBResultInfo target(nullptr);
  TUIDAuto notAnInfo;
  // Assigning from another class gives false and leaves the target as it was, as the unchanged
  // start message shows.
  EXPECT_FALSE(target.Assign(&notAnInfo));
  EXPECT_EQ(target.GetMessage(nullptr), L"EmptyResultMessage1024");
  EXPECT_TRUE(target.AssignFrom(source));
  EXPECT_EQ(target.GetMessage(nullptr), L"copied");
}

TEST(ResultInfo, CopiesCarryTheExtraPropertiesOfTheSource) {
  QrbTest::TFrameworkScope framework;
  TQRBResultInfo source(nullptr);
  TQRBPropertyInfoTypesEx value(L"FitValue", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain);
  // The property exists only on the source, so the copy has to add it before it can take the value
  // 42.
  ASSERT_NE(source.AddProperty(value, L"__FIXED_PROP__"), nullptr);
  source.SetPropertyInt32(L"FitValue", 42);
  TQRBResultInfo copy(nullptr);
  ASSERT_TRUE(copy.Assign(&source));
  EXPECT_EQ(copy.CountProperties(L"__FIXED_PROP__"), 1u);
  EXPECT_EQ(copy.GetPropertyInt32(L"FitValue"), 42);
  ASSERT_TRUE(copy.Assign(&source));  // assigning again adds no second property
  EXPECT_EQ(copy.CountProperties(L"__FIXED_PROP__"), 1u);
}

TEST(ResultInfos, CountBySeverityTable) {
  ListScope scope;
  for (std::uint8_t severity : {0, 1, 3, 3, 5}) scope.Add({1}, severity, L"m");
  struct Case {
    std::uint8_t lowest, highest;
    std::uint32_t count;
  } cases[] = {{3, 3, 2}, {0, 255, 5}, {1, 4, 3}, {4, 3, 0}, {6, 9, 0}};
  // Both bounds are included: 1 to 4 finds the severities 1, 3 and 3, so the count is 3. Reversed
  // bounds such as 4 to 3 find nothing.
  for (const auto& c : cases)
    EXPECT_EQ(scope.list.CountBySeverity(c.lowest, c.highest), c.count)
        << int(c.lowest) << "-" << int(c.highest);
}

TEST(ResultInfos, TextHasOneLinePerElementEachBeginningWithABreak) {
  ListScope scope;
  EXPECT_EQ(scope.list.GetText(), L"");
  scope.Add({1, 2}, 1, L"first")->SetPropertyName(L"Gain", -1);
  scope.Add({1, 2, 4}, 2, L"second")->SetPropertyName(L"Pan", -1);
  const std::wstring a = UIDPath({1, 2}).GetAsText();
  const std::wstring b = UIDPath({1, 2, 4}).GetAsText();
  // Each line is a break, the path, a slash, the property name, " - " and the message.
  EXPECT_EQ(scope.list.GetText(), L"\n" + a + L"/Gain - first\n" + b + L"/Pan - second");
}

TEST(ResultInfos, DeleteForUIDRemovesTheObjectAndItsAncestorsButNotItsChildren) {
  ListScope scope;
  scope.Add({1}, 0, L"root");
  scope.Add({1, 2}, 0, L"object");
  scope.Add({1, 2, 4}, 0, L"child");
  scope.Add({1, 2, 4, 7}, 0, L"grandchild");
  scope.Add({1, 3}, 0, L"sibling");
  TUID child = UIDPath({1, 2, 4});
  // The path 1, 2, 4 matches itself and its beginnings 1 and 1, 2, which makes three. The
  // grandchild lies below it and the sibling 1, 3 on another branch, so both stay and move up to
  // positions 0 and 1.
  EXPECT_EQ(scope.list.DeleteForUID(&child), 3u);
  ASSERT_EQ(scope.list.Size(), 2u);
  EXPECT_EQ(scope.list.At(0)->GetMessage(nullptr), L"grandchild");
  EXPECT_EQ(scope.list.At(1)->GetMessage(nullptr), L"sibling");
  EXPECT_EQ(scope.list.DeleteForUID(nullptr), 0u);
}

// A test node that always reports valid data and repairs nothing, so the findings come from the
// tests alone.
class TValidatedNode : public QrbTest::TTestNode, public IValidateData {
 public:
  using TTestNode::TTestNode;
  int IsDataValid() override { return VALIDATE_OK; }
  int FixDataValue(IQRBResultInfo*, int) override { return FIX_NOTHING; }
};

// The provider with the result-info class registered.
struct ResultInfoScope : QrbTest::TProviderScope {
  // The base scope is constructed first, so the broker is there when the class is registered.
  ResultInfoScope() { RegisterResultInfoClass(*GetQRBClassBroker()); }
};

TEST(ResultInfos, AddResultInfoPointsAtTheObjectAndFormatsWithItsCaption) {
  ResultInfoScope scope;
  QrbTest::TUIDTestRoot root(1);
  FindQRBDataObjectsProvider()->RegisterRoot(&root, true);
  {
    auto* node = new TValidatedNode(&root.nodes, 4);
    root.nodes.InsertElem(0, node, true);
    TQRBResultInfos list(nullptr, 4, L"ResultInfo", 0);
    IQRBResultInfo* info = AddResultInfo(&list, node);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetDataOpType(), 0);
    EXPECT_EQ(info->GetUIDAuto()->GetObject(), node);
    info->SetMessage(3, L"repaired");
    info->SetPropertyName(L"Gain", -1);
    // The caption for an object the reference finds is its class name, followed by a dot, the
    // property name and the message.
    EXPECT_EQ(FormatResultInfo(info), node->GetClassName() + L".Gain - repaired");
    EXPECT_EQ(AddResultInfo(nullptr, node), nullptr);

    // A finding about a container is shown under the container's owner.
    TQRBResultInfo* onVector = list.At(0);
    TUID vectorPath;
    root.nodes.GetUID(&vectorPath);
    onVector->SetUID(&vectorPath);
    EXPECT_EQ(FormatResultInfo(onVector), root.GetClassName() + L".Gain - repaired");

    // No node has this path, so the reference finds no object and the caption becomes the
    // placeholder, while property and message are still shown.
    TUID gone = UIDPath({1, 2, 99});
    onVector->SetUID(&gone);
    EXPECT_EQ(FormatResultInfo(onVector), L"<NO DataObject>.Gain - repaired");
    list.Clear();
  }
  // The inner block has ended and the list with it, so no finding refers into the tree when the
  // root is taken out.
  FindQRBDataObjectsProvider()->RegisterRoot(&root, false);
}

TEST(ResultInfo, RegistersWithTheClassBroker) {
  QrbTest::TFrameworkScope framework;
  TQRBClassBroker* broker = GetQRBClassBroker();
  RegisterResultInfoClass(*broker);
  // The second call must do no harm, although the broker itself throws when an ID is registered
  // twice.
  RegisterResultInfoClass(*broker);
  TQRBClassInfo* info = nullptr;
  IQRBClass* created = broker->Create(&ClassID_TQRBResultInfo, nullptr, info, false);
  EXPECT_NE(dynamic_cast<TQRBResultInfo*>(created), nullptr);
  delete created;
}

}  // namespace

// Each finding leaves its holder's child list as it is destroyed, in the order they came or in
// the reverse: both stay linear. The two orders are timed against each other, so that load and
// sanitizers slow both; a search from the wrong end took about 1 s here against 0.02 s.
TEST(ResultInfos, FindingsLeaveAHolderWithManyChildrenInLinearTimeInEitherOrder) {
  // Large enough to tell the two costs apart: searching through half the list on average would
  // take about 800 million steps for 40000 findings.
  constexpr std::uint32_t kCount = 40000;
  ResultInfoScope scope;
  QrbTest::TUIDTestRoot root(1);
  FindQRBDataObjectsProvider()->RegisterRoot(&root, true);
  auto* node = new TValidatedNode(&root.nodes, 4);
  root.nodes.InsertElem(0, node, true);
  std::chrono::steady_clock::duration took[2];
  for (bool frontFirst : {true, false}) {
    SCOPED_TRACE(frontFirst ? "front first" : "back first");
    TValidatedNode holder(nullptr, 9);
    std::vector<TQRBResultInfo*> infos;
    for (std::uint32_t i = 0; i < kCount; ++i) {
      // The holder as parent puts the finding in its child list; the reference to the node is set
      // separately and plays no part in that order.
      infos.push_back(new TQRBResultInfo(&holder));
      SetResultInfoBlock(infos.back(), node);
    }
    ASSERT_EQ(infos.back()->GetUIDAuto()->GetObject(), node);
    ASSERT_EQ(holder.GetChildren()->size(), kCount);
    // The children were entered in the order of this vector, so reversing it makes each deletion
    // take the last child instead of the first.
    if (!frontFirst) std::reverse(infos.begin(), infos.end());
    const auto start = std::chrono::steady_clock::now();
    // The findings are deleted here and not by the holder, so the time covers each one removing
    // itself from the child list.
    for (TQRBResultInfo* info : infos) delete info;
    took[frontFirst ? 0 : 1] = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(holder.GetChildren()->empty());
  }
  // With 0.02 s for the faster order the limit is 10 times 0.02 plus 0.2, that is 0.4 s, which a
  // run of 1 s exceeds. The fixed part keeps very short times from failing by chance.
  EXPECT_LT(took[0], 10 * took[1] + std::chrono::milliseconds(200));
  EXPECT_LT(took[1], 10 * took[0] + std::chrono::milliseconds(200));
  // Every deleted finding must have given up its reference to the node before the root is removed.
  EXPECT_EQ(FindQRBDataObjectsProvider()->GetReferencedCount(), 0u);
  FindQRBDataObjectsProvider()->RegisterRoot(&root, false);
}
