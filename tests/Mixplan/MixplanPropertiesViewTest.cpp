// The running program shows the properties of the object the project tree selects where no
// editor frame covers the right side: the project's text fields from the sample database's
// GUI frame (a change through the controller shows and is an undo step that Ctrl+Z runs), the message of an empty selection,
// the rows of a unit whose class has a frame, and nothing for a unit whose class has none, for
// a unit that an undo took away or for a device.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <string>
#include <vector>

#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ObjectPropertiesView.h"
#include "Mixplan/ProjectFrame.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorGUIFrame.h"
#include "Mixplan/QRBEditGroup.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/UnitOptionsFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "support/ListPageTabs.h"

namespace {

using Mixplan::TMPMainForm;

// The texts of the visible editor lines of an editor container.
std::vector<std::wstring> ShownLines(Qrbobjedit::TQRBEditorContainer* editors) {
  std::vector<std::wstring> lines;
  QScrollArea* host = editors ? editors->GetHostFrame() : nullptr;
  if (!host || !host->widget()) return lines;
  for (QLabel* label : host->widget()->findChildren<QLabel*>(QStringLiteral("EditorLabel")))
    if (label->isVisibleTo(host->widget()) && !label->text().isEmpty())
      lines.push_back(label->text().toStdWString());
  return lines;
}

// The texts of the visible editor lines on the right.
std::vector<std::wstring> ShownLines(Mixplan::ObjectPropertiesView& view) {
  return ShownLines(view.Container());
}

// The text field of the editor whose caption reads so.
QLineEdit* FieldOf(Mixplan::ObjectPropertiesView& view, const std::wstring& caption) {
  QScrollArea* host = view.Container()->GetHostFrame();
  if (!host || !host->widget()) return nullptr;
  for (QLabel* label : host->widget()->findChildren<QLabel*>(QStringLiteral("EditorLabel")))
    if (label->text().toStdWString() == caption && label->parentWidget())
      if (auto* field = label->parentWidget()->findChild<QLineEdit*>(QStringLiteral("EditorLineEdit"))) return field;
  return nullptr;
}

template <typename Shown>
bool Shows(Shown&& shownIn, const std::wstring& line) {
  for (const std::wstring& shown : ShownLines(shownIn))
    if (shown == line) return true;
  return false;
}

template <typename Shown>
std::string Joined(Shown&& shownIn) {
  std::string text;
  for (const std::wstring& line : ShownLines(shownIn)) text += Platform::ToUtf8(line) + " | ";
  return text;
}

TEST(MixplanPropertiesView, TheSelectedObjectShowsItsPropertiesAndAChangeIsUndone) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 2));
    tree->Refresh();
    form.resize(1000, 650);
    form.show();
    QrbTest::Pump();
    Mixplan::TProjectNavModel& model = *tree->Model();
    const QModelIndex project = model.index(0, 0);
    ASSERT_TRUE(project.isValid());
    Mpd_ns::IMPObject* projectObject = model.ObjectOf(project);
    ASSERT_NE(projectObject, nullptr);

    // The project: its GUI frame's text fields in their group box, and every editor type of
    // the frame is one the program has.
    // The project's own row shows the project frame; the main window shows the project's
    // properties where it is shown without a frame.
    tree->Tree()->setCurrentIndex(project);
    QrbTest::Pump();
    EXPECT_NE(dynamic_cast<Mixplan::TProjectFrm*>(form.GetActiveFrame()), nullptr);
    form.ShowFrame(static_cast<const Qrbapp::FrameClass*>(nullptr), projectObject->AsBO());
    QrbTest::Pump();
    EXPECT_EQ(form.GetActiveFrame(), nullptr);
    Mixplan::ObjectPropertiesView& view = *form.PropertiesView();
    EXPECT_TRUE(view.isVisible());
    // The project's frame is a page control of its two frames; the first page shows.
    auto* pages = view.findChild<QTabWidget*>(QStringLiteral("EditorPageControl"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Identification"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Network"));
    EXPECT_TRUE(pages->isVisible());
    for (const wchar_t* caption : {L"Project number", L"Customer"})
      EXPECT_TRUE(Shows(view, caption)) << Joined(view);
    EXPECT_FALSE(Shows(view, L"Address prefix")) << Joined(view);
    for (const std::wstring& line : ShownLines(view))
      EXPECT_EQ(line.find(L"NOT found"), std::wstring::npos) << Platform::ToUtf8(line);
    QLineEdit* customer = FieldOf(view, L"Customer");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->text(), QString());
    auto* box = view.findChild<QGroupBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QStringLiteral(" Identification "));
    EXPECT_TRUE(box->isVisible());

    // A change through the controller's set-property action shows and is one undo step that
    // saved the project; Ctrl+Z runs that step.
    const bool wrote = view.Controller().SetProperty(std::wstring(L"Northwind Radio"), L"Customer", nullptr);
    (void)wrote;
    QrbTest::Pump();
    EXPECT_EQ(projectObject->AsPM()->GetPropertyText(L"Customer", nullptr, L""), L"Northwind Radio");
    EXPECT_EQ(customer->text(), QStringLiteral("Northwind Radio"));
    Bo_ns::IUndoManager* undo = form.App()->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    Bo_ns::IUndoStep* step = undo->GetLastStep();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->CountObjectSaved(projectObject->AsBO()), 1);
    const QImage changed = form.grab().toImage();
    EXPECT_TRUE(changed.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-properties-project.png")));
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_NE(undo->GetLastStep(), step) << "Ctrl+Z ran the step";
    EXPECT_EQ(projectObject->AsPM()->GetPropertyText(L"Customer", nullptr, L""), L"");
    EXPECT_EQ(customer->text(), QString());

    // An empty selection shows the message of the info frame.
    view.Controller().ClearSelection(true);
    QrbTest::Pump();
    EXPECT_TRUE(Shows(view, L"Please select an element")) << Joined(view);
    EXPECT_FALSE(Shows(view, L"Customer")) << Joined(view);

    // Units: an I/O unit (kind 4, the AIO-8) opens its device's I/O configuration frame with
    // its options on the right; a unit of another kind opens the device's "Hardware" frame with
    // the unit selected in its unit list, whose editors show nothing for a class without a GUI
    // frame in the sample.
    Mpd_ns::IMPProject* active = form.App()->GetProjManager()->GetActiveProject();
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(active->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    Mpd_ns::IMPObject* aio = nullptr;
    Mpd_ns::IMPObject* other = nullptr;
    for (std::uint32_t i = 0; i < device->GetIOUnits()->Size(); ++i) {
      auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(device->GetIOUnits()->GetByIndex(i));
      if (!unit) continue;
      if (unit->GetTypeID() == 1101 && !aio) aio = unit->AsMPO();
      if (unit->GetTypeID() != 1101 && unit->GetUnitKind() != 4 && !other) other = unit->AsMPO();
    }
    ASSERT_NE(aio, nullptr);
    ASSERT_NE(other, nullptr);
    // The project tree lists no units under a device: a unit is shown the way the main window
    // shows any selected object.
    auto select = [&](Mpd_ns::IMPObject* object) {
      EXPECT_FALSE(model.IndexOf(object).isValid());
      form.ShowFrame(object);
      QrbTest::Pump();
    };
    auto unitPage = [&]() -> Mixplan::TListPagesFrm::TPage* {
      auto* frame = QrbTest::ShownListPagesOf(form.GetActiveFrame());
      return frame ? frame->PageOfKind(Qrbobjedit::kCtrlTypeOUnitBase) : nullptr;
    };
    auto options = [&]() -> Mixplan::TUnitOptionsFrm* {
      auto* frame = dynamic_cast<Mixplan::TIOConfigFrm*>(form.GetActiveFrame());
      return frame ? frame->UnitOptions() : nullptr;
    };
    select(aio);
    Mixplan::TUnitOptionsFrm* shown = options();
    ASSERT_NE(shown, nullptr) << "an I/O unit opens the I/O configuration frame";
    EXPECT_EQ(shown->GetUnit(), dynamic_cast<Mpd_ns::IIOUnit*>(aio));
    const std::wstring label = aio->AsPM()->GetPropertyText(L"Label", nullptr, L"");
    EXPECT_FALSE(label.empty());
    EXPECT_EQ(shown->EditName->text().toStdWString(), label);
    const QImage unitShown = form.grab().toImage();
    EXPECT_TRUE(unitShown.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-properties-unit.png")));

    select(other);
    Mixplan::TListPagesFrm::TPage* units = unitPage();
    ASSERT_TRUE(units && units->controller);
    EXPECT_EQ(units->controller->GetFirstSelected(), other->AsEO());
    EXPECT_TRUE(ShownLines(units->editors.get()).empty()) << Joined(units->editors.get());

    // A unit that an undo takes away is let go.
    undo->BeginEdit();
    Mpd_ns::IIOUnit* added = device->InsertIOUnit(1101, 0, 0x3, 0xFFFFFFFF);
    undo->EndEdit(L"Insert unit");
    ASSERT_NE(added, nullptr);
    select(added->AsMPO());
    shown = options();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetUnit(), added);
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    device = dynamic_cast<Mpd_ns::IBaseDevice*>(active->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    for (std::uint32_t i = 0; i < device->GetIOUnits()->Size(); ++i)
      ASSERT_NE(device->GetIOUnits()->GetByIndex(i), nullptr);
    shown = options();
    if (shown) {
      EXPECT_NE(shown->GetUnit(), added) << "the options let the removed unit go";
    }
    EXPECT_TRUE(ShownLines(view).empty()) << Joined(view);

    // A device is no XML-defined object: nothing shows and the view holds no object.
    tree->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(model, 0));
    QrbTest::Pump();
    EXPECT_TRUE(ShownLines(view).empty()) << Joined(view);
    EXPECT_EQ(view.GetObject(), nullptr);
  });
  EXPECT_EQ(exitCode, 0);
  // The edited project is asked about when the program closes.
  EXPECT_NE(std::find(boxes.codes.begin(), boxes.codes.end(), 0x60020001u), boxes.codes.end());
}

}  // namespace
