// The start-up registrations of the project controls and the logic node class, the node data
// of the browser trees, the string-list fill and the link icon.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <memory>
#include <string>
#include <typeinfo>

#include "Components/Controls/QRBObjectEditor/MPLogicTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBMpCtrls/GuiUpdate.h"
#include "Components/QRBMPControls/QRBMpCtrls/LinkIcon.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Panel/PotID.h"

namespace {

using Mp_ctrls::TCtrlHWPartData;

std::wstring TypeName(const std::type_info& type) {
  Bo_ns::TQRBPropertyInfoTypesEx* description = Qrbobjedit::FindParamType(type);
  return description ? description->GetName() : L"<none>";
}

TEST(MpCtrlsRegistration, TheStepRegistersTheClassesAndTheIDParameterTypesOnceAndKeepsTheFirstDescriptions) {
  // Before the step only what this program registered itself is known.
  EXPECT_EQ(Qrbobjedit::FindParamType(typeid(const Mpd_ns::TLogicID*)), nullptr);
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  // This holds as long as nothing earlier in the process has registered the class. Later tests
  // here call RegisterMpCtrlsClasses themselves, so this test has to stay ahead of them; gtest
  // runs the tests of one suite in the order they are defined unless shuffling is turned on.
  EXPECT_FALSE(broker->IsRegistered(&Mp_ctrls::CLSID_TCtrlHWPartData));
  Mp_ctrls::RegisterMpCtrlsClasses();
  // The pointer is kept so that the lookup after the second call can be compared with it: a
  // registration that replaced the description would give the same name at another address.
  Bo_ns::TQRBPropertyInfoTypesEx* logic = Qrbobjedit::FindParamType(typeid(const Mpd_ns::TLogicID*));
  ASSERT_NE(logic, nullptr);
  EXPECT_NO_THROW(Mp_ctrls::RegisterMpCtrlsClasses()) << "a second call registers nothing";
  EXPECT_EQ(Qrbobjedit::FindParamType(typeid(const Mpd_ns::TLogicID*)), logic);
  // typeid ignores a top-level const but not one on the pointed-to type, so IQRBClass* and const
  // IQRBClass* are two separate keys. Both have to be found although they share one name.
  struct Row {
    const std::type_info* type;
    const wchar_t* name;
  } rows[] = {{&typeid(Bo_ns::IQRBClass*), L"QRBClassPtr"},
              {&typeid(const Bo_ns::IQRBClass*), L"QRBClassPtr"},
              {&typeid(unsigned char), L"Byte"},
              {&typeid(bool), L"Bool"},
              {&typeid(int), L"Int"},
              {&typeid(double), L"Double"},
              {&typeid(const wchar_t*), L"String"},
              {&typeid(Bo_ns::IUID*), L"UID"},
              {&typeid(const Mpd_ns::TLogicID*), L"LogicIDPtr"},
              {&typeid(const Mpd_ns::TAudioID*), L"AudioIDPtr"},
              {&typeid(const Mpd_ns::TPotID*), L"PotIDPtr"}};
  // Descriptions keep their names in upper case.
  for (const Row& row : rows) EXPECT_EQ(TypeName(*row.type), Platform::ToUpper(row.name)) << row.name;

  // Each row pairs a class ID with a check of the dynamic type. The lambdas capture nothing, which
  // lets them convert to the plain function pointer.
  struct Class {
    const Bo_ns::TQRBClassID* id;
    bool (*is)(Bo_ns::IQRBClass*);
  } classes[] = {
      {&Mp_ctrls::CLSID_TCtrlHWPartData, [](Bo_ns::IQRBClass* c) { return dynamic_cast<TCtrlHWPartData*>(c) != nullptr; }},
      {&Mp_ctrls::CLSID_TCtrlIOUnitBrowseData,
       [](Bo_ns::IQRBClass* c) { return dynamic_cast<Mp_ctrls::TCtrlIOUnitBrowseData*>(c) != nullptr; }},
      {&Mp_ctrls::CLSID_TCtrlPortNodeData,
       [](Bo_ns::IQRBClass* c) { return dynamic_cast<Mp_ctrls::TCtrlPortNodeData*>(c) != nullptr; }},
  };
  for (const Class& c : classes) {
    SCOPED_TRACE(c.id->ToString());
    Bo_ns::TQRBClassInfo* info = nullptr;
    // The test owns what Create returns, so the object goes straight into a unique_ptr and is
    // freed even when an assertion below leaves the test.
    std::unique_ptr<Bo_ns::IQRBClass> made(broker->Create(c.id, nullptr, info, false));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(c.is(made.get()));
    EXPECT_EQ(*made->GetClassInfo()->GetClassID(), *c.id);
  }
}

TEST(MpCtrlsRegistration, TheLogicNodeClassIsRegisteredOnceAndMakesItsNodes) {
  Qrbobjedit::RegisterMPLogicTypes();
  EXPECT_NO_THROW(Qrbobjedit::RegisterMPLogicTypes());
  Bo_ns::TQRBClassInfo* info = nullptr;
  std::unique_ptr<Bo_ns::IQRBClass> made(
      Bo_ns::GetQRBClassBroker()->Create(&Qrbobjedit::CLSID_TFlexKeyPosButtonInfoNode, nullptr, info, false));
  auto* node = dynamic_cast<Qrbobjedit::TFlexKeyPosButtonInfoNode*>(made.get());
  ASSERT_NE(node, nullptr);
  // A node made by class ID has no source yet.
  EXPECT_EQ(node->GetReference(), nullptr);
  EXPECT_EQ(node->GetSource(), nullptr);
  EXPECT_EQ(node->GetName(), L"<NO Prop.Data>");
}

TEST(MpCtrlsRegistration, PartNodesAreTheSameByTreeAndNameWithoutPartElseByPartValueAndStatus) {
  Mp_ctrls::RegisterMpCtrlsClasses();
  // The two addresses serve purely as distinct identities. There is no object behind them, so the
  // code reached from this test may compare and copy partDef but must not follow it.
  auto* partA = reinterpret_cast<Hwinfo_ns::IHWPartInfo*>(0x1000);
  auto* partB = reinterpret_cast<Hwinfo_ns::IHWPartInfo*>(0x2000);
  auto node = [](std::uint32_t tree, const wchar_t* name, Hwinfo_ns::IHWPartInfo* part, std::uint32_t value,
                 std::uint32_t status, const wchar_t* caption) {
    auto made = std::make_unique<TCtrlHWPartData>(nullptr);
    made->treeKey = tree;
    made->name = name;
    made->partDef = part;
    made->partValue = value;
    made->itemStatus = status;
    made->caption = caption;
    return made;
  };
  auto base = node(1, L"Fader", partA, 7, 2, L"Fader module");
  // Each case is compared with base. The first five carry a part, and one changed field among
  // tree, part, value and status is enough to differ. The last three have none, which switches the
  // comparison to the name: with value 0 against 7 and status 0 against 2, the same tree and the
  // name Fader still count as the same, while fader in lower case does not.
  struct Case {
    const char* name;
    std::unique_ptr<TCtrlHWPartData> other;
    bool same;
  } cases[] = {
      {"same part, value and status, another caption", node(1, L"Other", partA, 7, 2, L"Something else"), true},
      {"another tree", node(2, L"Fader", partA, 7, 2, L"Fader module"), false},
      {"another part", node(1, L"Fader", partB, 7, 2, L"Fader module"), false},
      {"another value", node(1, L"Fader", partA, 8, 2, L"Fader module"), false},
      {"another status", node(1, L"Fader", partA, 7, 3, L"Fader module"), false},
      {"no part, same name", node(1, L"Fader", nullptr, 0, 0, L"x"), true},
      {"no part, name in another case", node(1, L"fader", nullptr, 0, 0, L"x"), false},
      {"no part, another tree", node(2, L"Fader", nullptr, 0, 0, L"x"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(base->IsSameObject(c.other.get()), c.same) << c.name;
  // A clone made through the broker keeps every field; a caption is not set from outside.
  std::unique_ptr<Bo_ns::IQRBClass> clone(base->Clone());
  auto* copy = dynamic_cast<TCtrlHWPartData*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->caption, L"Fader module");
  EXPECT_EQ(copy->partDef, partA);
  EXPECT_EQ(copy->itemStatus, 2u);
  EXPECT_TRUE(copy->IsSameObject(base.get()));
  EXPECT_FALSE(copy->SetLabel(L"renamed"));
  EXPECT_EQ(copy->GetName(), L"Fader module");
}

TEST(MpCtrlsRegistration, AUnitBrowseNodeCopiesItsIdentAndFields) {
  Mp_ctrls::RegisterMpCtrlsClasses();
  Mp_ctrls::TCtrlIOUnitBrowseData data(nullptr);
  data.SetUnit(4);
  data.SetDevice(2);
  // Index 9 is filled so that a copy that stops short of the tenth text is noticed.
  data.texts[9] = L"last";
  data.word2 = 77;
  data.flag = true;
  std::unique_ptr<Bo_ns::IQRBClass> clone(data.Clone());
  auto* copy = dynamic_cast<Mp_ctrls::TCtrlIOUnitBrowseData*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetUnit(), 4);
  EXPECT_EQ(copy->GetDevice(), 2);
  EXPECT_EQ(copy->texts[9], L"last");
  EXPECT_EQ(copy->word2, 77u);
  EXPECT_TRUE(copy->flag);
  EXPECT_EQ(copy->GetModelObject(), nullptr);
  EXPECT_FALSE(copy->CanBeTagged()) << "without a model object nothing is tagged";
}

TEST(MpCtrlsRegistration, StringListsTakeTheLeadingCaptionAndTheEntriesWithTheBaseValue) {
  Bo_ns::TObjectsList list;
  list.Add(Bo_ns::TListObject(1, L"First"));
  list.Add(Bo_ns::TListObject(5, L"Second"));
  Bo_ns::TObjectsList empty;
  // The base value 100 is added to the entry's own number, so 1 and 5 become 101 and 105. The
  // object -1 of the leading caption is passed in ready-made and stays free of the base.
  struct Case {
    const char* name;
    const Bo_ns::TObjectsList* list;
    const wchar_t* leading;
    QStringList texts;
    QList<int> objects;
  } cases[] = {
      {"leading caption", &list, L"(none)", {"(none)", "First", "Second"}, {-1, 101, 105}},
      {"no leading caption", &list, L"", {"First", "Second"}, {101, 105}},
      {"empty list", &empty, L"(none)", {"(none)"}, {-1}},
      {"nothing", &empty, L"", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QComboBox combo;
    // The old item proves that filling replaces the content: if it were kept, the first case would
    // read four texts instead of three.
    combo.addItem(QStringLiteral("old"));
    QListWidget listBox;
    Mp_ctrls::FillStringsFromList(&combo, *c.list, 100, c.leading, -1);
    Mp_ctrls::FillStringsFromList(&listBox, *c.list, 100, c.leading, -1);
    QStringList comboTexts, listTexts;
    QList<int> comboObjects, listObjects;
    for (int i = 0; i < combo.count(); ++i) {
      comboTexts << combo.itemText(i);
      // itemData reads Qt::UserRole by default, the same role the list box is asked for below.
      // Missing data would turn into 0, which none of the expected values is.
      comboObjects << combo.itemData(i).toInt();
    }
    for (int i = 0; i < listBox.count(); ++i) {
      listTexts << listBox.item(i)->text();
      listObjects << listBox.item(i)->data(Qt::UserRole).toInt();
    }
    EXPECT_EQ(comboTexts, c.texts);
    EXPECT_EQ(comboObjects, c.objects);
    EXPECT_EQ(listTexts, c.texts);
    EXPECT_EQ(listObjects, c.objects);
    // A fill that switches repainting off while it works has to switch it on again, also when the
    // list is empty.
    EXPECT_TRUE(combo.updatesEnabled());
  }
}

TEST(MpCtrlsRegistration, TheLinkIconIsA16PixelIconWithATransparentBackground) {
  EXPECT_FALSE(Mp_ctrls::LoadLinkIcon(nullptr));
  QIcon icon;
  ASSERT_TRUE(Mp_ctrls::LoadLinkIcon(&icon));
  ASSERT_FALSE(icon.isNull());
  const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  // QIcon may hand out a smaller pixmap than requested, so the size is asserted before pixels at
  // fixed positions are read.
  ASSERT_EQ(image.size(), QSize(16, 16));
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner is transparent";
  EXPECT_EQ(qAlpha(image.pixel(3, 4)), 255) << "the link is drawn";
  EXPECT_EQ(image.pixelColor(3, 4), QColor(0x10, 0x30, 0x80));
}

}  // namespace
