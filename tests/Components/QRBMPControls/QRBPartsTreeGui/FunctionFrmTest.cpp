// The key-function browser frame on offscreen Qt over the key controller of a sample Fader-4 on
// a running application: a key edit start pops the frame's window up without activating it,
// the tree lists the fader functions with the key's own selected, "Select" sets the chosen one
// on the key, the carrier-mode controls follow the carrier and "Channel List" sets mode 2. The
// grabbed window is saved for a look.
#include "Components/QRBMPControls/QRBPartsTreeGui/FunctionFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlKeyFunctionTree.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "support/RunningApp.h"
#include "support/KeyPositionsRemote.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

constexpr std::uint16_t kFFTPFL = 0x0600;
constexpr std::uint16_t kFFTUserDefined = 1;

// A carrier of central-list keys of the fader's panel type, holding no keys.
class FFTCentralCarrier : public Mpd_ns::TMPObject, public Mpd_ns::IKeyCarrier {
 public:
  FFTCentralCarrier() : TMPObject(nullptr, 5, 0, 0) {}
  Mpd_ns::IMPObject* AsMPO() override { return this; }
  std::uint8_t GetLogicKind() override { return 1; }
  std::uint32_t GetPanelType() override { return QrbTest::kSampleFader4; }
};

TEST(FunctionFrm, AKeyEditStartPopsTheWindowUpAndSelectSetsTheChosenFunction) {
  RegisterTreeVisualizer();
  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
  auto* fader = device ? dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnit(21)) : nullptr;
  ASSERT_NE(fader, nullptr);
  fader->SetMixer(0);

  QWidget editor;
  editor.setObjectName(QStringLiteral("Editor"));
  editor.resize(300, 200);
  editor.show();
  editor.activateWindow();
  QWidget form(nullptr, Qt::Tool);
  form.setWindowTitle(QStringLiteral("Key Functions"));
  auto* layout = new QVBoxLayout(&form);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* frame = new TQRBFunctionFrm(&form, nullptr);
  layout->addWidget(frame);
  form.resize(TQRBFunctionFrm::kDefaultWidth, TQRBFunctionFrm::kDefaultHeight);
  ASSERT_FALSE(form.isVisible());
  TCtrlKeyFunctionTree* tree = frame->Tree();
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(tree->GetVisualizer(), nullptr);
  EXPECT_FALSE(frame->SelectButton()->isEnabled());
  EXPECT_EQ(frame->ReloadButton()->text(), QStringLiteral("Re-Read Ini"));

  QrbTest::TKeyPositionsRemote remote(21);
  TEditControllerKeys keys(nullptr, nullptr);
  remote.SetEditMode(cmEdit);
  keys.Initialize();
  keys.SetEditMode(cmEdit);
  keys.SetUndoManager(app.Undo());
  keys.SetContextMaster(&remote);
  remote.SetContext(fader->AsBO(), true, nullptr);
  remote.List({0});
  keys.UpdateContext(&remote);
  QApplication::processEvents();

  // The key offers every function (it has no list of its own): the window pops up, unfocused.
  Mpd_ns::IKey* key = tree->GetKey();
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(form.isVisible());
  // Shown without activation (the offscreen platform activates every window it shows anyway).
  EXPECT_TRUE(form.testAttribute(Qt::WA_ShowWithoutActivating));
  // A channel-list carrier hides the carrier-mode choice.
  EXPECT_EQ(tree->GetCarrierType(), 2);
  EXPECT_FALSE(frame->CarrierModePanel()->isVisibleTo(&form));
  const QModelIndexList pflRows = frame->TreeControl()->model()->match(
      frame->TreeControl()->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("PFL"), 1,
      Qt::MatchRecursive | Qt::MatchExactly);
  ASSERT_EQ(pflRows.size(), 1);
  frame->TreeControl()->setCurrentIndex(pflRows.front());
  frame->TreeControl()->selectionModel()->select(pflRows.front(), QItemSelectionModel::ClearAndSelect);
  QApplication::processEvents();
  frame->Binder()->Update();
  EXPECT_EQ(tree->GetContextMaster(), &keys);
  EXPECT_TRUE(tree->IsActionEnabled(kKFTreeActionSelect));
  ASSERT_TRUE(frame->SelectButton()->isEnabled());
  const std::size_t steps = app.Undo()->GetStepCount();
  QTest::mouseClick(frame->SelectButton(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(key->GetFunctionID(), kFFTPFL);
  EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1);
  // A double click on a row chooses it in one more step.
  const QModelIndexList userRows = frame->TreeControl()->model()->match(
      frame->TreeControl()->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("User defined"), 1,
      Qt::MatchRecursive | Qt::MatchExactly);
  ASSERT_EQ(userRows.size(), 1);
  const QRect userRow = frame->TreeControl()->visualRect(userRows.front());
  QTest::mouseDClick(frame->TreeControl()->viewport(), Qt::LeftButton, Qt::NoModifier, userRow.center());
  QApplication::processEvents();
  EXPECT_EQ(key->GetFunctionID(), kFFTUserDefined);
  EXPECT_EQ(app.Undo()->GetStepCount(), steps + 2);
  const QImage picture = form.grab().toImage();
  EXPECT_TRUE(picture.save(QStringLiteral(QRB_GRAB_OUTPUT_DIR "/key-functions-frame.png")));

  // A central-list carrier shows the choice; "Channel List" sets the tree mode 2.
  keys.SetContextMaster(nullptr);
  tree->SetContextMaster(nullptr);
  FFTCentralCarrier central;
  tree->SetContext(central.AsBO(), true, nullptr);
  frame->UpdateCarrierModeControls();
  EXPECT_TRUE(frame->CarrierModePanel()->isVisibleTo(&form));
  QTest::mouseClick(frame->CarrierModeItem(1), Qt::LeftButton);
  EXPECT_EQ(tree->GetTreeMode(), 2);
  EXPECT_EQ(tree->GetContextTypes().CarrierType, 2);
  EXPECT_TRUE(frame->CarrierModeItem(1)->isChecked());
  QTest::mouseClick(frame->CarrierModeItem(0), Qt::LeftButton);
  EXPECT_EQ(tree->GetTreeMode(), 1);
  tree->SetContext(nullptr, true, nullptr);
}

}  // namespace
