// The super output functions frame and the control links frame, reached through their rows in
// the project tree of a project of sample devices: the lists' columns, the group captions, the
// level items of the sources, the label of the first of two selected functions, a function or a
// link found from its source or condition, and what the frames forget when they are left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>
#include <string>
#include <vector>
#include <QAction>
#include <QMenu>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ControlLinkFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/SOFsFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ControlLink.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "support/LogCapture.h"
#include "support/MainThreadPump.h"
#include "support/SampleNetDevice.h"
#include "support/SampleWizardDevice.h"

namespace ReviewSuperOutputFramesCase {

using Mixplan::TMPMainForm;

// Dereferences the active project without a check, so these helpers may be called only while a
// project is loaded.
Mpd_ns::IMPProject* Project(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

Mpd_ns::IBaseDevice* Device(TMPMainForm& form) {
  return dynamic_cast<Mpd_ns::IBaseDevice*>(Project(form)->GetNetDevices()->GetByIndex(0));
}

// The lookup starts from the form again on each call, so a test can call it after an edit without
// holding on to an earlier pointer. A device without audio gives null.
Bo_ns::IBOBaseVector* SuperFcts(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = Device(form);
  return device && device->GetAudio() ? device->GetAudio()->GetSuperOutputFcts() : nullptr;
}

// The index is checked against the list's size first, so asking for function 1 while there is only
// one gives null, which a test can assert on.
Mpd_ns::ISuperOutputFct* SuperFct(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* functions = SuperFcts(form);
  return functions && index < functions->Size() ? dynamic_cast<Mpd_ns::ISuperOutputFct*>(functions->GetByIndex(index))
                                                : nullptr;
}

// Returns the source list of input 0 of function 0. The sources are the entries of the input
// itself, which is why the input is cast to a vector and its Size() is the number of sources. Null
// if the function or its first input is missing.
Bo_ns::IBOBaseVector* FirstInput(TMPMainForm& form) {
  Mpd_ns::ISuperOutputFct* function = SuperFct(form, 0);
  Bo_ns::IBOBaseVector* inputs = function ? function->GetInputs() : nullptr;
  auto* input = inputs && inputs->Size() > 0 ? dynamic_cast<Mpd_ns::TMPObjectVec*>(inputs->GetByIndex(0)) : nullptr;
  return input;
}

Bo_ns::IBOBaseVector* Links(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = Device(form);
  return device && device->GetLogic() ? device->GetLogic()->GetControlLinks() : nullptr;
}

// Null for an index past the end, as with SuperFct. The tests that dereference the result check
// the number of links beforehand.
Mpd_ns::IControlLink* Link(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* links = Links(form);
  return links && index < links->Size() ? dynamic_cast<Mpd_ns::IControlLink*>(links->GetByIndex(index)) : nullptr;
}

// A missing object gives 1000, which no 8-bit property can hold (-128 to 127), so a failed lookup
// can't pass for a real level.
std::int32_t LevelOf(Bo_ns::IBlockObject* source) {
  auto* model = source ? dynamic_cast<Mpd_ns::IMPObject*>(source) : nullptr;
  return model ? model->AsPM()->GetPropertyInt8(L"Level") : 1000;
}

std::size_t Steps(TMPMainForm& form) { return Project(form)->GetUndoManager()->GetStepCount(); }

// The page's button of the action's name, its state brought up to date as the idle update does.
[[maybe_unused]] QPushButton* NamedButton(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  page.binder->Update();
  return page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Finds the button by its exact caption, dots included: "Add..." and "Add" are different buttons.
// The binder is updated first so that text and enabled state match the current selection. Null is
// left for Click to report.
QPushButton* ButtonOf(Mixplan::TListPagesFrm::TPage& page, const QString& caption) {
  page.binder->Update();
  for (QPushButton* button : page.widget->findChildren<QPushButton*>())
    if (button->text() == caption) return button;
  return nullptr;
}

// A failed ASSERT leaves only this helper, not the test that called it. Callers therefore check
// the effect of the click themselves before building on it.
void Click(QPushButton* button) {
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// The modifiers choose the kind of selection: none selects the row alone, Shift extends from the
// row clicked before. Scrolling and pumping come first because visualRect gives the position at
// the current scroll offset.
void ClickRow(QTreeView* view, int row, Qt::KeyboardModifiers modifiers = {}) {
  const QModelIndex index = view->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  view->scrollTo(index);
  QrbTest::Pump();
  // Within the row's part that the viewport shows.
  const QRect rect = view->visualRect(index);
  // A row can be wider than the viewport, and its center would then lie outside. With left 0,
  // center 299 and a viewport 200 wide, the click goes to min(299, 100) = 100.
  const QPoint at(std::min(rect.center().x(), rect.left() + view->viewport()->width() / 2), rect.center().y());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at);
  QrbTest::Pump();
}

// Looks through the direct children first and descends only if none matches, so the match nearest
// to the parent wins. Depth 0 searches the children alone; depth 2 reaches two levels further
// down. Each parent searched is expanded and stays so, which also gives the found row a place in
// the view to click on. An invalid index means not found.
QModelIndex FindRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth > 0)
    for (int row = 0; row < model.rowCount(parent); ++row)
      if (QModelIndex deeper = FindRow(tree, model.index(row, 0, parent), text, depth - 1); deeper.isValid())
        return deeper;
  return {};
}

// A click on the device's row of the caption in the project tree, as the user does.
template <class Frame>
Frame* OpenRow(TMPMainForm& form, const std::wstring& caption) {
  // Null has two causes: the tree has no such row within the searched depth, or the click brought
  // up a frame of a type other than Frame.
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  const QModelIndex row = FindRow(tree, QrbTest::TreeDeviceIndex(*tree.Model(), 0), caption, 2);
  if (!row.isValid()) return nullptr;
  QTreeView& view = *tree.Tree();
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Frame*>(form.GetActiveFrame());
}

[[maybe_unused]] void SaveAndReopen(TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file) {
  dialogs.names.push_back(file);
  ASSERT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
  form.FileNewExecute(nullptr);
  QrbTest::Pump();
  form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
  QrbTest::Pump();
  form.TreeFrame()->Refresh();
  QrbTest::Pump();
}

// The log names no missing definition and no exception.
void ExpectNoErrorLine(QrbTest::LogCapture& log) {
  // EXPECT rather than ASSERT, so that one run reports each offending line with its text. Both
  // searches are case sensitive.
  for (const std::wstring& line : log.Texts()) {
    EXPECT_EQ(line.find(L"NOT found"), std::wstring::npos) << Platform::ToUtf8(line);
    EXPECT_EQ(line.find(L"Exception"), std::wstring::npos) << Platform::ToUtf8(line);
  }
}

// Writes the form as a PNG into the test output folder. A picture that can't be saved fails the
// test but doesn't stop it.
void Grab(TMPMainForm& form, const char* name) {
  EXPECT_TRUE(form.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}


// A null view or one without a model gives an empty list, so the comparison with the expected
// columns fails instead of crashing.
std::vector<QString> Headers(QTreeView* view) {
  std::vector<QString> out;
  if (!view || !view->model()) return out;
  for (int c = 0; c < view->model()->columnCount(); ++c)
    out.push_back(view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
  return out;
}

// Brackets keep the entries apart, so one string comparison covers number, order and wording: "#"
// and "Label" become "[#][Label]", and an empty header would still show as "[]".
std::string Joined(const std::vector<QString>& texts) {
  std::string out;
  for (const QString& t : texts) out += "[" + t.toStdString() + "]";
  return out;
}

// findChildren searches the whole widget tree below the frame, so nested groups count too. The
// title has to match exactly, including a trailing colon.
bool HasGroup(QWidget* frame, const QString& caption) {
  for (QGroupBox* group : frame->findChildren<QGroupBox*>())
    if (group->title() == caption) return true;
  return false;
}

// Texts of the page's buttons and of its popup's items.
std::vector<QString> CommandTexts(Mixplan::TListPagesFrm::TPage& page) {
  std::vector<QString> out;
  page.binder->Update();
  for (QPushButton* button : page.widget->findChildren<QPushButton*>()) out.push_back(button->text());
  if (page.popup)
    for (QAction* action : page.popup->actions()) out.push_back(action->text());
  return out;
}

bool Contains(const std::vector<QString>& texts, const QString& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The steps build on each other: the two functions added first are renamed, selected together,
// given sources and finally shown by SelectObject. Moving a step changes the selection the next
// one starts from.
TEST(ReviewSuperOutputFramesSOF, ColumnsCaptionsTwoSelectedFindByPartAndExit) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  // An ASSERT inside the lambda only leaves the lambda, and this flag then stays false. Checking
  // it at the end shows that the steps ran through to the last one.
  bool done = false;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    // The project was built directly in the project manager, so the tree is refreshed before its
    // rows are searched.
    form.TreeFrame()->Refresh();
    form.resize(1280, 800);
    form.show();
    // Keyboard focus needs an active window; the label entry and the Ctrl+Z further down set focus
    // and send keys.
    QApplication::setActiveWindow(&form);
    QrbTest::Pump();
    auto* frame = OpenRow<Mixplan::TSOFsFrm>(form, L"Super Output Functions");
    ASSERT_NE(frame, nullptr);
    auto* list = frame->findChild<QTreeView*>(QStringLiteral("VSTSuperOutputFcts"));
    auto* inputList = frame->findChild<QTreeView*>(QStringLiteral("Inputs"));
    auto* sourceList = frame->findChild<QTreeView*>(QStringLiteral("Sources"));
    ASSERT_TRUE(list && inputList && sourceList);
    EXPECT_EQ(Joined(Headers(list)), "[#][Label]");
    EXPECT_EQ(Joined(Headers(inputList)), "[Input]");
    EXPECT_EQ(Joined(Headers(sourceList)), "[#][Condition][Source][Phase][Level]");
    for (const char* caption : {"Super Output Functions", "Edit Super Output Function", "Inputs:", "Conditional Sources:"})
      EXPECT_TRUE(HasGroup(frame, QString::fromLatin1(caption))) << caption;
    EXPECT_NE(frame->findChild<QWidget*>(QStringLiteral("PanelConditionDetails")), nullptr);

    Mixplan::TListPagesFrm::TPage* functions = frame->FunctionPage();
    Mixplan::TListPagesFrm::TPage* sources = frame->SourcePage();
    const std::vector<QString> sourceTexts = CommandTexts(*sources);
    EXPECT_TRUE(Contains(sourceTexts, QStringLiteral("Set Level to \"Off\""))) << Joined(sourceTexts);
    EXPECT_TRUE(Contains(sourceTexts, QStringLiteral("Set Level to 0 dB"))) << Joined(sourceTexts);
    EXPECT_FALSE(Contains(sourceTexts, QStringLiteral("Set Level 1 to \"Off\""))) << Joined(sourceTexts);

    // Two functions, the first one named, the second another name.
    Click(ButtonOf(*functions, QStringLiteral("Add")));
    Click(ButtonOf(*functions, QStringLiteral("Add")));
    ASSERT_NE(SuperFct(form, 1), nullptr);
    const wchar_t* names[] = {L"First SOF", L"Second SOF"};
    // selectAll makes the typed name replace whatever label the new function came with, and Return
    // ends the entry. The model is then asked for the second name, to see that the text got past
    // the edit field.
    for (int i = 0; i < 2; ++i) {
      ClickRow(list, i);
      QLineEdit* label = functions->label;
      ASSERT_NE(label, nullptr);
      label->setFocus();
      label->selectAll();
      QTest::keyClicks(label, QString::fromWCharArray(names[i]));
      QTest::keyClick(label, Qt::Key_Return);
      QrbTest::Pump();
    }
    ASSERT_EQ(SuperFct(form, 1)->AsMPO()->AsEO()->GetLabel()->GetText(), L"Second SOF");
    ClickRow(list, 0);
    // Shift extends the selection from row 0, so both functions are selected although row 1 was
    // clicked last. That separates "first selected" from "last clicked" in the checks that follow.
    ClickRow(list, 1, Qt::ShiftModifier);
    ASSERT_EQ(functions->controller->GetSelectedCount(), 2u);
    // Both sides are pointers to the same interface; the cast turns the function into the type the
    // controller returns before they are compared.
    EXPECT_EQ(functions->controller->GetFirstSelected(), dynamic_cast<Bo_ns::IQRBEditObject*>(SuperFct(form, 0)));
    EXPECT_TRUE(functions->label->text().contains(QStringLiteral("First SOF")))
        << "two selected: the first one's label, shown " << functions->label->text().toStdString();
    QWidget* detail = frame->findChild<QWidget*>(QStringLiteral("PanelSOFDetail"));
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isEnabled());

    // Two sources of the first function's first input set to 0 dB in one step, and taken back.
    ClickRow(list, 0);
    ClickRow(inputList, 0);
    ASSERT_NE(FirstInput(form), nullptr);
    // Only as many sources are added as are missing, so the input may already hold some. The size
    // check after each click also ends the loop: if a click added nothing, the condition would
    // stay true forever.
    while (FirstInput(form)->Size() < 2) {
      const std::uint32_t size = FirstInput(form)->Size();
      Click(ButtonOf(*sources, QStringLiteral("Add...")));
      ASSERT_EQ(FirstInput(form)->Size(), size + 1);
    }
    ClickRow(sourceList, 0);
    ClickRow(sourceList, 1, Qt::ShiftModifier);
    ASSERT_EQ(sources->controller->GetSelectedCount(), 2u);
    // "Off" is set first to give both sources a known level, read back as -101. Setting 0 dB is
    // then a real change for both, and undo has a definite value to return to.
    Click(ButtonOf(*sources, QStringLiteral("Set Level to \"Off\"")));
    for (std::uint32_t i = 0; i < 2; ++i) ASSERT_EQ(LevelOf(FirstInput(form)->GetByIndex(i)), -101) << i;
    // Counted after the "Off" step, so that the difference comes from the 0 dB command alone. Both
    // sources changing must add one step, not two.
    const std::size_t steps = Steps(form);
    Click(ButtonOf(*sources, QStringLiteral("Set Level to 0 dB")));
    for (std::uint32_t i = 0; i < 2; ++i) EXPECT_EQ(LevelOf(FirstInput(form)->GetByIndex(i)), 0) << i;
    EXPECT_EQ(Steps(form), steps + 1) << "one step for both";
    // The key goes to the source list, so undo is tested from where the user would be working. One
    // Ctrl+Z has to bring both levels back to -101.
    sourceList->setFocus();
    QTest::keyClick(sourceList, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    for (std::uint32_t i = 0; i < 2; ++i) EXPECT_EQ(LevelOf(FirstInput(form)->GetByIndex(i)), -101) << "undone " << i;

    // The second function shown by itself: the function is selected in the list.
    frame->SelectObject(dynamic_cast<Bo_ns::IBlockObject*>(SuperFct(form, 1)));
    QrbTest::Pump();
    ASSERT_EQ(functions->controller->GetSelectedCount(), 1u);
    EXPECT_EQ(functions->controller->GetFirstSelected(), dynamic_cast<Bo_ns::IQRBEditObject*>(SuperFct(form, 1)));
    EXPECT_EQ(functions->label->text(), QStringLiteral("Second SOF"));
    Grab(form, "review-sofs-two-functions");

    // Checked to be set before leaving; otherwise the null afterwards would prove nothing about
    // ExitFrame.
    ASSERT_NE(frame->Audio(), nullptr);
    frame->ExitFrame();
    EXPECT_EQ(frame->Audio(), nullptr) << "left, the frame forgets the audio system";
    done = true;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(done);
  // Read after the program has ended, so lines logged while it shut down are covered too.
  ExpectNoErrorLine(log);
}

// As in the test above, the steps depend on their order: the links are added, the selection is
// cleared, a condition is put on the second link, and that condition is then used to find its
// link.
TEST(ReviewSuperOutputFramesControlLink, ColumnsCaptionsConditionFindsLinkAndExitForgetsLogic) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  bool done = false;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1280, 800);
    form.show();
    QApplication::setActiveWindow(&form);
    QrbTest::Pump();
    auto* frame = OpenRow<Mixplan::TControlLinkFrm>(form, L"Control Links");
    ASSERT_NE(frame, nullptr);
    auto* list = frame->findChild<QTreeView*>(QStringLiteral("VSTCLs"));
    auto* conditionList = frame->findChild<QTreeView*>(QStringLiteral("Conditions"));
    ASSERT_TRUE(list && conditionList);
    EXPECT_EQ(Joined(Headers(list)), "[#][Label]");
    EXPECT_EQ(Joined(Headers(conditionList)), "[#][Condition][Remote Address][Remote Module]");
    for (const char* caption : {"Control Links", "Edit Control Link"})
      EXPECT_TRUE(HasGroup(frame, QString::fromLatin1(caption))) << caption;
    EXPECT_EQ(frame->GetFrameCaption(), frame->LinkPage()->controller->GetCaption());
    Mixplan::TListPagesFrm::TPage* links = frame->LinkPage();
    Mixplan::TListPagesFrm::TPage* conditions = frame->ConditionPage();

    // The links list has no label field of its own.
    EXPECT_TRUE(links->label == nullptr || !links->label->isVisible())
        << "a label field beside the links' filter, showing " << links->label->text().toStdString();

    // No link selected: the conditions have no context.
    Click(ButtonOf(*links, QStringLiteral("Add")));
    Click(ButtonOf(*links, QStringLiteral("Add")));
    ASSERT_EQ(Links(form)->Size(), 2u);
    // The selection is cleared explicitly so that the state with no link is tested whatever the
    // Add clicks left selected. The conditions page has to follow with a null context.
    links->controller->ClearSelection(true);
    links->controller->UpdateGUI(true);
    QrbTest::Pump();
    EXPECT_EQ(conditions->controller->GetContext(), nullptr) << "no link, no conditions";

    // A condition on the second link, then the condition shown by itself.
    ClickRow(list, 1);
    ASSERT_EQ(links->controller->GetFirstSelected(), dynamic_cast<Bo_ns::IQRBEditObject*>(Link(form, 1)));
    EXPECT_EQ(conditions->controller->GetContext(), dynamic_cast<Bo_ns::IBlockObject*>(Link(form, 1)->GetConditions()));
    Click(ButtonOf(*conditions, QStringLiteral("Add Source")));
    // The logic sources window, if there is one, is hidden so that the remaining steps go on with
    // the main form alone.
    if (Mixplan::TQRBLogicSources* window = Mixplan::GetLogicSources()) window->hide();
    QrbTest::Pump();
    ASSERT_EQ(Link(form, 1)->GetConditions()->Size(), 1u);
    // Selects the other link on purpose. If link 1 stayed selected, the check that the condition
    // finds its own link would pass without SelectObject doing anything.
    ClickRow(list, 0);
    ASSERT_EQ(links->controller->GetFirstSelected(), dynamic_cast<Bo_ns::IQRBEditObject*>(Link(form, 0)));
    Bo_ns::IBlockObject* condition = Link(form, 1)->GetConditions()->GetByIndex(0);
    frame->SelectObject(condition);
    QrbTest::Pump();
    ASSERT_EQ(links->controller->GetSelectedCount(), 1u);
    EXPECT_EQ(links->controller->GetFirstSelected(), dynamic_cast<Bo_ns::IQRBEditObject*>(Link(form, 1)))
        << "a condition selects its own link";
    EXPECT_EQ(conditions->controller->GetFirstSelected(), dynamic_cast<Bo_ns::IQRBEditObject*>(condition));
    Grab(form, "review-control-links");

    // Logic is checked to be set first, so that the null after ExitFrame shows a change. Leaving
    // must also deactivate the editors of both pages.
    ASSERT_NE(frame->Logic(), nullptr);
    frame->ExitFrame();
    EXPECT_FALSE(frame->LinkEditors()->IsActive());
    EXPECT_FALSE(frame->ConditionEditors()->IsActive());
    EXPECT_EQ(frame->Logic(), nullptr) << "left, the frame forgets the device logic";
    done = true;
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(done);
  ExpectNoErrorLine(log);
}

}  // namespace ReviewSuperOutputFramesCase
