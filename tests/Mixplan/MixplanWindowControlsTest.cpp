// The bound controls in the running program on the real classes: the program registers the
// control types when it starts, a combo box bound to a real device's property reads and writes
// it, and a list object carrying the device clones through the program's class broker.
#include <gtest/gtest.h>

#include <QComboBox>
#include <memory>
#include <vector>

#include "Components/Controls/QRBCtrls/QRBComboBox.h"
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBControlConfig.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "MixplanTestSupport.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/ProtocolLog.h"

namespace {

// Binds a control to one data object and records the events with the property's value then.
class TDeviceConfig : public Qrbobjedit::IQRBControlConfigObject {
 public:
  explicit TDeviceConfig(Bo_ns::IQRBClass* data) : data_(data) {}
  void NotifyControlEvent(std::int32_t eventCode) override {
    auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(data_);
    events.emplace_back(eventCode, manager ? manager->GetPropertyInt32(L"ConsoleType") : -1);
  }
  Bo_ns::IQRBClass* GetDataObject() override { return data_; }
  void ConfigureControl(Qrb_ctrls::IQRBConfigurableControl*) override {}
  Qrb_ctrls::IQRBConfigurableControl* ReleaseControl(Qrb_ctrls::IQRBConfigurableControl*) override {
    return nullptr;
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> events;

 private:
  Bo_ns::IQRBClass* data_;
};

}  // namespace

TEST(MixplanWindowControls, AComboBoxBindsARealDevicesPropertyAndAListObjectCarriesTheDevice) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  ASSERT_EQ(
      QrbTest::RunProgram(
          {},
          [&](Mixplan::TMPMainForm& form) {
            // Registered while the program started.
            Bo_ns::TQRBPropertyInfoTypesEx* intType = Qrbobjedit::FindParamDesc4Type(typeid(int));
            ASSERT_NE(intType, nullptr);
            EXPECT_EQ(intType->GetName(), L"INT");
            EXPECT_EQ(Qrb_ctrls::GetControlTypes().Count(), 15u);
            EXPECT_NE(Qrb_ctrls::GetControlTypes()
                          .Find(typeid(Bo_ns::IQRBClass*))
                          ->GetStorage()
                          ->GetBase(),
                      nullptr);

            Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
            ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 1, 2));
            Mpd_ns::IBaseDevice* device =
                manager->AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
            ASSERT_NE(device, nullptr);
            Bo_ns::IQRBClass* data = device->AsMPO()->AsCO();
            auto* properties = dynamic_cast<Bo_ns::IQRBPropertyManager*>(data);
            ASSERT_NE(properties, nullptr);
            properties->SetPropertyInt32(L"ConsoleType", 1);

            TDeviceConfig config(data);
            Qrb_ctrls::TQRBComboBox combo(&form);
            combo.SetActionProperty(L"ConsoleType");
            combo.SetConfigObject(&config);
            Bo_ns::TObjectsList types;
            for (std::int32_t value : {0, 1, 2, 3})
              types.Add(Bo_ns::TListObject(value, L"Console type"));
            combo.SetConfigValue(&types);
            EXPECT_EQ(combo.count(), 4);
            EXPECT_EQ(combo.GetValue(), 1);  // read from the device
            // The user picks the third type: the device has it before the editor is told.
            combo.setCurrentIndex(2);
            combo.Change();
            EXPECT_EQ(properties->GetPropertyInt32(L"ConsoleType"), 2);
            ASSERT_EQ(config.events.size(), 1u);
            EXPECT_EQ(config.events[0], std::make_pair(std::int32_t{2}, std::int32_t{2}));
            combo.ReleaseConfigObject();

            // A list entry carrying the device travels as a value and clones with it.
            Qrb_ctrls::TEcListObject entry(Bo_ns::TListObject(data, 7, L"Device"));
            std::unique_ptr<Bo_ns::IQRBClass> clone(entry.Clone());
            auto* copy = dynamic_cast<Qrb_ctrls::TEcListObject*>(clone.get());
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->GetEntry().GetObjectPointer(), entry.GetEntry().GetObjectPointer());
            EXPECT_EQ(copy->GetText(), L"Device");
            EXPECT_TRUE(copy->IsSameObject(&entry));
            manager->NewProject(0);
          }),
      0);
  // The program's end freed the string object of the class-pointer entries.
  EXPECT_EQ(Qrb_ctrls::GetControlTypes().Find(typeid(Bo_ns::IQRBClass*))->GetStorage()->GetBase(),
            nullptr);
}
