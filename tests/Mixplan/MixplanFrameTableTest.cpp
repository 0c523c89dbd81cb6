// The frame table and the right side of the running main window: the table's rows and
// captions; a small frame entered for the general-data class shows for that node as "Frame"
// and the run's count, a device (whose frame is not built here) empties the right side, the
// node again reuses the instance, and after FreeViews(false) a new instance comes with the next
// count; a frame that fails while it is enabled reports the view error and is detached.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>
#include <stdexcept>
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"
#include "Mixplan/DeviceFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Global/GeneralData.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPropMan.h"

namespace {

using Mixplan::TBaseFrame;
using Mixplan::TMPMainForm;

// A frame over the selected object: a property-page controller whose context is the object
// the project tree selects, and a label naming what it lists.
class TGeneralTestFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TGeneralTestFrm(QWidget* owner) : TBaseFrame(owner), props(GetECContainer(), nullptr) {
    auto* layout = new QVBoxLayout(this);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("SelectedName"));
    layout->addWidget(label);
    layout->addStretch(1);
    props.OnGetContext = [](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                            Bo_ns::IBlockObject*& out) {
      TMPMainForm* form = Mixplan::GetMPMainForm();
      Mpd_ns::IMPObject* selected = form && form->TreeFrame() ? form->TreeFrame()->GetSelectedObject() : nullptr;
      out = selected ? selected->AsBO() : nullptr;
      return true;
    };
  }
  void InitFrame() override {
    ++enables;
    SetFrameCaption(L"General Settings");
  }
  void SelectObject(Bo_ns::IBlockObject* object) override {
    ++selects;
    auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(object);
    label->setText(QStringLiteral("Listed: %1").arg(
        props.GetElementCount(nullptr, false, false) && edit ? QString::fromStdWString(edit->GetName())
                                                             : QString()));
  }

  Qrbobjedit::TEditControllerPropMan props;
  QLabel* label = nullptr;
  int enables = 0;
  int selects = 0;
};

class TFailingFrm : public TBaseFrame {
  Q_OBJECT

 public:
  using TBaseFrame::TBaseFrame;
  void InitFrame() override { throw std::runtime_error("no page"); }
};

const wchar_t* const kGeneralFrame = L"TGeneralSettingsFrm";

TEST(MixplanFrameTable, TheRowsStandInOrderWithTheirCaptions) {
  const std::vector<Mixplan::TFrameTableRow>& table = Mixplan::GetFrameTable();
  ASSERT_EQ(table.size(), 46u);
  struct Row {
    std::size_t index;
    std::wstring frame;
    std::wstring caption;
  };
  const Row rows[] = {
      {0, L"THWDefFrm", L"Hardware"},           {8, L"TOutputFctsFrm", L"Super Output Functions"},
      {17, L"TDownMixFrm", L"5.1 Downmix"},     {18, L"TProjectFrm", L""},
      {32, L"TTFTConfigFrm", L"View Container Type"},
      {33, L"TTFTContainerTypesFrm", L"View Container"},
      {39, L"TMessageFrm", L""},                {40, L"TGeneralSettingsFrm", L"General2"},
      {43, L"TScriptLUAFrm", L"Custom Functions"}, {45, L"TVirtualMixerFrm", L""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(table[row.index].frameClass, row.frame) << row.index;
    EXPECT_EQ(table[row.index].caption, row.caption) << row.index;
  }
  EXPECT_EQ(*table[40].dataClass, Mpd_ns::CLSID_TGeneralData);
}

TEST(MixplanFrameTable, TheGeneralDataNodeShowsItsFrameOnceAndAfterFreeViewsANewOne) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // After the program's own registrations, which give the class its list pages.
    Mixplan::RegisterFrameClass<TGeneralTestFrm>(kGeneralFrame);
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 2));
    tree->Refresh();
    form.resize(1000, 650);
    form.show();
    QrbTest::Pump();
    Mixplan::TProjectNavModel& model = *tree->Model();
    const QModelIndex general = model.index(0, 0, model.index(0, 0));
    ASSERT_TRUE(general.isValid());
    ASSERT_NE(dynamic_cast<Mpd_ns::IGeneralData*>(model.ObjectOf(general)), nullptr);

    // The table names the class with its caption; the application holds it.
    const Qrbapp::TMPFrameInfo& info = form.App()->GetGUIEditorInfo(&Mpd_ns::CLSID_TGeneralData);
    EXPECT_EQ(info.caption, L"General2");
    EXPECT_EQ(info.frameClass, Mixplan::FindFrameClass(kGeneralFrame));

    const int base = TMPMainForm::GetCreatedFrameCount();
    auto* label = form.findChild<QLabel*>(QStringLiteral("DeviceTopicLabel"));
    tree->Tree()->setCurrentIndex(general);
    QrbTest::Pump();
    auto* shown = dynamic_cast<TGeneralTestFrm*>(form.GetActiveFrame());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName().toStdString(), "Frame" + std::to_string(base));
    EXPECT_EQ(shown->parentWidget(), form.PanelRight());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->IsFrameEnabled());
    EXPECT_EQ(label->text(), QStringLiteral("General Settings"));
    // Its controller lists the selected object, on the real general data of the project.
    Mpd_ns::IMPObject* generalObject = model.ObjectOf(general);
    EXPECT_EQ(shown->props.GetEditMode(), Qrbobjedit::cmEdit);
    ASSERT_EQ(shown->props.GetElementCount(nullptr, false, false), 1u);
    EXPECT_EQ(shown->props.GetElementAt(nullptr, 0), generalObject->AsEO());
    EXPECT_EQ(shown->label->text().toStdWString(), L"Listed: " + generalObject->AsEO()->GetName());
    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-frame-general.png")));

    // A device shows the device frame, a frame of its own: the general data's frame rests.
    tree->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(model, 0));
    QrbTest::Pump();
    EXPECT_NE(dynamic_cast<Mixplan::TDeviceFrm*>(form.GetActiveFrame()), nullptr);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(shown->parentWidget(), nullptr);
    EXPECT_FALSE(shown->IsFrameEnabled());
    EXPECT_EQ(shown->props.GetEditMode(), Qrbobjedit::cmOff);
    EXPECT_TRUE(form.PanelRightText().isEmpty());
    EXPECT_EQ(form.FindEditorFrame(Mixplan::FindFrameClass(kGeneralFrame)), shown);

    // The node again: the same instance, enabled and given the object anew.
    const int enables = shown->enables;
    tree->Tree()->setCurrentIndex(general);
    QrbTest::Pump();
    EXPECT_EQ(form.GetActiveFrame(), shown);
    EXPECT_GT(shown->enables, enables);
    EXPECT_TRUE(shown->IsFrameEnabled());
    EXPECT_EQ(shown->objectName().toStdString(), "Frame" + std::to_string(base));
    EXPECT_EQ(TMPMainForm::GetCreatedFrameCount(), base + 2) << "the general data's frame and the device frame";

    // Selecting the same node's object again keeps the frame: disabled, enabled, selected.
    const int selects = shown->selects;
    form.ShowFrame(generalObject);
    EXPECT_EQ(form.GetActiveFrame(), shown);
    EXPECT_EQ(shown->selects, selects + 1);

    // After FreeViews(false) the next showing makes a new instance with the next count.
    form.FreeViews(false);
    EXPECT_EQ(form.GetActiveFrame(), nullptr);
    EXPECT_EQ(form.FindEditorFrame(Mixplan::FindFrameClass(kGeneralFrame)), nullptr);
    form.ShowFrame(generalObject);
    QrbTest::Pump();
    ASSERT_NE(form.GetActiveFrame(), nullptr);
    EXPECT_EQ(form.GetActiveFrame()->objectName().toStdString(), "Frame" + std::to_string(base + 2));

    // A null class with a null object leaves the right side empty.
    form.ShowFrame(static_cast<const Qrbapp::FrameClass*>(nullptr), nullptr);
    EXPECT_EQ(form.GetActiveFrame(), nullptr);

    // A frame that fails while it is enabled reports the view error and is detached.
    Mixplan::RegisterFrameClass<TFailingFrm>(kGeneralFrame);
    form.FreeViews(false);
    boxes.Clear();
    EXPECT_TRUE(form.ShowFrame(generalObject));
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{0xA002003E});
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(L"ViewClass:TGeneralSettingsFrm"), std::wstring::npos)
        << Platform::ToUtf8(boxes.texts[0]);
    EXPECT_EQ(form.GetActiveFrame(), nullptr);

    // Back to the frame that works, for the picture.
    Mixplan::RegisterFrameClass<TGeneralTestFrm>(kGeneralFrame);
    form.FreeViews(false);
    tree->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(model, 1));
    QrbTest::Pump();
    tree->Tree()->setCurrentIndex(general);
    QrbTest::Pump();
    EXPECT_NE(form.GetActiveFrame(), nullptr);
  });
  Mixplan::RegisterFrameClass(kGeneralFrame, Mixplan::TFrameFactory{});
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

#include "MixplanFrameTableTest.moc"
