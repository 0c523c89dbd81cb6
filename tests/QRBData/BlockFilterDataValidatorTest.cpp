// The validator finds invalid values anywhere in a tree; the data-fix pass repairs them and
// records each repair that has something to say.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QRBData/BlockFilterDataValidator.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UID.h"
#include "QRBData/ValidateData.h"
#include "support/ItemIDTestModel.h"
#include "support/NullBlockValue.h"

using namespace Bo_ns;
using namespace QrbTest;

namespace {

// A value that checks itself as it is told to, counting the repairs it was asked for.
class FakeCheckedValue : public QrbTest::NullBlockValue, public IValidateData {
 public:
  // state is what IsDataValid answers and answer is what FixDataValue returns, so a test can pair
  // any finding with any outcome of the repair.
  FakeCheckedValue(int state, int answer) : state(state), answer(answer) {}

  int IsDataValid() override { return state; }
  int FixDataValue(IQRBResultInfo* info, int code) override {
    ++fixCalls;
    lastCode = code;
    if (answer == FIX_REPAIRED) info->SetMessage(2, L"fake repaired");
    // Any answer but FIX_NOTHING makes the value valid, so a later run over the same tree passes
    // over it.
    if (answer != FIX_NOTHING) state = VALIDATE_OK;
    return answer;
  }
  int state;
  int answer;
  int fixCalls = 0;
  int lastCode = 0;
};

// A node streaming named values in a "Values" group and its children as "&Child".
class CheckNode : public TBlockObject {
 public:
  CheckNode(IBlockObject* parent, std::uint32_t id) : TBlockObject(parent, id, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"CheckNode"; }
  // The group is opened on the copy f, since BeginIO may replace the pointer it is given. The
  // children go through the outer filter, beside the group and not inside it.
  void DoIOObject(TBlockFilter* filter) override {
    TBlockFilter* f = filter;
    BeginIO(f, L"Values", 1, 0, -1, false);
    for (auto& [name, value] : values) f->DoIOValue(name.c_str(), value, nullptr);
    EndIO(f);
    // Thrown after the node's own values are through and before its children, so repairs of those
    // values have already happened when the run breaks off.
    if (throwInside) throw std::logic_error("broken description");
    for (CheckNode* child : children) {
      IBlockObject* p = child;
      filter->DoIONamedBO(L"&Child", &p, 0);
    }
  }
  std::vector<std::pair<std::wstring, IBlockValue*>> values;
  std::vector<CheckNode*> children;
  bool throwInside = false;
};

// The result infos a data-fix run recorded, in order.
std::vector<TQRBResultInfo*> Infos(const TBlockFilterDataFix& fix) {
  std::vector<TQRBResultInfo*> out;
  auto* list = dynamic_cast<TQRBResultInfos*>(fix.GetResultInfos());
  if (!list) return out;
  for (std::uint32_t i = 0; i < list->Size(); ++i) out.push_back(list->At(i));
  return out;
}

// The data-fix pass makes its result infos through the class broker.
struct Tree {
  // The link from root to child is set in the body, when both members exist. The IDs 0 and 3 are
  // what the expected path "<    0     3 >" is made of.
  Tree() {
    InitQRBData();
    root.children.push_back(&child);
  }
  CheckNode root{nullptr, 0};
  CheckNode child{&root, 3};
};

// The definition keeps to the schema's address handed to it here, so the schema is declared before
// it and goes after it.
struct ItemModel {
  TObjectIDSchema schema = MakeUserSchema();
  TTestProject project;
  TQRBItemIDDef definition{&schema, GetNoFilter()};
};

}  // namespace

TEST(DataValidationFilter, OrphanedItemReferenceIsReportedThenClearedWithOneResult) {
  ItemModel m;
  Tree tree;
  TItemIDProvider none(0, &m.project, &m.schema);
  // Providers exist for the IDs 0 and 5 but not for 7. The reference to 5 therefore resolves,
  // while the one to 7 points at nothing.
  TNumbered user5(5, &m.project, &m.schema);
  TItemID live(&tree.child, &m.project, 0, &m.definition);
  live.SetID(5, true);
  TItemID orphan(&tree.child, &m.project, 0, &m.definition);
  orphan.SetID(7, true);
  // The names given here come back as the property name of the result info, "User" for the orphan.
  tree.child.values = {{L"Owner", &live}, {L"User", &orphan}};

  TBlockFilterDataValidator validator(BF_DIR_WRITE);
  EXPECT_EQ(validator.GetFilterName(), L"FataValidationFilter");
  EXPECT_EQ(validator.GetFilterType(), 9);
  EXPECT_EQ(validator.Write(L"Project", &tree.root), 103);
  EXPECT_EQ(orphan.GetID(), 7u) << "the validator only looks";

  TBlockFilterDataFix fix(BF_DIR_WRITE);
  // The repair run answers 0 although it found an invalid value: its findings are in the result
  // infos, not in the status.
  EXPECT_EQ(fix.Write(L"Project", &tree.root), 0);
  EXPECT_EQ(orphan.GetID(), m.schema.noneID);
  EXPECT_EQ(live.GetID(), 5u);
  ASSERT_NE(fix.GetResultInfos(), nullptr);
  std::vector<TQRBResultInfo*> infos = Infos(fix);
  ASSERT_EQ(infos.size(), 1u);
  ASSERT_NE(infos[0], nullptr);
  TQRBResultInfo& info = *infos[0];
  // The info points at the object the repaired value belongs to, by its path.
  auto* path = dynamic_cast<TUID*>(info.GetUIDAuto()->GetUID());
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->GetAsText(), L"<    0     3 >");
  EXPECT_EQ(info.GetDataOpType(), 0);
  EXPECT_EQ(info.GetSeverity(), 3);
  EXPECT_EQ(info.GetMessage(nullptr), L"User 0x00000007 does not (longer) exist. (Cleared)");
  EXPECT_EQ(info.GetPropertyName(), L"User");
  EXPECT_EQ(fix.GetResultInfos()->CountBySeverity(3, 3), 1u);

  // A new validator over the repaired tree answers 0 where the first one answered 103, which shows
  // that the repair changed the data itself.
  TBlockFilterDataValidator again(BF_DIR_WRITE);
  EXPECT_EQ(again.Write(L"Project", &tree.root), 0);
}

// The verdict is the validator's and is taken before the repair; records and fixCalls belong to
// the repair run that follows. A record needs a message, so the silent repair counts one call and
// no record.
TEST(DataValidationFilter, VerdictAndRecordsFollowTheValuesStates) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> rootValues;  // (state, repair answer)
    std::vector<std::pair<int, int>> childValues;
    std::int16_t verdict;
    size_t records;
    int fixCalls;
  };
  const Case cases[] = {
      {"all valid", {{1, 1}}, {{1, 1}}, 0, 0, 0},
      {"no values", {}, {}, 0, 0, 0},
      {"one repaired with a message", {}, {{-2, 1}}, 103, 1, 1},
      {"two repaired, root and child", {{-3, 1}}, {{-6, 1}}, 103, 2, 2},
      {"silent repair leaves no record", {{-5, 2}}, {}, 103, 0, 1},
      {"repair that does nothing", {}, {{-2, 0}}, 103, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new tree and new values for each case, because a repair changes the state of a value and
    // would turn the next case valid.
    Tree tree;
    std::vector<std::unique_ptr<FakeCheckedValue>> owned;
    for (auto [state, answer] : c.rootValues) {
      owned.push_back(std::make_unique<FakeCheckedValue>(state, answer));
      tree.root.values.push_back({L"V", owned.back().get()});
    }
    for (auto [state, answer] : c.childValues) {
      owned.push_back(std::make_unique<FakeCheckedValue>(state, answer));
      tree.child.values.push_back({L"W", owned.back().get()});
    }
    // The validator has to go first: after the repair run most of the invalid values would report
    // themselves as valid.
    TBlockFilterDataValidator validator(BF_DIR_WRITE);
    EXPECT_EQ(validator.Write(L"Project", &tree.root), c.verdict);
    int before = 0;
    for (auto& v : owned) before += v->fixCalls;
    EXPECT_EQ(before, 0) << "the validator never repairs";

    TBlockFilterDataFix fix(BF_DIR_WRITE);
    // The status is 0 even for the case whose repair does nothing and leaves the value invalid.
    EXPECT_EQ(fix.Write(L"Project", &tree.root), 0);
    EXPECT_EQ(Infos(fix).size(), c.records);
    int calls = 0;
    for (auto& v : owned) calls += v->fixCalls;
    EXPECT_EQ(calls, c.fixCalls);
  }
}

TEST(DataValidationFilter, RepairIsAskedWithTheStateTheValueReported) {
  Tree tree;
  FakeCheckedValue value(-6, 1);
  tree.child.values = {{L"Level", &value}};
  TBlockFilterDataFix fix(BF_DIR_WRITE);
  fix.Write(L"Project", &tree.root);
  // The state -6 from IsDataValid arrives unchanged as the code of FixDataValue, so a value can
  // choose its repair by the fault it reported.
  EXPECT_EQ(value.lastCode, -6);
  std::vector<TQRBResultInfo*> infos = Infos(fix);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0]->GetMessage(nullptr), L"fake repaired");
  EXPECT_EQ(infos[0]->GetSeverity(), 2);
  EXPECT_EQ(infos[0]->GetPropertyName(), L"Level");
}

TEST(DataValidationFilter, EveryInvalidValueAddsAMessageAndTheWalkGoesOn) {
  Tree tree;
  // The second fault lies two levels below the first one. A walk that stopped at the fault in the
  // root would not reach it, and the list would lack its message.
  CheckNode grandChild(&tree.child, 9);
  tree.child.children.push_back(&grandChild);
  FakeCheckedValue a(-2, 1), b(-3, 1);
  tree.root.values = {{L"A", &a}};
  grandChild.values = {{L"B", &b}};
  TBlockFilterDataValidator validator(BF_DIR_WRITE);
  EXPECT_EQ(validator.Write(L"Project", &tree.root), 103);
  // one message per invalid value, and one more at each block end after the first fault
  ASSERT_NE(validator.GetMessages(), nullptr);
  EXPECT_GE(validator.GetMessages()->Size(), 2u);
}

TEST(DataValidationFilter, OtherDirectionsLookAtNoValue) {
  Tree tree;
  FakeCheckedValue value(-2, 1);
  tree.root.values = {{L"A", &value}};
  // With direction 1 both filters answer 0 and leave the invalid value alone: no repair call, no
  // record. A null root is accepted as well and also gives 0.
  TBlockFilterDataValidator validator(1);
  EXPECT_EQ(validator.Write(L"Project", &tree.root), 0);
  TBlockFilterDataFix fix(1);
  EXPECT_EQ(fix.Write(L"Project", &tree.root), 0);
  EXPECT_EQ(value.fixCalls, 0);
  EXPECT_TRUE(Infos(fix).empty());
  EXPECT_EQ(fix.Write(L"Project", nullptr), 0);
}

namespace {

// A checked value that is a class object but no block object, as an object-valued property holds
// it.
class FakeCheckedObject : public IQRBClass, public IValidateData {
 public:
  // The cast gives the null pointer a type, which selects the base constructor that takes a class
  // ID.
  FakeCheckedObject(int state, int answer)
      : IQRBClass(static_cast<const TQRBClassID*>(nullptr)), state(state), answer(answer) {}
  int IsDataValid() override { return state; }
  // Unlike FakeCheckedValue, the state stays as it was after a repair, so this object goes on
  // reporting itself invalid.
  int FixDataValue(IQRBResultInfo* info, int) override {
    ++fixCalls;
    if (answer == FIX_REPAIRED) info->SetMessage(1, L"object repaired");
    return answer;
  }
  int state;
  int answer;
  int fixCalls = 0;
};

// The least property that carries a described type and a cached object.
class HeldObjectProperty : public TQRBPropertyBase {
 public:
  // The object is put straight into the cache, and both GetValue and ReadValue hand it out from
  // there. A filter sees the same object whichever of the two it calls.
  HeldObjectProperty(TQRBPropertyInfoTypesEx& description, IQRBClass* object)
      : TQRBPropertyBase(nullptr, description) {
    cache_ = object;
  }
  bool GetValue(TQRBPropertyData& out) override {
    out = cache_;
    return true;
  }
  bool ReadValue(TQRBPropertyData& out, bool) override {
    out = cache_;
    return true;
  }
  int SetValue(const TQRBPropertyData&) override { return 0; }
  bool GetText(std::wstring&, const TQRBPropertyData*) override { return false; }
  void RefreshCache() override {}
  void BeforeValueUpdate(const TQRBPropertyData*, TQRBPropertyData&) override {}
  void AfterValueUpdate(const TQRBPropertyData&) override {}
};

}  // namespace

// A silent repair leaves a record here, whereas the same answer from a streamed value leaves none.
// Only a repair that does nothing stays unrecorded, and the record carries the name in upper case,
// "ROUTING" for "Routing".
TEST(DataValidationFilter, ObjectPropertiesRecordSilentRepairsUnderThePropertyName) {
  struct Case {
    std::uint16_t typeCode;
    int state;
    int answer;
    std::int16_t verdict;
    size_t records;
  };
  const Case cases[] = {
      {VT_USERDEFINED, -2, FIX_SILENT, 103, 1},
      {VT_USERDEFINED, -2, FIX_REPAIRED, 103, 1},
      {VT_USERDEFINED, -2, FIX_NOTHING, 103, 0},
      {VT_USERDEFINED, 1, FIX_REPAIRED, 0, 0},
      {3, -2, FIX_REPAIRED, 0, 0},  // not an object-valued property: not looked at
  };
  InitQRBData();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "type " << c.typeCode << " state " << c.state << " answer " << c.answer);
    // The order of these locals matters: the description gets the address of the type, and the
    // property gets the description and the object, so each is declared before its user.
    ttyp type(c.typeCode);
    TQRBPropertyInfoTypesEx description(L"Routing", &type, static_cast<tstor*>(nullptr),
                                        static_cast<tacc*>(nullptr), nullptr);
    FakeCheckedObject object(c.state, c.answer);
    HeldObjectProperty property(description, &object);

    TBlockFilterDataValidator validator(BF_DIR_WRITE);
    // The property is handed over directly, without a Write around it, so the verdict is read from
    // the filter's status.
    validator.DoIOProperty(&property);
    EXPECT_EQ(validator.GetResult(), c.verdict);

    TBlockFilterDataFix fix(BF_DIR_WRITE);
    fix.DoIOProperty(&property);
    std::vector<TQRBResultInfo*> infos = Infos(fix);
    ASSERT_EQ(infos.size(), c.records);
    if (c.records) {
      EXPECT_EQ(infos[0]->GetPropertyName(), L"ROUTING");
    }
  }
}

TEST(DataValidationFilter, ABrokenDescriptionEndsTheRepairRunAndTheFilterServesALaterRun) {
  Tree tree;
  FakeCheckedValue first(-2, FIX_REPAIRED), second(-2, FIX_REPAIRED);
  tree.child.values = {{L"First", &first}};
  // The child repairs "First" and then throws, so the run ends with one record already made.
  tree.child.throwInside = true;
  TBlockFilterDataFix fix(BF_DIR_WRITE);
  try {
    fix.Write(L"Project", &tree.root);
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    // The text must name the filter's own method, which the thrown "broken description" does not
    // contain: the filter adds the place where the fault passed through.
    EXPECT_NE(std::string(e.what()).find("TBlockFilterDataFix::DoIONamedBO"), std::string::npos)
        << e.what();
  }
  // The repair made before the fault stays recorded; the next run adds its own, about its object.
  tree.child.throwInside = false;
  tree.root.values = {{L"Second", &second}};
  fix.Write(L"Project", &tree.root);
  std::vector<TQRBResultInfo*> infos = Infos(fix);
  // The first run left one record and the second adds one. "First" is valid since its repair, so
  // only "Second" is recorded again, which gives two.
  ASSERT_EQ(infos.size(), 2u);
  auto* path = dynamic_cast<TUID*>(infos[1]->GetUIDAuto()->GetUID());
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(infos[1]->GetPropertyName(), L"Second");
  // The second record must carry the path of the root. A current object left over from the broken
  // run would show up here as the path of the child.
  EXPECT_EQ(path->GetAsText(), TUID(&tree.root, nullptr, 0).GetAsText());
}
