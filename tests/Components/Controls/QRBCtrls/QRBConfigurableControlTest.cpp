/*
 * Checks the controls that a configuration object can drive: check box, combo box, edit and
 * integer holder, and beside them the enabling of whole panels and the register of parameter
 * descriptions. TRecordingConfig stands on the other side of the controls; it configures them, is
 * told of their events and notes the value of the property Channel at that moment. The recorded
 * pairs thus show whether a control wrote its property before or after it spoke. Code 1 arrives
 * for a click and code 2 for a change.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/QRBCheckBox.h"
#include "Components/Controls/QRBCtrls/QRBComboBox.h"
#include "Components/Controls/QRBCtrls/QRBEdit.h"
#include "Components/Controls/QRBCtrls/QRBIntCtrl.h"
#include "Components/Controls/QRBObjectEditor/QRBControlConfig.h"
#include "QRBData/ObjectsList.h"
#include "support/ProtocolLog.h"
#include "support/PropertyTestModel.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using Qrb_ctrls::IQRBConfigurableControl;

namespace {

// A data object with the number property "Channel".
class TChannelData : public QrbTest::SubObject {
 public:
  TChannelData() {
    TQRBPropertyInfoTypesEx description(L"Channel", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain);
    AddProperties(&description, 1, PROP_GROUP_FIXED_NAME);
  }
};

// Records what the control tells it; "write" entries come from watching the property.
class TRecordingConfig : public Qrbobjedit::IQRBControlConfigObject {
 public:
  explicit TRecordingConfig(IQRBClass* data) : data_(data) {}
  // The property is read during the call, not afterwards, so an event tells what the data held
  // when the control spoke. Data without properties is recorded as 0.
  void NotifyControlEvent(std::int32_t eventCode) override {
    std::int32_t property = 0;
    if (auto* manager = dynamic_cast<IQRBPropertyManager*>(data_)) property = manager->GetPropertyInt32(L"Channel");
    events.push_back({eventCode, property});
  }
  IQRBClass* GetDataObject() override { return data_; }
  void ConfigureControl(IQRBConfigurableControl* control) override {
    ++configured;
    control->SetValue(configureValue);
  }
  IQRBConfigurableControl* ReleaseControl(IQRBConfigurableControl* control) override {
    // Notes who was released and hands back whatever the test has put into releaseAnswer, so a
    // test can see that the control passes the answer on to its caller.
    released.push_back(control);
    return releaseAnswer;
  }

  struct TEvent {
    std::int32_t code;
    std::int32_t propertyThen;
    // Lets a test compare the whole event list with an expected one, order included.
    bool operator==(const TEvent&) const = default;
  };
  std::vector<TEvent> events;
  std::vector<IQRBConfigurableControl*> released;
  IQRBConfigurableControl* releaseAnswer = nullptr;
  int configured = 0;
  std::int32_t configureValue = 1;

 private:
  IQRBClass* data_;
};

TEST(QRBConfigurableControls, ACheckBoxClickIsToldAfterItToggled) {
  QrbTest::TFrameworkScope framework;
  TChannelData data;
  TRecordingConfig config(&data);
  // Declared after config, so the window and the box on it are destroyed first. A control releases
  // itself from its configuration object when it dies, and config must still exist then.
  QWidget window;
  auto* box = new Qrb_ctrls::TQRBCheckBox(&window);
  box->resize(120, 24);
  window.show();
  EXPECT_EQ(box->SetConfigObject(&config), box);
  std::vector<std::int32_t> values;
  // The value is read after each click: the first one checks the box, the second clears it, giving
  // 1 and 0.
  for (int click = 0; click < 2; ++click) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 12));
    values.push_back(box->GetValue());
  }
  EXPECT_EQ(values, (std::vector<std::int32_t>{1, 0}));
  ASSERT_EQ(config.events.size(), 2u);
  EXPECT_EQ(config.events[0].code, 1);
  // The configuration object configures the control; any value but 0 checks the box.
  config.configureValue = -3;
  // Asks the configuration object, which answers by calling SetValue with -3; the box turns that
  // into checked and reports 1, not -3.
  box->GetConfigValue();
  EXPECT_EQ(config.configured, 1);
  EXPECT_EQ(box->GetValue(), 1);
  box->SetConfigValue(nullptr);  // ignored
  EXPECT_EQ(box->GetControlPtr(), box);
  box->SetActionLinkName(L"MuteLink");
  box->SetActionProperty(L"Mute");
  EXPECT_EQ(box->GetActionLinkName(), L"MuteLink");
  EXPECT_EQ(box->GetActionProperty(), L"Mute");
}

// The values 3, 7 and 9 differ from the positions 0, 1 and 2, so a mix-up of value and index
// cannot go unnoticed.
TObjectsList ChannelList() {
  TObjectsList list;
  list.Add(TListObject(3, L"Three"));
  list.Add(TListObject(7, L"Seven"));
  list.Add(TListObject(9, L"Nine"));
  return list;
}

TEST(QRBConfigurableControls, AComboBoxFillsFromAListAndBindsItsProperty) {
  QrbTest::TFrameworkScope framework;
  TChannelData data;
  data.SetPropertyInt32(L"Channel", 9);
  TRecordingConfig config(&data);
  QWidget window;
  auto* combo = new Qrb_ctrls::TQRBComboBox(&window);
  combo->resize(120, 24);
  window.show();
  // Property name and configuration object come before the list, because filling the box reads the
  // property to choose the item: 9 selects Nine.
  combo->SetActionProperty(L"Channel");
  combo->SetConfigObject(&config);
  int beforeInit = 0;
  combo->OnBeforeInit = [&](Qrb_ctrls::TQRBComboBox*, TObjectsList*) { ++beforeInit; };

  TObjectsList list = ChannelList();
  const auto lines = QrbTest::CaptureLog([&] { combo->SetConfigValue(&list); });
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(1), QStringLiteral("Seven"));
  EXPECT_EQ(combo->GetValue(), 9);  // read from the property
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"Item Seven = 7"));

  struct Case {
    std::int32_t set;
    int index;
    std::int32_t value;
  };
  // The 8 is not in the list, so the selection is cleared and the value reads 0. The 3 comes last
  // on purpose: it leaves the first item selected, from which one key press down leads to 7.
  for (const Case& c : {Case{7, 1, 7}, Case{8, -1, 0}, Case{3, 0, 3}}) {
    combo->SetValue(c.set);
    EXPECT_EQ(combo->currentIndex(), c.index) << c.set;
    EXPECT_EQ(combo->GetValue(), c.value) << c.set;
  }
  EXPECT_TRUE(config.events.empty());  // setting from code tells nobody

  // The user moves the selection: a click, then the property is written before the change is told.
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->GetValue(), 7);
  EXPECT_EQ(data.GetPropertyInt32(L"Channel"), 7);
  // Code 1 came while the property still held 9, code 2 after it had become 7. The 9 also shows
  // that the earlier SetValue calls left the property alone.
  EXPECT_EQ(config.events, (std::vector<TRecordingConfig::TEvent>{{1, 9}, {2, 7}}));

  // Without a property name the change is still told, and nothing is written.
  combo->SetActionProperty(L"");
  config.events.clear();
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->GetValue(), 9);
  EXPECT_EQ(data.GetPropertyInt32(L"Channel"), 7);
  EXPECT_EQ(config.events, (std::vector<TRecordingConfig::TEvent>{{1, 7}, {2, 7}}));
  // Neither filling from a given list nor moving the selection raises OnBeforeInit.
  EXPECT_EQ(beforeInit, 0);
}

TEST(QRBConfigurableControls, AComboBoxWithoutConfigurationObjectNeitherReadsNorWrites) {
  QrbTest::TFrameworkScope framework;
  TChannelData data;
  data.SetPropertyInt32(L"Channel", 9);
  QWidget window;
  auto* combo = new Qrb_ctrls::TQRBComboBox(&window);
  window.show();
  combo->SetActionProperty(L"Channel");
  TObjectsList list = ChannelList();
  combo->SetConfigValue(&list);
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->GetValue(), 3);  // the first item, not the property's 9
  combo->setFocus();
  // The selection moves down, but without a configuration object there is no data object to write
  // to, so the property keeps its 9.
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(data.GetPropertyInt32(L"Channel"), 9);
  EXPECT_EQ(combo->ReleaseConfigObject(), nullptr);
}

TEST(QRBConfigurableControls, AnEditHoldsADecimalNumber) {
  struct Case {
    const wchar_t* text;
    std::int32_t value;
  };
  // The whole text has to be a number: an optional sign and digits, with no blanks or letters
  // around them. Text that breaks this, or a number outside 32 bits, reads as 0, so 2147483647 is
  // kept and 2147483648 gives 0. The lowest value is written as a subtraction because 2147483648
  // does not fit an int.
  const Case cases[] = {{L"12", 12},  {L"-5", -5},   {L"+8", 8},        {L"12a", 0},         {L" 12", 0},
                        {L"12 ", 0},  {L"", 0},      {L"-", 0},         {L"2147483647", 2147483647},
                        {L"-2147483648", -2147483647 - 1}, {L"2147483648", 0}, {L"99999999999999999999", 0}};
  Qrb_ctrls::TQRBEdit edit;
  for (const Case& c : cases) {
    edit.setText(QString::fromWCharArray(c.text));
    EXPECT_EQ(edit.GetValue(), c.value) << "\"" << QString::fromWCharArray(c.text).toStdString() << "\"";
  }
  edit.SetValue(-5);
  EXPECT_EQ(edit.text(), QStringLiteral("-5"));

  QrbTest::TFrameworkScope framework;
  TChannelData data;
  TRecordingConfig config(&data);
  edit.SetConfigObject(&config);
  // Unlike the combo box, the edit tells a change made from code. The SetValue(-5) above is not
  // among the events because no configuration object was set yet.
  edit.SetValue(14);  // a change, also from code
  edit.resize(80, 24);
  edit.show();
  QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(config.events.size(), 2u);
  EXPECT_EQ(config.events[0].code, 2);
  EXPECT_EQ(config.events[1].code, 1);
  config.releaseAnswer = &edit;
  // The edit was declared before config and so outlives it. Releasing here makes the edit forget
  // config, so its destructor does not call an object that is already gone.
  EXPECT_EQ(edit.ReleaseConfigObject(), &edit);
  EXPECT_EQ(config.released, (std::vector<IQRBConfigurableControl*>{&edit}));
  EXPECT_EQ(edit.ReleaseConfigObject(), nullptr);  // forgotten
  EXPECT_EQ(config.released.size(), 1u);
}

TEST(QRBConfigurableControls, ADestroyedControlReleasesItselfFirst) {
  QrbTest::TFrameworkScope framework;
  TChannelData data;
  TRecordingConfig config(&data);
  IQRBConfigurableControl* control = nullptr;
  {
    Qrb_ctrls::TQRBIntCtrl holder;
    holder.SetConfigObject(&config);
    holder.SetValue(-77);
    EXPECT_EQ(holder.GetValue(), -77);
    holder.GetConfigValue();
    EXPECT_EQ(holder.GetValue(), 1);
    // Kept for its address alone: after the block the holder no longer exists, and the pointer is
    // compared but not followed.
    control = &holder;
  }
  EXPECT_EQ(config.released, (std::vector<IQRBConfigurableControl*>{control}));
}

class TDecidingAction : public QAction, public Qrb_ctrls::IQRBControlAction {
 public:
  explicit TDecidingAction(bool handler) : handler_(handler) {}
  bool HasUpdateHandler() const override { return handler_; }

 private:
  bool handler_;
};

// The panel is walked down through all levels. A tool button whose default action has an update
// handler is passed over, since that action sets its state, but the walk still goes on into the
// button's own children.
TEST(QRBConfigurableControls, EnablingAPanelReachesEveryChildButAButtonWhoseActionDecides) {
  QWidget panel;
  auto* edit = new Qrb_ctrls::TQRBEdit(&panel);
  auto* inner = new QWidget(&panel);
  TDecidingAction deciding(true), plain(false);
  auto* decided = new QToolButton(inner);
  decided->setDefaultAction(&deciding);
  auto* buttonChild = new QWidget(decided);
  auto* other = new QToolButton(inner);
  other->setDefaultAction(&plain);
  Qrb_ctrls::SetControlsEnabled(&panel, false);
  // The own (explicit) state of each widget: Qt shows children of a disabled widget disabled.
  auto explicitlyDisabled = [](QWidget* widget) { return widget->testAttribute(Qt::WA_ForceDisabled); };
  EXPECT_TRUE(explicitlyDisabled(&panel));
  EXPECT_TRUE(explicitlyDisabled(edit));
  EXPECT_TRUE(explicitlyDisabled(inner));
  EXPECT_FALSE(explicitlyDisabled(decided));
  // The child below the skipped button carries the mark itself, so skipping a button does not cut
  // off the branch under it.
  EXPECT_TRUE(explicitlyDisabled(buttonChild));
  EXPECT_TRUE(explicitlyDisabled(other));
  Qrb_ctrls::SetControlsEnabled(&panel, true);
  // isEnabled also depends on every parent, so this holds only if the whole chain from the panel
  // to the child is enabled again.
  EXPECT_TRUE(buttonChild->isEnabled());
  EXPECT_TRUE(other->isEnabled());
  Qrb_ctrls::SetControlsEnabled(nullptr, true);  // nothing to do
}

TEST(QRBConfigurableControls, AParameterDescriptionPerType) {
  // A type local to this test cannot have been registered elsewhere, so the first registration is
  // certain to be new.
  struct TOwnType {};
  TQRBPropertyInfoTypesEx first(L"Own", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain);
  TQRBPropertyInfoTypesEx second(L"Other", &ttypInt32, &tstorValue, &taccReadWrite, &tpresPlain);
  // The list is shared with other tests, so the growth is checked and not a fixed number: two
  // attempts for one type add a single entry.
  const std::size_t before = Qrbobjedit::CountParamDesc4Types();
  EXPECT_TRUE(Qrbobjedit::RegisterParamDesc4Type(&first, typeid(TOwnType)));
  EXPECT_FALSE(Qrbobjedit::RegisterParamDesc4Type(&second, typeid(TOwnType)));
  EXPECT_EQ(Qrbobjedit::FindParamDesc4Type(typeid(TOwnType)), &first);
  EXPECT_EQ(Qrbobjedit::CountParamDesc4Types(), before + 1);
  EXPECT_EQ(Qrbobjedit::FindParamDesc4Type(typeid(TRecordingConfig)), nullptr);
}

}  // namespace
