// The XML GUI frame over a property controller of a real unit of the built-in sample database:
// without a controller no editors are made; with one in its edit mode the named GUI definition's
// editors appear, another name rebuilds them, leaving clears them; the popup caption is the title.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <string>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/XMLGUIFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "MixplanTestSupport.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace {

// The captions of the labels the frame shows (a read-only editor's label holds caption, tab, value).
QStringList XGFLabels(QWidget* frame) {
  QStringList texts;
  for (QLabel* label : frame->findChildren<QLabel*>())
    if (!label->isHidden() && !label->text().isEmpty()) texts << label->text().section(QLatin1Char('\t'), 0, 0);
  return texts;
}

}  // namespace

// Without a controller nothing is built and the frame is not active; the title is the popup caption.
TEST(XMLGUIFrm, WithoutAControllerNothingIsBuilt) {
  QrbTest::RunningApp app;
  auto* bare = new Mixplan::TXMLGUIFrm(nullptr, L"Unit options", nullptr);
  bare->AfterConstruction();
  bare->SetGUIDefName(L"GUI_FRAME_UNITOPTIONS");
  bare->InitFrame();
  EXPECT_FALSE(bare->GetEditorContainer()->IsActive());
  EXPECT_EQ(bare->GetEditorContainer()->GetFrameCount(), 0u);
  EXPECT_EQ(bare->GetPopupCaption(), L"Unit options");
  EXPECT_EQ(bare->GetController(), nullptr);
  Mixplan::FreeFrame(bare);
}

// In the running program (whose editor provider builds the pages): an AIO-8's "GENERIC_GUI_FRAME"
// shows its editors; another name builds that definition's page instead; leaving
// clears the editors.
TEST(XMLGUIFrm, EditorsOfTheNamedDefinitionForTheController) {
  QrbTest::ProgramFolders folders;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    Mpd_ns::IIOUnit* unit = QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 30, L"Stage");
    ASSERT_NE(unit, nullptr);
    Qrbobjedit::TEditControllerPropMan controller(nullptr, nullptr);
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    auto* frame = new Mixplan::TXMLGUIFrm(nullptr, L"Unit options", &controller);
    frame->AfterConstruction();
    frame->resize(400, 300);
    frame->show();
    frame->SetGUIDefName(L"GENERIC_GUI_FRAME");
    frame->SetContextObject(unit->AsMPO(), true);
    frame->InitFrame();
    controller.ClearSelection(true);
    controller.SelectByIndex(0);
    QrbTest::Pump();
    EXPECT_TRUE(frame->GetEditorContainer()->IsActive());
    EXPECT_GT(frame->GetEditorContainer()->GetFrameCount(), 0u);
    EXPECT_TRUE(XGFLabels(frame).contains(QStringLiteral("Unit number"))) << XGFLabels(frame).join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(frame->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/xmlgui-generic.png")));

    frame->SetGUIDefName(L"GUI_FRAME_UNITOPTIONS");
    QrbTest::Pump();
    EXPECT_EQ(frame->GetEditorContainer()->GetGUIDefName(), L"GUI_FRAME_UNITOPTIONS");
    EXPECT_FALSE(XGFLabels(frame).contains(QStringLiteral("Unit number"))) << XGFLabels(frame).join(QStringLiteral("|")).toStdString();

    frame->SetGUIDefName(L"GENERIC_GUI_FRAME");
    QrbTest::Pump();
    frame->ExitFrame();
    QrbTest::Pump();
    EXPECT_FALSE(XGFLabels(frame).contains(QStringLiteral("Unit number")));
    Mixplan::FreeFrame(frame);
  });
  EXPECT_EQ(exitCode, 0);
}
