// The property editors in the running program, as a user reaches them from the project tree:
// the project's text fields on the project frame (typed, written with Enter, undone with Ctrl+Z from the field,
// written when another row is clicked, saved and reopened), the mixer's palette list and
// check box, and the talkback system's number field.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/FrameClasses.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditUpDown.h"
#include "Mixplan/QRBEditField.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ProjectFrame.h"
#include "Mixplan/ObjectPropertiesView.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TalkbackFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

using Mixplan::TMPMainForm;

void ShowActiveForm(TMPMainForm& form) {
  form.resize(1000, 650);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QrbTest::Pump();
}

// The control of a class and name in the editor whose caption reads so; null when none shows.
template <class T>
T* EditorControlIn(QScrollArea* host, const QString& caption, const char* name) {
  if (!host || !host->widget()) return nullptr;
  for (T* control : host->widget()->findChildren<T*>(QString::fromLatin1(name))) {
    if (!control->isVisibleTo(host->widget()) || !control->parentWidget()) continue;
    if (auto* box = qobject_cast<QCheckBox*>(control); box && box->text() == caption) return control;
    QWidget* panel = control->parentWidget();
    for (QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("EditorLabel")))
      if (label->text() == caption) return control;
  }
  return nullptr;
}

template <class T>
T* EditorControl(Mixplan::ObjectPropertiesView& view, const QString& caption, const char* name) {
  return EditorControlIn<T>(view.Container()->GetHostFrame(), caption, name);
}

// The talkback frame shown, on its "Talkback Options" page: the host of the system's editors.
QScrollArea* TalkbackOptionsHost(Mixplan::TMPMainForm& form) {
  auto* frame = dynamic_cast<Mixplan::TTalkbackFrm*>(form.GetActiveFrame());
  if (!frame || !frame->OptionsEditors()) return nullptr;
  frame->PagesTS->setCurrentIndex(1);
  QrbTest::Pump();
  return frame->OptionsEditors()->GetHostFrame();
}

// The project tree's row with the text below a parent row.
QModelIndex RowNamed(Mixplan::TProjectNavModel& model, const QModelIndex& parent, const std::wstring& text) {
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QrbTest::TreeText(model, model.index(row, 0, parent)) == text) return model.index(row, 0, parent);
  return {};
}

// Pumps until the condition holds or two seconds have passed; answers the condition.
bool PumpUntil(const std::function<bool()>& condition) {
  for (int i = 0; i < 100 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

void ClickRow(Mixplan::TTreeFrm& tree, const QModelIndex& index) {
  tree.Tree()->scrollTo(index);
  QrbTest::Pump();
  const QRect rect = tree.Tree()->visualRect(index);
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {}, rect.center());
  QrbTest::Pump();
}

TEST(MixplanPropertyEditors, TheProjectsCustomerIsTypedUndoneWrittenOnLeavingSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("customer.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 2, 2));
    tree->Refresh();
    ShowActiveForm(form);
    Mixplan::TProjectNavModel& model = *tree->Model();
    const QModelIndex project = model.index(0, 0);
    ClickRow(*tree, project);
    // The project row shows the project frame, its identification editors on the first page.
    auto* projectFrame = dynamic_cast<Mixplan::TProjectFrm*>(form.GetActiveFrame());
    ASSERT_NE(projectFrame, nullptr);
    ASSERT_TRUE(projectFrame->isVisible());
    QScrollArea* identification = projectFrame->GetIdentEditors()->GetHostFrame();
    int fields = 0;
    for (QLineEdit* field : identification->findChildren<QLineEdit*>(QStringLiteral("EditorLineEdit")))
      fields += field->isVisibleTo(identification) ? 1 : 0;
    EXPECT_EQ(fields, 2) << "project number and customer on the frame's first page";
    QLineEdit* customer = EditorControlIn<QLineEdit>(identification, QStringLiteral("Customer"), "EditorLineEdit");
    ASSERT_NE(customer, nullptr);
    auto stored = [&] {
      Mpd_ns::IMPProject* active = manager.GetActiveProject();
      auto* properties = dynamic_cast<Bo_ns::IQRBPropertyManager*>(active);
      return properties ? properties->GetPropertyText(L"Customer", nullptr, L"") : std::wstring(L"<none>");
    };

    // Typed and Enter: written, one undo step, the project is modified.
    QTest::mouseClick(customer, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), customer);
    QTest::keyClicks(customer, "Northwind Radio");
    QTest::keyClick(customer, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(stored(), L"Northwind Radio");
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    const QImage typed = form.grab().toImage();
    EXPECT_TRUE(typed.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-editors-customer.png")));

    // Ctrl+Z with the focus in the field runs the program's Undo.
    ASSERT_EQ(QApplication::focusWidget(), customer);
    QTest::keyClick(customer, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(stored(), L"");
    // The undo reads the project again: the frame builds its editors anew.
    customer = EditorControlIn<QLineEdit>(projectFrame->GetIdentEditors()->GetHostFrame(), QStringLiteral("Customer"),
                                          "EditorLineEdit");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->text(), QString());

    // Typed again and another row clicked: leaving the field writes it.
    QTest::mouseClick(customer, Qt::LeftButton);
    QTest::keyClicks(customer, "Northwind Radio");
    ClickRow(*tree, QrbTest::TreeDeviceIndex(model, 0));
    EXPECT_EQ(stored(), L"Northwind Radio");

    // Saved, reopened and shown again.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    form.Action("FileNew")->trigger();
    EXPECT_TRUE(PumpUntil([&] { return stored().empty(); })) << Platform::ToUtf8(stored());
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    EXPECT_TRUE(PumpUntil([&] { return stored() == L"Northwind Radio"; })) << Platform::ToUtf8(stored());
    ClickRow(*tree, tree->Model()->index(0, 0));
    projectFrame = dynamic_cast<Mixplan::TProjectFrm*>(form.GetActiveFrame());
    ASSERT_NE(projectFrame, nullptr);
    QLineEdit* reopened = EditorControlIn<QLineEdit>(projectFrame->GetIdentEditors()->GetHostFrame(),
                                                     QStringLiteral("Customer"), "EditorLineEdit");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->text(), QStringLiteral("Northwind Radio"));
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanPropertyEditors, TheMixerPaletteAndAutomaticOnAirAndTheTalkbackDimFromTheTree) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // These editors are those of the mixer's property page, which the mixer's row shows where no
    // mixer frame is made; the program's own mixer frame is taken away for this run.
    Mixplan::RegisterFrameClass(L"TVirtualMixerFrm", Mixplan::TFrameFactory{});
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 2, 2));
    tree->Refresh();
    ShowActiveForm(form);
    tree->Tree()->expandAll();
    QrbTest::Pump();
    Mixplan::TProjectNavModel& model = *tree->Model();
    Bo_ns::IUndoManager* undo = form.App()->GetUndoManager();
    ASSERT_NE(undo, nullptr);

    // "Mixer 1" of the first device: its palette list and its check box.
    const QModelIndex mixerRow = RowNamed(model, QrbTest::TreeDeviceIndex(model, 0), L"Mixer 1");
    ASSERT_TRUE(mixerRow.isValid());
    Mpd_ns::IMPObject* mixer = model.ObjectOf(mixerRow);
    ASSERT_NE(mixer, nullptr);
    ClickRow(*tree, mixerRow);
    Mixplan::ObjectPropertiesView& view = *form.PropertiesView();
    ASSERT_TRUE(view.isVisible());
    auto* palette = EditorControl<QComboBox>(view, QStringLiteral("Palette"), "EditorComboBox");
    ASSERT_NE(palette, nullptr);
    ASSERT_GE(palette->count(), 2) << "the project's palettes";
    for (int i = 0; i < palette->count(); ++i) EXPECT_FALSE(palette->itemText(i).isEmpty());
    // A new mixer shows its default palette, one of the project's.
    const std::wstring start = mixer->AsPM()->GetPropertyText(L"DefaultPalette", nullptr, L"");
    EXPECT_EQ(palette->currentText(), QString::fromStdWString(start));
    EXPECT_NE(start, L"(unknown_ref)");
    // The next palette chosen: one undo step, which Ctrl+Z runs back to the first palette.
    palette->setFocus();
    Bo_ns::IUndoStep* last = undo->GetLastStep();
    const int at = palette->currentIndex();
    QTest::keyClick(palette, at + 1 < palette->count() ? Qt::Key_Down : Qt::Key_Up);
    QrbTest::Pump();
    const std::wstring chosen = mixer->AsPM()->GetPropertyText(L"DefaultPalette", nullptr, L"");
    EXPECT_NE(chosen, start);
    EXPECT_EQ(QString::fromStdWString(chosen), palette->currentText());
    ASSERT_NE(undo->GetLastStep(), last) << "the choice is an undo step";
    EXPECT_EQ(undo->GetLastStep()->CountObjectSaved(mixer->AsBO()), 1);
    const QImage chosenPicture = form.grab().toImage();
    EXPECT_TRUE(chosenPicture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-editors-mixer.png")));
    QTest::keyClick(palette, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(undo->GetLastStep(), last);
    EXPECT_EQ(mixer->AsPM()->GetPropertyText(L"DefaultPalette", nullptr, L""), start);

    auto* onAir = EditorControl<QCheckBox>(view, QStringLiteral("Automix on"), "EditorCheckBox");
    ASSERT_NE(onAir, nullptr);
    EXPECT_FALSE(onAir->isChecked());
    QTest::mouseClick(onAir, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(mixer->AsPM()->GetPropertyInt32(L"AutoMixOn"), 1);
    EXPECT_TRUE(onAir->isChecked());
    QTest::mouseClick(onAir, Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(mixer->AsPM()->GetPropertyInt32(L"AutoMixOn"), 0);

    // A number field over the palette reference takes its range from the ID schema and writes
    // only a number that names a palette.
    {
      std::unique_ptr<Qrbobjedit::TQRBEditorBase> editor(
          Qrbobjedit::CreateEditor(L"UpDown", nullptr, &view, &view.Controller(), L"DefaultPalette"));
      auto* number = dynamic_cast<Qrbobjedit::TQRBEdit_UpDown*>(editor.get());
      ASSERT_NE(number, nullptr);
      editor->SetActive(true);
      QrbTest::Pump();
      EXPECT_LT(number->GetMinimum(), number->GetMaximum());
      EXPECT_LE(number->GetMinimum(), 0);
      const std::uint32_t held = mixer->AsPM()->GetPropertyUInt32(L"DefaultPalette");
      const std::int64_t unnamed = number->GetMaximum();
      number->GetEdit()->setText(QString::number(unnamed));
      number->Commit(std::to_wstring(unnamed));
      EXPECT_EQ(mixer->AsPM()->GetPropertyUInt32(L"DefaultPalette"), held) << "no palette has that number";
      EXPECT_EQ(Qrbobjedit::GetControlColor(number->GetEdit()), Qrbobjedit::kEdColorWindow);
      const std::uint32_t other = held == 0 ? 1 : 0;
      number->Commit(std::to_wstring(other));
      QrbTest::Pump();
      EXPECT_EQ(mixer->AsPM()->GetPropertyUInt32(L"DefaultPalette"), other);
    }

    // The talkback system's dim: letters are refused, 300 is held at 255.
    Mpd_ns::IGlobalData* global = manager.GetActiveProject()->GetGlobalData();
    auto* talkback = dynamic_cast<Mpd_ns::IMPObject*>(global->GetTalkbackSystem());
    ASSERT_NE(talkback, nullptr);
    ClickRow(*tree, model.IndexOf(talkback));
    auto* dim = EditorControlIn<QLineEdit>(TalkbackOptionsHost(form), QStringLiteral("Indication timeout"),
                                           "EditorNumberEdit");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->text(), QStringLiteral("10"));
    QTest::mouseClick(dim, Qt::LeftButton);
    dim->selectAll();
    QTest::keyClicks(dim, "ab");
    EXPECT_EQ(dim->text(), QStringLiteral("10")) << "letters are swallowed";
    dim->selectAll();
    QTest::keyClicks(dim, "300");
    QTest::keyClick(dim, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(talkback->AsPM()->GetPropertyInt32(L"IncomingIndicationTimeout"), 255);
    EXPECT_EQ(dim->text(), QStringLiteral("255"));
    const QImage dimPicture = form.grab().toImage();
    EXPECT_TRUE(dimPicture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-editors-talkback.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

namespace {

// At 144 dots per inch a check box stands and grows by one and a half.
TEST(MixplanPropertyEditors, ACheckBoxIsPlacedAndSizedByTheScreenFactor) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // These editors are those of the mixer's property page, which the mixer's row shows where no
    // mixer frame is made; the program's own mixer frame is taken away for this run.
    Mixplan::RegisterFrameClass(L"TVirtualMixerFrm", Mixplan::TFrameFactory{});
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    tree->Refresh();
    ShowActiveForm(form);
    tree->Tree()->expandAll();
    QrbTest::Pump();
    form.App()->SetDisplayScale(1.5);
    Mixplan::TProjectNavModel& model = *tree->Model();
    ClickRow(*tree, RowNamed(model, QrbTest::TreeDeviceIndex(model, 0), L"Mixer 1"));
    auto* onAir = EditorControl<QCheckBox>(*form.PropertiesView(), QStringLiteral("Automix on"), "EditorCheckBox");
    ASSERT_NE(onAir, nullptr);
    QStyle* style = onAir->style();
    const int text = QFontMetrics(onAir->font()).horizontalAdvance(onAir->text());
    const int mark = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, onAir) +
                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, onAir);
    EXPECT_EQ(onAir->x(), 22);
    EXPECT_EQ(onAir->y(), 5);
    EXPECT_EQ(onAir->height(), 33);
    EXPECT_EQ(onAir->width(), std::max(static_cast<int>((text + mark + 4) * 1.5), onAir->sizeHint().width()));
    form.App()->SetDisplayScale(0.0);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
