// Relabelling combined and mute logics through their list controllers in the data side's own
// application, with no GUI and so none of the object editor's control types registered: the text
// given reaches the label, as one undo step, and an action without a text renames nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/EditObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/CtrlLogicLists.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

TEST(FixedLogicRename, RenameToSetsTheLabelOfACombinedOrMuteLogicAsOneUndoStep) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0));
  ASSERT_NE(mixer, nullptr);
  TMPCtrlFactory factory;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  const struct {
    const char* what;
    std::uint32_t kind;
    Bo_ns::IBOBaseVector* list;
    const wchar_t* defaultName;
  } cases[] = {{"combined logics", 0x1120040, mixer->GetCombinedLogics(), L"(CL 2)"},
               {"mute logics", 0x1120041, device->GetAudio()->GetMuteLogics(), L"(ML 2)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TEditControllerFixedLogicList> controller(dynamic_cast<TEditControllerFixedLogicList*>(
        factory.CreateControllerByKind(nullptr, c.kind, nullptr)));
    ASSERT_NE(controller, nullptr);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(c.list->GetBlockObject(), true, nullptr);
    controller->SetUndoManager(app.Undo());
    auto* second = dynamic_cast<Bo_ns::IQRBEditObject*>(c.list->GetByIndex(1));
    ASSERT_NE(second, nullptr);
    const std::wstring before = second->GetName();
    controller->ClearSelection(true);
    controller->SelectByIndex(1);

    const std::size_t steps = app.Undo()->GetStepCount();
    EXPECT_TRUE(controller->RenameTo(L"Studio A", nullptr));
    EXPECT_EQ(Platform::ToUtf8(second->GetName()), "Studio A");
    EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1);
    // The empty text clears the label: the row shows its default name.
    EXPECT_TRUE(controller->RenameTo(L"", nullptr));
    EXPECT_EQ(second->GetName(), c.defaultName);
    app.Undo()->Undo();
    EXPECT_EQ(Platform::ToUtf8(second->GetName()), "Studio A");
    app.Undo()->Undo();
    EXPECT_EQ(second->GetName(), before);

    // An action that carries no text renames nothing.
    TQRBEditCtrlDragObject* parameters = controller->CreateActionParams(8, nullptr, true, true);
    ASSERT_NE(parameters, nullptr);
    EXPECT_FALSE(parameters->HasParam(L"LabelText"));
    EXPECT_FALSE(controller->ExecuteAction(8, parameters));
    EXPECT_EQ(second->GetName(), before);
  }
}
