// The object navigator in the running program over a sample project of two devices with an
// analogue I/O unit: an output routed from an input, pot controls of two devices on one soft
// pot, a virtual key carrier triggered by a GPI, a global resource taken by the second device,
// and an input's signal put on the clipboard, removed, undone, saved and opened again.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>

#include "Mixplan/ClipBoardFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/NavigatorFrame.h"
#include "Mixplan/ToolWindowObjects.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/EditObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/Clipboard.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/GlobalResource.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Panel/VirtualKeysCarrier.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

using Mixplan::TMPMainForm;
using Mixplan::TNavigatorFrm;

// Pointers into the sample project as DockBuild leaves them. They are borrowed: the project owns
// the objects, and an undo or a reopened file may replace them. A part that could not be built
// stays null, so a test asserts the members it uses before touching them. gpi and gpiValue are
// filled together or not at all, so a non-null gpi means its value was read too.
struct TDockProject {
  Mpd_ns::IMPProject* project = nullptr;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IBaseDevice* second = nullptr;
  Mpd_ns::IIOUnit* unit = nullptr;
  Bo_ns::IBlockObject* gpi = nullptr;
  // The number held by the GPI's first logic ID. Writing it into another object's logic ID
  // property makes that object take the GPI's signal.
  std::uint32_t gpiValue = 0;
};

// Asks the block object for its edit interface at run time. A null object or one without that
// interface gives an empty string, so the function can also be called in failure messages where
// the navigator may have nothing centred.
std::wstring DockName(Bo_ns::IBlockObject* object) {
  auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(object);
  return edit ? edit->GetName() : std::wstring();
}

// Grabs the widget as it is painted now and writes it as a PNG into the test output directory:
// "independent-navigator-soft-pot" becomes independent-navigator-soft-pot.png there. The picture
// is not compared with anything; only a failed write is reported, and the test goes on.
void DockSave(QWidget& widget, const char* name) {
  EXPECT_TRUE(widget.grab().toImage().save(
      QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// Two devices; the first carries an analogue I/O unit with GPIs.
TDockProject DockBuild(TMPMainForm& form) {
  // The checks in this function are EXPECT ones because the ASSERT macros return without a value
  // and will not compile in a function that returns one. A failed step therefore shows up as a
  // null member in the result, and the caller has to stop on it.
  TDockProject built;
  Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
  EXPECT_TRUE(QrbTest::BuildSampleProject(*manager, 2, 2));
  built.project = manager->GetActiveProject();
  built.device = dynamic_cast<Mpd_ns::IBaseDevice*>(built.project->GetNetDevices()->GetByIndex(0));
  built.second = dynamic_cast<Mpd_ns::IBaseDevice*>(built.project->GetNetDevices()->GetByIndex(1));
  // Leaves before the form is shown, with unit and gpi still null, so the asserts on those members
  // end the test at its start.
  if (!built.device) return built;
  Bo_ns::TUndoManager* undo = built.project->GetUndoManager();
  // The unit goes in as an undo step of its own, closed before the test begins. A later Ctrl+Z in
  // a test thus takes back the test's newest edit and leaves the unit in place.
  undo->BeginEdit();
  built.unit = built.device->InsertIOUnit(1101, 12, 0x3, 0xFFFFFFFF);
  Bo_ns::IBOBaseVector* gpis = built.unit ? built.unit->GetGPIs() : nullptr;
  // Covers a missing unit, a unit without a GPI list and an empty list in one expression: in each
  // case providing is null and the block below is skipped.
  auto* providing =
      gpis && gpis->Size() > 0 ? dynamic_cast<Mpd_ns::ILogicIDProviding*>(gpis->GetByIndex(0)) : nullptr;
  if (providing && providing->GetLogicProvider(0, 0)) {
    built.gpi = gpis->GetByIndex(0);
    built.gpiValue = providing->GetLogicProvider(0, 0)->GetFirstLogicID()->GetValue();
  }
  undo->EndEdit(L"A unit with GPIs");
  // The unit was inserted through the data objects and not through a command of the form, so the
  // tree is told to read the project again before the window appears.
  form.TreeFrame()->Refresh();
  form.show();
  form.activateWindow();
  // The simulated clicks need a window that is really on the screen, and the rows' positions come
  // from its layout, so the build waits for the exposure before it hands the form to the test.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.ToolPages()->setCurrentIndex(0);
  QrbTest::Pump();
  return built;
}

// The navigator keeps the object in column 0 as a plain void pointer, so this cast is unchecked:
// it is right only while the role is filled from an IBlockObject pointer and not from another
// interface of the same object, whose address may differ. The row must exist, since topLevelItem
// gives null outside the list.
Bo_ns::IBlockObject* DockRowObject(QTreeWidget* list, int row) {
  return static_cast<Bo_ns::IBlockObject*>(
      list->topLevelItem(row)->data(0, TNavigatorFrm::kRoleObject).value<void*>());
}

// The image tells by which kind of signal a row is connected: audio, logic or pot. A role without
// a number reads as 0.
int DockRowImage(QTreeWidget* list, int row) {
  return list->topLevelItem(row)->data(0, TNavigatorFrm::kRoleImage).toInt();
}

std::wstring DockRowText(QTreeWidget* list, int row) {
  return list->topLevelItem(row)->text(0).toStdWString();
}

// The row leading to the object with that image, or -1.
int DockFindRow(QTreeWidget* list, Bo_ns::IBlockObject* object, int image) {
  // The first row that matches in both object and image wins. Objects are compared by address and
  // not followed, so the caller has to pass the IBlockObject pointer of the object. Callers test
  // the result with ASSERT_GE(row, 0) before using it as an index.
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (DockRowObject(list, i) == object && DockRowImage(list, i) == image) return i;
  return -1;
}

// The whole list on one line for failure messages. Two rows "A" and "B" with images 1 and 2 give
// "[A img 1][B img 2]"; an empty list gives an empty string.
std::string DockRows(QTreeWidget* list) {
  std::string all;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    all += "[" + Platform::ToUtf8(DockRowText(list, i)) + " img " + std::to_string(DockRowImage(list, i)) + "]";
  return all;
}

void DockDoubleClick(QTreeWidget* list, int row) {
  // A row scrolled out of sight has a rectangle outside the viewport, and a click there would miss
  // it. Scrolling comes first so that the centre computed next lies in the visible part.
  list->scrollToItem(list->topLevelItem(row));
  const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
  // The events go to the viewport because item views take their mouse input there and
  // visualItemRect answers in its coordinates. A single click precedes the double click, as with a
  // real mouse. Afterwards the navigator may show another object, so row numbers found before the
  // call no longer count.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  QrbTest::Pump();
}

// Undoes through the keyboard shortcut and not through the undo manager, so the form's own refresh
// after an undo is tested as well. The shortcut needs an active window, hence the wait. A failed
// ASSERT leaves only this helper; the calling test continues and fails on its next check.
void DockUndoKey(TMPMainForm& form) {
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump(100);
}

// The first usable input and output channel of the I/O unit. The channel pointers are borrowed,
// while inputID is an ID of its own, so its address can be handed to a routing or a source
// property. It means something only when input is not null.
struct TDockChannels {
  Mpd_ns::IMPChannel* input = nullptr;
  Mpd_ns::IMPChannel* output = nullptr;
  Mpd_ns::TAudioID inputID;
};

TDockChannels DockChannels(const TDockProject& built) {
  // The ID is created for the project but refers to no input yet; it keeps this state when the
  // loop finds none.
  TDockChannels found{nullptr, nullptr, Mpd_ns::TAudioID(built.project, 0u)};
  Bo_ns::IBOBaseVector* channels = built.unit ? built.unit->GetChannels() : nullptr;
  // The test on channels is part of the loop condition, so a missing unit or channel list runs no
  // pass and returns both pointers null. Entries that are not channels are passed over.
  for (std::uint32_t i = 0; channels && i < channels->Size(); ++i)
    if (auto* channel = dynamic_cast<Mpd_ns::IMPChannel*>(channels->GetByIndex(i))) {
      // The direction of a channel is read from its first audio ID alone. With the channels input,
      // input, output, entries 0 and 2 are chosen: the second input is ignored because found.input
      // is already set. An input must also be assigned; an output need not be.
      Mpd_ns::TAudioID first = channel->GetAudioID(0);
      if (first.IsOutput() && !found.output) found.output = channel;
      if (!first.IsOutput() && first.IsAssigned() && !found.input) {
        found.input = channel;
        // The ID is copied because first is a local that ends with this pass of the loop.
        found.inputID.AssignFrom(&first);
      }
    }
  return found;
}

// An output routed from an input lists the routing's labelled source and no destination; the
// input leads to the output and Back returns; Ctrl+Z takes the routing away from the view.
TEST(IndependentToolDock, ARoutedOutputListsItsLabelledSourceAndTheInputLeadsToIt) {
  // These helpers are declared outside RunProgram, so they are in place before the program starts
  // and stay until it has returned. The other tests use the same order.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  // A failed ASSERT inside the lambda returns from the lambda only, so the exit code is still
  // checked after the run.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TDockProject built = DockBuild(form);
    ASSERT_NE(built.unit, nullptr);
    TNavigatorFrm* nav = form.Navigator();
    Bo_ns::TUndoManager* undo = built.project->GetUndoManager();
    TDockChannels ch = DockChannels(built);
    ASSERT_NE(ch.input, nullptr);
    ASSERT_NE(ch.output, nullptr);
    // One object is reached through several interfaces whose addresses can differ. The navigator's
    // rows and CenteredObject deal in IBlockObject pointers, so each object is converted to that
    // interface before it is compared.
    Bo_ns::IBlockObject* outputBlock = ch.output->AsMPO()->AsBO();
    Bo_ns::IBlockObject* inputBlock = ch.input->AsMPO()->AsBO();
    // A source row holds the object that provides the ID, so the provider is what the row search
    // below looks for, not the channel taken from the unit's list.
    Bo_ns::IBlockObject* provider = ch.inputID.GetProviderObject();
    ASSERT_NE(provider, nullptr);
    const std::wstring inputText = ch.inputID.GetName(1, 0, 0, 0);

    undo->BeginEdit();
    ASSERT_TRUE(ch.output->SetSubChannelSource(&ch.inputID, 0));
    undo->EndEdit(L"Route the output");
    ASSERT_TRUE(nav->CenterObject(outputBlock, 0));
    EXPECT_EQ(nav->GotoButton()->text().toStdWString(), DockName(outputBlock));
    QTreeWidget* sources = nav->SourceListView();
    const int row = DockFindRow(sources, provider, TNavigatorFrm::kImageAudio);
    ASSERT_GE(row, 0) << DockRows(sources);
    // The only row must be the routing's: the same input must not turn up again through the output
    // channel itself.
    EXPECT_EQ(sources->topLevelItemCount(), 1) << DockRows(sources);
    // The routing's reference is named "Source": its label, ": " and the input's mono name.
    EXPECT_EQ(DockRowText(sources, row), L"Source: " + inputText) << DockRows(sources);
    EXPECT_EQ(nav->DestListView()->topLevelItemCount(), 0) << DockRows(nav->DestListView());
    DockSave(*nav, "independent-navigator-routed-output");

    // The input's destinations lead to the output; Back returns to the input.
    ASSERT_TRUE(nav->CenterObject(inputBlock, 0));
    QTreeWidget* destinations = nav->DestListView();
    Mpd_ns::IOutputRouting* routing = ch.output->GetSubChannelOutputRouting(0, -1);
    ASSERT_NE(routing, nullptr);
    // The row may hold the routing or the output channel that owns it, and the test accepts both.
    // In either case the double click has to end on the output channel, which is checked after it.
    int toOutput = DockFindRow(destinations, routing->AsBO(), TNavigatorFrm::kImageAudio);
    if (toOutput < 0) toOutput = DockFindRow(destinations, outputBlock, TNavigatorFrm::kImageAudio);
    ASSERT_GE(toOutput, 0) << "the output takes the input: " << DockRows(destinations) << " output "
                           << Platform::ToUtf8(DockName(outputBlock)) << " routing "
                           << Platform::ToUtf8(DockName(routing->AsBO()));
    DockDoubleClick(destinations, toOutput);
    EXPECT_EQ(nav->CenteredObject(), outputBlock) << Platform::ToUtf8(DockName(nav->CenteredObject()));
    // Two CenterObject calls came before the double click, yet one entry is expected: centring
    // with these arguments leaves no history, only following a row does. It is an ASSERT because
    // the next line reads entry 0.
    ASSERT_EQ(nav->BackHistory().size(), 1u);
    EXPECT_EQ(nav->BackHistory()[0].first, inputBlock);
    // HistoryHint(true) speaks for Back and HistoryHint(false) for Forward, which names the output
    // once Back has been pressed.
    EXPECT_EQ(nav->HistoryHint(true), DockName(inputBlock));
    QTest::mouseClick(nav->BackBtn(), Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(nav->CenteredObject(), inputBlock);
    EXPECT_EQ(nav->HistoryHint(false), DockName(outputBlock));

    // Ctrl+Z takes the routing back; the navigator, refreshed after the undo, no longer lists it.
    ASSERT_TRUE(nav->CenterObject(outputBlock, 0));
    // Shows that the row is there just before the undo; without this check an empty list
    // afterwards would prove nothing.
    ASSERT_GE(DockFindRow(nav->SourceListView(), provider, TNavigatorFrm::kImageAudio), 0);
    // Relies on "Route the output" still being the newest undo step, so centring, following rows
    // and walking the history must not record steps.
    DockUndoKey(form);
    // The undo may give the channel back as a new object: then the refresh finds none and shows
    // "(nothing selected)"; either way the routing's source is gone from the list.
    Bo_ns::IBlockObject* centred = nav->CenteredObject();
    // The address is checked before anything reads through it, because it could belong to an
    // object the undo has removed. For the same reason it is not compared with outputBlock, which
    // may be out of date from here on.
    EXPECT_TRUE(centred == nullptr || Bo_ns::IBlockObject::IsBlockObject(centred, "IndependentToolDock"))
        << "the navigator holds a dead object after the undo; Goto reads \""
        << nav->GotoButton()->text().toStdString() << "\", sources " << DockRows(nav->SourceListView());
    if (centred == nullptr) {
      EXPECT_EQ(nav->GotoButton()->text().toStdString(), "(nothing selected)");
    }
    EXPECT_EQ(nav->SourceListView()->topLevelItemCount(), 0) << DockRows(nav->SourceListView());
    // Exit comes last in the lambda because the project and the objects under it are not to be
    // used after it.
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// Pot controls of both devices on the first device's soft pot: the soft pot lists both, the
// other device's control by the device's name in front; that control's source carries the
// device's prefix, the first device's own control's source does not.
TEST(IndependentToolDock, PotRowsNameTheOtherDevice) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TDockProject built = DockBuild(form);
    ASSERT_NE(built.second, nullptr);
    TNavigatorFrm* nav = form.Navigator();
    Bo_ns::TUndoManager* undo = built.project->GetUndoManager();
    // The pointers are checked only after EndEdit. A failing ASSERT returns at once and would
    // leave the edit open if it stood between the two calls.
    undo->BeginEdit();
    Mpd_ns::IEncoder* soft = built.device->GetAudio()->AddSoftPot();
    Bo_ns::IBlockObject* own = built.device->GetLogic()->GetPotControls()->InsertNew(-1);
    Bo_ns::IBlockObject* other = built.second->GetLogic()->GetPotControls()->InsertNew(-1);
    undo->EndEdit(L"Pot controls");
    ASSERT_NE(soft, nullptr);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    // Both controls receive this one number, which is what ties them to the same soft pot although
    // they belong to different devices.
    const std::uint32_t potValue = soft->GetPotProvider()->GetFirstPotID()->GetValue();
    for (Bo_ns::IBlockObject* control : {own, other}) {
      // GetPropertyObject hands out the control's own ID object, so the SetValue below changes the
      // control itself. The lookup goes by property name, and a wrong name or type ends in the
      // null check.
      auto* pot = dynamic_cast<Mpd_ns::TPotID*>(
          dynamic_cast<Mpd_ns::IMPObject*>(control)->AsPM()->GetPropertyObject(L"PotID"));
      ASSERT_NE(pot, nullptr);
      undo->BeginEdit();
      // The control is saved before its PotID changes, so that the step holds the old value. Saved
      // afterwards, an undo would find only the new one.
      undo->SaveObject(control, L"Set", L"PotID", L"");
      pot->SetValue(potValue);
      undo->EndEdit(L"Set Potentiometer");
      ASSERT_TRUE(pot->IsAssigned());
    }
    Bo_ns::IBlockObject* softBlock = soft->AsMPObject()->AsBO();
    const std::wstring secondName = DockName(built.second->AsMPO()->AsBO());
    const std::wstring firstName = DockName(built.device->AsMPO()->AsBO());

    ASSERT_TRUE(nav->CenterObject(softBlock, 0));
    QTreeWidget* destinations = nav->DestListView();
    const int ownRow = DockFindRow(destinations, own, TNavigatorFrm::kImagePot);
    const int otherRow = DockFindRow(destinations, other, TNavigatorFrm::kImagePot);
    ASSERT_GE(ownRow, 0) << DockRows(destinations);
    ASSERT_GE(otherRow, 0) << DockRows(destinations);
    // rfind with start position 0 tries the beginning of the text only, so it works as "starts
    // with". For the prefix "B." the row "B.Pot" gives 0, while "Pot" gives npos; the next line
    // therefore asks for anything but 0.
    EXPECT_EQ(DockRowText(destinations, otherRow).rfind(secondName + L".", 0), 0u) << DockRows(destinations);
    EXPECT_NE(DockRowText(destinations, ownRow).rfind(firstName + L".", 0), 0u) << DockRows(destinations);
    DockSave(*nav, "independent-navigator-soft-pot");

    ASSERT_TRUE(nav->CenterObject(own, 0));
    int row = DockFindRow(nav->SourceListView(), softBlock, TNavigatorFrm::kImagePot);
    ASSERT_GE(row, 0) << DockRows(nav->SourceListView());
    // The text is copied out because the list is filled anew when the next object is centred.
    const std::wstring ownSource = DockRowText(nav->SourceListView(), row);
    // The other device's control, reached as a user does: a double click on its row.
    ASSERT_TRUE(nav->CenterObject(softBlock, 0));
    DockDoubleClick(nav->DestListView(), DockFindRow(nav->DestListView(), other, TNavigatorFrm::kImagePot));
    // An ASSERT, since the source list read below belongs to whichever object is centred.
    ASSERT_EQ(nav->CenteredObject(), other);
    row = DockFindRow(nav->SourceListView(), softBlock, TNavigatorFrm::kImagePot);
    ASSERT_GE(row, 0) << DockRows(nav->SourceListView());
    const std::wstring otherSource = DockRowText(nav->SourceListView(), row);
    // Both rows stand for the same soft pot, so a difference can only come from the device of the
    // centred control. The test asks for a different and longer text and does not spell out the
    // prefix.
    EXPECT_NE(otherSource, ownSource) << "the other device's ID carries its device's prefix";
    EXPECT_GT(otherSource.size(), ownSource.size()) << Platform::ToUtf8(otherSource);
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// A virtual key carrier stands for its key 1; the GPI that triggers it leads to that key, and
// Back and Forward walk between them.
TEST(IndependentToolDock, AVirtualKeyCarrierIsShownByItsKeyAndItsTriggerLeadsThere) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TDockProject built = DockBuild(form);
    ASSERT_NE(built.gpi, nullptr);
    TNavigatorFrm* nav = form.Navigator();
    Bo_ns::TUndoManager* undo = built.project->GetUndoManager();
    undo->BeginEdit();
    auto* carrier = dynamic_cast<Mpd_ns::TVirtualKeysCarrier*>(built.device->GetVirtualKeys()->InsertNew(-1));
    ASSERT_NE(carrier, nullptr);
    auto* carrierObject = dynamic_cast<Mpd_ns::IMPObject*>(carrier);
    // Key 1 is used if the new carrier already has it, and inserted otherwise, so the test does
    // not depend on how a carrier starts out.
    Mpd_ns::IKey* key = carrier->GetKeyByID(1) ? carrier->GetKeyByID(1) : carrier->InsertKey();
    Mpd_ns::TLogicID* trigger = Mpd_ns::GetLogicIDProperty(carrierObject->AsPM(), L"TriggerLogicID");
    // The null test lets the code reach EndEdit even without a trigger; the ASSERT below then
    // reports it with the edit closed.
    if (trigger) trigger->SetValue(built.gpiValue);
    undo->EndEdit(L"A virtual key");
    ASSERT_NE(key, nullptr);
    ASSERT_NE(trigger, nullptr) << "the carrier has a trigger";
    Bo_ns::IBlockObject* keyBlock = key->AsMPO()->AsBO();
    Bo_ns::IBlockObject* carrierBlock = carrierObject->AsBO();

    ASSERT_TRUE(nav->CenterObject(carrierBlock, 0));
    // The carrier was asked for, but its key is what the navigator reports as centred. Comparing
    // with carrierBlock would fail here.
    EXPECT_EQ(nav->CenteredObject(), keyBlock);
    EXPECT_EQ(nav->GotoButton()->text().toStdWString(), DockName(keyBlock));
    EXPECT_GE(DockFindRow(nav->SourceListView(), built.gpi, TNavigatorFrm::kImageLogic), 0)
        << DockRows(nav->SourceListView());
    DockSave(*nav, "independent-navigator-virtual-key");

    // The GPI lists the carrier (or its key) among its destinations.
    ASSERT_TRUE(nav->CenterObject(built.gpi, 0));
    QTreeWidget* destinations = nav->DestListView();
    int row = DockFindRow(destinations, carrierBlock, TNavigatorFrm::kImageLogic);
    if (row < 0) row = DockFindRow(destinations, keyBlock, TNavigatorFrm::kImageLogic);
    ASSERT_GE(row, 0) << DockRows(destinations);
    DockDoubleClick(destinations, row);
    // Whether the row held the carrier or the key, following it ends on the key.
    EXPECT_EQ(nav->CenteredObject(), keyBlock);
    QTest::mouseClick(nav->BackBtn(), Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(nav->CenteredObject(), built.gpi);
    // A click on a disabled button does nothing, so without this ASSERT the failure would show
    // only in the check after the click.
    ASSERT_TRUE(nav->FwdBtn()->isEnabled());
    QTest::mouseClick(nav->FwdBtn(), Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(nav->CenteredObject(), keyBlock);
    // The key was the last object visited, so nothing lies ahead: the button goes off and the hint
    // has no object to name.
    EXPECT_FALSE(nav->FwdBtn()->isEnabled());
    EXPECT_EQ(nav->HistoryHint(false), L"(not available)");
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// A global resource shows its name, no sources, and the second device that takes its
// subscriber's signal; the same signal held by the clipboard as well adds no destination.
TEST(IndependentToolDock, AGlobalResourceListsTheDeviceThatTakesItsSignal) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TDockProject built = DockBuild(form);
    ASSERT_NE(built.second, nullptr);
    TNavigatorFrm* nav = form.Navigator();
    Bo_ns::TUndoManager* undo = built.project->GetUndoManager();
    undo->BeginEdit();
    // The list is handled through its concrete class because the test calls InsertNewObject, which
    // returns the new entry as an IMPObject.
    auto* resources = dynamic_cast<Mpd_ns::TMPObjectVec*>(built.project->GetGlobalData()->GetGlobalResources());
    ASSERT_NE(resources, nullptr);
    Mpd_ns::IMPObject* resourceObject = resources->InsertNewObject(-1);
    ASSERT_NE(resourceObject, nullptr);
    auto* resource = dynamic_cast<Mpd_ns::TGlobalResource*>(resourceObject->AsBO());
    ASSERT_NE(resource, nullptr);
    auto* master = dynamic_cast<Bo_ns::IItemIDProviding*>(built.device->AsMPO()->AsBO());
    ASSERT_NE(master, nullptr);
    // Master refers to a device by its item ID number and not by a pointer. The first device
    // becomes the master, so the second one can act as the taker.
    resource->SetPropertyUInt32(L"Master", master->GetItemIDProvider()->GetID());
    Mpd_ns::IMPObject* subscriberObject =
        dynamic_cast<Mpd_ns::TMPObjectVec*>(resource->GetSubscribers())->InsertNewObject(-1);
    undo->EndEdit(L"A global resource");
    ASSERT_NE(subscriberObject, nullptr);
    auto* subscriber = dynamic_cast<Mpd_ns::ILogicIDProviding*>(subscriberObject->AsBO());
    ASSERT_NE(subscriber, nullptr);
    ASSERT_NE(subscriber->GetLogicProvider(0, 0), nullptr);
    // The subscriber provides the signal, not the resource itself. Its number is read here and
    // written into the second device's property below.
    const std::uint32_t value = subscriber->GetLogicProvider(0, 0)->GetFirstLogicID()->GetValue();
    Bo_ns::IBlockObject* secondBlock = built.second->AsMPO()->AsBO();
    undo->BeginEdit();
    // The second device existed before this edit, so its state is saved ahead of the change, as
    // with the pot controls.
    undo->SaveObject(secondBlock, L"Set", L"PrepWithFaderLogicID", L"");
    Mpd_ns::GetLogicIDProperty(built.second->AsMPO()->AsPM(), L"PrepWithFaderLogicID")->SetValue(value);
    undo->EndEdit(L"Take the resource");

    Bo_ns::IBlockObject* resourceBlock = resourceObject->AsBO();
    ASSERT_TRUE(nav->CenterObject(resourceBlock, 0));
    EXPECT_EQ(nav->CenteredObject(), resourceBlock);
    EXPECT_EQ(nav->GotoButton()->text().toStdWString(), DockName(resourceBlock));
    EXPECT_EQ(nav->SourceListView()->topLevelItemCount(), 0) << DockRows(nav->SourceListView());
    QTreeWidget* destinations = nav->DestListView();
    const int row = DockFindRow(destinations, secondBlock, TNavigatorFrm::kImageLogic);
    ASSERT_GE(row, 0) << DockRows(destinations);
    // Kept as the reference for the clipboard check at the end, which asks for an unchanged number
    // of rows and not for a fixed one.
    const int rows = destinations->topLevelItemCount();
    // A double click goes to the device; its source leads back to the resource's subscriber.
    DockDoubleClick(destinations, row);
    ASSERT_EQ(nav->CenteredObject(), secondBlock);
    ASSERT_EQ(nav->SourceListView()->topLevelItemCount(), 1) << DockRows(nav->SourceListView());
    Bo_ns::IBlockObject* back = DockRowObject(nav->SourceListView(), 0);
    bool toResource = false;
    // The source row holds an object somewhere below the resource, so the parents are followed up
    // to the root. The comparison is evaluated before |=, and one match keeps the flag true while
    // the walk goes on. A row without an object leaves it false.
    for (Bo_ns::IBlockObject* walk = back; walk; walk = walk->GetParent()) toResource |= walk == resourceBlock;
    EXPECT_TRUE(toResource) << DockRows(nav->SourceListView());
    // The row count was taken with the resource centred, so the test returns there before it
    // counts again.
    QTest::mouseClick(nav->BackBtn(), Qt::LeftButton);
    QrbTest::Pump();
    EXPECT_EQ(nav->CenteredObject(), resourceBlock);

    // The signal on the clipboard as well: still the same destinations.
    Mpd_ns::TClipboard* clipboard = Mixplan::ToolObjects::ProjectClipboard(built.project);
    ASSERT_NE(clipboard, nullptr);
    undo->BeginEdit();
    undo->SaveObject(clipboard, L"Add to Clipboard", L"", L"");
    const Mpd_ns::TLogicID kept(value, 0u);
    // The index is -1 as an unsigned 32-bit number, 4294967295. The ID is inserted directly into
    // the saved clipboard, without the navigator's button.
    clipboard->LogicIDs().Insert(static_cast<std::uint32_t>(-1), &kept);
    undo->EndEdit(L"Add to Clipboard");
    ASSERT_TRUE(clipboard->HasLogicID(value));
    // The clipboard was changed through its data object, so the navigator is asked to search
    // again; otherwise the count could come from the old list.
    nav->RefreshView();
    EXPECT_EQ(nav->DestListView()->topLevelItemCount(), rows) << DockRows(nav->DestListView());
    DockSave(*nav, "independent-navigator-resource");
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// An input's signal goes on the clipboard through "Add to Clipboard": the clipboard window lists
// it, the input's destinations stay as they were, and the button is off while the signal is
// there; Delete in the clipboard window takes it away as one step, Ctrl+Z brings it back, and
// the saved and reopened project keeps it.
TEST(IndependentToolDock, AnInputsSignalOnTheClipboardIsRemovedUndoneAndKeptOverReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TDockProject built = DockBuild(form);
    ASSERT_NE(built.unit, nullptr);
    TNavigatorFrm* nav = form.Navigator();
    Mixplan::TClipBoardFrm* clip = form.ClipBoardFrame();
    ASSERT_NE(clip, nullptr);
    Bo_ns::TUndoManager* undo = built.project->GetUndoManager();
    TDockChannels ch = DockChannels(built);
    ASSERT_NE(ch.input, nullptr);
    // A plain number stays usable after undo and reopening, when the pointers in ch may no longer
    // fit the project.
    const std::uint32_t value = ch.inputID.GetValue();
    // A fader channel takes the input, so that the input has a destination.
    Mpd_ns::IVirtualMixer* mixer = built.device->GetVirtualMixer(0);
    ASSERT_NE(mixer, nullptr);
    undo->BeginEdit();
    ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
    auto* faderChannel = dynamic_cast<Mpd_ns::IFaderCh*>(mixer->GetFaderChannels()->GetAt(0));
    ASSERT_NE(faderChannel, nullptr);
    auto* source =
        dynamic_cast<Mpd_ns::TAudioID*>(faderChannel->AsMPO()->AsPM()->GetPropertyObject(L"Source", true));
    ASSERT_NE(source, nullptr);
    source->AssignFrom(&ch.inputID);
    undo->EndEdit(L"A channel on the input");
    Bo_ns::IBlockObject* inputBlock = ch.input->AsMPO()->AsBO();
    Bo_ns::IBlockObject* faderBlock = faderChannel->AsMPO()->AsBO();

    ASSERT_TRUE(nav->CenterObject(inputBlock, 0));
    // Counted before the signal goes on the clipboard and compared after the refresh below, so a
    // clipboard entry shown as a destination would make it one too many.
    const int destinations = nav->DestListView()->topLevelItemCount();
    EXPECT_GE(DockFindRow(nav->DestListView(), faderBlock, TNavigatorFrm::kImageAudio), 0)
        << DockRows(nav->DestListView());
    ASSERT_EQ(nav->ProvidedCount(), 1u);
    // Kind 1 is what both clipboard tests expect for an audio signal.
    EXPECT_EQ(nav->ProvidedKind(0), 1);
    ASSERT_TRUE(nav->FavBtn()->isEnabled());
    // The row checks are relative to this count, so they hold whatever the clipboard window shows
    // at the start.
    const int before = clip->Tree()->topLevelItemCount();
    QTest::mouseClick(nav->FavBtn(), Qt::LeftButton);
    QrbTest::Pump();
    Mpd_ns::TClipboard* clipboard = Mixplan::ToolObjects::ProjectClipboard(built.project);
    ASSERT_NE(clipboard, nullptr);
    EXPECT_TRUE(clipboard->HasAudioID(value));
    EXPECT_EQ(clip->Tree()->topLevelItemCount(), before + 1);
    EXPECT_FALSE(nav->FavBtn()->isEnabled());
    nav->RefreshView();
    EXPECT_EQ(nav->DestListView()->topLevelItemCount(), destinations)
        << "the clipboard is no destination: " << DockRows(nav->DestListView());
    DockSave(*clip, "independent-clipboard-input");

    // Delete in the clipboard window: one step; the navigator offers the signal again.
    const std::size_t steps = undo->GetStepCount();
    // The key press goes to the tree, and Delete acts on its current row, so both focus and row
    // are set first. The new entry is taken to be the last row: with before at 2 there are 3 rows,
    // and index 2 is chosen.
    clip->Tree()->setFocus();
    clip->Tree()->setCurrentItem(clip->Tree()->topLevelItem(clip->Tree()->topLevelItemCount() - 1));
    QTest::keyClick(clip->Tree(), Qt::Key_Delete);
    QrbTest::Pump();
    // The clipboard is fetched again after each edit and undo instead of keeping the old pointer,
    // because either may leave the project with another object.
    clipboard = Mixplan::ToolObjects::ProjectClipboard(built.project);
    EXPECT_FALSE(clipboard->HasAudioID(value));
    EXPECT_EQ(clip->Tree()->topLevelItemCount(), before);
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    EXPECT_TRUE(nav->FavBtn()->isEnabled()) << "refreshed after the edit";
    // The keyboard focus is still in the clipboard tree; the helper activates the main form and
    // sends the shortcut there.
    DockUndoKey(form);
    clipboard = Mixplan::ToolObjects::ProjectClipboard(built.project);
    EXPECT_TRUE(clipboard->HasAudioID(value));
    EXPECT_EQ(clip->Tree()->topLevelItemCount(), before + 1);
    EXPECT_FALSE(nav->FavBtn()->isEnabled()) << "refreshed after the undo";

    const std::wstring file = Platform::FromUtf8(folders.File("independent-clipboard.qp9").string());
    // The file name must be waiting before the action is triggered, since the scripted dialog
    // answers while trigger() runs. Each dialog needs a name of its own, so the same name is
    // pushed again for opening.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // Without the saved file the open below would have nothing to read, so the test stops here if
    // saving failed.
    ASSERT_TRUE(std::filesystem::exists(folders.File("independent-clipboard.qp9")));
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    // The project is fetched anew after opening. From here on built, ch and the block pointers
    // belong to the earlier project and are left alone.
    Mpd_ns::IMPProject* reopened = form.App()->GetProjManager()->GetActiveProject();
    ASSERT_NE(reopened, nullptr);
    clipboard = Mixplan::ToolObjects::ProjectClipboard(reopened);
    ASSERT_NE(clipboard, nullptr);
    // Comparing with the number from before saving shows that the entry refers to the same input
    // after the round trip.
    EXPECT_TRUE(clipboard->HasAudioID(value));
    EXPECT_EQ(clip->Tree()->topLevelItemCount(), before + 1);
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// A switch insert's stereo signal is two audio IDs: with one of them on the clipboard already,
// "Add to Clipboard" is off; with neither, one click puts both there as one step.
TEST(IndependentToolDock, AStereoSignalGoesOnTheClipboardWithBothChannels) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TDockProject built = DockBuild(form);
    ASSERT_NE(built.device, nullptr);
    TNavigatorFrm* nav = form.Navigator();
    Bo_ns::TUndoManager* undo = built.project->GetUndoManager();
    auto* inserts = dynamic_cast<Mpd_ns::TMPObjectVec*>(built.device->GetAudio()->GetSwitchInserts());
    ASSERT_NE(inserts, nullptr);
    undo->BeginEdit();
    Mpd_ns::IMPObject* insertObject = inserts->InsertNewObject(-1);
    undo->EndEdit(L"A switch insert");
    ASSERT_NE(insertObject, nullptr);
    Bo_ns::IBlockObject* block = insertObject->AsBO();
    auto* insert = dynamic_cast<Mpd_ns::ISwitchInsert*>(block);
    ASSERT_NE(insert, nullptr);
    Mpd_ns::ISignalProvidingObject* providing = insert->AsSignalProvidingObject();
    ASSERT_NE(providing, nullptr);
    Mpd_ns::IAudioIDProvider* stereo = nullptr;
    // Stops at the first provider whose format is 1; missing providers and those of other formats
    // are skipped. Its IDs 0 and 1 are read below as left and right.
    for (std::uint32_t i = 0; i < providing->GetAudioIDProviderCount() && !stereo; ++i)
      if (Mpd_ns::IAudioIDProvider* provider = providing->GetAudioIDProvider(i))
        if (provider->GetFormat() == 1) stereo = provider;
    ASSERT_NE(stereo, nullptr) << "the stereo channel provides a pair";
    // Separate copies, because the provider's IDs belong to the insert, and the undo steps below
    // may replace that object.
    Mpd_ns::TAudioID left(built.project, 0u);
    Mpd_ns::TAudioID right(built.project, 0u);
    auto* first = dynamic_cast<Mpd_ns::TAudioID*>(stereo->GetAudioID(0));
    ASSERT_NE(first, nullptr);
    left.AssignFrom(first);
    auto* second = dynamic_cast<Mpd_ns::TAudioID*>(stereo->GetAudioID(1));
    ASSERT_NE(second, nullptr);
    right.AssignFrom(second);
    const std::uint32_t leftValue = left.GetValue();
    const std::uint32_t rightValue = right.GetValue();
    // With equal values one channel on the clipboard would count as both, and the loop below could
    // not tell the halves apart.
    ASSERT_NE(leftValue, rightValue);

    ASSERT_TRUE(nav->CenterObject(block, 0));
    ASSERT_EQ(nav->ProvidedCount(), 1u);
    ASSERT_EQ(nav->ProvidedKind(0), 1);
    EXPECT_TRUE(nav->FavBtn()->isEnabled());
    // Either channel alone on the clipboard turns the button off; Ctrl+Z takes it away again.
    Mpd_ns::TClipboard* clipboard = nullptr;
    // The first pass puts only the left ID on the clipboard, the second only the right one. Each
    // pass ends with an undo, so the next starts with neither.
    for (Mpd_ns::TAudioID* half : {&left, &right}) {
      clipboard = Mixplan::ToolObjects::ProjectClipboard(built.project);
      ASSERT_NE(clipboard, nullptr);
      undo->BeginEdit();
      undo->SaveObject(clipboard, L"Add to Clipboard", L"", L"");
      clipboard->AudioIDs().Insert(static_cast<std::uint32_t>(-1), half);
      undo->EndEdit(L"Add to Clipboard");
      ASSERT_TRUE(clipboard->HasAudioID(half->GetValue()));
      // Checks that just one half is there: the left value must be present in the first pass,
      // giving true on both sides, and absent in the second, giving false on both.
      ASSERT_EQ(clipboard->HasAudioID(leftValue), half == &left);
      nav->RefreshView();
      EXPECT_FALSE(nav->FavBtn()->isEnabled())
          << "the " << (half == &left ? "left" : "right") << " channel is on the clipboard";
      DockUndoKey(form);
      clipboard = Mixplan::ToolObjects::ProjectClipboard(built.project);
      // Must hold before the next pass and before the final click; a half left behind would keep
      // the button off for the wrong reason.
      ASSERT_FALSE(clipboard->HasAudioID(half->GetValue()));
    }
    // The insert is looked up again because the undo steps may have put a new object in its place.
    // The old block pointer is used below only to compare addresses for the failure message.
    Bo_ns::IBlockObject* again = built.device->GetAudio()->GetSwitchInserts()->GetByIndex(0);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(nav->CenterObject(again, 0));
    ASSERT_TRUE(nav->FavBtn()->isEnabled());
    // Read after the undo steps and right before the click, so the difference checked below counts
    // the click alone.
    const std::size_t steps = undo->GetStepCount();
    QTest::mouseClick(nav->FavBtn(), Qt::LeftButton);
    QrbTest::Pump();
    clipboard = Mixplan::ToolObjects::ProjectClipboard(built.project);
    std::string held;
    // Collects the values on the clipboard for the failure messages, which then show what was
    // stored instead of the expected pair.
    for (std::uint32_t i = 0; i < clipboard->AudioIDs().Size(); ++i)
      held += " " + std::to_string(clipboard->AudioIDs()[i].GetValue());
    EXPECT_TRUE(clipboard->HasAudioID(leftValue)) << leftValue << " among" << held << "; insert kept "
                                                  << (again == block);
    EXPECT_TRUE(clipboard->HasAudioID(rightValue)) << "both channels of the pair: " << rightValue << " among" << held;
    // Two IDs but one step, so a single undo covers the pair and cannot leave half a stereo signal
    // on the clipboard.
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    EXPECT_FALSE(nav->FavBtn()->isEnabled());
    DockSave(*form.ClipBoardFrame(), "independent-clipboard-stereo");
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
