// The property frame over the option words of a real AIO-8 of the built-in sample database, with
// properties made here: groups by name with the last caption, words grown to the highest index,
// rows only for check boxes and choices whose field fits its word, each user write only the
// field's bits and one undo step named by the property; filling writes nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/QRBComboBox.h"
#include "HWDB/XMLParser/Parts/HWProperty.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Mixplan/PropertyFrm.h"
#include "Mixplan/UnitOptionsFrm.h"
#include "MixplanTestSupport.h"
#include "QRBData/BVVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TPropertyFrm;

struct PFRField {
  const wchar_t* text;
  const wchar_t* group;
  const wchar_t* groupText;
  std::uint32_t type;
  std::uint32_t index;
  std::uint32_t offset;
  std::uint32_t size;
  const wchar_t* link;
};

std::unique_ptr<Hwinfo_ns::THWProperty> PFRProperty(const PFRField& field) {
  auto property = std::make_unique<Hwinfo_ns::THWProperty>(nullptr);
  property->SetPropertyText(L"PropText", field.text);
  property->SetPropertyText(L"GroupName", field.group);
  property->SetPropertyText(L"GroupText", field.groupText);
  property->SetPropertyText(L"LinkCaName", field.link);
  property->SetPropertyUInt32(L"Type", field.type);
  property->SetPropertyUInt32(L"DWIndex", field.index);
  property->SetPropertyUInt32(L"BitOfs", field.offset);
  property->SetPropertyUInt32(L"BitSize", field.size);
  return property;
}

// A check box at bit 5 and a choice of two bits at 8 (its items from the sample's rack
// positions, one of them 5, wider than the field) share "Inputs"; a whole word 3 (size 0), a
// field at 30 of size 4 and a property of another kind stand in "Extra".
const std::vector<PFRField> kPFRFields{
    {L"Bit five", L"Inputs", L"", 1, 0, 5, 1, L""},
    {L"Two bits", L"Inputs", L"Input options", 2, 0, 8, 2, L"CA_RACK_POSITION"},
    {L"Word three", L"Extra", L"Extra options", 1, 3, 0, 0, L""},
    {L"Beyond the word", L"Extra", L"", 1, 0, 30, 4, L""},
    {L"Other kind", L"Extra", L"", 7, 0, 12, 1, L""},
};

struct PFRScope {
  PFRScope() {
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    // The sample device holds an AIO-8 as unit 10.
    unit = device->GetIOUnit(10);
    words = dynamic_cast<Bo_ns::TBVVector<unsigned int>*>(unit->GetPropertyWords());
    app.Undo()->ClearHistory();
    for (const PFRField& field : kPFRFields) {
      properties.push_back(PFRProperty(field));
      list.Add(Bo_ns::TListObject(static_cast<Hwinfo_ns::IHWInfo*>(properties.back().get()),
                                  static_cast<std::int32_t>(list.Count()), field.text, 0));
    }
    frame = Mixplan::CreateFrame<TPropertyFrm>(nullptr);
    frame->resize(304, 329);
  }
  ~PFRScope() { Mixplan::FreeFrame(frame); }
  Hwinfo_ns::IHWProperty* Property(std::size_t index) { return properties[index].get(); }
  std::vector<std::uint32_t> Words() const {
    std::vector<std::uint32_t> copy;
    for (std::uint32_t i = 0; i < words->Size(); ++i) copy.push_back((*words)[i]);
    return copy;
  }
  template <class T>
  T* Control(const wchar_t* group, std::size_t row) {
    const Mixplan::TGUIPropGroup& found = frame->Groups().at(group);
    return found.props.at(row).controls.empty() ? nullptr : dynamic_cast<T*>(found.props.at(row).controls.back());
  }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IIOUnit* unit = nullptr;
  Bo_ns::TBVVector<unsigned int>* words = nullptr;
  std::vector<std::unique_ptr<Hwinfo_ns::THWProperty>> properties;
  Bo_ns::TObjectsList list{nullptr, L"PFRList"};
  TPropertyFrm* frame = nullptr;
};

TEST(PropertyFrm, GroupsRowsHeightAndGrownWordsWithoutAWrite) {
  PFRScope s;
  ASSERT_NE(s.words, nullptr);
  ASSERT_EQ(s.words->Size(), 1u) << "the AIO-8's properties use one word";
  (*s.words)[0] = 0xA0000421u;
  s.frame->SetDataHolder(s.unit->AsMPO()->AsBO(), s.app.Undo());
  const std::size_t steps = s.app.Undo()->GetStepCount();
  s.frame->SetProperties(s.words, &s.list);

  // Grown to DWIndex 3 + 1 with new words 0; filling made no step.
  EXPECT_EQ(s.Words(), (std::vector<std::uint32_t>{0xA0000421u, 0, 0, 0}));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
  ASSERT_EQ(s.frame->Groups().size(), 2u);
  const Mixplan::TGUIPropGroup& inputs = s.frame->Groups().at(L"Inputs");
  const Mixplan::TGUIPropGroup& extra = s.frame->Groups().at(L"Extra");
  EXPECT_EQ(inputs.box->title(), QStringLiteral("Input options"));
  EXPECT_EQ(extra.box->title(), QStringLiteral("Extra options"));
  ASSERT_EQ(inputs.props.size(), 2u);
  ASSERT_EQ(extra.props.size(), 3u);
  // Rows in list order; the field beyond its word and the other kind have none.
  EXPECT_EQ(inputs.props[0].property, s.Property(0));
  EXPECT_EQ(inputs.props[1].property, s.Property(1));
  EXPECT_EQ(extra.props[0].controls.size(), 2u);
  EXPECT_TRUE(extra.props[1].controls.empty());
  EXPECT_TRUE(extra.props[2].controls.empty());
  EXPECT_EQ(inputs.box->height(), 20 + 2 * 35);
  EXPECT_EQ(extra.box->height(), 20 + 35);
  EXPECT_EQ(s.frame->GetRequiredHeight(), 10 + 90 + 55);

  auto* bit5 = s.Control<QCheckBox>(L"Inputs", 0);
  ASSERT_NE(bit5, nullptr);
  EXPECT_EQ(bit5->text(), QStringLiteral("Bit five"));
  EXPECT_TRUE(bit5->isChecked());
  auto* choice = s.Control<Qrb_ctrls::TQRBComboBox>(L"Inputs", 1);
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->count(), 4) << "the items of the sample's rack positions";
  // Bits 8-9 hold 0: the choice shows the item of value 0.
  EXPECT_EQ(choice->currentData().toInt(), 0);
  EXPECT_EQ(s.frame->ReadValue(s.Property(3)), 0u);
  EXPECT_FALSE(s.frame->WriteValue(s.Property(3), 0xFu));
  EXPECT_EQ(s.Words()[0], 0xA0000421u);

  // No list: an empty frame of height 10.
  s.frame->SetProperties(s.words, nullptr);
  EXPECT_TRUE(s.frame->Groups().empty());
  EXPECT_EQ(s.frame->GetRequiredHeight(), 10);
}

// Each user write changes only its field, makes one step named by the property's text, and is
// undone by that step.
TEST(PropertyFrm, EachWriteTouchesOnlyItsFieldAndIsUndone) {
  PFRScope s;
  s.frame->SetDataHolder(s.unit->AsMPO()->AsBO(), s.app.Undo());
  (*s.words)[0] = 0xA0000401u;
  s.frame->SetProperties(s.words, &s.list);
  const std::vector<std::uint32_t> before = s.Words();
  int written = 0;
  s.frame->OnWritten = [&](Hwinfo_ns::IHWProperty*) { ++written; };

  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::uint32_t> after;
    std::wstring step;
  };
  const std::vector<Case> cases{
      {"tick bit 5", [&] { s.Control<QCheckBox>(L"Inputs", 0)->click(); },
       {0xA0000421u, 0, 0, 0}, L"Bit five"},
      {"choose 5 in a two-bit field: 01 at bit 8, bit 10 stays",
       [&] {
         auto* box = s.Control<Qrb_ctrls::TQRBComboBox>(L"Inputs", 1);
         const int index = box->findData(5);
         ASSERT_GE(index, 0);
         box->setCurrentIndex(index);
         emit box->activated(index);
       },
       {0xA0000501u, 0, 0, 0}, L"Two bits"},
      {"tick the whole word 3", [&] { s.Control<QCheckBox>(L"Extra", 0)->click(); },
       {0xA0000401u, 0, 0, 1}, L"Word three"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t steps = s.app.Undo()->GetStepCount();
    c.act();
    EXPECT_EQ(s.Words(), c.after);
    ASSERT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
    EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), c.step);
    s.app.Undo()->Undo();
    auto* words = dynamic_cast<Bo_ns::TBVVector<unsigned int>*>(s.unit->GetPropertyWords());
    ASSERT_NE(words, nullptr);
    EXPECT_EQ((*words)[0], before[0]);
    if (words->Size() > 3) {
      EXPECT_EQ((*words)[3], 0u);
    }
    // The rows are read again over the restored words, as the unit options frame does.
    s.words = words;
    s.frame->SetProperties(s.words, &s.list);
  }
  EXPECT_EQ(written, 3);

  // Unticking clears bit 5 alone.
  (*s.words)[0] = 0xFFFFFFFFu;
  s.frame->SetProperties(s.words, &s.list);
  s.Control<QCheckBox>(L"Inputs", 0)->click();
  EXPECT_EQ(s.Words()[0], 0xFFFFFFDFu);
}

// On the sample AIO-8 in Mic mode the unit options frame shows its part's properties in "UOP_Props":
// "Phantom power" and "Input pad" in "Inputs", "Rack position" in "Mounting".
TEST(PropertyFrm, TheAIO8sPropertiesInTheUnitOptions) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
  ASSERT_NE(device->GetIOUnit(10), nullptr);
  Qrbobjedit::TQRBEditCtrlOUnitBase units(nullptr, nullptr);
  units.Initialize();
  units.SetEditMode(Qrbobjedit::cmEdit);
  units.SetUndoManager(app.Undo());
  units.SetContext(device->AsMPO()->AsBO(), true, nullptr);
  auto* frame = Mixplan::CreateFrame<Mixplan::TUnitOptionsFrm>(nullptr);
  frame->resize(300, 500);
  frame->SetController(&units);
  for (std::uint32_t i = 0; i < units.GetElementCount(nullptr, false, false); ++i) {
    auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units.GetElementAt(nullptr, i));
    if (unit && unit->AsMPO()->AsBO()->GetID() == 10) units.SelectByIndex(i);
  }
  // The phantom power belongs to the microphone block: the unit is in Mic mode.
  ASSERT_TRUE(units.SetUnitMode(device->GetIOUnit(10), 0x5u, 0xFFFFFFFFu));
  frame->UpdatePanels(device->GetIOUnit(10), true);
  const std::vector<std::wstring> shown = frame->ShownPanelNames();
  EXPECT_NE(std::find(shown.begin(), shown.end(), L"UOP_Props"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), L"UOP_XMLOpt"), shown.end());
  const auto& groups = frame->PropertyFrm->Groups();
  ASSERT_EQ(groups.count(L"Inputs"), 1u);
  ASSERT_EQ(groups.count(L"Mounting"), 1u);
  std::vector<QString> texts;
  for (QCheckBox* box : groups.at(L"Inputs").box->findChildren<QCheckBox*>()) texts.push_back(box->text());
  EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Phantom power")}));
  auto* rack = groups.at(L"Mounting").box->findChild<Qrb_ctrls::TQRBComboBox*>();
  ASSERT_NE(rack, nullptr);
  EXPECT_EQ(rack->toolTip(), QStringLiteral("Rack position"));
  EXPECT_EQ(rack->itemText(0), QStringLiteral("Top"));
  auto* panel = frame->findChild<QWidget*>(QStringLiteral("UOP_Props"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->height(), frame->PropertyFrm->GetRequiredHeight() + 5);
  Mixplan::FreeFrame(frame);
}

}  // namespace
