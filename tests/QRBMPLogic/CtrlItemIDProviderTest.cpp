// The item-ID provider list on a real TFT view of a device of the built-in sample database: the
// TFT element types as the designer lists them, their columns, the drag's schema type, the
// actions it refuses and the empty list without a context.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPLogic/CtrlItemIDProvider.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

struct ItemIDProviderScope {
  ItemIDProviderScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = app.AddNetDevice();
    auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    view = scheme ? dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView()) : nullptr;
    init.definitionName = L"MP5_TFT_CONTROLTYPE";
    init.columnProperties = {L"Name", L"Description"};
    init.columnCount = 2;
    controller = std::make_unique<TCtrlItemIDProvider>(nullptr, &init);
    controller->Initialize();
    controller->SetEditMode(0);
  }
  Bo_ns::IQRBEditObject* RowNamed(const std::wstring& name) {
    Bo_ns::TObjectsList* rows = controller->GetRootList();
    for (std::uint32_t i = 0; rows && i < rows->Count(); ++i)
      if (Bo_ns::IQRBEditObject* row = rows->GetItem(i).TryGetEditObject();
          row && controller->GetElementText(row, 0) == name)
        return row;
    return nullptr;
  }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::TTFTView* view = nullptr;
  TQRBEditCtrlInitItemIDProvider init;
  std::unique_ptr<TCtrlItemIDProvider> controller;
};

}  // namespace

TEST(CtrlItemIDProvider, AViewListsTheElementTypesDragsTheirSchemaAndRefusesEveryOtherAction) {
  ItemIDProviderScope s;
  ASSERT_NE(s.view, nullptr);
  EXPECT_EQ(s.controller->GetControllerTypeID(), 0x1120067u);
  EXPECT_EQ(s.controller->GetRootList() ? s.controller->GetRootList()->Count() : 0u, 0u);
  s.controller->SetContext(s.view->AsMPO()->AsBO(), true, nullptr);
  ASSERT_NE(s.controller->GetDefinition(), nullptr);
  Bo_ns::TObjectsList* rows = s.controller->GetRootList();
  ASSERT_NE(rows, nullptr);
  EXPECT_GE(rows->Count(), 10u);
  // The sample's element-type providers carry no "Name" or "Description" of their own: column 0
  // shows the provider's name, column 1 stays empty.
  Bo_ns::IQRBEditObject* button = s.RowNamed(L"TFT_ELEMENT_TYPE.TET_BUTTON");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(s.controller->GetElementText(button, 1), L"");
  // A column outside the configured ones shows the row's name.
  EXPECT_EQ(s.controller->GetElementText(button, 2), button->GetName());
  EXPECT_TRUE(s.controller->IsElementEnabled(button));
  EXPECT_TRUE(s.controller->IsElementVisible(button));

  // Only dragging: no add, delete, rename or paste.
  for (std::uint32_t action : {1u, 4u, 7u, 8u, 58u})
    EXPECT_FALSE(s.controller->IsActionEnabled(action)) << action;
  EXPECT_TRUE(s.controller->IsActionEnabled(54));
  // The drag carries the schema type that the designer takes for an element type.
  TQRBEditCtrlDragObject drag(nullptr, s.controller.get());
  s.controller->DoOnDragStart(&drag);
  EXPECT_EQ(drag.GetParamUInt(L"IDSchemaType"), 31u);

  // Without a context the list is empty again.
  s.controller->SetContext(nullptr, true, nullptr);
  rows = s.controller->GetRootList();
  EXPECT_EQ(rows ? rows->Count() : 0u, 0u);
}
