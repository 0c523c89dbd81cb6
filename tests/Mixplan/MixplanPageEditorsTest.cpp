// The page control in the running program, as a user reaches it from the project tree: the
// project row shows the project frame with its "Project Information" and "Global Settings" pages;
// on "Global Settings" the address prefix
// is typed, undone, typed again, saved and reopened. The General row's colour codes, on a list
// frame of this test's own: the channel colour chosen in the dialog, undone, set white by its
// button, with the information icon and note beside; chosen again, saved and reopened.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Mixplan/ProjectFrame.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ObjectPropertiesView.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "Mixplan/QRBEditColorDialog.h"
#include "Mixplan/QRBEditField.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/ColorCode.h"
#include "QRBMPData/Global/ColorPalette.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBUtil/IQRBApp.h"
#include "services/EditorContainerProvider.h"

namespace page_editors_test {

using Mixplan::TMPMainForm;

// A new or opened project takes its time under the sanitizers on a loaded machine: up to 20 s.
bool PumpUntilTrue(const std::function<bool()>& condition) {
  // The condition is tested before each pump, so one that already holds costs no waiting, and 1000
  // rounds of 20 ms make up the 20 s. It is called once more after the loop to catch a change made
  // by the last pump, so it may run again after it has succeeded and must have no side effects.
  for (int i = 0; i < 1000 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

// The row is scrolled into view first, because visualRect answers in viewport coordinates and a
// row outside the viewport could not be hit. An invalid index has no rectangle, so callers that
// look a row up check it before they click.
void ClickIndex(Mixplan::TTreeFrm& tree, const QModelIndex& index) {
  tree.Tree()->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, tree.Tree()->visualRect(index).center());
  QrbTest::Pump();
}

// The project row's pages: those of the project frame.
QTabWidget* Pages(TMPMainForm& form) {
  // Null when the active frame is of another class, which is why callers assert the result before
  // they touch a tab.
  auto* frame = dynamic_cast<Mixplan::TProjectFrm*>(form.GetActiveFrame());
  return frame ? frame->ProjectPages : nullptr;
}

// The click goes to the tab bar, not the tab widget, since tabRect is given in the bar's own
// coordinates. A real click rather than setCurrentIndex takes the path a user takes.
void ClickTab(QTabWidget* pages, int index) {
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
  QrbTest::Pump();
}

// The general data row's colours, on a list frame of this test's own until their page exists:
// the codes of the project's first palette by name, and the property page of the one chosen.
class TGeneralColoursFrm : public Mixplan::TBaseFrame {
 public:
  // The controller works in the edit context the base frame supplies. The editor container made
  // below keeps the address of this controller, so the controller has to exist before it and
  // outlast it.
  explicit TGeneralColoursFrm(QWidget* owner) : TBaseFrame(owner), codes(GetECContainer(), nullptr) {
    auto* layout = new QHBoxLayout(this);
    rows = new QListWidget(this);
    rows->setObjectName(QStringLiteral("ColourCodeRows"));
    rows->setFixedWidth(120);
    layout->addWidget(rows);
    Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
    // Created but not activated: there is no chosen code yet, and the first call of Choose
    // switches it on.
    editors = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
        Qrbobjedit::kCtrlTypePropManVec, this, &codes, app ? app->GetEditorContainerProvider() : nullptr);
    editors->SetGUIDefName(Qrbobjedit::kGenericGUIFrame);
    // Without a host frame only the list is laid out. With one, the stretch of 1 gives it the
    // width left over beside the 120 pixel list.
    if (editors->GetHostFrame()) layout->addWidget(editors->GetHostFrame(), 1);
    // Clicks and setCurrentRow both arrive here, so SelectObject can bring a page back merely by
    // setting the row.
    QObject::connect(rows, &QListWidget::currentRowChanged, this, [this](int row) { Choose(row); });
  }
  // The code is selected in the controller first, then the container is told: the first choice
  // activates it, a later one only has it handle the changed selection. In the other order the
  // page would be built for the code chosen before.
  void Choose(int row) {
    // The list reports -1 when it has no current row; converted to an unsigned index that would
    // become 4294967295.
    if (row < 0) return;
    codes.SelectByIndex(static_cast<std::uint32_t>(row));
    if (editors->IsActive()) editors->DataSource_HandleSelect();
    else editors->SetActive(true);
  }
  // Enabled again after an undo step read the codes anew: the chosen row's page again.
  void InitFrame() override { SelectObject(nullptr); }
  // The container works on the address of the controller, so it is taken down before edit mode is
  // switched off. Left to the member destructors, it would still be alive during that switch.
  ~TGeneralColoursFrm() override {
    editors.reset();
    codes.SetEditMode(Qrbobjedit::cmOff);
  }
  // The argument is ignored: the codes are looked up from the active project on each call, so the
  // same method serves a newly shown frame, an undo and a reopened project. If a link of the chain
  // is absent, the frame stays as it was.
  void SelectObject(Bo_ns::IBlockObject*) override {
    auto* app = dynamic_cast<Mpd_ns::TMP5App*>(Qrbapp::GetProcessQRBApp());
    auto* opened = app ? dynamic_cast<Mpd_ns::TMPProject*>(app->GetProjManager()->GetActiveProject()) : nullptr;
    auto* global = opened ? dynamic_cast<Mpd_ns::TGlobalData*>(opened->GetGlobalData()) : nullptr;
    auto* palettes = global ? dynamic_cast<Mpd_ns::TColorPalettes*>(global->GetPalettes()) : nullptr;
    Mpd_ns::TColorPalette* palette = palettes ? palettes->PaletteAt(0) : nullptr;
    if (!palette) return;
    // A palette was found, so the opened project cannot be null here. Its undo manager is set on
    // each call, because the active project may have changed since the last one.
    codes.SetUndoManager(opened->GetUndoManager());
    codes.SetEditMode(Qrbobjedit::cmEdit);
    codes.SetContext(palette->GetColorCodes()->GetBlockObject(), true, nullptr);
    // Remembered before the list is cleared, since clearing loses the current row.
    const int chosen = rows->currentRow();
    {
      // Clearing and refilling must not reach Choose through the row signal. The block ends before
      // the row is set again below, because that one signal is wanted: it brings the page back.
      const QSignalBlocker quiet(rows);
      rows->clear();
      Bo_ns::IBOBaseVector* vector = palette->GetColorCodes();
      // One row is added per vector element, even a blank one for an element that is no IMPObject.
      // Row numbers therefore equal vector indexes, which Choose relies on.
      for (std::uint32_t i = 0; i < vector->Size(); ++i) {
        auto* code = dynamic_cast<Mpd_ns::IMPObject*>(vector->GetByIndex(i));
        rows->addItem(code ? QString::fromStdWString(code->AsEO()->GetName()) : QString());
      }
    }
    // On the first filling the row is -1 and no page opens until a code is clicked. The upper
    // check covers a list that has become shorter than the remembered row.
    if (chosen >= 0 && chosen < rows->count()) rows->setCurrentRow(chosen);
  }

  QListWidget* rows = nullptr;
  // Declared before the container, so that it is constructed earlier and destroyed later than the
  // object that points to it.
  Qrbobjedit::TEditControllerPropManVec codes;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> editors;
};

// The visible text field whose editor's caption reads so.
QLineEdit* FieldCaptioned(QWidget* within, const QString& caption) {
  // Hidden fields are passed over, so a field on a page that is not showing counts as absent. The
  // tests use this to tell which page is in front.
  for (QLineEdit* field : within->findChildren<QLineEdit*>(QStringLiteral("EditorLineEdit"))) {
    if (!field->isVisible() || !field->parentWidget()) continue;
    // The caption is sought below the field's own parent, so a label belonging to a different
    // editor does not match as long as each editor has a panel of its own.
    for (QLabel* label : field->parentWidget()->findChildren<QLabel*>(QStringLiteral("EditorLabel")))
      if (label->text() == caption) return field;
  }
  return nullptr;
}

TEST(MixplanPageEditors, TheProjectsNetworkPageIsEditedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("network.qp9").string());
  // The ASSERT_ macros return from this lambda only. A failed one ends the steps early, and the
  // exit code is still compared after the program has ended.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    // The sample is built directly through the manager, so the tree is refreshed here before its
    // rows are looked up.
    tree->Refresh();
    form.resize(1000, 650);
    form.show();
    form.activateWindow();
    // The key presses further down need the window to be active, or the focus and the Ctrl+Z
    // shortcut could fail to work.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    ClickIndex(*tree, tree->Model()->index(0, 0));
    QTabWidget* pages = Pages(form);
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Project Information"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Global Settings"));
    // One field present and the other absent shows that the first page is in front. After the tab
    // click the same pair is expected the other way round.
    EXPECT_NE(FieldCaptioned(pages, QStringLiteral("Customer")), nullptr);
    EXPECT_EQ(FieldCaptioned(pages, QStringLiteral("Address prefix")), nullptr);
    for (QLabel* label : form.GetActiveFrame()->findChildren<QLabel*>())
      EXPECT_FALSE(label->isVisible() && label->text().contains(QStringLiteral("NOT found"))) << label->text().toStdString();
    // The check is on the writing of the picture, not on its content, so the output directory has
    // to exist.
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-pages-identification.png")));

    auto stored = [&] {
      auto* properties = dynamic_cast<Bo_ns::IQRBPropertyManager*>(manager.GetActiveProject());
      return properties ? properties->GetPropertyText(L"NetworkPrefix", nullptr, L"") : std::wstring(L"<none>");
    };
    ClickTab(pages, 1);
    EXPECT_EQ(pages->currentIndex(), 1);
    QLineEdit* prefix = FieldCaptioned(pages, QStringLiteral("Address prefix"));
    ASSERT_NE(prefix, nullptr);
    EXPECT_EQ(prefix->text(), QStringLiteral("10.0.0."));
    EXPECT_EQ(FieldCaptioned(pages, QStringLiteral("Customer")), nullptr) << "the first page's editors are gone";
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-pages-network.png")));

    // Typed and Enter: written as one undo step; Ctrl+Z from the field takes it back.
    QTest::mouseClick(prefix, Qt::LeftButton);
    // The typed text has to replace the old one; without the selection it would be inserted into
    // "10.0.0.".
    prefix->selectAll();
    QTest::keyClicks(prefix, "172.16.0.");
    QTest::keyClick(prefix, Qt::Key_Return);
    QrbTest::Pump();
    // Compared in the project's property rather than in the field, which would show the typed text
    // even if nothing had been written.
    EXPECT_EQ(stored(), L"172.16.0.");
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    QTest::keyClick(prefix, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(stored(), L"10.0.0.");
    // The undo reads the project again: the frame opens on its first page anew.
    ClickTab(pages, 1);
    // The field is looked up again, because the pointer from before the undo belongs to a page
    // that has since been rebuilt.
    prefix = FieldCaptioned(pages, QStringLiteral("Address prefix"));
    ASSERT_NE(prefix, nullptr);
    EXPECT_EQ(prefix->text(), QStringLiteral("10.0.0."));
    QTest::mouseClick(prefix, Qt::LeftButton);
    prefix->selectAll();
    // A third value on purpose: "10.0.0." is what a new project has and "172.16.0." was undone, so
    // finding "192.168.5." later can only mean that the saved state was read.
    QTest::keyClicks(prefix, "192.168.5.");
    QTest::keyClick(prefix, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(stored(), L"192.168.5.");

    // Saved, reopened and shown again on its page.
    dialogs.names.push_back(file);
    // The name is queued before the command is triggered, since the file dialog asks for it while
    // the command runs.
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // The save runs its course before the next file command, which a running one refuses.
    ASSERT_TRUE(PumpUntilTrue([&] { return !form.IsFileCommandRunning() && form.Action("FileNew")->isEnabled(); }));
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    // The new project puts the default prefix back in between. Otherwise the value expected after
    // opening would already be there and the wait would prove nothing.
    form.Action("FileNew")->trigger();
    EXPECT_TRUE(PumpUntilTrue([&] { return stored() == L"10.0.0."; })) << Platform::ToUtf8(stored());
    ASSERT_TRUE(PumpUntilTrue([&] { return !form.IsFileCommandRunning() && form.Action("FileOpen")->isEnabled(); }));
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    EXPECT_TRUE(PumpUntilTrue([&] { return stored() == L"192.168.5."; })) << Platform::ToUtf8(stored());
    // Opening replaced the project, so the row is clicked again and the tab widget fetched anew
    // instead of using the earlier pointers.
    ClickIndex(*tree, tree->Model()->index(0, 0));
    pages = Pages(form);
    ASSERT_NE(pages, nullptr);
    ClickTab(pages, 1);
    QLineEdit* reopened = FieldCaptioned(pages, QStringLiteral("Address prefix"));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->text(), QStringLiteral("192.168.5."));
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanPageEditors, AColourCodesColourIsChosenUndoneAndSetWhiteOnItsPage) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("colours.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // The test's frame is registered under the class name the General row asks for. This has to
    // happen before the row is clicked, as the frame is created by that name.
    Mixplan::RegisterFrameClass<TGeneralColoursFrm>(L"TGeneralSettingsFrm");
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1280, 650);
    form.show();
    QrbTest::Pump();
    auto* project = dynamic_cast<Mpd_ns::TMPProject*>(manager.GetActiveProject());
    ASSERT_NE(project, nullptr);
    auto* global = dynamic_cast<Mpd_ns::TGlobalData*>(project->GetGlobalData());
    ASSERT_NE(global, nullptr);
    auto* palettes = dynamic_cast<Mpd_ns::TColorPalettes*>(global->GetPalettes());
    ASSERT_NE(palettes, nullptr);
    // Code 22 is the one listed as "Channel Color": the changes made on that row's page are read
    // back from this object.
    Mpd_ns::TColorCode* code = palettes->PaletteAt(0)->FindCode(22);
    ASSERT_NE(code, nullptr);
    // The palette makes the channel colour white; another colour first lets "White" change it.
    ASSERT_EQ(code->SetPropertyUInt32(L"RGBValue", 0xFF336699u), Bo_ns::PROP_SET_CHANGED);
    // Both undos below must lead back to this value, 0xFF336699.
    const std::uint32_t before = code->GetRGBValue();
    // At 120 dots per inch the button is 75 x 1.25 wide, truncated.
    form.App()->SetDisplayScale(1.25);
    // The "General" row of the tree, and the channel colour chosen in its list.
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    // Looked up by its text on each call, because a model index does not survive the rebuilding of
    // the tree when another project is opened. Without such a row the index is invalid, which the
    // callers assert.
    auto generalRow = [&] {
      const QModelIndex top = tree->Model()->index(0, 0);
      for (int row = 0; row < tree->Model()->rowCount(top); ++row)
        if (tree->Model()->index(row, 0, top).data().toString() == QStringLiteral("General"))
          return tree->Model()->index(row, 0, top);
      return QModelIndex();
    };
    ASSERT_TRUE(generalRow().isValid());
    ClickIndex(*tree, generalRow());
    auto* colours = dynamic_cast<TGeneralColoursFrm*>(form.GetActiveFrame());
    ASSERT_NE(colours, nullptr) << "the General row shows its colours";
    const QList<QListWidgetItem*> channel = colours->rows->findItems(QStringLiteral("Channel Color"), Qt::MatchExactly);
    ASSERT_EQ(channel.size(), 1);
    QTest::mouseClick(colours->rows->viewport(), Qt::LeftButton, {},
                      colours->rows->visualItemRect(channel.front()).center());
    QrbTest::Pump();
    // The frame is kept through the undos below while the editors inside it may be rebuilt, so
    // they are looked up by name through this reference after a change.
    QWidget& view = *colours;
    auto* select = view.findChild<QPushButton*>(QStringLiteral("EditorColorSelect"));
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->isVisible());
    auto* hex = view.findChild<Qrbobjedit::TQRBEditField*>(QStringLiteral("EditorColorHex"));
    ASSERT_NE(hex, nullptr);
    // The mask drops the alpha byte: 0xFF336699 becomes 0x336699 and the field reads "336699". The
    // six digits keep leading zeros.
    EXPECT_EQ(hex->text().toStdWString(), Platform::FormatW(L"%06X", before & 0xFFFFFFu));
    QPushButton* white = nullptr;
    // The object name is shared by the page's buttons, so the right one is told by its text.
    for (QPushButton* button : view.findChildren<QPushButton*>(QStringLiteral("EditorButton")))
      if (button->text() == QStringLiteral("White")) white = button;
    ASSERT_NE(white, nullptr);
    // 75 x 1.25 is 93.75; rounding instead of truncating would give 94.
    EXPECT_EQ(white->size(), QSize(93, 31));
    auto* note = view.findChild<QLabel*>(QStringLiteral("EditorInfoText"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("Preferred colors can be selected"))) << note->text().toStdString();
    auto* icon = view.findChild<QLabel*>(QStringLiteral("EditorIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->pixmap().size(), QSize(16, 16));
    for (QLabel* label : view.findChildren<QLabel*>())
      EXPECT_FALSE(label->isVisible() && label->text().contains(QStringLiteral("NOT found"))) << label->text().toStdString();

    // The dialog's answer is written with full alpha as one undo step; the swatch follows.
    Bo_ns::IUndoManager* undo = form.App()->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    // Queued before the click, because the dialog takes its answer while the click is handled. The
    // value carries no alpha; the stored one gains 0xFF in front.
    dialogs.colors.push_back(0x2E8B57);
    QTest::mouseClick(select, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(code->GetRGBValue(), 0xFF2E8B57u);
    select = view.findChild<QPushButton*>(QStringLiteral("EditorColorSelect"));
    ASSERT_NE(select, nullptr);
    // Converted to a fixed format so that the pixel comparison does not depend on how the platform
    // stores icons.
    const QImage swatch = select->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    // Worked per channel and truncated: 46 x 0.9 = 41.4, 139 x 0.9 = 125.1 and 87 x 0.9 = 78.3
    // give 41, 125 and 78.
    EXPECT_EQ(swatch.pixel(7, 7), qRgb(41, 125, 78)) << "0x2E8B57 less 10 %";
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-colour-chosen.png")));
    form.activateWindow();
    // Sent to the form this time, not to a field, so the undo has to work as a command of the
    // window.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(code->GetRGBValue(), before) << "Ctrl+Z restores the colour";
    hex = view.findChild<Qrbobjedit::TQRBEditField*>(QStringLiteral("EditorColorHex"));
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->text().toStdWString(), Platform::FormatW(L"%06X", before & 0xFFFFFFu));

    // "White" writes the number of its definition.
    for (QPushButton* button : view.findChildren<QPushButton*>(QStringLiteral("EditorButton")))
      if (button->text() == QStringLiteral("White")) white = button;
    auto* undoSteps = dynamic_cast<Bo_ns::TUndoManager*>(undo);
    ASSERT_NE(undoSteps, nullptr);
    // Counted after the undo and directly before the click, so that the difference is the button's
    // write alone.
    const std::size_t steps = undoSteps->GetStepCount();
    QTest::mouseClick(white, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(code->GetRGBValue(), 0xFFFFFFFFu);
    EXPECT_EQ(undoSteps->GetStepCount(), steps + 1) << "the button's write is one undo step";
    hex = view.findChild<Qrbobjedit::TQRBEditField*>(QStringLiteral("EditorColorHex"));
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->text(), QStringLiteral("FFFFFF"));
    EXPECT_TRUE(form.grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-colour-white.png")));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(code->GetRGBValue(), before);

    // A dialog colour again, saved, reopened: the code keeps it and its page shows it.
    select = view.findChild<QPushButton*>(QStringLiteral("EditorColorSelect"));
    ASSERT_NE(select, nullptr);
    // Differs from the starting colour, the undone one and the white of a new project, so after
    // reopening it can only come from the file.
    dialogs.colors.push_back(0x4682B4);
    QTest::mouseClick(select, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(code->GetRGBValue(), 0xFF4682B4u);
    // Walks from the active project on each call; the code pointer used so far belongs to the
    // first project and must not be followed once File New has run. A missing link gives 0, which
    // has no alpha and so cannot equal either colour waited for.
    auto storedColour = [&]() -> std::uint32_t {
      auto* opened = dynamic_cast<Mpd_ns::TMPProject*>(manager.GetActiveProject());
      auto* data = opened ? dynamic_cast<Mpd_ns::TGlobalData*>(opened->GetGlobalData()) : nullptr;
      auto* sets = data ? dynamic_cast<Mpd_ns::TColorPalettes*>(data->GetPalettes()) : nullptr;
      Mpd_ns::TColorCode* found = sets && sets->PaletteAt(0) ? sets->PaletteAt(0)->FindCode(22) : nullptr;
      return found ? found->GetRGBValue() : 0u;
    };
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(PumpUntilTrue([&] { return !form.IsFileCommandRunning() && form.Action("FileNew")->isEnabled(); }));
    form.Action("FileNew")->trigger();
    EXPECT_TRUE(PumpUntilTrue([&] { return storedColour() == 0xFFFFFFFFu; })) << "a new project has the sample's white";
    ASSERT_TRUE(PumpUntilTrue([&] { return !form.IsFileCommandRunning() && form.Action("FileOpen")->isEnabled(); }));
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    EXPECT_TRUE(PumpUntilTrue([&] { return storedColour() == 0xFF4682B4u; })) << storedColour();
    ASSERT_TRUE(generalRow().isValid());
    ClickIndex(*tree, generalRow());
    // The frame is fetched again as well, since the earlier pointer dates from the project before
    // the two file commands.
    colours = dynamic_cast<TGeneralColoursFrm*>(form.GetActiveFrame());
    ASSERT_NE(colours, nullptr);
    const QList<QListWidgetItem*> again = colours->rows->findItems(QStringLiteral("Channel Color"), Qt::MatchExactly);
    ASSERT_EQ(again.size(), 1);
    QTest::mouseClick(colours->rows->viewport(), Qt::LeftButton, {}, colours->rows->visualItemRect(again.front()).center());
    QrbTest::Pump();
    hex = colours->findChild<Qrbobjedit::TQRBEditField*>(QStringLiteral("EditorColorHex"));
    ASSERT_NE(hex, nullptr);
    // The file kept the full value 0xFF4682B4; the field shows it without the alpha byte.
    EXPECT_EQ(hex->text(), QStringLiteral("4682B4"));
    form.App()->SetDisplayScale(0.0);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace page_editors_test
