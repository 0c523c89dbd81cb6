// Configuration control actions: their import from CONFIGACTION elements, the choice of the
// behaviour of an event, statements that read and write the attached control, the lists they
// fill, linking through the database, and the stored form.
#include <gtest/gtest.h>

#include <memory>

#include "HWDB/XMLParser/PartsTestSupport.h"
#include "HWDB/XMLParser/Store/HWConfigControlAction.h"
#include "Platform/PublishedProperties.h"

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;

namespace {

// The six CONFIGACTION elements name three links, since "x" and "$X" are the same one, so three
// actions come out of the import. Their order matters: behaviours keep it, and the tests count on
// GATE's unconditional behaviour being the last of its three. "Nope" has neither a define nor a
// part, and so stands for an unresolved term.
const char* const kActions = R"(
<DEFINE type="ConfigActionEvent" Name="CACLICK" Value="1"/>
<DEFINE type="ConfigActionEvent" Name="CACHANGE" Value="2"/>
<DEFINE type="ConfigActionEvent" Name="CASELECT" Value="3"/>
<DEFINE type="ConfigActionEvent" Name="CAINIT" Value="4"/>
<DEFINE type="PartType" Name="Stagebox" Value="20"/>
<DEFINE type="PartType" Name="Fader" Value="21"/>
<DEFINE Name="TRUE" Value="1"/><DEFINE Name="FALSE" Value="0"/>
<RELATION key="Boxes" terms="PARTTYPE.STAGEBOX,PartType.Fader,Nope"/>
<PART typeid="20" name="Stagebox"/><PART typeid="21" name="Fader"/>
<CONFIGACTION link="x" event="CAINIT" datasource="boxes"/>
<CONFIGACTION link="$X" event="CACHANGE" condition="1" action="$control.tag : 7"/>
<CONFIGACTION link="GATE" event="CACLICK" condition="$CONTROL.VALUE EQ 0" action="$CONTROL.TAG : 1"/>
<CONFIGACTION link="GATE" event="CACLICK" condition="$ACTIVEFCTBLOCKBITS EQ 1" action="$CONTROL.TAG : 2"/>
<CONFIGACTION link="GATE" event="CACLICK" action="$CONTROL.CHECKED : 5"/>
<CONFIGACTION link="ODD" event="NOSUCHEVENT" action="1"/>)";

// A control of the program's set: its component publishes Value, Tag, Checked and Caption.
class FakeControl : public IQRBConfigurableControl {
 public:
  // The statements and conditions find these properties by name. Value and Tag are integers and
  // Checked is a Boolean, while Caption is of another kind, to test a property that cannot be read
  // as a number.
  explicit FakeControl(const std::wstring& link) : component(L"cbFake"), link_(link) {
    component.AddInteger(L"Value", 0);
    component.AddInteger(L"Tag", 0);
    component.AddBoolean(L"Checked", false);
    component.AddOther(L"Caption");
  }
  // Lets the action go first, so that it is not left with a pointer to a destroyed control.
  ~FakeControl() { ReleaseConfigObject(); }

  // The database's data set keeps the action; the control only borrows the pointer.
  void SetConfigObject(IHWConfigControlAction* object) override { action = object; }
  void ReleaseConfigObject() override {
    // Counts every call, even one that finds no action. The pointer is cleared before Detach, so a
    // call that comes back into this control from there would find nothing left to release.
    ++released;
    IHWConfigControlAction* object = action;
    action = nullptr;
    if (object) object->Detach();
  }
  void GetConfigValue() override {
    // FillControl answers through SetConfigValue, which is how the captions get into items.
    if (action) action->FillControl(this);
  }
  void SetConfigValue(Bo_ns::TObjectsList* list) override { items = QrbTest::Captions(*list); }
  Platform::PublishedComponent* GetControlObject() override { return &component; }
  void SetActionLinkName(const std::wstring& name) override { link_ = name; }
  std::wstring GetActionLinkName() override { return link_; }
  void SetActionProperty(const std::wstring& name) override { property_ = name; }
  std::wstring GetActionProperty() override { return property_; }
  // Value lives only in the component, so SetValue changes just what a condition on $CONTROL.VALUE
  // reads.
  std::int32_t GetValue() override { return component.GetIntegerProperty(L"Value"); }
  void SetValue(std::int32_t value) override { component.SetIntegerProperty(L"Value", value); }

  Platform::PublishedPropertyTable component;
  IHWConfigControlAction* action = nullptr;
  std::vector<std::wstring> items;
  int released = 0;

 private:
  std::wstring link_;
  std::wstring property_;
};

// A fresh database with kActions imported. A test must assert imported before it calls the other
// members, because Root dereferences its cast without a check.
struct ActionScope {
  ActionScope() { imported = QrbTest::ImportPartsXML(db, kActions); }
  THWInfoRoot& Root() { return *dynamic_cast<THWInfoRoot*>(db->GetDSRoot()); }
  THWConfigControlAction* Action(const std::wstring& link) {
    return dynamic_cast<THWConfigControlAction*>(Root().GetConfigControlActions().GetAction(link));
  }
  // The default mode of the stagebox: a context whose "ActiveFctBlockBits" is 1.
  Bo_ns::IQRBClass* ModeContext() {
    // Part 20 is the Stagebox of kActions. The result is null when the part is not there, which
    // the action would take as having no context.
    auto* part = dynamic_cast<THWPartInfo*>(Root().GetPart(20));
    return part ? part->GetModes().GetInfoAt(0)->GetInfoObject() : nullptr;
  }
  ScopedHWDB db;
  bool imported = false;
};

// A behaviour's four compared fields as plain values, so that whole lists can be checked with one
// comparison, order included.
struct BehaviorText {
  std::uint32_t event;
  std::wstring condition, statement, dataSource;
  bool operator==(const BehaviorText&) const = default;
};

// Keeps the order of the action's list; the action must not be null.
std::vector<BehaviorText> Behaviors(THWConfigControlAction* action) {
  std::vector<BehaviorText> texts;
  THWDBObjectVector& list = action->GetBehaviors();
  for (std::uint32_t i = 0; i < list.Size(); ++i) {
    auto* b = dynamic_cast<THWConfigControlActionBehavior*>(list.GetInfoAt(i));
    texts.push_back({b->FEventType, b->FConditionStr.GetText(), b->FActionStatement.GetText(),
                     b->FDataSourceStr.GetText()});
  }
  return texts;
}

}  // namespace

TEST(HWConfigControlAction, ElementsOfOneLinkMakeOneActionWithABehaviourEach) {
  ActionScope scope;
  ASSERT_TRUE(scope.imported);
  EXPECT_EQ(scope.Root().GetConfigControlActions().Size(), 3u);
  THWConfigControlAction* x = scope.Action(L"x");
  ASSERT_NE(x, nullptr);
  // Look-up ignores case, and the ID and link name below come from the upper-case form without the
  // "$".
  EXPECT_EQ(x, scope.Action(L"X"));
  EXPECT_EQ(x->GetID(), HWKeyID(L"X"));
  EXPECT_EQ(x->GetActionLinkName(), L"X");
  EXPECT_EQ(x->GetClassName(), L"ConfigAction with X");
  // A missing condition is stored as "1", which always holds, and a missing action or data source
  // as empty text. Names are stored in upper case, so "boxes" becomes "BOXES". The events are the
  // define values: CAINIT is 4 and CACHANGE is 2.
  EXPECT_EQ(Behaviors(x), (std::vector<BehaviorText>{{4, L"1", L"", L"BOXES"},
                                                     {2, L"1", L"$CONTROL.TAG : 7", L""}}));
  // An event that no define names is 0, which no control fires.
  EXPECT_EQ(Behaviors(scope.Action(L"odd")), (std::vector<BehaviorText>{{0, L"1", L"1", L""}}));
  EXPECT_FALSE(scope.Root().GetConfigControlActions().HasAction(L"missing"));
  // The result is 1 for found and 0 for not found, not a position: the link "x" gives 1 as well.
  EXPECT_EQ(scope.Root().FindConfigControlAction(L"gate"), 1);
  EXPECT_EQ(scope.Root().FindConfigControlAction(L"missing"), 0);
  EXPECT_EQ(x->GetBehaviors().GetInfoAt(1)->GetClassName(),
            L"ConfigControlActionBehavior" +
                std::to_wstring(x->GetBehaviors().GetInfoAt(1)->GetBlockObject()->GetID()));
}

TEST(HWConfigControlAction, AnEventRunsTheStatementOfItsFirstHoldingBehaviour) {
  ActionScope scope;
  ASSERT_TRUE(scope.imported);
  THWConfigControlAction* x = scope.Action(L"X");
  // Declared after the scope and so destroyed before it: the control's destructor can still call
  // Detach on an action that the database holds.
  FakeControl control(L"X");
  // Without a control nothing fires.
  EXPECT_FALSE(x->Fire(2));
  std::int32_t index = -1;
  EXPECT_TRUE(x->FindBehavior(2, index));
  EXPECT_EQ(index, 1);  // counted over every behaviour, not over those of the event
  x->Attach(&control);
  EXPECT_EQ(control.action, x);
  // Event 2 picks the behaviour at index 1, whose statement "$CONTROL.TAG : 7" writes 7 to Tag.
  EXPECT_TRUE(x->Fire(2));
  EXPECT_EQ(control.component.GetIntegerProperty(L"Tag"), 7);
  // CASELECT is a known event, but no behaviour of this action answers it.
  EXPECT_FALSE(x->Fire(3));

  // $CONTROL. conditions read the control; the others read the context.
  THWConfigControlAction* gate = scope.Action(L"GATE");
  gate->Attach(&control);
  gate->SetContext(scope.ModeContext());
  // With value 0 the first condition holds and Tag becomes 1, although the second would hold too.
  // With value 4 the first fails, and the second holds because the context's ActiveFctBlockBits is
  // 1, so Tag becomes 2.
  const struct {
    std::int32_t value;
    std::int32_t tag;
  } cases[] = {{0, 1}, {4, 2}};
  for (const auto& c : cases) {
    control.SetValue(c.value);
    // Cleared so that a Tag left by an earlier statement cannot pass for this one's result.
    control.component.SetIntegerProperty(L"Tag", 0);
    EXPECT_TRUE(gate->Fire(1)) << c.value;
    EXPECT_EQ(control.component.GetIntegerProperty(L"Tag"), c.tag) << c.value;
  }
  // Without a context only the third behaviour holds: it writes 5 as "true" into a Boolean.
  gate->SetContext(nullptr);
  // Value is still 4 from the last case, so the first condition fails as well.
  EXPECT_TRUE(gate->FindBehavior(1, index));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(gate->DoAction(index));
  EXPECT_EQ(control.component.GetEnumerationProperty(L"Checked"), L"True");
  // A Boolean reads as the define of its value name; unknown and other kinds read -1.
  EXPECT_EQ(gate->GetControlValue(&control.component, L"$CONTROL.CHECKED"), 1);
  EXPECT_EQ(gate->GetControlValue(&control.component, L"Caption"), -1);
  EXPECT_EQ(gate->GetControlValue(&control.component, L"Missing"), -1);
  std::int32_t value = 3;
  // The result is 1 even for a property that does not exist, so it does not prove a write; reading
  // Value back does. It was 4 and is now 3, and the prefix before the dot need not be CONTROL.
  EXPECT_EQ(gate->SetControlValue(L"Missing", value), 1);
  EXPECT_EQ(gate->SetControlValue(L"$X.Value", value), 1);
  EXPECT_EQ(control.GetValue(), 3);
  // An index past the three behaviours is refused.
  EXPECT_FALSE(gate->DoAction(99));
  gate->Detach();
}

TEST(HWConfigControlAction, KeywordListsNamePartTypesByTheirPartsAndOtherTermsByTheirText) {
  ActionScope scope;
  ASSERT_TRUE(scope.imported);
  THWConfigControlAction* x = scope.Action(L"X");
  Bo_ns::TObjectsList list;
  // An old entry shows that filling replaces the list's content instead of adding to it.
  list.Add(Bo_ns::TListObject(9, L"old"));
  EXPECT_EQ(x->FillListFromKeyword(L"Boxes", &list), 3);
  EXPECT_EQ(QrbTest::Captions(list),
            (std::vector<std::wstring>{L"Stagebox", L"Fader", scope.db->GetText(L"NOPE")}));
  EXPECT_EQ(list.GetItemConst(0).GetValue(), 20);
  EXPECT_EQ(list.GetItemConst(1).GetValue(), 21);
  // A term without a define gets the value that marks an undefined constant, and its caption is
  // the text looked up for it.
  EXPECT_EQ(list.GetItemConst(2).GetValue(), 0x7FFFFFFF);
  // An empty keyword still empties the list, while a missing list below is accepted and gives 0.
  EXPECT_EQ(x->FillListFromKeyword(L"", &list), 0);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(x->FillListFromKeyword(L"Boxes", nullptr), 0);

  // An event's data source needs a context in which its condition holds.
  list.Add(Bo_ns::TListObject(9, L"kept"));
  // Without a context the call returns before it touches the list, so "kept" survives.
  EXPECT_EQ(x->FillListForEvent(4, &list, nullptr), 0);
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_EQ(x->FillListForEvent(4, &list, scope.ModeContext()), 3);
  // The behaviour for event 2 has a statement but no data source, so there is nothing to list.
  EXPECT_EQ(x->FillListForEvent(2, &list, scope.ModeContext()), 0);
  EXPECT_EQ(x->GetDataSource(), L"BOXES");
  EXPECT_EQ(scope.Action(L"ODD")->GetDataSource(), L"");
}

TEST(HWConfigControlAction, TheDatabaseLinksControlsFillsThemAndForgetsWhatWent) {
  ActionScope scope;
  ASSERT_TRUE(scope.imported);
  // Both spellings lead to the same action, which the two controls then compete for.
  FakeControl first(L"x");
  FakeControl second(L"X");
  FakeControl lost(L"NOWHERE");
  EXPECT_FALSE(scope.db->LinkConfigControl(&lost, nullptr));
  EXPECT_EQ(scope.db->FindConfigControlAction(&lost), 0);
  EXPECT_EQ(scope.db->FindConfigControlAction(&first), 1);
  EXPECT_TRUE(scope.db->LinkConfigControl(&first, scope.ModeContext()));
  THWConfigControlAction* x = scope.Action(L"X");
  EXPECT_EQ(x->GetControl(), &first);
  EXPECT_EQ(x->GetContext(), scope.ModeContext());
  // Linking stored the mode as context, so the CAINIT data source can be listed.
  first.GetConfigValue();
  EXPECT_EQ(first.items,
            (std::vector<std::wstring>{L"Stagebox", L"Fader", scope.db->GetText(L"NOPE")}));
  // A second control takes the action over; the first lets go of it.
  EXPECT_TRUE(scope.db->LinkConfigControl(&second, nullptr));
  EXPECT_EQ(first.action, nullptr);
  EXPECT_EQ(first.released, 1);
  EXPECT_EQ(x->GetControl(), &second);
  // Detaching forgets the context too.
  x->SetContext(scope.ModeContext());
  second.ReleaseConfigObject();
  EXPECT_EQ(x->GetControl(), nullptr);
  EXPECT_EQ(x->GetContext(), nullptr);
  EXPECT_FALSE(x->Fire(2));

  Bo_ns::TObjectsList list;
  EXPECT_EQ(scope.db->RunConfigControlAction(L"NOWHERE", 4, &list, nullptr), 0);
  // This gives 1 for success, not the number of entries, and works although no control is attached
  // any more.
  EXPECT_EQ(scope.db->RunConfigControlAction(L"x", 4, &list, scope.ModeContext()), 1);
  EXPECT_EQ(list.Count(), 3u);
}

TEST(HWConfigControlAction, AContextThatWentIsNoContext) {
  ActionScope scope;
  ASSERT_TRUE(scope.imported);
  THWConfigControlAction* x = scope.Action(L"X");
  auto part = std::make_unique<THWPartInfo>(nullptr);
  // The action does not keep its context alive: once the part is destroyed, GetContext gives null
  // instead of a dangling pointer.
  x->SetContext(part->GetInfoObject());
  EXPECT_EQ(x->GetContext(), part->GetInfoObject());
  part.reset();
  EXPECT_EQ(x->GetContext(), nullptr);
  EXPECT_EQ(x->GetDataSource(), L"BOXES");  // its condition "1" needs no context
}

TEST(HWConfigControlAction, ActionsComeBackEqualFromEveryBinaryFormat) {
  ActionScope scope;
  ASSERT_TRUE(scope.imported);
  THWConfigControlAction* gate = scope.Action(L"GATE");
  for (QrbTest::BinaryFormat format : QrbTest::kBinaryFormats) {
    SCOPED_TRACE(QrbTest::FormatName(format));
    const std::vector<std::uint8_t> bytes = QrbTest::WriteBlock(format, *gate);
    ASSERT_FALSE(bytes.empty());
    THWConfigControlAction copy(nullptr);
    ASSERT_TRUE(QrbTest::ReadBlock(format, bytes, copy));
    EXPECT_EQ(copy.GetActionLinkName(), L"GATE");
    // GATE has three behaviours with different conditions, so a lost or reordered one would show
    // here.
    EXPECT_EQ(Behaviors(&copy), Behaviors(gate));
    // Without the children only the link name is stored.
    THWConfigControlAction bare(nullptr);
    // Writing and reading both get the flag, so that the reader expects the shorter block.
    ASSERT_TRUE(QrbTest::ReadBlock(
        format, QrbTest::WriteBlock(format, *gate, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN), bare,
        Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN));
    EXPECT_EQ(bare.GetActionLinkName(), L"GATE");
    EXPECT_EQ(bare.GetBehaviors().Size(), 0u);
  }
}
