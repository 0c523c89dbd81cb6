// A device's Lua script and its scripts as a user works with them in the running program, the
// device being the in-process device-server simulator: a text typed but not saved is sent as
// typed (8-bit, with a character above ASCII) after a cancelled device dialog sent nothing, the
// properties untouched; saved by its button and taken back with Ctrl+Z; the scripts' page,
// reached through the main window for a script, adds, verifies on the device, marks verified
// and removes scripts; saved and reopened with the texts and the ratings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/InProcessSimulator.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBClientComponentGui/QRBConnectionDlgBase.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/Ctrlscript.h"
#include "QRBMPLogic/Ctrlscriptlua.h"
#include "support/LogCapture.h"

namespace reviewscriptpages {

// The simulator reports its device under this number, and the test asserts that the sample
// project's device has the same ID, so scenario and sample project have to change together.
constexpr std::uint32_t kReviewDeviceNumber = 64;

// Looked up again on each call, because the test replaces the active project with "FileNew" and
// "FileOpen"; Device(), LuaScript() and ScriptVector() build on it and so follow the project that
// is open at the moment. Null without a main form.
Mpd_ns::IMPProject* Project() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}
Mpd_ns::IBaseDevice* Device() {
  Mpd_ns::IMPProject* project = Project();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}
Mpd_ns::TScriptLUA* LuaScript() {
  Mpd_ns::IBaseDevice* device = Device();
  auto* logic = device ? dynamic_cast<Mpd_ns::TLogic*>(device->GetLogic()) : nullptr;
  return logic ? dynamic_cast<Mpd_ns::TScriptLUA*>(logic->GetScriptLUA()) : nullptr;
}
Bo_ns::IBOBaseVector* ScriptVector() {
  Mpd_ns::IBaseDevice* device = Device();
  return device ? device->GetLogic()->GetScripts() : nullptr;
}
// A missing property manager reads as "(none)" and not as an empty text, so that a check for an
// empty property fails when the object itself is missing.
std::wstring Prop(Bo_ns::IQRBPropertyManager* pm, const wchar_t* name) {
  return pm ? pm->GetPropertyText(name, nullptr, L"") : L"(none)";
}
Bo_ns::IQRBPropertyManager* ScriptPM(std::uint32_t index) {
  auto* object = ScriptVector() ? dynamic_cast<Mpd_ns::IMPObject*>(ScriptVector()->GetByIndex(index)) : nullptr;
  return object ? object->AsPM() : nullptr;
}

// Searches depth first and returns the first row whose caption matches exactly, or an invalid
// index. Each parent is expanded, and events are pumped, before its rows are counted; the expanded
// parents stay open, which gives the row found a place on the screen to click. The rows directly
// below the start have depth 0 and the descent ends at depth 4, so five levels are compared.
QModelIndex FindTreeRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 4) {
      const QModelIndex found = FindTreeRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Starts below the tree's first top-level row, whose own caption is not compared. Null means
// either that no row has the caption or that the click brought up a frame of another type.
Mixplan::TListPagesFrm* ClickTreeRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = FindTreeRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // visualRect() gives viewport coordinates, so a row scrolled out of sight would put the click
  // outside the viewport.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// A failed ASSERT leaves just this helper; the caller goes on with the selection as it was.
void ClickPageRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  const QModelIndex index = page.tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  QTest::mouseClick(page.tree->viewport(), Qt::LeftButton, {}, page.tree->visualRect(index).center());
  QrbTest::Pump();
}

// The mnemonic's ampersand is dropped from a copy of the text, so "&Save" is found as "Save". The
// whole caption has to match: "Verify" does not find "Verify Override (QRB)". A null result has
// already recorded a failure, and Press() fails on it again without a crash.
QPushButton* PageButton(Mixplan::TListPagesFrm::TPage& page, const QString& caption) {
  for (QPushButton* button : page.buttons)
    if (button->text().remove(QLatin1Char('&')) == caption) return button;
  ADD_FAILURE() << "no \"" << caption.toStdString() << "\" button";
  return nullptr;
}

// Events are pumped first, so that the button's state is read after the page had time to react to
// the last input. A null button counts as off.
bool IsOn(QPushButton* button) {
  QrbTest::Pump(300);
  return button && button->isEnabled();
}

// Qt ignores a click on a disabled button without a word; the check turns that into a failure that
// names the button. When the click opens the device dialog, AnswerDeviceDialog() must have been
// called before, since nothing after the click can run while a modal dialog holds it.
void Press(QPushButton* button) {
  ASSERT_TRUE(IsOn(button)) << (button ? button->text().toStdString() : std::string("(none)"));
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

void Grab(QWidget& window, const char* name) {
  EXPECT_TRUE(window.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// Types a text key by key; a character outside ASCII as a key event that carries its text.
void TypeWithAccents(QWidget* target, const QString& text) {
  for (QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClicks(target, QString(c));
      continue;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
  }
}

// Answers the next connection dialog: the first device, or cancel.
void AnswerDeviceDialog(bool cancel) {
  // The timer has no parent and outlives this call, so each way out of the lambda that ends the
  // polling also deletes it. It uses deleteLater() because it is then inside its own signal.
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  // Polls because the dialog does not exist yet when the answer is prepared. The timer keeps
  // firing inside the dialog's own event loop, where it can answer while the caller still waits in
  // its click.
  QObject::connect(timer, &QTimer::timeout, [timer, tries, cancel] {
    auto* dialog = qobject_cast<TQRBConnectionDlgBase*>(QApplication::activeModalWidget());
    if (!dialog) {
      // With a tick each 10 ms, the 501st tick without a dialog gives up after about five seconds.
      if (++*tries > 500) {
        ADD_FAILURE() << "no connection dialog";
        timer->stop();
        timer->deleteLater();
      }
      return;
    }
    // Stopped before the dialog is answered, so that a further tick cannot answer a second one.
    timer->stop();
    timer->deleteLater();
    if (cancel) {
      dialog->reject();
      return;
    }
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("DeviceList"));
    // The dialog is closed on this failure too; left open, it would hold the test for good.
    if (!list || list->topLevelItemCount() == 0) {
      ADD_FAILURE() << "no device listed";
      dialog->reject();
      return;
    }
    list->setCurrentItem(list->topLevelItem(0));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
  });
  timer->start(10);
}

// The "pid" is the ProjectID that the test gives the project, the "did" the shared device number.
// The log file is there from the start with the text "OK", the same text that the verified
// script's test function logs and that the test expects as the script's status.
std::string DeviceScenario() {
  return R"({"version": "99.0.0.0",
    "devices": [{"pid": "QRB7", "did": )" +
         std::to_string(kReviewDeviceNumber) +
         R"(, "mac": 11259376, "hardwareName": "CORE-X", "deviceName": "Review 7",
                 "firmware": "9.2.0.2", "type": 13, "ip": "10.0.0.7",
                 "files": [{"name": "/tmp/function_test.log", "text": "OK"}]}],
    "blocks": {"answers": [{"id": "0x40300001", "data": [], "reply": [{"id": "0x40300001", "data": [0]}]}]}})";
}

}  // namespace reviewscriptpages

TEST(ReviewScriptLuaPagesProgram, UnsavedTextSentAsTypedScriptsAddedVerifiedRemovedAndReopened) {
  using namespace reviewscriptpages;
  // These helpers are built before the program starts and outlive it; the lambda uses them by
  // reference, and the log is read after the run.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  TQRBCommunicationClient::ResetPopupState();
  CcTest::InProcessSimulator simulator(DeviceScenario());
  const std::wstring file = Platform::FromUtf8(folders.File("review-scripts.qp9").string());
  // A failed ASSERT in the lambda returns from the lambda alone, so the checks after the run still
  // take place.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Project()->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRB7");
    ASSERT_EQ(Device()->AsMPO()->AsBO()->GetID(), kReviewDeviceNumber);
    ASSERT_NE(LuaScript(), nullptr);
    form.App()->SetQRBMode(1);
    form.ApplyDeveloperMode();
    form.TreeFrame()->Refresh();
    form.resize(1280, 820);
    form.show();
    form.activateWindow();
    // Key clicks, focus and shortcuts need the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    // Belongs to the project open now and is used only before "FileNew" replaces it.
    Bo_ns::IUndoManager* undo = Project()->GetUndoManager();

    Mixplan::TListPagesFrm* frame = ClickTreeRow(form, QStringLiteral("QRB Script"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage& script = frame->Page(0);
    auto* editor = frame->findChild<QTextEdit*>(QStringLiteral("RichEdit1"));
    ASSERT_NE(editor, nullptr);
    QPushButton* save = PageButton(script, QStringLiteral("Save"));
    QPushButton* send = PageButton(script, QStringLiteral("Send"));
    // Read from the sample and not assumed; it is the reference for both "Send changed nothing"
    // and "undo restored it".
    const std::wstring saved = Prop(LuaScript(), L"Script");
    EXPECT_FALSE(IsOn(save));

    // Typed, not saved: Send sends the typed text as 8 bit and changes nothing.
    editor->setFocus();
    // With everything selected, the first character typed replaces the old text.
    editor->selectAll();
    TypeWithAccents(editor, QString::fromUtf8("-- caf\u00e9 r\u00e9sum\u00e9"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("function hello(id, param) end"));
    QrbTest::Pump();
    const std::wstring typed = editor->toPlainText().toStdWString();
    // Checks the typing itself first, so that a wrong byte on the device later points to the
    // sending.
    ASSERT_EQ(typed, L"-- caf\u00e9 r\u00e9sum\u00e9\nfunction hello(id, param) end");
    ASSERT_TRUE(IsOn(save));
    ASSERT_TRUE(IsOn(send));
    // The last step serves as a marker: the same pointer later means that no step was added, or
    // that all added ones were undone.
    Bo_ns::IUndoStep* beforeSend = undo->GetLastStep();
    AnswerDeviceDialog(true);
    Press(send);
    // Zero here also ties the single connection counted below to the second Send.
    EXPECT_EQ(simulator.Calls(L"OpenConnection"), 0) << "a cancelled device dialog sends nothing";
    EXPECT_TRUE(boxes.codes.empty());
    AnswerDeviceDialog(false);
    Press(send);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(simulator->DeviceFile(0, Qrbobjedit::kScriptLUADeviceFile, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("-- caf\xe9 r\xe9sum\xe9\nfunction hello(id, param) end"));
    EXPECT_EQ(simulator.Calls(L"OpenConnection"), 1);
    EXPECT_GE(simulator.Calls(L"CloseConnection"), 1);
    EXPECT_TRUE(boxes.codes.empty());
    EXPECT_EQ(Prop(LuaScript(), L"Script"), saved);
    EXPECT_EQ(undo->GetLastStep(), beforeSend) << "Send changes no property";
    EXPECT_TRUE(IsOn(save)) << "still unsaved";

    // Saved by its button: one step; Ctrl+Z takes it back.
    Press(save);
    EXPECT_EQ(Prop(LuaScript(), L"Script"), typed);
    EXPECT_EQ(Prop(LuaScript(), L"ScriptTmp"), L"");
    EXPECT_NE(undo->GetLastStep(), beforeSend);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_FALSE(IsOn(save));
    Grab(form, "review-lua-script-saved");
    // The user comes back to the main window after the device dialog.
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    EXPECT_TRUE(form.Action("ActnUndo")->isEnabled()) << form.Action("ActnUndo")->text().toStdString();
    // The focus leaves the editor first, because a QTextEdit takes Ctrl+Z for its own text undo
    // and the project's undo would not be reached.
    frame->Page(1).tree->setFocus();
    QTest::keyClick(frame->Page(1).tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(Prop(LuaScript(), L"Script"), saved);
    // One Ctrl+Z led back to the marker, so the save was a single step.
    EXPECT_EQ(undo->GetLastStep(), beforeSend) << "one step";
    // Saved again for the reopening.
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("function again(id, param) end"));
    QrbTest::Pump();
    Press(save);
    const std::wstring finalText = Prop(LuaScript(), L"Script");
    ASSERT_EQ(finalText, L"function again(id, param) end");

    // The scripts' page for a script: Add twice, verify the first on the device, mark the
    // second verified, remove the third.
    undo->BeginEdit();
    auto* first = dynamic_cast<Mpd_ns::IMPObject*>(ScriptVector()->InsertNew(-1));
    ASSERT_NE(first, nullptr);
    first->AsBO()->SetID(1, 0);
    // The CR LF is deliberate input for the check of the test file below.
    first->AsPM()->SetPropertyText(L"Script", L"$b = 2;\r\necho $b;");
    undo->EndEdit(L"Add script");
    ASSERT_TRUE(form.ShowFrame(first));
    QrbTest::Pump();
    auto* scriptsFrame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(scriptsFrame, nullptr);
    Mixplan::TListPagesFrm::TPage& list = scriptsFrame->Page(0);
    ASSERT_NE(dynamic_cast<Qrbobjedit::TEditControllerScript*>(list.controller), nullptr);
    Press(PageButton(list, QStringLiteral("Add")));
    Press(PageButton(list, QStringLiteral("Add")));
    // One script inserted above and two by the button: the list was empty before, and the numbers
    // 1 to 3 can be checked row by row.
    ASSERT_EQ(ScriptVector()->Size(), 3u);
    ASSERT_EQ(list.tree->model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(list.tree->model()->data(list.tree->model()->index(row, 0)).toString(), QString::number(row + 1));
      EXPECT_EQ(ScriptVector()->GetByIndex(row)->GetID(), static_cast<std::uint32_t>(row + 1));
    }
    // Selects the first script again after the two Adds; the buttons below work on the selected
    // row.
    ClickPageRow(list, 0);
    ASSERT_EQ(list.controller->GetSelectedCount(), 1u);
    Bo_ns::IUndoStep* beforeVerify = undo->GetLastStep();
    AnswerDeviceDialog(false);
    Press(PageButton(list, QStringLiteral("Verify")));
    EXPECT_EQ(ScriptPM(0)->GetPropertyUInt8(L"Tested", true), 1);
    EXPECT_EQ(Prop(ScriptPM(0), L"Status"), L"OK");
    EXPECT_NE(undo->GetLastStep(), beforeVerify);
    std::vector<std::uint8_t> test;
    ASSERT_TRUE(simulator->DeviceFile(0, "/tmp/function_test.inc", test));
    // The script is wrapped in a test function, and its CR LF comes out as a space and LF: "$b =
    // 2;\r\necho" becomes "$b = 2; \necho".
    EXPECT_EQ(std::string(test.begin(), test.end()),
              "<?php\nfunction qrb_test_function()\n{\n$b = 2; \necho $b;\n error_log(\"OK\", 0);\n}\n?>");
    EXPECT_TRUE(boxes.codes.empty());
    // No dialog answer is prepared for this script: its rating is set without going through the
    // device dialog.
    ClickPageRow(list, 1);
    // The form's caption of action 102.
    Press(PageButton(list, QStringLiteral("Verify Override (QRB)")));
    EXPECT_EQ(ScriptPM(1)->GetPropertyUInt8(L"Tested", true), 1);
    EXPECT_EQ(Prop(ScriptPM(1), L"Status"), L"OK");
    // The script without a rating goes, so the two left for the reopening both have one.
    ClickPageRow(list, 2);
    Press(PageButton(list, QStringLiteral("Remove")));
    QrbTest::Pump();
    ASSERT_EQ(ScriptVector()->Size(), 2u);
    Grab(form, "review-scripts-verified");

    // Saved, reopened: the Lua script's text, an empty kept text, the scripts and their ratings.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    // Clears the project before opening the file. Otherwise the two scripts still in memory would
    // end the wait below at once, and the checks could pass on the old objects.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Ends as soon as both scripts are there, after 100 rounds at the latest; if they never come,
    // the size check below fails.
    for (int i = 0; i < 100 && !(ScriptVector() && ScriptVector()->Size() == 2); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(LuaScript(), nullptr);
    EXPECT_EQ(Prop(LuaScript(), L"Script"), finalText);
    EXPECT_EQ(Prop(LuaScript(), L"ScriptTmp"), L"");
    ASSERT_EQ(ScriptVector()->Size(), 2u);
    EXPECT_EQ(Prop(ScriptPM(0), L"Script"), L"$b = 2;\r\necho $b;");
    for (std::uint32_t i = 0; i < 2; ++i) {
      EXPECT_EQ(ScriptPM(i)->GetPropertyUInt8(L"Tested", true), 1) << i;
      // The status was "OK" before saving, so an empty text shows that it came back from the file
      // without it, while the rating beside it was kept.
      EXPECT_EQ(Prop(ScriptPM(i), L"Status"), L"") << "a run-time text, never saved";
    }
    // Frame and editor are looked up again through the tree, as the earlier pointers date from
    // before the reopening.
    frame = ClickTreeRow(form, QStringLiteral("QRB Script"));
    ASSERT_NE(frame, nullptr);
    auto* reopenedEditor = frame->findChild<QTextEdit*>(QStringLiteral("RichEdit1"));
    ASSERT_NE(reopenedEditor, nullptr);
    EXPECT_EQ(reopenedEditor->toPlainText().toStdWString(), finalText);
    Grab(form, "review-lua-script-reopened");
  });
  EXPECT_EQ(exitCode, 0);
  // Read after the program has ended, so messages logged while it closes count too.
  EXPECT_FALSE(log.Contains(L"NOT found"));
}
