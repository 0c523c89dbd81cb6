// The property editors on the real classes: the factory's registry, the control options and
// margins a definition gives, the layout of an editor tree by alignment codes, activation and
// visibility, and the trees an editor container builds from GUI definitions for one and for
// two selected objects of different classes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "EditorFixtures.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/QRBEditGroup.h"
#include "Mixplan/QRBEditSimple.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/QRBEditorGUIFrame.h"
#include "Platform/Text.h"
#include "QRBData/ObjectRegistry.h"

using namespace Qrbobjedit;

namespace {

// Each test calls this first, so a test can run alone or in any order. Repeated calls in one
// process are harmless: the registry refuses an ID or alias it already has and its counts stay the
// same.
void RegisterEditors() {
  // Text properties take their value class from the class broker.
  Bo_ns::InitQRBData();
  RegisterBasicEditors();
  RegisterProjectEditors();
}

// An editor of a fixed size, for the layout cases.
class TSizedEditor : public TQRBEditorBase {
 public:
  // The first three constructor arguments are null and the property name is empty, so the layout
  // depends on nothing but the size and the alignment code given here.
  TSizedEditor(std::int32_t width, std::int32_t height, std::int8_t align)
      : TQRBEditorBase(nullptr, nullptr, nullptr, L""), w(width), h(height) {
    SetAlign(align);
  }
  // These overrides only count, so a test can tell whether a call on the editor got as far as its
  // own update or emptying code.
  void DoUpdate() override { ++updates; }
  void DoUpdateEmpty() override { ++empties; }
  void ApplyDefaultSize() override { SetSize(w, h); }
  std::int32_t w, h;
  int updates = 0, empties = 0;
};

TEST(MixplanEditorFactory, AliasesAreCaseFreeTypeNamesAreNoAliasesAndTheFirstEntryStays) {
  RegisterEditors();
  // The counts are taken after the first registration and serve as the reference for the repeated
  // registration near the end of the test.
  const std::size_t editors = GetRegisteredEditorCount();
  const std::size_t aliases = GetRegisteredAliasCount();
  EXPECT_GE(editors, 2u);
  EXPECT_EQ(editors, aliases);
  // One lookup by alias and the type name of the editor that must result. An empty type name
  // stands for a null result from CreateEditor.
  struct Row {
    const wchar_t* alias;
    const char* made;  // "" for none
  };
  // "ED_SimpleRO" is a type name and the alias for it is "StringRO", so looking up the type name
  // must find nothing. The three spellings of StringRO must lead to one type.
  const Row rows[] = {
      {L"StringRO", "ED_SimpleRO"}, {L"stringro", "ED_SimpleRO"}, {L"STRINGRO", "ED_SimpleRO"},
      {L"EDGroup", "ED_Group"},     {L"ED_SimpleRO", ""},          {L"CheckBox", "ED_CheckBox"},
      {L"TimeStr", "ED_TimeStr"},   {L"NoSuchEditor", ""},
      {L"", ""},
  };
  for (const Row& row : rows) {
    std::unique_ptr<TQRBEditorBase> editor(CreateEditor(row.alias, nullptr, nullptr, nullptr, L"Name"));
    // A null editor becomes an empty string here, so rows with and without a result go through one
    // comparison and a failed lookup is never dereferenced.
    const std::string made = editor ? Platform::ToUtf8(editor->GetFactoryInfo()->typeName) : "";
    EXPECT_EQ(made, row.made) << Platform::ToUtf8(row.alias);
  }
  // The factory makes the plain group.
  std::unique_ptr<TQRBEditorBase> group(CreateEditor(L"edgroup", nullptr, nullptr, nullptr, L""));
  ASSERT_NE(dynamic_cast<TQRBEdit_EDGroup*>(group.get()), nullptr);
  EXPECT_EQ(dynamic_cast<TQRBEdit_EDGroup*>(group.get())->GetKind(), kGroupPlain);
  // A second registration of an ID or an alias keeps the first.
  EXPECT_FALSE(RegisterEditor(EDID_SimpleRO, TFactoryInfo(nullptr, nullptr, L"Other")));
  // The alias differs from the registered "StringRO" by case alone and still collides with it.
  // Were it accepted, StringRO would make a group, which the cast on the editor made afterwards
  // would show.
  EXPECT_FALSE(RegisterEditorAlias(L"stringRO", EDID_EDGroup));
  EXPECT_EQ(GetEditorFactoryInfo(EDID_SimpleRO)->typeName, L"ED_SimpleRO");
  std::unique_ptr<TQRBEditorBase> again(CreateEditor(L"StringRO", nullptr, nullptr, nullptr, L""));
  EXPECT_NE(dynamic_cast<TQRBEdit_Simple*>(again.get()), nullptr);
  RegisterEditors();
  EXPECT_EQ(GetRegisteredEditorCount(), editors);
  // An unknown ID answers the empty entry.
  TFactoryInfo* none = GetEditorFactoryInfo(Platform::Guid::FromString(L"{00000000-0000-0000-0000-000000000001}"));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->typeName, L"ED_NULL");
  EXPECT_EQ(none->create, nullptr);
  // The read-only editor's documentation is data of the type.
  const TQRBClassDocInfo* doc = GetEditorFactoryInfo(EDID_SimpleRO)->describe();
  EXPECT_EQ(doc->name, L"StringRO");
  // An assertion that ends the test, because the lines below index into the children.
  ASSERT_EQ(doc->childCount, 6);
  EXPECT_EQ(doc->children[0].name, L"data");
  EXPECT_EQ(doc->children[0].children[0].name, L"String");
}

TEST(MixplanControlOptions, OptionsMarginsAndAlignComeFromTheDefinition) {
  RegisterEditors();
  // The values expected after one definition is applied. pick 0xFFFFFFFF and labelSize -1 are what
  // the options read when the text doesn't set them; alignment is 0 for left, 1 for right and 2
  // for centre.
  struct Row {
    const char* what;
    const wchar_t* options;
    const wchar_t* margins;
    std::int8_t align;
    std::uint32_t pick;
    std::int32_t labelSize;
    const wchar_t* labelAlign;
    std::int32_t alignment;
    std::int32_t m[4];
  };
  // Options are "$name:value" pairs parted by semicolons. Margins are up to four numbers parted by
  // commas: " 1, 2 ,word" gives 1, 2, 0, 0, because spaces are ignored and a word counts as 0;
  // "1,2,3,4,5" gives 1, 2, 3, 4, because the fifth is dropped; "5,6" leaves the last two at 0.
  const Row rows[] = {
      {"no options: the declared defaults", L"", L"", 1, 0xFFFFFFFF, -1, L"jfLeft", 0, {0, 0, 0, 0}},
      {"assignments set options", L"$LabelSize:80;$PickProperty:7", L"5,6", 3, 7, 80, L"jfLeft", 0, {5, 6, 0, 0}},
      {"label alignment right", L"$LabelAlign:jfRight", L" 1, 2 ,word", 5, 0xFFFFFFFF, -1, L"jfRight", 1, {1, 2, 0, 0}},
      {"label alignment centre", L"$LabelAlign:jfCenter", L"1,2,3,4,5", 0, 0xFFFFFFFF, -1, L"jfCenter", 2, {1, 2, 3, 4}},
      {"an unknown alignment is left", L"$LabelAlign:middle", L"x", 1, 0xFFFFFFFF, -1, L"middle", 0, {0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    // Declared before the editor and therefore destroyed after it, so the pointer handed to
    // SetDefinition stays valid for the editor's whole life.
    Hwinfo_ns::TXMLGUIControlDef definition(nullptr);
    definition.SetPropertyText(L"Options", row.options);
    definition.SetPropertyText(L"Margins", row.margins);
    definition.SetPropertyInt8(L"Align", row.align);
    TQRBEdit_Simple editor(nullptr, nullptr, nullptr, L"Name");
    editor.SetDefinition(&definition);
    TControlOptions* options = editor.GetControlOptions();
    EXPECT_EQ(options->GetPropertyUInt32(L"PickProperty"), row.pick) << row.what;
    EXPECT_EQ(options->GetPropertyInt32(L"LabelSize"), row.labelSize) << row.what;
    // The option keeps its text as written, even "middle", which is no known alignment. The
    // fallback to left happens in GetLabelAlignment and does not change the stored option.
    EXPECT_EQ(options->GetPropertyText(L"LabelAlign", nullptr, L""), row.labelAlign) << row.what;
    EXPECT_EQ(options->GetPropertyUInt8(L"ForceVisible"), 0) << row.what;
    EXPECT_EQ(editor.GetLabelAlignment(), row.alignment) << row.what;
    EXPECT_EQ(editor.GetAlign(), row.align) << row.what;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(editor.GetMargins()[i], row.m[i]) << row.what << " margin " << i;
    // The number stays at 6 whether the text sets no option, one or two. An assignment thus
    // replaces the value of a declared option and does not add a second one.
    EXPECT_EQ(options->CountProperties(kCtrlOptionsGroup), 6u) << row.what;
  }
  // Without a definition nothing is declared.
  TQRBEdit_Simple bare(nullptr, nullptr, nullptr, L"Name");
  EXPECT_TRUE(bare.GetControlOptions()->IsEmpty());
  EXPECT_EQ(bare.GetUniqueID(), kNoDefinitionUniqueID);
}

TEST(MixplanEditorLayout, CodesOneThreeAndFiveWithInactiveNeighboursAndMargins) {
  RegisterEditors();
  // Input for one child in the order of adding. The alignment codes used are 1 for stacked from
  // the top, 3 for side by side from the left and 5 for client-aligned.
  struct Child {
    std::int32_t w, h;
    std::int8_t align;
    bool active;
    const wchar_t* margins;
  };
  struct Row {
    const char* what;
    std::vector<Child> children;
    // Base and full rectangles (left, top, right, bottom) of every active child in list order.
    std::vector<TEditorRect> base;
    std::vector<TEditorRect> full;
    std::int32_t rootHeight;
  };
  // In the left-aligned row the root's height is 22 + 22 + 30 = 74. The two children with code 3
  // share the top 22 and stand at 0 to 100 and 100 to 220. The base pass ends them at 22 + 22 = 44
  // and 22 + 30 = 52; the full pass stretches both down to 74. In the margins row the heights grow
  // to 22 + 6 = 28 and 22 + 4 = 26, which makes 54.
  const Row rows[] = {
      {"three stacked below each other",
       {{400, 22, 1, true, L""}, {300, 30, 1, true, L""}, {400, 22, 1, true, L""}},
       {{0, 0, 400, 22}, {0, 22, 300, 52}, {0, 52, 400, 74}},
       {{0, 0, 400, 22}, {0, 22, 400, 52}, {0, 52, 400, 74}},
       74},
      {"an inactive one between leaves no gap",
       {{400, 22, 1, true, L""}, {400, 50, 1, false, L""}, {400, 22, 1, true, L""}},
       {{0, 0, 400, 22}, {0, 22, 400, 44}},
       {{0, 0, 400, 22}, {0, 22, 400, 44}},
       44},
      // The root's height is the sum of its active children's, so a row's full pass reaches
      // to that sum.
      {"left-aligned in a row under a top-aligned one",
       {{400, 22, 1, true, L""}, {100, 22, 3, true, L""}, {120, 30, 3, true, L""}},
       {{0, 0, 400, 22}, {0, 22, 100, 44}, {100, 22, 220, 52}},
       {{0, 0, 400, 22}, {0, 22, 100, 74}, {100, 22, 220, 74}},
       74},
      {"client-aligned takes the code of the active one before it once sorted",
       {{150, 22, 5, true, L""}, {100, 40, 1, false, L""}, {100, 22, 3, true, L""}},
       // Sorted by code: the left-aligned one comes before the client-aligned one.
       {{0, 0, 100, 22}, {100, 0, 250, 22}},
       {{0, 0, 100, 44}, {100, 0, 250, 44}},
       44},
      {"a client-aligned child alone keeps its code and its place",
       {{150, 22, 5, true, L""}, {100, 40, 1, false, L""}},
       {{0, 0, 150, 22}},
       {{0, 0, 150, 22}},
       22},
      {"margins are outside the rectangle",
       {{400, 22, 1, true, L"5,6"}, {400, 22, 1, true, L"0,0,0,4"}},
       {{0, 0, 400, 28}, {0, 28, 400, 54}},
       {{0, 0, 400, 28}, {0, 28, 405, 54}},
       54},
  };
  for (const Row& row : rows) {
    QWidget surface;
    TQRBEdit_EDGroup root(nullptr, &surface, nullptr, kGroupRoot);
    // Keeps the order of adding, which matches row.children. The root's own list is sorted by code
    // on activation, so its positions can't be used to index the row.
    std::vector<TSizedEditor*> children;
    // Held by pointer so that a definition keeps its address when the vector grows; the editors
    // were given that address.
    std::vector<std::unique_ptr<Hwinfo_ns::TXMLGUIControlDef>> definitions;
    for (const Child& c : row.children) {
      auto* child = new TSizedEditor(c.w, c.h, c.align);
      if (*c.margins) {
        definitions.push_back(std::make_unique<Hwinfo_ns::TXMLGUIControlDef>(nullptr));
        definitions.back()->SetPropertyText(L"Margins", c.margins);
        // SetDefinition takes the alignment code from the definition and replaces the one from the
        // constructor, so the code has to be repeated here.
        definitions.back()->SetPropertyInt8(L"Align", c.align);
        child->SetDefinition(definitions.back().get());
      }
      // From here on the child is in the root's hands; nothing in this test deletes it.
      root.AddChildEditor(child);
      children.push_back(child);
    }
    // The children are activated before the root, so that the root's first layout already knows
    // which of them take up space.
    for (std::size_t i = 0; i < children.size(); ++i)
      if (row.children[i].active) children[i]->SetActive(true);
    root.SetActive(true);
    // Drops any position already cached, so that the update works out each rectangle from the
    // start.
    root.ResetLayout();
    root.Update();
    std::vector<TEditorRect> full;
    // Read from the root's list and not from the local vector, because the expected rectangles are
    // in sorted order. In the row with codes 5, 1 and 3, the child 100 wide comes first and the
    // client-aligned one starts at 100.
    for (TQRBEditorBase* child : root.GetChildren())
      if (child->IsActive()) full.push_back(child->GetPosition());
    ASSERT_EQ(full.size(), row.full.size()) << row.what;
    for (std::size_t i = 0; i < full.size(); ++i) {
      EXPECT_EQ(full[i], row.full[i]) << row.what << " child " << i << ": " << full[i].left << ","
                                      << full[i].top << "," << full[i].right << "," << full[i].bottom;
    }
    EXPECT_EQ(root.CalcHeight(), row.rootHeight) << row.what;
    // The base pass alone, asked again after a reset, on every active child.
    root.ResetLayout();
    std::vector<TEditorRect> base;
    for (TQRBEditorBase* child : root.GetChildren())
      if (child->IsActive()) {
        child->SetupPosition(true);
        base.push_back(child->GetPosition());
      }
    ASSERT_EQ(base.size(), row.base.size()) << row.what;
    for (std::size_t i = 0; i < base.size(); ++i)
      EXPECT_EQ(base[i], row.base[i]) << row.what << " base child " << i << ": " << base[i].left << ","
                                      << base[i].top << "," << base[i].right << "," << base[i].bottom;
    // Cached: a second base pass changes nothing.
    TQRBEditorBase* firstActive = root.FindActiveSibling(0, true, 1);
    ASSERT_NE(firstActive, nullptr) << row.what;
    const TEditorRect before = firstActive->GetPosition();
    firstActive->SetupPosition(true);
    EXPECT_EQ(firstActive->GetPosition(), before) << row.what;
    EXPECT_TRUE(firstActive->GetLayoutFlags() & kEdBasePos) << row.what;
  }
}

TEST(MixplanEditorBase, UpdateActivationAndTheChildrenAskedFromTheLast) {
  RegisterEditors();
  QWidget surface;
  TQRBEdit_EDGroup root(nullptr, &surface, nullptr, kGroupRoot);
  auto* a = new TSizedEditor(100, 22, 1);
  auto* b = new TSizedEditor(100, 22, 1);
  root.AddChildEditor(a);
  root.AddChildEditor(b);
  // Inactive editors ignore updates and positions; deactivating an inactive one is no change.
  a->Update();
  // No flag may be set by this call: a position marked as cached while the editor is inactive
  // would be taken as valid after activation.
  a->SetupPosition(true);
  EXPECT_EQ(a->updates, 0);
  EXPECT_EQ(a->GetLayoutFlags(), 0u);
  // The return value tells whether the state changed. Without a change DoUpdateEmpty must not run,
  // which the counter after this line checks.
  EXPECT_FALSE(a->SetActive(false));
  EXPECT_EQ(a->empties, 0);
  // Same name: no change, no emptying.
  TQRBEdit_Simple simple(nullptr, &surface, nullptr, L"Name");
  // SetProperty answers whether the name changed, in the same way as SetActive does for the state.
  EXPECT_FALSE(simple.SetProperty(L"Name"));
  EXPECT_TRUE(simple.SetProperty(L"Other"));
  // A group becomes active only when a child is allowed; none of these has its property.
  Bo_ns::TObjectsList properties(nullptr, L"props");
  EXPECT_FALSE(root.ActivateIfAllowed(&properties));
  EXPECT_FALSE(root.IsActive());
  // The group without children cannot activate.
  TQRBEdit_EDGroup empty(nullptr, &surface, nullptr, kGroupBox);
  EXPECT_FALSE(empty.CanActivate());
  EXPECT_FALSE(empty.ActivateIfAllowed(&properties));
  // Activation sorts by code once, stably, and creates controls on the first update only.
  auto* c = new TSizedEditor(100, 22, 0);
  root.AddChildEditor(c);
  EXPECT_TRUE(root.SetActive(true));
  EXPECT_EQ(root.GetChildren().front(), c);
  EXPECT_EQ(root.GetChildren()[1], a);
  EXPECT_TRUE(root.GetLayoutFlags() & kEdSorted);
  EXPECT_TRUE(root.GetLayoutFlags() & kEdGUIInit);
  EXPECT_FALSE(root.GetLayoutFlags() & kEdChildPass);
  EXPECT_TRUE(root.SetActive(false));
  // Deactivation drops the sorting and the cached layout, so the next activation works them out
  // again. kEdGUIInit is not in this mask: the test says nothing about it here.
  EXPECT_EQ(root.GetLayoutFlags() & (kEdSorted | kEdBasePos | kEdFullPos | kEdDefaultSize), 0u);
  // Siblings: the nearest active one in the asked direction.
  a->SetActive(true);
  // The list is now c, a, b with a alone active. From index 0 upwards the search passes c and
  // finds a. From index 2 downwards it finds a when inactive ones are skipped, but b itself when
  // the second argument is false, so the start index counts too. Index 5 is past the end and gives
  // null.
  EXPECT_EQ(root.FindActiveSibling(0, true, 1), a);
  EXPECT_EQ(root.FindActiveSibling(2, true, -1), a);
  EXPECT_EQ(root.FindActiveSibling(2, false, -1), b);
  EXPECT_EQ(root.FindActiveSibling(5, true, 1), nullptr);
}

// Two classes whose frames share some "EDHash" values; A also has a group nothing fills.
void AddTwoClasses(QrbTest::TFixtureDefinitions& definitions) {
  // Each entry gives its ID, the ID of its parent (0 for the root), the editor alias, the
  // property, the label and the "EDHash" value. Editors of two classes are matched by that last
  // value: 200, 300 and 500 occur in both classes, 400 and 600 in CLASS_A alone.
  definitions.AddFrame(L"CLASS_A", kGenericGUIFrame,
                       {{1, 0, L"GroupBox", L"", L"Levels", 100},
                        {2, 1, L"StringRO", L"Gain", L"Gain", 200},
                        {3, 1, L"StringRO", L"Mode", L"Mode", 300},
                        {4, 0, L"StringRO", L"OnlyA", L"Only A", 400},
                        {5, 0, L"Fancy", L"Name", L"Name", 500},
                        {6, 0, L"Panel", L"", L"Nothing", 600}});
  // Mode has the shared value 300 but sits at the root here, while CLASS_A puts it into Levels.
  // This checks that a different parent does not keep two editors from being common.
  definitions.AddFrame(L"CLASS_B", kGenericGUIFrame,
                       {{1, 0, L"GroupBox", L"", L"Levels", 100},
                        {2, 1, L"StringRO", L"Gain", L"Gain", 200},
                        {3, 0, L"StringRO", L"Mode", L"Mode", 300},
                        {4, 0, L"Fancy", L"Name", L"Name", 500}});
}

// "type label (parent label) active" per editor of the tree, depth first, info editor left out.
void Describe(TQRBEditorBase* editor, TQRBEditorBase* info, std::vector<std::string>& out) {
  // The container adds its info editor to the tree it shows; it is left out so that the expected
  // lists hold just what the definitions ask for. Lines follow the order of the child lists, so a
  // change in sorting shows up as a difference.
  for (TQRBEditorBase* child : editor->GetChildren()) {
    if (child == info) continue;
    out.push_back(Platform::ToUtf8(child->GetFactoryInfo()->typeName + L" " + child->GetLabelText() +
                                   L" (" + editor->GetLabelText() + L")" +
                                   (child->IsActive() ? L" on" : L" off")));
    Describe(child, info, out);
  }
}

TEST(MixplanEditorContainer, TwoClassesShowOnlyTheirCommonEditorsAndTheSharedGroupOnce) {
  RegisterEditors();
  QrbTest::TFixtureProvider provider;
  AddTwoClasses(provider.definitions);
  QrbTest::TNamedXMLObject a(1, L"CLASS_A", {L"Gain", L"Mode", L"OnlyA", L"Name"});
  QrbTest::TNamedXMLObject b(2, L"CLASS_B", {L"Gain", L"Mode", L"Name"});
  // Only Gain gets a value, and only on the first object. Mode stays without one, so that its line
  // shows the text for an empty property.
  a.SetPropertyText(L"Gain", L"-6 dB");
  QrbTest::TListController controller;
  QWidget parent;
  // The name of the parent widget becomes part of the host frame's name, which is checked below as
  // "Frame_EDC_Props".
  parent.setObjectName(QStringLiteral("Props"));
  parent.resize(500, 400);
  // The provider, the controller and the parent are declared before the container and so outlive
  // it, as it works with their addresses.
  TQRBEditorContainer container(0x1120003, &parent, &controller, &provider);
  ASSERT_NE(container.GetHostFrame(), nullptr);
  EXPECT_EQ(container.GetHostFrame()->objectName().toStdString(), "Frame_EDC_Props");
  EXPECT_EQ(container.GetUpdateMask(), 0x427u);
  controller.Show({&a, &b});
  // The selection is made before the container is active. Activation must therefore pick up a
  // selection that already exists and not just react to later changes.
  controller.SelectAll();
  ASSERT_EQ(controller.GetSelectedCount(), 2u);
  container.GetHostFrame()->resize(480, 380);
  parent.show();
  EXPECT_TRUE(container.SetActive(true));
  TQRBEditorGUIFrame* frame = container.GetCurrentFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame, container.GetGenericFrame());
  ASSERT_NE(frame->GetRootEditor(), nullptr);
  std::vector<std::string> tree;
  Describe(frame->GetRootEditor(), container.GetInfoEditor(), tree);
  // "Fancy" is no registered alias, so a read-only line takes its place and names the class of the
  // first selected object. Mode appears under Levels, as in CLASS_A. Only A is missing, because
  // CLASS_B has no editor with the value 400.
  const std::vector<std::string> expected = {
      "ED_Group Levels (Property Root Group) on",
      "ED_SimpleRO Gain (Levels) on",
      "ED_SimpleRO Mode (Levels) on",
      "ED_SimpleRO EditorType-\"Fancy\" NOT found  for Type-\"CLASS_A\" property-\"Name\" (Property Root Group) on",
      // The frame of several objects keeps a group nothing fills; it stays inactive.
      "ED_Group Nothing (Property Root Group) off",
  };
  EXPECT_EQ(tree, expected);
  // The two groups are Levels and Nothing; the three editor infos match the common values 200, 300
  // and 500.
  EXPECT_EQ(frame->GetGroups().size(), 2u);
  EXPECT_EQ(frame->GetEditorInfos().size(), 3u);
  EXPECT_NE(frame->GetCommonDefKey(), 0u);
  // The shown line of the first selected object; the not-found line has no data source.
  auto* gain = dynamic_cast<TQRBEdit_Simple*>(frame->GetRootEditor()->GetChildren()[1]->GetChildren()[0]);
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(gain->BuildLine(), L"Gain\t-6 dB");
  auto* mode = dynamic_cast<TQRBEdit_Simple*>(frame->GetRootEditor()->GetChildren()[1]->GetChildren()[1]);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->BuildLine(), L"Mode\t<EMPTY \"Mode\">");
  EXPECT_EQ(mode->GetLabel()->text().toStdWString(), L"Mode\t<EMPTY \"Mode\">");
  // A reselection with the same classes keeps the tree.
  TQRBEdit_EDGroup* root = frame->GetRootEditor();
  controller.ClearSelection(true);
  controller.SelectAll();
  EXPECT_EQ(container.GetCurrentFrame(), frame);
  EXPECT_EQ(frame->GetRootEditor(), root);

  // One object of class A: its own frame with every editor, the empty panel removed.
  controller.ClearSelection(false);
  controller.Select(a.AsEO(), true);
  ASSERT_EQ(controller.GetSelectedCount(), 1u);
  TQRBEditorGUIFrame* single = container.GetCurrentFrame();
  ASSERT_NE(single, nullptr);
  EXPECT_NE(single, frame);
  tree.clear();
  Describe(single->GetRootEditor(), container.GetInfoEditor(), tree);
  // For a single object nothing has to be matched, so Only A appears. The panel without editors is
  // gone, which also takes the number of groups from 2 to 1.
  const std::vector<std::string> own = {
      "ED_Group Levels (Property Root Group) on",
      "ED_SimpleRO Gain (Levels) on",
      "ED_SimpleRO Mode (Levels) on",
      "ED_SimpleRO Only A (Property Root Group) on",
      "ED_SimpleRO EditorType-\"Fancy\" NOT found  for Type-\"CLASS_A\" property-\"Name\" (Property Root Group) on",
  };
  EXPECT_EQ(tree, own);
  EXPECT_EQ(single->GetGroups().size(), 1u);
  // Both frames still exist after the change; the one for several objects is merely deactivated.
  EXPECT_FALSE(frame->IsActivated());
  EXPECT_TRUE(single->IsActivated());
  EXPECT_TRUE(container.IsSameFrame());
}

TEST(MixplanEditorContainer, MessagesForNoSelectionNoElementsAndNoDefinitionName) {
  RegisterEditors();
  QrbTest::TFixtureProvider provider;
  AddTwoClasses(provider.definitions);
  // The info frame is built from a definition like any other. Its one line shows the property
  // STR_INFO_001, where the container puts its message. The label is empty, so the line is the
  // bare message without a label and tab.
  provider.definitions.AddFrame(kInfoClassName, kGenericGUIFrame,
                                {{1, 0, L"StringRO", L"STR_INFO_001", L"", 900}});
  QrbTest::TNamedXMLObject a(1, L"CLASS_A", {L"Gain"});
  QrbTest::TListController controller;
  QWidget parent;
  parent.resize(400, 300);
  TQRBEditorContainer container(0x1120003, &parent, &controller, &provider);
  parent.show();
  // Asks the container anew on each call, because the current frame changes between the steps. The
  // texts in angle brackets tell a missing info frame from a frame without an active line.
  auto infoLine = [&container]() -> std::wstring {
    TQRBEditorGUIFrame* frame = container.GetCurrentFrame();
    if (!frame || frame != container.GetInfoFrame() || !frame->GetRootEditor()) return L"<no info frame>";
    for (TQRBEditorBase* child : frame->GetRootEditor()->GetChildren())
      if (child != container.GetInfoEditor() && child->IsActive())
        if (auto* line = dynamic_cast<TQRBEdit_Simple*>(child)) return line->BuildLine();
    return L"<no line>";
  };
  struct Row {
    const char* what;
    std::vector<Mpd_ns::TMPXMLObject*> listed;
    std::uint32_t options;
    const wchar_t* line;
  };
  const Row rows[] = {
      {"elements, none selected", {&a}, 3, L"Please select an element"},
      {"no elements", {}, 3, L"Please add an element"},
      {"options 0: an empty update, no message", {&a}, 0, L"<no info frame>"},
  };
  for (const Row& row : rows) {
    container.SetActive(false);
    // SetInfoOption switches the given bits on or off and leaves the others alone. Both bits are
    // cleared first, or the row with options 0 would still have those of the row before it.
    container.SetInfoOption(3, false);
    container.SetInfoOption(row.options, true);
    controller.Show(row.listed);
    container.SetActive(true);
    controller.ClearSelection(true);
    EXPECT_EQ(controller.GetSelectedCount(), 0u) << row.what;
    EXPECT_EQ(infoLine(), row.line) << row.what;
  }
  // No definition name: the message in the info frame.
  container.SetInfoOption(3, true);
  container.SetGUIDefName(L"");
  EXPECT_EQ(infoLine(), L"Got no GUI definition for property edit.");
  // The same name in another case is no change.
  container.SetGUIDefName(L"generic_gui_frame");
  EXPECT_EQ(container.GetGUIDefName(), L"GENERIC_GUI_FRAME");
  const bool setUp = container.IsSetUp();
  container.SetGUIDefName(L"Generic_GUI_Frame");
  EXPECT_EQ(container.IsSetUp(), setUp);
  // Reasons outside the mask are ignored; after Clear the container comes back.
  container.OnUpdate(&controller, 3);
  container.OnUpdate(&controller, 0x10);
  // Clear deactivates the container and drops its frames, but the same container must build them
  // again when it is activated later.
  container.Clear();
  EXPECT_FALSE(container.IsActive());
  EXPECT_EQ(container.GetFrameCount(), 0u);
  controller.Show({&a});
  container.SetActive(true);
  controller.ClearSelection(true);
  EXPECT_EQ(infoLine(), L"Please select an element");
}

// A container inside another (the key editor's, a page control's) shows no frame that an
// enclosing container already shows for the same class and name: it would embed itself
// without end. Another frame name, or no enclosing container, is shown as usual.
TEST(MixplanEditorContainer, AnInnerContainerRefusesTheFrameItsEnclosingContainerShows) {
  RegisterEditors();
  QrbTest::TFixtureProvider provider;
  AddTwoClasses(provider.definitions);
  // A second frame for the same class under another name, so that the test can tell a refusal by
  // class alone from one by class and name.
  provider.definitions.AddFrame(L"CLASS_A", L"OTHER_FRAME", {{1, 0, L"StringRO", L"Gain", L"Gain", 700}});
  provider.definitions.AddFrame(kInfoClassName, kGenericGUIFrame,
                                {{1, 0, L"StringRO", L"STR_INFO_001", L"", 900}});
  QrbTest::TNamedXMLObject a(1, L"CLASS_A", {L"Gain", L"Mode", L"OnlyA", L"Name"});
  QrbTest::TListController controller;
  controller.Show({&a});
  controller.SelectByIndex(0);
  QWidget parent;
  parent.resize(400, 300);
  parent.show();
  TQRBEditorContainer outer(0x1120003, &parent, &controller, &provider);
  outer.SetActive(true);
  const std::uint32_t shown = provider.definitions.GetGUIFrameHash(L"CLASS_A", kGenericGUIFrame);
  // A key of 0 would mean that no frame was found, and the comparison with the outer container
  // could then hold without anything being shown.
  ASSERT_NE(shown, 0u);
  ASSERT_EQ(outer.GetCurrentKey(), shown);
  struct Row {
    const char* what;
    bool enclosed;
    const wchar_t* frameName;
    bool refused;
  };
  const Row rows[] = {
      {"the enclosing container's own frame", true, kGenericGUIFrame, true},
      {"another frame of the class", true, L"OTHER_FRAME", false},
      {"the same frame without an enclosing container", false, kGenericGUIFrame, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QWidget inside;
    TQRBEditorContainer inner(0x1120003, &inside, &controller, &provider);
    // Set before activation, since the frame is chosen then and the enclosing container has to be
    // known by that time.
    if (row.enclosed) inner.SetParentContainer(&outer);
    inner.SetGUIDefName(row.frameName);
    inner.SetActive(true);
    const std::uint32_t own = provider.definitions.GetGUIFrameHash(L"CLASS_A", row.frameName);
    if (row.refused) {
      // A refusal still shows something: the info frame, with the reason in the info object's
      // property. The cast gives access to that property.
      EXPECT_EQ(inner.GetCurrentFrame(), inner.GetInfoFrame());
      auto* info = dynamic_cast<Bo_ns::IQRBPropertyManager*>(inner.GetInfoObject());
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->GetPropertyText(L"STR_INFO_001", nullptr, L""), L"These properties are shown above.");
    } else {
      EXPECT_EQ(inner.GetCurrentKey(), own);
    }
    // The inner container is shut down while its widget and the outer container still exist, and
    // before the next row uses the same controller.
    inner.SetActive(false);
    inner.Clear();
  }
  EXPECT_EQ(outer.GetCurrentKey(), shown) << "the enclosing container keeps its frame";
}

// A group with "ShowHeader": a click on its grey bar hides its editors and the frame closes up
// under it; a second click shows them again.
TEST(MixplanEditorGroup, AClickOnTheHeaderClosesAndOpensTheGroup) {
  RegisterEditors();
  QrbTest::TFixtureProvider provider;
  provider.definitions.AddFrame(L"CLASS_H", kGenericGUIFrame,
                                {{1, 0, L"GroupBox", L"", L"Levels", 100, 1, L"$ShowHeader:1"},
                                 {2, 1, L"StringRO", L"Gain", L"Gain", 200},
                                 {3, 1, L"StringRO", L"Mode", L"Mode", 300},
                                 {4, 0, L"StringRO", L"Name", L"Name", 400}});
  QrbTest::TNamedXMLObject h(1, L"CLASS_H", {L"Gain", L"Mode", L"Name"});
  QrbTest::TListController controller;
  QWidget parent;
  parent.resize(500, 400);
  TQRBEditorContainer container(0x1120003, &parent, &controller, &provider);
  container.GetHostFrame()->resize(480, 380);
  controller.Show({&h});
  parent.show();
  EXPECT_TRUE(container.SetActive(true));
  // Here the object is selected after activation, so the frame has to come from the selection
  // change.
  controller.Select(h.AsEO(), true);
  TQRBEditorGUIFrame* frame = container.GetCurrentFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetRootEditor(), nullptr);
  TQRBEdit_EDGroup* group = nullptr;
  TQRBEditorBase* name = nullptr;
  for (TQRBEditorBase* child : frame->GetRootEditor()->GetChildren()) {
    if (auto* g = dynamic_cast<TQRBEdit_EDGroup*>(child)) group = g;
    else if (child->GetLabelText() == L"Name") name = child;
  }
  ASSERT_NE(group, nullptr);
  ASSERT_NE(name, nullptr);
  QWidget* header = group->GetHeader();
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->isVisible());
  EXPECT_EQ(header->height(), 15);
  EXPECT_TRUE(group->GetGroupPanel()->isVisible());
  // The open height is measured and not written as a number, so that the second click can be
  // checked for restoring exactly this height.
  const std::int32_t open = group->CalcHeight();
  EXPECT_GT(open, 15 + 25);
  // Name stands directly below the group, so its top shows whether the rest of the frame moves
  // with the group's height.
  EXPECT_EQ(name->GetTop(), group->GetTop() + open);

  struct Step {
    const char* what;
    bool collapsed;
  };
  // The order matters: each click toggles the state left by the one before. The header from before
  // the first click is used for both, so it must survive the new layout.
  for (const Step& step : {Step{"first click closes", true}, Step{"second click opens", false}}) {
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_EQ(group->IsCollapsed(), step.collapsed) << step.what;
    EXPECT_EQ(group->GetGroupPanel()->isVisible(), !step.collapsed) << step.what;
    EXPECT_TRUE(header->isVisible()) << step.what;
    const std::int32_t height = group->CalcHeight();
    // Closed, the group is as high as its header, 15, and Name moves up to 15 below the group's
    // top. Open, it returns to the height measured before.
    EXPECT_EQ(height, step.collapsed ? 15 : open) << step.what;
    EXPECT_EQ(name->GetTop(), group->GetTop() + height) << step.what;
    EXPECT_EQ(group->GetPanel()->height(), height) << step.what;
  }
}

}  // namespace
