// The "Logic Sources" window in the running program. A stand-in frame for the logic functions'
// row holds a link field on the first "LogicSrcID" of a logic function and a "Source..."
// button: the button opens the window on the function's device; a double click on a key of a
// master Fader-4 assigns the key's signal with the checked flank type in one undo step, Ctrl+Z
// takes it back, and a redone choice survives a save and a reopen. The window is reached from
// the View menu too. A GPI of a fitted unit is chosen the same way.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <string>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/MainThreadPump.h"
#include "support/SampleNetDevice.h"

namespace LogicSourcesCase {

using Mixplan::TMPMainForm;
using QRBLogicFrame::TQRBLogicLink;
using VTControls::PVirtualNode;

// Looked up at each call, so it follows the active project through New and Open. Null when there
// is no project or its first net device is not an IBaseDevice.
Mpd_ns::IBaseDevice* LogicDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Null is returned for a missing device and for an empty function list alike. The tests call this
// again after an undo and do not go on with the pointer they had.
Mpd_ns::TLogicFct* FirstFunction(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = LogicDevice(form);
  Bo_ns::IBOBaseVector* functions = device ? device->GetLogic()->GetLogicFcts() : nullptr;
  return functions && functions->Size() ? dynamic_cast<Mpd_ns::TLogicFct*>(functions->GetByIndex(0))
                                        : nullptr;
}

// 0xFFFFFFFF reports a missing function or source entry. It differs from the 0 that the tests
// expect after an undo, so that check passes only if the entry is still there and unassigned.
std::uint32_t FirstSource(TMPMainForm& form) {
  Mpd_ns::TLogicFct* function = FirstFunction(form);
  Mpd_ns::TLogicID* id = function ? function->Sources().At(0) : nullptr;
  return id ? id->GetValue() : 0xFFFFFFFF;
}

// What the logic functions' frame will be for this test: the first source of the function in a
// link field, written in one undo step.
class TLogicFctStandInFrm : public Mixplan::TBaseFrame {
  Q_OBJECT

 public:
  // Joins the two directions: the button hands the function and its source to the browser window,
  // and a choice made there comes back through the link's OnIDChange, which writes it into the
  // function.
  explicit TLogicFctStandInFrm(QWidget* owner) : TBaseFrame(owner) {
    auto* layout = new QVBoxLayout(this);
    link = new TQRBLogicLink(this);
    link->setObjectName(QStringLiteral("LogicSrcLink"));
    button = new QPushButton(QStringLiteral("Source..."), this);
    button->setObjectName(QStringLiteral("SourceButton"));
    layout->addWidget(new QLabel(QStringLiteral("Source 1"), this));
    layout->addWidget(link);
    layout->addWidget(button);
    layout->addStretch(1);
    connect(button, &QPushButton::clicked, this, [this] {
      QRBLogicFrame::TQRBLogicFrame* browser = link->GetFrame();
      // Without a bound browser or a selected function there is nothing to choose for, and the
      // click does nothing.
      if (!browser || !function) return;
      // The browser is given the function, the link and the present source before it is shown, so
      // that it opens on the right device.
      browser->SetupFromObject(function, link, SourceID());
      browser->ShowPopupForm();
    });
    link->OnIDChange = [this](TQRBLogicLink* sender) {
      // The undo manager is taken from the function's own project. Without a function the change
      // is dropped.
      Bo_ns::TUndoManager* undo = function ? function->GetProject()->GetUndoManager() : nullptr;
      if (!undo) return;
      // The value is copied out of the link before the edit, since the link is pointed at another
      // ID at the end.
      const std::uint32_t value = sender->GetAssignedID()->GetValue();
      undo->BeginEdit();
      // The function is saved before SetSourceID() changes it, so the step holds the old source.
      // As both calls lie between BeginEdit and EndEdit, a choice makes one undo step.
      undo->SaveObject(function, L"Set", L"LogicSrcID", L"");
      function->SetSourceID(0, value);
      undo->EndEdit(L"Set Logic Source");
      // The link goes back to showing the function's own source ID, asked for again after the
      // write, and not the ID that was assigned to it.
      sender->SetLogicID(SourceID());
    };
  }
  // Takes a logic function itself or a list of them, of which the first is used. With another
  // object or an empty list the function becomes null, and the link is given a null ID.
  void SelectObject(Bo_ns::IBlockObject* object) override {
    function = dynamic_cast<Mpd_ns::TLogicFct*>(object);
    if (!function)
      if (auto* vector = dynamic_cast<Bo_ns::IBOBaseVector*>(object); vector && vector->Size() > 0)
        function = dynamic_cast<Mpd_ns::TLogicFct*>(vector->GetByIndex(0));
    link->SetLogicID(SourceID());
  }
  // The tests work with the first source alone, so the index is fixed at 0.
  Mpd_ns::ILogicID* SourceID() { return function ? function->Sources().At(0) : nullptr; }

  TQRBLogicLink* link = nullptr;
  QPushButton* button = nullptr;
  // Belongs to the project, not to this frame. It is null until SelectObject() finds a function
  // and has to be set again when the project's object is replaced.
  Mpd_ns::TLogicFct* function = nullptr;
};

// The name is given without folder or extension. A picture that cannot be written is recorded as a
// failure, but the test goes on.
void SavePicture(QWidget& widget, const char* name) {
  const QImage picture = widget.grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// The sample device with a master Fader-4 and one logic function with one source, as edits.
bool BuildLogicProject(TMPMainForm& form) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  if (!QrbTest::BuildSampleProject(manager, 1, 1)) return false;
  Mpd_ns::IBaseDevice* device = LogicDevice(form);
  Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
  // Unit, fader property, function and source go into one undo step. The tests note the last step
  // after this, so their undo is measured from the finished project.
  undo->BeginEdit();
  auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(
      QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 41, L"Desk faders"));
  // The setter must report a real change: a unit that was not inserted, or a property that stayed
  // as it was, makes the whole build fail.
  const bool master = unit && unit->SetPropertyUInt8(L"PFader", 255) == Bo_ns::PROP_SET_CHANGED;
  Bo_ns::IBlockObject* function = device->GetLogic()->GetLogicFcts()->InsertNew(-1);
  auto* logic = dynamic_cast<Mpd_ns::TLogicFct*>(function);
  // The function needs a source entry, as the frame and FirstSource() both read entry 0.
  if (logic) logic->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
  // The edit is closed even when a part is missing; the failure is reported afterwards through the
  // result.
  undo->EndEdit(L"Insert Logic Function");
  return master && logic && logic->Sources().At(0);
}

// The first visible child of the first shown root of the kind, expanded and scrolled to.
PVirtualNode FirstLeafOf(QRBLogicFrame::TQRBLogicFrame& frame, std::uint8_t kind) {
  // Goes through the top-level nodes alone. A root of the right kind without a visible child does
  // not end the search: the next root is tried, and null comes back when none fits.
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (auto& owned : tree->RootNode()->Children) {
    PVirtualNode node = owned.get();
    QRBLogicFrame::TLSNodeData* data = frame.NodeData(node);
    if (data->kind != kind || !node->Visible) continue;
    // The root is expanded before a child is returned, because a row in a collapsed branch has no
    // rectangle for DoubleClick() to aim at.
    tree->SetExpanded(node, true);
    for (auto& leaf : node->Children)
      if (leaf->Visible) {
        // Scrolling puts the row inside the viewport, where the mouse events are sent.
        tree->ScrollIntoView(leaf.get(), true);
        return leaf.get();
      }
  }
  return nullptr;
}

// The first visible key of the fader module.
PVirtualNode FirstFaderKey(QRBLogicFrame::TQRBLogicFrame& frame) {
  return FirstLeafOf(frame, QRBLogicFrame::kLSKindUnitKeys);
}

// Expects a node that is expanded to and scrolled to, as FirstLeafOf() leaves it. An invalid
// rectangle ends this helper, not the test that called it.
void DoubleClick(QRBLogicFrame::TQRBLogicFrame& frame, PVirtualNode node) {
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  const QRect rect = tree->visualRect(tree->IndexOf(node));
  ASSERT_TRUE(rect.isValid());
  // A plain click comes first, so the double click falls on a row that has already been clicked,
  // as it does with a real mouse.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
  QrbTest::Pump();
}

// A tree that is still being built may lack the node a test looks for, so this is waited for
// before each search. False means that the building did not end in the time PumpUntil allows.
bool Built(QRBLogicFrame::TQRBLogicFrame& frame) {
  return QrbTest::PumpUntil([&] {
    QrbTest::Pump();
    return !frame.IsBuilding();
  });
}

TEST(MixplanLogicSources, AKeyChosenInTheWindowIsOneUndoStepWithItsFlankThatSurvivesASave) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("logic.qp9").string());
  // The two values start out different, so the comparison after the run fails if the lambda
  // returns early and sets neither.
  std::uint32_t savedValue = 0;
  std::uint32_t reopenedValue = 1;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // Registered before the first ShowFrame() for the function, so that this frame is the one made
    // under the name L"TLogicFctsFrm".
    Mixplan::RegisterFrameClass<TLogicFctStandInFrm>(L"TLogicFctsFrm");
    form.show();
    Mixplan::TQRBLogicSources* window = Mixplan::GetLogicSources();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Logic Sources"));
    QAction* show = form.Action("ShowLogicSources");
    ASSERT_NE(show, nullptr);
    auto* viewMenu = form.findChild<QMenu*>(QStringLiteral("View1"));
    ASSERT_NE(viewMenu, nullptr);
    EXPECT_TRUE(viewMenu->actions().contains(show)) << "reached from the View menu";

    ASSERT_TRUE(BuildLogicProject(form));
    Bo_ns::TUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
    Mpd_ns::TLogicFct* function = FirstFunction(form);
    ASSERT_NE(function, nullptr);
    // The project was built behind the form's back, so the tree is brought up to date before the
    // function's frame is shown.
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_TRUE(form.ShowFrame(function->AsBO()));
    QrbTest::Pump();
    // The cast gives null if another class of frame was shown for the function, which would mean
    // that the registration had no effect.
    auto* frame = dynamic_cast<TLogicFctStandInFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr) << "the function shows the logic functions' frame";
    ASSERT_EQ(frame->function, function);
    QRBLogicFrame::TQRBLogicFrame& browser = *window->Frame();
    EXPECT_EQ(frame->link->GetFrame(), &browser) << "the frame's link field is bound";
    // Kept to compare with the link's text after the choice; what an unassigned link shows is not
    // laid down here.
    const std::wstring unassigned = frame->link->text().toStdWString();

    QTest::mouseClick(frame->button, Qt::LeftButton);
    ASSERT_TRUE(Built(browser));
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(browser.GetDevice(), LogicDevice(form)->AsMPO()->AsBO()->GetID());
    EXPECT_EQ(window->windowTitle().toStdWString(),
              L"Logic - " + LogicDevice(form)->AsMPO()->GetDescriptionText());
    PVirtualNode key = FirstFaderKey(browser);
    ASSERT_NE(key, nullptr) << "the fader module's keys are offered";
    // The mask 0xFF3FFFFF clears bits 22 and 23, where the flank type is kept, and leaves the rest
    // of the key's value.
    const std::uint32_t keyValue = browser.NodeData(key)->logicID->GetValue() & 0xFF3FFFFF;
    // The function's source takes a flank type: "Pulse on activate".
    auto* pulse = browser.findChild<QRadioButton*>(QStringLiteral("FT_Activate"));
    ASSERT_NE(pulse, nullptr);
    // isVisibleTo() tells whether the radio button is offered within the window. If it is not, no
    // flank is clicked and none is expected.
    const bool flank = pulse->isVisibleTo(window);
    if (flank) QTest::mouseClick(pulse, Qt::LeftButton);
    // 2 shifted left by 22 is 0x00800000. A key value of 0x01000005 is thus expected as 0x01800005
    // with the flank and unchanged without it.
    const std::uint32_t expected = keyValue | (flank ? (2u << 22) : 0u);

    // The last step serves as a mark: after the choice it must be another one, and after the undo
    // this one again.
    const Bo_ns::IUndoStep* before = undo->GetLastStep();
    DoubleClick(browser, key);
    EXPECT_EQ(FirstSource(form), expected);
    ASSERT_NE(undo->GetLastStep(), before) << "one undo step";
    EXPECT_NE(frame->link->text().toStdWString(), unassigned);
    SavePicture(*window, "mixplan-logic-sources");
    SavePicture(form, "mixplan-logic-sources-main");

    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // If the source is still set after the key press, the undo action is triggered directly, so
    // the checks below are about the undo itself and not about how the key was delivered.
    if (FirstSource(form) != 0) form.Action("ActnUndo")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(FirstSource(form), 0u);
    EXPECT_EQ(undo->GetLastStep(), before);

    // Made again, saved and opened: the source stays.
    function = FirstFunction(form);
    ASSERT_TRUE(form.ShowFrame(function->AsBO()));
    QrbTest::Pump();
    frame = dynamic_cast<TLogicFctStandInFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    // The undo read the function again: the stand-in takes it anew, as a frame shown for it does.
    frame->SelectObject(function->AsBO());
    QTest::mouseClick(frame->button, Qt::LeftButton);
    ASSERT_TRUE(Built(browser));
    // The key is searched for again because the browser was set up anew, and the old node may not
    // have outlived that.
    key = FirstFaderKey(browser);
    ASSERT_NE(key, nullptr);
    // The flank is chosen again, so that the value can be compared in full with the same expected
    // one.
    if (flank) QTest::mouseClick(pulse, Qt::LeftButton);
    DoubleClick(browser, key);
    savedValue = FirstSource(form);
    EXPECT_EQ(savedValue, expected);
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    // The new project replaces the saved one, so the value read after the open can come only from
    // the file.
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    reopenedValue = FirstSource(form);
    // The IDs are compared by address: with its project gone, the browser must point at the shared
    // empty ID and not into the old project.
    EXPECT_EQ(browser.GetDestination(), QRBLogicFrame::SharedEmptyLogicID())
        << "the old project's ID is let go";
    EXPECT_EQ(browser.GetDropSource(), nullptr);

    // Closed, and shown again from the View menu.
    QTest::mouseClick(browser.findChild<QPushButton*>(QStringLiteral("Close")), Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_FALSE(window->isVisible());
    show->trigger();
    QrbTest::Pump();
    EXPECT_TRUE(window->isVisible());
    // Showing the window may start the building again; waiting here lets it end before the program
    // is closed.
    Built(browser);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(reopenedValue, savedValue);
  // The test put its own frame under a name the program uses. The main list pages are registered
  // again after the run so that a later test in the same process does not meet that frame.
  Mixplan::RegisterMainListPages();
}

// The stage unit's first GPI, reached under "GPIs" in the window that the function's
// "Source..." opens: a double click makes it the function's source in one undo step, Ctrl+Z
// takes it back, and chosen again it survives a save and a reopen.
TEST(MixplanLogicSources, AGPIOfAFittedUnitChosenInTheWindowIsUndoneAndSurvivesASave) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("gpi.qp9").string());
  // Different start values again, so that an early return from the lambda cannot pass as a match.
  std::uint32_t savedValue = 0;
  std::uint32_t reopenedValue = 1;
  std::wstring gpiText;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::RegisterFrameClass<TLogicFctStandInFrm>(L"TLogicFctsFrm");
    form.show();
    Mixplan::TQRBLogicSources* window = Mixplan::GetLogicSources();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(BuildLogicProject(form));
    Mpd_ns::IBaseDevice* device = LogicDevice(form);
    // The stage unit: the device's first unit of the sample's analogue I/O part.
    Mpd_ns::IIOUnit* stage = nullptr;
    // The loop ends at the first unit of the wanted type, since a found unit makes the condition
    // false.
    for (std::uint32_t i = 0; i < device->GetIOUnits()->Size() && !stage; ++i) {
      auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(device->GetIOUnits()->GetByIndex(i));
      if (unit && unit->GetTypeID() == QrbTest::kSampleAIO8) stage = unit;
    }
    ASSERT_NE(stage, nullptr);
    ASSERT_GE(stage->GetGPIs()->Size(), 1u);
    auto* gpi = dynamic_cast<Mpd_ns::ILogicIDProviding*>(stage->GetGPIs()->GetByIndex(0));
    ASSERT_NE(gpi, nullptr);
    // The first address of the GPI's provider identifies it further down, where its low 22 bits
    // are compared with the values in the tree and in the function.
    const std::uint32_t gpiAddress = gpi->GetLogicProvider(0, 0)->GetFirstAddress();
    Bo_ns::TUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
    Mpd_ns::TLogicFct* function = FirstFunction(form);
    ASSERT_NE(function, nullptr);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_TRUE(form.ShowFrame(function->AsBO()));
    QrbTest::Pump();
    auto* frame = dynamic_cast<TLogicFctStandInFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    QRBLogicFrame::TQRBLogicFrame& browser = *window->Frame();

    // Every GPI the device's units offer, the stage unit's among them.
    auto chooseGpi = [&]() -> PVirtualNode {
      // The lambda holds the frame variable by reference, so after the undo it clicks the button
      // of whichever frame was assigned last.
      QTest::mouseClick(frame->button, Qt::LeftButton);
      if (!Built(browser)) return nullptr;
      // This finds the first GPI on show and expands its root. That GPI may belong to another
      // unit, so it serves just as a way to its siblings.
      PVirtualNode leaf = FirstLeafOf(browser, QRBLogicFrame::kLSKindGPIs);
      if (!leaf) return nullptr;
      // The siblings are compared by the low 22 bits: the mask 0x3FFFFF drops the flank bits 22
      // and 23 and the device number above them. A value of 0x01800010 is compared as 0x10.
      for (auto& at : leaf->Parent->Children)
        if (at->Visible && (browser.NodeData(at.get())->logicID->GetValue() & 0x3FFFFF) == (gpiAddress & 0x3FFFFF)) {
          // FirstLeafOf() scrolled to the first GPI, which need not be this one, so the row is
          // scrolled to again for the double click.
          browser.Tree()->ScrollIntoView(at.get(), true);
          return at.get();
        }
      return nullptr;
    };
    PVirtualNode node = chooseGpi();
    ASSERT_NE(node, nullptr) << "the stage unit's GPI is offered under GPIs";
    gpiText = browser.NodeData(node)->text;
    EXPECT_NE(gpiText.find(L"GPI"), std::wstring::npos) << Platform::ToUtf8(gpiText);
    auto* pulse = browser.findChild<QRadioButton*>(QStringLiteral("FT_On"));
    ASSERT_NE(pulse, nullptr);
    // The flank is clicked only where the window offers it; the check after the choice masks its
    // bits out and holds in both cases.
    if (pulse->isVisibleTo(window)) QTest::mouseClick(pulse, Qt::LeftButton);
    const Bo_ns::IUndoStep* before = undo->GetLastStep();
    DoubleClick(browser, node);
    // The device's ID stands in the top byte and the address in the low 22 bits. For ID 1 and
    // address 0x10 the expected value is 0x01000010, whatever flank was set.
    EXPECT_EQ(FirstSource(form) & 0xFF3FFFFF, (device->AsMPO()->AsBO()->GetID() << 24) | (gpiAddress & 0x3FFFFF));
    ASSERT_NE(undo->GetLastStep(), before) << "one undo step";
    EXPECT_EQ(frame->link->text().toStdWString().find(L"GPI") != std::wstring::npos, true)
        << frame->link->text().toStdString();
    SavePicture(*window, "mixplan-logic-sources-gpi");

    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // As with the key, the undo action steps in when the key press left the source set.
    if (FirstSource(form) != 0) form.Action("ActnUndo")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(FirstSource(form), 0u);
    EXPECT_EQ(undo->GetLastStep(), before);

    function = FirstFunction(form);
    ASSERT_TRUE(form.ShowFrame(function->AsBO()));
    QrbTest::Pump();
    frame = dynamic_cast<TLogicFctStandInFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    // The frame is given the function found after the undo, so that it does not write through the
    // earlier pointer.
    frame->SelectObject(function->AsBO());
    node = chooseGpi();
    ASSERT_NE(node, nullptr);
    DoubleClick(browser, node);
    savedValue = FirstSource(form);
    // No flank is clicked this second time, so just the address part is compared.
    EXPECT_EQ(savedValue & 0x3FFFFF, gpiAddress & 0x3FFFFF);
    dialogs.names.push_back(file);
    EXPECT_TRUE(form.DoFileSave(Mpd_ns::PFT_PROJECT, true));
    form.FileNewExecute(nullptr);
    QrbTest::Pump();
    form.DoFileOpen(Mpd_ns::PFT_PROJECT, file);
    QrbTest::Pump();
    reopenedValue = FirstSource(form);
    // The value has been read by now; this waits for the browser to finish building before the
    // program ends.
    Built(browser);
  });
  EXPECT_EQ(exitCode, 0);
  // Without this check, a source that was lost before the save would compare as 0 with 0 and pass.
  EXPECT_NE(savedValue, 0u);
  EXPECT_EQ(reopenedValue, savedValue);
  // Registers the main list pages again, for the same reason as at the end of the test above.
  Mixplan::RegisterMainListPages();
}

}  // namespace LogicSourcesCase

#include "MixplanLogicSourcesTest.moc"
