// The tool windows of the running program: the tool pages' registration and tab captions, the
// object navigator over a sample project's devices and I/O units, the clipboard window, the search
// page, the Messages page and the XML view. Every window is reached as a user reaches it and its
// picture saved for a look.
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>
#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QColor>
#include <QImage>
#include <cstdlib>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include "Components/Controls/QRBObjectEditor/ECEditHook.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/Controls/VTControls/XMLTree.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/ClipBoardFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TagEditFrm.h"
#include "Mixplan/MessageFrame.h"
#include "Mixplan/NavigatorFrame.h"
#include "Mixplan/SearchFrame.h"
#include "QRBMPLogic/CtrlSearch.h"
#include "Mixplan/ToolPageQuery.h"
#include "Mixplan/ToolTabBadges.h"
#include "Mixplan/ToolWindowObjects.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/XMLViewForm.h"
#include "MixplanTestSupport.h"
#include "Platform/Dispatcher.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/Clipboard.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBMPData/Global/GlobalResource.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Panel/VirtualKeysCarrier.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "services/MPConfig.h"

namespace {

using Mixplan::TMPMainForm;
using Mixplan::TNavigatorFrm;

// Handed to InsertIOUnit as its second argument when the sample is built.
constexpr std::uint32_t kToolWindowsUnitID = 10;

// Grabs the widget as it is drawn at this moment, so callers pump events first where a change has
// still to show. The name is given without folder or extension. A failed write is reported and the
// test goes on.
void ToolWindowsSave(QWidget& widget, const char* name) {
  const QImage picture = widget.grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// Gives an empty name for null and for a block object that has no edit-object interface. A test
// that goes on to search for the name or cut it needs a device or another named object here.
std::wstring ToolWindowsName(Bo_ns::IBlockObject* object) {
  auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(object);
  return edit ? edit->GetName() : std::wstring();
}

Bo_ns::IBlockObject* ToolWindowsRowObject(QTreeWidget* list, int row) {
  // The row keeps its object as a void pointer in column 0, so it is cast straight back without a
  // type check. The row must exist, because topLevelItem returns null beyond the end and the
  // result is used at once.
  return static_cast<Bo_ns::IBlockObject*>(
      list->topLevelItem(row)->data(0, TNavigatorFrm::kRoleObject).value<void*>());
}

// As a user double-clicks a row: a click, then the double click.
void ToolWindowsDoubleClick(QTreeWidget* list, int row) {
  // visualItemRect answers in viewport coordinates, which is why the mouse events go to the
  // viewport and not to the list itself. The list has to be shown and laid out, or the rectangle
  // is of no use as a target.
  const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  QrbTest::Pump();
}

// A sample project of two devices; the first carries an analogue I/O unit with GPIs, and its
// "PrepWithFaderLogicID" takes the unit's first GPI.
struct TToolWindowsProject {
  Mpd_ns::IMPProject* project = nullptr;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IIOUnit* unit = nullptr;
  // Stays null when the unit could not be inserted, has no GPI, or its first GPI provides no logic
  // ID. Tests that need the signal assert on this field before they go on.
  Bo_ns::IBlockObject* gpi = nullptr;
  // The number of the GPI's logic ID. Unlike the pointers beside it, it can still be compared once
  // the project has been saved and opened again.
  std::uint32_t gpiValue = 0;
};

// Builds the project, prepares its first device and then shows the form. Its checks are EXPECTs
// because a gtest ASSERT can't be used in a function that returns a value, so the result may be
// partly filled and callers must test the fields they use. Without a first device it returns
// before the form is shown.
TToolWindowsProject ToolWindowsBuild(TMPMainForm& form) {
  TToolWindowsProject built;
  Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
  EXPECT_TRUE(QrbTest::BuildSampleProject(*manager, 2, 2));
  built.project = manager->GetActiveProject();
  built.device = dynamic_cast<Mpd_ns::IBaseDevice*>(built.project->GetNetDevices()->GetByIndex(0));
  if (!built.device) return built;
  Bo_ns::TUndoManager* undo = built.project->GetUndoManager();
  // Unit and reference are made in one edit, which closes as a step of its own. Steps that a test
  // makes later lie above it, so a single undo there leaves this preparation untouched.
  undo->BeginEdit();
  built.unit = built.device->InsertIOUnit(1101, kToolWindowsUnitID, 0x3, 0xFFFFFFFF);
  Bo_ns::IBOBaseVector* gpis = built.unit ? built.unit->GetGPIs() : nullptr;
  auto* providing = gpis && gpis->Size() > 0 ? dynamic_cast<Mpd_ns::ILogicIDProviding*>(gpis->GetByIndex(0)) : nullptr;
  if (providing && providing->GetLogicProvider(0, 0)) {
    built.gpi = gpis->GetByIndex(0);
    built.gpiValue = providing->GetLogicProvider(0, 0)->GetFirstLogicID()->GetValue();
    // Storing the GPI's number in the device's property is what links the two. The navigator tests
    // rely on it in both directions: the GPI is the device's one source, and the device is the
    // GPI's one destination.
    if (Mpd_ns::TLogicID* prep = Mpd_ns::GetLogicIDProperty(built.device->AsMPO()->AsPM(), L"PrepWithFaderLogicID"))
      prep->SetValue(built.gpiValue);
  }
  undo->EndEdit(L"Prepare the sample");
  form.TreeFrame()->Refresh();
  form.show();
  form.activateWindow();
  // Clicks, key presses and grabbed pictures in the tests need a window that is really on screen.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Puts each test that uses the sample on the same page at the start. Later steps address the
  // pages by index: 1 is Documentation, 2 is Search and 3 is Messages.
  form.ToolPages()->setCurrentIndex(0);
  QrbTest::Pump();
  return built;
}

TEST(MixplanToolWindows, TheTabCaptionCountsUpTo99AndShowsInfinityAbove) {
  struct Case {
    std::uint32_t count;
    const wchar_t* caption;
  };
  // The cases sit on both sides of the limit: 99 is still written as a number, while 100 turns
  // into the infinity sign. Zero is written out as well and not left blank.
  for (const Case& c : {Case{0, L"Messages (0)"}, Case{99, L"Messages (99)"}, Case{100, L"Messages (\u221E)"}})
    EXPECT_EQ(Mixplan::ToolTabCaption(L"Messages", c.count), c.caption) << c.count;
}

// A frame on a tool page that takes no part: it answers the registration with 0 and records the
// page messages it hears.
class TToolWindowsAbsentFrame final : public Mixplan::TBaseFrame {
 public:
  explicit TToolWindowsAbsentFrame(QWidget* owner) : TBaseFrame(owner) {}
  Platform::LResult WndProc(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) override {
    // Returning here keeps the request from the base class, so the 0 is the frame's final answer
    // and its page gets no count.
    if (message == Mixplan::kMsgToolPageRegister) return 0;
    // The two page messages are only noted down and then still handed to the base class, so the
    // frame behaves like any other when its page is shown or left.
    if (message == Mixplan::kMsgToolPageLeft || message == Mixplan::kMsgToolPageShown) heard.push_back(message);
    return TBaseFrame::WndProc(message, wParam, lParam);
  }
  std::vector<std::uint32_t> heard;
};

TEST(MixplanToolWindows, ToolPagesShowTheirCountsAndAPageThatTakesNoPartKeepsItsCaption) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  // The lambda works inside the running program. An ASSERT that fails in it returns from the
  // lambda alone, and the exit code is checked once RunProgram has come back.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TToolWindowsProject built = ToolWindowsBuild(form);
    ASSERT_NE(built.project, nullptr);
    QTabWidget* pages = form.ToolPages();
    ASSERT_EQ(pages->count(), 4);
    // The Documentation page gets a frame that answers the registration with 0, in place of
    // the documentation window.
    form.RegisterToolPages(false);
    // Detaches the documentation window from its page without deleting it. This happens between
    // unregistering and registering, so that the new registration asks the frame that is on the
    // page by then.
    if (Mixplan::TTagEditFrm* documentation = form.TagEditFrame()) documentation->setParent(nullptr);
    auto* absent = Mixplan::CreateFrame<TToolWindowsAbsentFrame>(pages->widget(1));
    form.RegisterToolPages(true);
    // The page whose frame answered 0 keeps its bare caption, while Search shows a count even when
    // it has found nothing.
    form.UpdateToolTabCaptions();
    EXPECT_EQ(pages->tabText(1).toStdString(), "Documentation");
    EXPECT_EQ(pages->tabText(2).toStdString(), "Search (0)");
    // The sample's devices come with findings of their own.
    Mpd_ns::IExtraData* extra = built.project->GetExtraData();
    // The number of findings the sample brings along is measured and not assumed. It must be below
    // 3, because the first case further down fills the list up to exactly 3 and can only add, not
    // remove.
    const std::uint32_t own = extra->GetResultInfoCount();
    ASSERT_LT(own, 3u);
    EXPECT_EQ(pages->tabText(3).toStdWString(), L"Messages (" + std::to_wstring(own) + L")");
    EXPECT_EQ(pages->tabToolTip(3).toStdString(),
              "Infomessages with results for HW-Fitting and project config validation");

    struct Case {
      std::uint32_t count;
      const char* caption;
    };
    // The badges belong to the tab bar and are looked up through it. Their text is the bare count,
    // in contrast to the caption, which has the page's name before it.
    Mixplan::TToolTabBadges* badges = Mixplan::TToolTabBadges::Of(pages->tabBar());
    ASSERT_NE(badges, nullptr);
    EXPECT_EQ(badges->BadgeText(1), QString()) << "a page without a count has no badge";
    EXPECT_EQ(badges->BadgeText(2), QStringLiteral("0"));
    struct BadgeCase {
      std::uint32_t count;
      const char* caption;
      QString badge;
    };
    // The cases must stay in rising order, since the list is only ever filled up. With one finding
    // of its own, for example, the sample gets 2 more to reach 3, then 96 to reach 99, then a
    // single one that makes 100 and switches both caption and badge to the infinity sign.
    for (const BadgeCase& c : {BadgeCase{3, "Messages (3)", QStringLiteral("3")},
                               BadgeCase{99, "Messages (99)", QStringLiteral("99")},
                               BadgeCase{100, "Messages (\u221E)", QString(QChar(0x221E))}}) {
      while (extra->GetResultInfoCount() < c.count) extra->AddResultInfo(1, 1, L"Unit 10 has no partner on its link");
      // The findings went straight into the extra data, so the captions are brought up to date by
      // an explicit call before they are compared.
      form.UpdateToolTabCaptions();
      EXPECT_EQ(pages->tabText(3).toStdString(), c.caption);
      EXPECT_EQ(badges->BadgeText(3), c.badge) << c.count;
      // The disc is painted at the tab's right end, beside its caption's text.
      QrbTest::Pump();
      // The rectangle is in the tab bar's coordinates and is used below as pixel positions in the
      // grabbed picture. The two agree as long as one pixel of the picture stands for one unit of
      // the widget.
      const QRect disc = badges->BadgeRect(3);
      ASSERT_FALSE(disc.isEmpty());
      EXPECT_TRUE(pages->tabBar()->tabRect(3).contains(disc));
      const QImage bar = pages->tabBar()->grab().toImage();
      if (c.count == 100) bar.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/toolwindows-tab-badges.png"));
      // Counts pixels with a grey value from 141 to 179 and hardly any colour. More than a third
      // of the rectangle must be like that, which leaves room for the digits and for the corners
      // outside the disc. In a rectangle of 16 by 16, for example, 256 / 3 gives 85, so at least
      // 86 pixels are needed.
      int grey = 0;
      for (int y = disc.top(); y <= disc.bottom(); ++y)
        for (int x = disc.left(); x <= disc.right(); ++x)
          if (std::abs(qGray(bar.pixel(x, y)) - 160) < 20 && QColor(bar.pixel(x, y)).saturation() < 20) ++grey;
      EXPECT_GT(grey, disc.width() * disc.height() / 3) << "the grey disc is seen";
    }

    // Leaving the page without a registered handle tells its frame; the new page hears 1030.
    pages->setCurrentIndex(1);
    // Drops what the frame heard while pages were registered and shown, so that the comparison
    // below sees just the messages of the next page change.
    absent->heard.clear();
    pages->setCurrentIndex(3);
    // The whole list is compared, so a second message or a "shown" message in addition would fail
    // too.
    EXPECT_EQ(absent->heard, std::vector<std::uint32_t>{Mixplan::kMsgToolPageLeft});
    EXPECT_TRUE(form.MessageFrame()->IsActive());
    QrbTest::Pump();
    ToolWindowsSave(form, "toolwindows-messages-tab");
    // The frame is unregistered before it is freed, so no registration points to it any more.
    // Registering again afterwards gives the form its remaining pages back before it closes.
    form.RegisterToolPages(false);
    Mixplan::FreeFrame(absent);
    form.RegisterToolPages(true);
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanToolWindows, TheNavigatorFollowsSignalsAndWalksItsHistory) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TToolWindowsProject built = ToolWindowsBuild(form);
    ASSERT_NE(built.gpi, nullptr);
    TNavigatorFrm* nav = form.Navigator();
    ASSERT_NE(nav, nullptr);
    // Objects are compared by their block-object pointer from here on, the same form in which the
    // navigator reports its centre and its rows.
    Bo_ns::IBlockObject* device = built.device->AsMPO()->AsBO();

    // Selecting the device in the tree centres the navigator on it.
    form.TreeFrame()->SelectTreeObject(device);
    // The navigator follows the tree with a delay, so the test waits longer here than after a
    // click.
    QrbTest::Pump(400);
    ASSERT_EQ(nav->CenteredObject(), device);
    EXPECT_EQ(nav->GotoButton()->text().toStdWString(), ToolWindowsName(device));
    ASSERT_EQ(nav->SourceListView()->topLevelItemCount(), 1);
    // The one source comes from the reference that ToolWindowsBuild stored in the device. Nothing
    // in the sample takes a signal from the device, hence the empty destination list.
    EXPECT_EQ(ToolWindowsRowObject(nav->SourceListView(), 0), built.gpi);
    EXPECT_EQ(nav->SourceListView()->topLevelItem(0)->data(0, TNavigatorFrm::kRoleImage).toInt(),
              TNavigatorFrm::kImageLogic);
    EXPECT_EQ(nav->DestListView()->topLevelItemCount(), 0);
    // Centring through the tree selection has left no history entry, so neither direction has a
    // target to name.
    EXPECT_EQ(nav->HistoryHint(true), L"(not available)");
    EXPECT_EQ(nav->HistoryHint(false), L"(not available)");
    EXPECT_FALSE(nav->InspectXMLBtn()->isVisible()) << "the developer's button";
    ToolWindowsSave(*nav, "toolwindows-navigator-device");

    // A double click on the source centres the GPI, whose destination is the device.
    QTreeWidget* sources = nav->SourceListView();
    // The double click aims at the row's place on the screen, so the list must be visible first.
    ASSERT_TRUE(sources->isVisible());
    ToolWindowsDoubleClick(sources, 0);
    QrbTest::Pump();
    ASSERT_EQ(nav->CenteredObject(), built.gpi);
    QTreeWidget* destinations = nav->DestListView();
    ASSERT_EQ(destinations->topLevelItemCount(), 1);
    EXPECT_EQ(ToolWindowsRowObject(destinations, 0), device);
    ToolWindowsDoubleClick(destinations, 0);
    QrbTest::Pump();
    ASSERT_EQ(nav->CenteredObject(), device);
    // The path so far is device, GPI, device. Each double click put the object it left on the back
    // history, which now holds the GPI in front and the device behind it. The first step back thus
    // goes to the GPI and the second to the device, while the objects left on the way collect in
    // the forward history.
    ASSERT_EQ(nav->BackHistory().size(), 2u);
    // Back twice returns to the first object; Forward holds both, the newest on top.
    nav->BackClick();
    EXPECT_EQ(nav->CenteredObject(), built.gpi);
    nav->BackClick();
    EXPECT_EQ(nav->CenteredObject(), device);
    ASSERT_EQ(nav->ForwardHistory().size(), 2u);
    EXPECT_EQ(nav->ForwardHistory()[0].first, built.gpi);
    EXPECT_EQ(nav->ForwardHistory()[1].first, device);
    EXPECT_FALSE(nav->BackBtn()->isEnabled());
    // The menu has one action for each history entry.
    EXPECT_EQ(nav->ForwardMenu()->actions().size(), 2);

    // Twelve jumps: the eleventh entry pushes the oldest out; the top is never repeated.
    Bo_ns::IBOBaseVector* gpis = built.unit->GetGPIs();
    ASSERT_GE(gpis->Size(), 2u);
    Bo_ns::IBlockObject* other = built.project->GetNetDevices()->GetByIndex(1);
    ASSERT_NE(other, nullptr);
    // No two neighbours in this pool are equal, and the last differs from the first. Consecutive
    // jumps therefore always change the centre, and the rule against repeated entries does not
    // disturb the count.
    const std::vector<Bo_ns::IBlockObject*> pool{gpis->GetByIndex(0), gpis->GetByIndex(1),
                                                 built.unit->AsMPO()->AsBO(), other, device};
    std::vector<Bo_ns::IBlockObject*> jumps;
    for (int i = 0; i < 12; ++i) jumps.push_back(pool[static_cast<std::size_t>(i) % pool.size()]);
    // With 0 as second argument the jump leaves the history alone, so the loop below starts from
    // an empty back history with the device as centre. With 1, as used in the loop, the object
    // being left is added.
    nav->CenterObject(device, 0);
    for (Bo_ns::IBlockObject* object : jumps) ASSERT_TRUE(nav->CenterObject(object, 1));
    // Twelve jumps leave behind the device and jumps[0] to jumps[10], which makes twelve entries
    // for ten places. The device and jumps[0] fall out at the old end, so the front is jumps[10]
    // and the back is jumps[1]. jumps[11] is the centre itself and not in the list.
    ASSERT_EQ(nav->BackHistory().size(), 10u);
    EXPECT_EQ(nav->BackHistory().front().first, jumps[10]);
    EXPECT_EQ(nav->BackHistory().back().first, jumps[1]) << "the oldest two went";
    EXPECT_EQ(nav->BackMenu()->actions().size(), 10);
    // jumps[11] is centred already, so this jump leads nowhere new. The history must stay as it
    // is, in its length as well as at its front.
    nav->CenterObject(jumps[11], 1);
    EXPECT_EQ(nav->BackHistory().front().first, jumps[10]) << "the top is not repeated";
    EXPECT_EQ(nav->BackHistory().size(), 10u);

    // The project's root follows no listed class: nothing centred, lists empty, caption kept.
    const QString caption = nav->GotoButton()->text();
    // A refusal empties both lists and disables the button, but a living object that can't be
    // shown leaves the caption alone. The dead object below is the case in which the caption
    // changes too.
    EXPECT_FALSE(nav->CenterObject(built.project->AsMPO()->AsBO(), 0));
    EXPECT_EQ(nav->SourceListView()->topLevelItemCount(), 0);
    EXPECT_EQ(nav->DestListView()->topLevelItemCount(), 0);
    EXPECT_FALSE(nav->GotoButton()->isEnabled());
    EXPECT_EQ(nav->GotoButton()->text(), caption);
    // A dead object shows "(nothing selected)".
    int notAnObject = 0;
    // The address of a plain int stands in the place of an object that has been deleted.
    // CenterObject has to recognise it by its address, since reading through the pointer would
    // reach no block object.
    EXPECT_FALSE(nav->CenterObject(reinterpret_cast<Bo_ns::IBlockObject*>(&notAnObject), 0));
    EXPECT_EQ(nav->GotoButton()->text().toStdString(), "(nothing selected)");

    // A GPI held only by the project clipboard has no destination.
    Bo_ns::IBlockObject* second = gpis->GetByIndex(1);
    // ToolWindowsBuild gives only the first GPI to the device, so this second one starts with no
    // destination at all.
    ASSERT_TRUE(nav->CenterObject(second, 0));
    EXPECT_EQ(nav->DestListView()->topLevelItemCount(), 0);
    ASSERT_TRUE(nav->FavBtn()->isEnabled());
    nav->FavClick();
    // Centring again rebuilds the lists after the signal went to the clipboard. The clipboard now
    // holds the same logic ID, but it must not be counted as a place that uses it.
    ASSERT_TRUE(nav->CenterObject(second, 0));
    EXPECT_EQ(nav->DestListView()->topLevelItemCount(), 0);
    EXPECT_FALSE(nav->FavBtn()->isEnabled()) << "its signal is on the clipboard already";
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanToolWindows, AddToClipboardListsTheSignalAndRemoveIsOneUndoStep) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TToolWindowsProject built = ToolWindowsBuild(form);
    ASSERT_NE(built.gpi, nullptr);
    TNavigatorFrm* nav = form.Navigator();
    Mixplan::TClipBoardFrm* clip = form.ClipBoardFrame();
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->isVisible());
    // The way to the button is the user's: select the device, double-click its source, and the GPI
    // becomes the centre whose signal the button adds.
    form.TreeFrame()->SelectTreeObject(built.device->AsMPO()->AsBO());
    QrbTest::Pump(400);
    QTreeWidget* sources = nav->SourceListView();
    ASSERT_EQ(sources->topLevelItemCount(), 1);
    ToolWindowsDoubleClick(sources, 0);
    QrbTest::Pump();
    ASSERT_EQ(nav->CenteredObject(), built.gpi);
    ASSERT_TRUE(nav->FavBtn()->isEnabled());
    QTest::mouseClick(nav->FavBtn(), Qt::LeftButton);
    QrbTest::Pump();
    // The clipboard window is not refreshed by the test, so the row shows that it follows the edit
    // by itself.
    ASSERT_EQ(clip->Tree()->topLevelItemCount(), 1);
    Mpd_ns::TClipboard* clipboard =
        dynamic_cast<Mpd_ns::TClipboard*>(built.project->GetExtraData()->GetClipboard());
    ASSERT_NE(clipboard, nullptr);
    EXPECT_TRUE(clipboard->HasLogicID(built.gpiValue));
    ToolWindowsSave(*clip, "toolwindows-clipboard");

    // "Show in Navigator" centres the GPI again.
    nav->CenterObject(built.device->AsMPO()->AsBO(), 0);
    // The command works on the current row, so that has to be set first. The navigator was moved
    // to the device just before; otherwise the GPI would still be its centre and the check would
    // prove nothing.
    clip->Tree()->setCurrentItem(clip->Tree()->topLevelItem(0));
    clip->ShowInNavigator();
    QrbTest::Pump();
    EXPECT_EQ(nav->CenteredObject(), built.gpi);

    // Delete removes it as one step; the undo brings it back.
    Bo_ns::TUndoManager* undo = built.project->GetUndoManager();
    clip->Tree()->setFocus();
    clip->Tree()->setCurrentItem(clip->Tree()->topLevelItem(0));
    QTest::keyClick(clip->Tree(), Qt::Key_Delete);
    QrbTest::Pump();
    EXPECT_EQ(clip->Tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(clipboard->HasLogicID(built.gpiValue));
    // The step's name shows that the topmost step is the removal, so the single Undo below is
    // enough to bring the entry back.
    ASSERT_NE(undo->GetLastUndoStep(), nullptr);
    EXPECT_EQ(undo->GetLastUndoStep()->GetName(), L"Remove from Clipboard");
    EXPECT_TRUE(form.App()->GetProjManager()->IsModified());
    undo->Undo();
    QrbTest::Pump();
    // Fetched anew, because the undo may have put another object in the clipboard's place.
    clipboard = dynamic_cast<Mpd_ns::TClipboard*>(built.project->GetExtraData()->GetClipboard());
    EXPECT_TRUE(clipboard->HasLogicID(built.gpiValue));
    EXPECT_EQ(clip->Tree()->topLevelItemCount(), 1);

    // Saved and opened again, the clipboard window lists the signal.
    const std::wstring file = Platform::FromUtf8(folders.File("clipboard.qp9").string());
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("clipboard.qp9")));
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    // The window has to empty with the new project. Without this check the row found after opening
    // could be a leftover of the old one.
    EXPECT_EQ(clip->Tree()->topLevelItemCount(), 0);
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    Mpd_ns::IMPProject* reopened = form.App()->GetProjManager()->GetActiveProject();
    ASSERT_NE(reopened, nullptr);
    auto* kept = dynamic_cast<Mpd_ns::TClipboard*>(reopened->GetExtraData()->GetClipboard());
    ASSERT_NE(kept, nullptr);
    // The comparison works across saving and loading because it uses the signal's number and no
    // pointer into the earlier project.
    EXPECT_TRUE(kept->HasLogicID(built.gpiValue));
    EXPECT_EQ(clip->Tree()->topLevelItemCount(), 1);
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanToolWindows, SearchFindsADeviceByNameAndSelectsItInTheTree) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TToolWindowsProject built = ToolWindowsBuild(form);
    ASSERT_NE(built.device, nullptr);
    Mixplan::TSearchFrm* search = form.SearchFrame();
    ASSERT_NE(search, nullptr);
    // "Search... (BETA)" shows the page and focuses the field.
    form.activateWindow();
    QrbTest::Pump();
    form.Action("ActnSearch")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(form.ToolPages()->currentIndex(), 2);
    Bo_ns::IBlockObject* device = built.device->AsMPO()->AsBO();
    search->Edit()->setText(QString::fromStdWString(ToolWindowsName(device)));
    QTest::mouseClick(search->SearchButton(), Qt::LeftButton);
    QTreeWidget* results = search->ResultTree();
    // The search runs on the controller's executor after its start delay.
    for (int i = 0; i < 500 && results->topLevelItemCount() == 0; ++i) QrbTest::Pump(10);
    // The loop before ends with the first hit. The further wait lets the rest arrive and the run
    // finish, since the row count and the hidden progress panel are checked next.
    QrbTest::Pump(50);
    // Rows are compared by the address they carry, not by their text, so another object with a
    // similar name can't be taken for the device.
    int row = -1;
    for (int i = 0; i < results->topLevelItemCount() && row < 0; ++i)
      if (results->topLevelItem(i)->data(0, Mixplan::TSearchFrm::kRoleObject).value<void*>() == device)
        row = i;
    ASSERT_GE(row, 0) << "the device is among the results";
    EXPECT_EQ(form.ToolPages()->tabText(2).toStdString(),
              "Search (" + std::to_string(results->topLevelItemCount()) + ")");
    // isHidden asks for the panel's own state and does not depend on whether the page around it is
    // on screen.
    EXPECT_TRUE(search->ProgressPanel()->isHidden());
    EXPECT_TRUE(search->ContentPanel()->isEnabled());
    ToolWindowsSave(*search, "toolwindows-search");
    search->ActivateResult(results->topLevelItem(row));
    QrbTest::Pump();
    ASSERT_NE(form.TreeFrame()->GetSelectedObject(), nullptr);
    EXPECT_EQ(form.TreeFrame()->GetSelectedObject()->AsBO(), device);
    // Showing the device's frame gave the search the project; the results stay.
    EXPECT_EQ(search->GetContext(), built.project->AsMPO()->AsBO());
    // The search has received a context again by now, and that must not clear the list.
    EXPECT_GT(results->topLevelItemCount(), row);
    form.UpdateToolTabCaptions();
    EXPECT_EQ(form.ToolPages()->tabToolTip(2).toStdWString(),
              L"Search result for \"" + ToolWindowsName(device) + L"\"");

    // A result whose object went away does nothing.
    int gone = 0;
    // This item belongs to no tree and carries the address of an int where a block object is
    // expected, like a row whose object was deleted after the search.
    QTreeWidgetItem stale;
    stale.setData(0, Mixplan::TSearchFrm::kRoleObject, QVariant::fromValue(static_cast<void*>(&gone)));
    // The project's root is selected first. The device was still selected from the step before, so
    // without this the last check could not tell whether the stale row had done something.
    form.TreeFrame()->SelectTreeObject(built.project->AsMPO()->AsBO());
    QrbTest::Pump(400);
    search->ActivateResult(&stale);
    QrbTest::Pump();
    EXPECT_NE(form.TreeFrame()->GetSelectedObject()->AsBO(), device);

    // Progress: lParam 0 shows 0 with the panel, the content disabled meanwhile.
    search->WndProc(Mixplan::TSearchFrm::kMsgSearchProgress, 5, 0);
    // The message carries the position and the total. Here it is 5 of 0, which can't be turned
    // into a percentage by division, and the page must show 0 for it.
    EXPECT_EQ(search->ProgressBar()->value(), 0);
    EXPECT_EQ(search->PercentLabel()->text().toStdString(), "0 %");
    EXPECT_FALSE(search->ProgressPanel()->isHidden());
    EXPECT_FALSE(search->ContentPanel()->isEnabled());
    // At 99 of 100 the page already treats the run as over: the panel disappears and the content
    // can be used again.
    search->WndProc(Mixplan::TSearchFrm::kMsgSearchProgress, 99, 100);
    EXPECT_TRUE(search->ProgressPanel()->isHidden());
    EXPECT_TRUE(search->ContentPanel()->isEnabled());

    // "Selected device only" is stored inverted as "SearchInAllDevs".
    Bo_ns::IQRBPropertyManager* settings = form.App()->GetConfig().GetPropertyManager();
    // A ticked box stores false and a cleared box stores true. The second click therefore leaves
    // the setting at true, which the check of LoadOptions below builds on.
    QTest::mouseClick(search->Option(3), Qt::LeftButton);
    EXPECT_TRUE(search->Option(3)->isChecked());
    EXPECT_FALSE(settings->GetPropertyBool(L"SearchInAllDevs"));
    QTest::mouseClick(search->Option(3), Qt::LeftButton);
    EXPECT_FALSE(search->Option(3)->isChecked());
    EXPECT_TRUE(settings->GetPropertyBool(L"SearchInAllDevs"));
    // Sets the box without a mouse click, so that box and setting disagree: the box is ticked
    // while "SearchInAllDevs" is still true. LoadOptions has to clear it again.
    search->Option(3)->setChecked(true);
    search->LoadOptions();
    EXPECT_FALSE(search->Option(3)->isChecked()) << "the settings decide the box";
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanToolWindows, MessagesTickTheHeaderBoxAndTheXMLViewShowsTheDevice) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TToolWindowsProject built = ToolWindowsBuild(form);
    ASSERT_NE(built.device, nullptr);
    Mpd_ns::IExtraData* extra = built.project->GetExtraData();
    // The project's own findings and two more.
    const std::uint32_t own = extra->GetResultInfoCount();
    extra->AddResultInfo(1, 1, L"Unit 10 has no partner on its link");
    // The first argument decides the severity word in the row: the 2 given here is what the last
    // row is expected to show as "ERROR".
    extra->AddResultInfo(2, 1, L"The fitting of device 1 is incomplete");
    // The tests below need at least two rows, one to tick and one to leave, and the two added
    // findings guarantee that even if the sample has none of its own.
    const int all = static_cast<int>(own) + 2;
    form.UpdateStatus();
    QTabWidget* pages = form.ToolPages();
    EXPECT_EQ(pages->tabText(3).toStdString(), "Messages (" + std::to_string(all) + ")");
    pages->setCurrentIndex(3);
    QrbTest::Pump();
    Mixplan::TMessageFrm* messages = form.MessageFrame();
    ASSERT_NE(messages, nullptr);
    QTreeWidget* tree = messages->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), all);
    // The row reads the severity, the time and the message.
    const QString last = tree->topLevelItem(all - 1)->text(1);
    EXPECT_TRUE(last.startsWith(QStringLiteral("ERROR  "))) << last.toStdString();
    EXPECT_TRUE(last.endsWith(QStringLiteral("The fitting of device 1 is incomplete"))) << last.toStdString();
    EXPECT_EQ(messages->HeaderCheckState(), Qt::Unchecked);
    EXPECT_TRUE(messages->HeaderClickable());
    // The header box sums up the rows: no tick gives Unchecked, some ticks give PartiallyChecked
    // and ticks everywhere give Checked. The steps below pass through the three states and then go
    // back from full to partial.
    tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(messages->HeaderCheckState(), Qt::PartiallyChecked);
    for (int i = 1; i < all; ++i) tree->topLevelItem(i)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(messages->HeaderCheckState(), Qt::Checked);
    tree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(messages->HeaderCheckState(), Qt::PartiallyChecked);
    // A click on a partly ticked header ticks every row, and the next click, coming from the full
    // state, clears them all.
    messages->HeaderBoxClick();
    EXPECT_EQ(messages->HeaderCheckState(), Qt::Checked);
    ToolWindowsSave(*messages, "toolwindows-messages");
    messages->HeaderBoxClick();
    EXPECT_EQ(messages->HeaderCheckState(), Qt::Unchecked);

    // "Move to Archive" takes the ticked finding into the diary, as one undo step.
    tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(messages->MoveButton(), Qt::LeftButton);
    QrbTest::Pump();
    // Both sides are counted, the rows on the page and the findings in the project, since the page
    // could drop a row without the data having changed.
    EXPECT_EQ(tree->topLevelItemCount(), all - 1);
    EXPECT_EQ(extra->GetResultInfoCount(), static_cast<std::uint32_t>(all - 1));
    built.project->GetUndoManager()->Undo();
    QrbTest::Pump();
    form.UpdateStatus();
    // The extra data is asked for again through the project and not through the pointer from
    // before the undo.
    EXPECT_EQ(built.project->GetExtraData()->GetResultInfoCount(), static_cast<std::uint32_t>(all));

    // "&XML View" shows the selected device.
    form.TreeFrame()->SelectTreeObject(built.device->AsMPO()->AsBO());
    QrbTest::Pump(400);
    form.Action("ShowXML")->trigger();
    QrbTest::Pump();
    Mixplan::TXMLViewFrm* xml = form.XMLView();
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->isVisible());
    EXPECT_EQ(xml->windowTitle().toStdString(), "XML View");
    EXPECT_NE(xml->Tree()->GetFirst(), nullptr);
    // Kept for the comparison at the end, where a refresh for a vanished object must leave this
    // very text.
    const QString status = xml->StatusText();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Ready (~ "))) << status.toStdString();
    ToolWindowsSave(*xml, "toolwindows-xmlview");
    // An object gone meanwhile changes nothing.
    int gone = 0;
    // The int's address is no block object, so the refresh has nothing to read and has to keep the
    // view as it was.
    xml->SetObject(reinterpret_cast<Bo_ns::IBlockObject*>(&gone));
    xml->RefreshXMLExecute();
    EXPECT_EQ(xml->StatusText(), status);
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

namespace {

// Waits until the search page shows hits and its run has ended.
bool ToolWindowsSearchDone(Mixplan::TSearchFrm* search) {
  // Gives up after 500 rounds. A run without hits also ends in false, so this suits only searches
  // that must find something. Rows still listed from an earlier run can satisfy it at once; a test
  // that waits for a certain object therefore goes on polling with ToolWindowsRowOf.
  for (int i = 0; i < 500; ++i) {
    QrbTest::Pump(10);
    if (search->ResultTree()->topLevelItemCount() > 0 && search->ProgressPanel()->isHidden()) return true;
  }
  return false;
}

// Compares addresses and never reads through the pointer, so it can also be asked about an object
// that was deleted meanwhile. Gives -1 when no row carries it.
int ToolWindowsRowOf(QTreeWidget* results, Bo_ns::IBlockObject* object) {
  for (int i = 0; i < results->topLevelItemCount(); ++i)
    if (results->topLevelItem(i)->data(0, Mixplan::TSearchFrm::kRoleObject).value<void*>() == object) return i;
  return -1;
}

}  // namespace

TEST(MixplanToolWindows, SearchRunsOnItsControllerStopsForADeleteAndFindsTheDeviceAfterUndoAndReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TToolWindowsProject built = ToolWindowsBuild(form);
    // The second device is the one to be deleted, because the first carries the I/O unit and the
    // prepared reference.
    auto* second = dynamic_cast<Mpd_ns::IBaseDevice*>(built.project->GetNetDevices()->GetByIndex(1));
    ASSERT_NE(second, nullptr);
    Mixplan::TSearchFrm* search = form.SearchFrame();
    ASSERT_NE(search, nullptr);
    form.Action("ActnSearch")->trigger();
    QrbTest::Pump();
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> progress;
    // Listens in on the progress messages and notes position and total of each. The receiver
    // writes into the local vector above, so it has to be unregistered before this lambda ends, as
    // is done at the bottom.
    const auto receiver = Platform::Dispatcher::Instance().RegisterReceiver(
        Qrbobjedit::kMsgSearchProgress, [&](std::uint32_t, Platform::WParam w, Platform::LParam l) {
          progress.emplace_back(w, l);
          return Platform::LResult{0};
        });
    // Called on the class and not on this page's controller. It clears what an earlier search may
    // have left, so that the progress of this run is posted from the start.
    Qrbobjedit::TEditControllerSearch::ResetLastPostedPercent();
    Bo_ns::IBlockObject* device = second->AsMPO()->AsBO();
    // Part of the name, typed in lower case, Enter commits it.
    const std::wstring name = ToolWindowsName(device);
    search->Edit()->setFocus();
    // Drops the first letter and lowers the rest: "Device" would be typed as "evice". The search
    // thus has to match inside a name and ignore case. The name must not be empty, because
    // substr(1) would throw.
    QTest::keyClicks(search->Edit(), QString::fromStdWString(Platform::ToLower(name.substr(1))));
    QTest::keyClick(search->Edit(), Qt::Key_Return);
    ASSERT_TRUE(ToolWindowsSearchDone(search));
    QrbTest::Pump(100);
    EXPECT_FALSE(progress.empty()) << "the controller's progress reached the page";
    if (!progress.empty()) {
      // The last message must stand for the complete run. The division rounds down, so 199 of 200
      // would give 99 and fail. Taking at least 1 as the total avoids a division by zero.
      EXPECT_EQ(progress.back().first * 100 / std::max<std::intptr_t>(progress.back().second, 1), 100u)
          << progress.back().first << " of " << progress.back().second;
    }
    int row = ToolWindowsRowOf(search->ResultTree(), device);
    ASSERT_GE(row, 0);
    EXPECT_EQ(search->ResultTree()->topLevelItem(row)->text(2).toStdString(), "in element title");
    ToolWindowsSave(form, "toolwindows-search-async");
    // A double click selects the device in the tree.
    form.TreeFrame()->SelectTreeObject(built.project->AsMPO()->AsBO());
    QrbTest::Pump(400);
    ToolWindowsDoubleClick(search->ResultTree(), row);
    QrbTest::Pump(400);
    ASSERT_NE(form.TreeFrame()->GetSelectedObject(), nullptr);
    EXPECT_EQ(form.TreeFrame()->GetSelectedObject()->AsBO(), device);

    // The device removed through the tree while a search waits: the list empties, the run
    // starts again after the delete and the device is not among its hits.
    QTest::mouseClick(search->SearchButton(), Qt::LeftButton);
    Qrbobjedit::TQRBEditControllerBase* tree = form.TreeFrame()->Controller();
    ASSERT_NE(tree, nullptr);
    form.TreeFrame()->SelectTreeObject(device);
    QrbTest::Pump(400);
    // The boxes were set up to answer No, so the OK for the delete has to be queued before action
    // 7 runs.
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    tree->ExecuteAction(7, nullptr);
    QrbTest::Pump(50);
    // From here on the old pointer is just an address. It may be compared with rows and hits, but
    // nothing may be read through it or through the device interface taken from it.
    ASSERT_FALSE(Bo_ns::IBlockObject::IsBlockObject(device, "SearchTest")) << "the device went";
    for (int i = 0; i < 100 && ToolWindowsRowOf(search->ResultTree(), device) >= 0; ++i) QrbTest::Pump(10);
    EXPECT_LT(ToolWindowsRowOf(search->ResultTree(), device), 0);
    // Leaves the restarted run time to finish, so that the controller's hits examined next are
    // those gathered after the delete.
    QrbTest::Pump(600);
    // The controller itself let the run go: none of its hits is the device.
    for (const Qrbobjedit::TSearchHit& hit : search->Controller()->GetResults())
      EXPECT_NE(hit->GetFoundBlock(), device);

    // Ctrl+Z brings it back; "Search" finds it again.
    form.activateWindow();
    // The undo goes through the form's shortcut, which needs the window to be the active one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(100);
    // The restored device is looked up by its position in the project, as the pointer from before
    // the delete can't be used again.
    auto* back = dynamic_cast<Mpd_ns::IBaseDevice*>(built.project->GetNetDevices()->GetByIndex(1));
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(search->SearchButton(), Qt::LeftButton);
    ASSERT_TRUE(ToolWindowsSearchDone(search));
    // The wait before may have ended on rows that were already listed, so the test keeps pumping
    // until the restored device itself shows up.
    for (int i = 0; i < 100 && ToolWindowsRowOf(search->ResultTree(), back->AsMPO()->AsBO()) < 0; ++i) QrbTest::Pump(10);
    EXPECT_GE(ToolWindowsRowOf(search->ResultTree(), back->AsMPO()->AsBO()), 0);
    // Taken as the measure for the reopened project, where the same text must give just as many
    // hits.
    const int hits = search->ResultTree()->topLevelItemCount();

    // Saved and opened again: the same hits.
    const std::wstring file = Platform::FromUtf8(folders.File("search.qp9").string());
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    Mpd_ns::IMPProject* reopened = form.App()->GetProjManager()->GetActiveProject();
    ASSERT_NE(reopened, nullptr);
    // The search is pointed at the root of the reopened project, so that its hits can't come from
    // the one that was open before.
    search->SetContext(reopened->AsMPO()->AsBO());
    QTest::mouseClick(search->SearchButton(), Qt::LeftButton);
    ASSERT_TRUE(ToolWindowsSearchDone(search));
    // The count must be complete before it is compared, and the first rows alone already satisfy
    // the wait above.
    QrbTest::Pump(300);
    EXPECT_EQ(search->ResultTree()->topLevelItemCount(), hits);
    ToolWindowsSave(form, "toolwindows-search-reopened");
    // Must come before the lambda returns, because the receiver holds a reference to the local
    // list of progress values.
    Platform::Dispatcher::Instance().UnregisterReceiver(receiver);
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// The delete through the tree lets the navigator and the search forget their objects before the
// device goes; Ctrl+Z holds the search back while the undo reads the project again, and the
// search runs again by itself and finds the device brought back; a project opened from file
// leaves no hold behind.
TEST(MixplanToolWindows, TheUndoHoldsTheSearchBackAndItRunsAgainByItselfAfterwards) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TToolWindowsProject built = ToolWindowsBuild(form);
    auto* second = dynamic_cast<Mpd_ns::IBaseDevice*>(built.project->GetNetDevices()->GetByIndex(1));
    ASSERT_NE(second, nullptr);
    Bo_ns::IBlockObject* device = second->AsMPO()->AsBO();
    const std::wstring name = ToolWindowsName(device);
    Mixplan::TSearchFrm* search = form.SearchFrame();
    ASSERT_NE(search, nullptr);
    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    QrbTest::Pump();
    ASSERT_EQ(form.ToolPages()->currentIndex(), 2) << "Ctrl+F shows the Search page";
    QTest::keyClicks(search->Edit(), QString::fromStdWString(name));
    QTest::keyClick(search->Edit(), Qt::Key_Return);
    ASSERT_TRUE(ToolWindowsSearchDone(search));
    ASSERT_GE(ToolWindowsRowOf(search->ResultTree(), device), 0);

    // What the tool windows hold while the delete runs, seen by an edit hook told after theirs.
    Bo_ns::IBlockObject* navigatorAtDelete = device;
    bool searchContextAtDelete = true;
    // Starts as false, so the test fails if the hook is never told of the undo. navigatorAtDelete
    // starts as the device for the same reason: only a call of the hook can change it to something
    // else.
    bool heldAtUndo = false;
    // The hook takes its notes in the middle of an edit, a moment that can't be observed after
    // ExecuteAction or the key press has returned. It refers to local variables and must be
    // removed before they go out of scope.
    const std::uint32_t hook = Qrbobjedit::AddEditHook(
        [&](Qrbobjedit::TQRBEditControllerBase*, std::uint32_t action, std::uint32_t state) {
          if (action == 7 && state == 6) {
            navigatorAtDelete = form.Navigator()->CenteredObject();
            searchContextAtDelete = search->GetContext() != nullptr;
          }
          if (action == Qrbobjedit::kEditHookUndo && state == 2) heldAtUndo = search->Controller()->IsRunHeld();
        });
    form.TreeFrame()->SelectTreeObject(device);
    QrbTest::Pump(400);
    // Makes sure that the navigator really holds the device. Otherwise the later check that it has
    // let go would pass without any cause.
    EXPECT_EQ(form.Navigator()->CenteredObject(), device) << "the selection centres the navigator";
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    form.TreeFrame()->Controller()->ExecuteAction(7, nullptr);
    QrbTest::Pump(50);
    ASSERT_FALSE(Bo_ns::IBlockObject::IsBlockObject(device, "UndoHoldTest")) << "the device went";
    EXPECT_NE(navigatorAtDelete, device) << "the navigator let the device go with the delete";
    EXPECT_TRUE(searchContextAtDelete) << "the search has the project again when the delete is done";
    // After the delete the search has its context back and nothing holds a run any more, so it is
    // ready before the undo begins.
    EXPECT_EQ(search->GetContext(), built.project->AsMPO()->AsBO());
    EXPECT_FALSE(search->Controller()->IsRunHeld());

    // Ctrl+Z: no run reads the project while the undo brings the device back; the search runs
    // again by itself and lists it.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    // No events are pumped between the key press and this look-up, so the undo must have restored
    // the device by the time the key press returns.
    auto* back = dynamic_cast<Mpd_ns::IBaseDevice*>(built.project->GetNetDevices()->GetByIndex(1));
    ASSERT_NE(back, nullptr);
    // The two checks belong together: the hold was in force while the undo ran, and it is gone
    // once the undo has finished. A hold left behind would stop the search for good.
    EXPECT_TRUE(heldAtUndo) << "the undo held the search back";
    EXPECT_FALSE(search->Controller()->IsRunHeld());
    int row = -1;
    // Nobody clicks "Search" here. The row can only come from a run that the page started itself,
    // and it is compared with the restored object, so rows left from the first search do not
    // count.
    for (int i = 0; i < 300 && row < 0; ++i) {
      QrbTest::Pump(10);
      row = ToolWindowsRowOf(search->ResultTree(), back->AsMPO()->AsBO());
    }
    EXPECT_GE(row, 0) << "the search ran again after the undo without a click";
    // Removed as soon as the undo has been observed, so that saving and opening below no longer
    // call into the local variables.
    Qrbobjedit::RemoveEditHook(hook);
    ToolWindowsSave(form, "toolwindows-search-after-undo");

    // Saved and opened again: the project change (1327) leaves the search free to run.
    const std::wstring file = Platform::FromUtf8(folders.File("hold.qp9").string());
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    // Opening replaces the project as a whole, and that way too must end without a hold. The click
    // that follows shows that a run really starts.
    EXPECT_FALSE(search->Controller()->IsRunHeld());
    QTest::mouseClick(search->SearchButton(), Qt::LeftButton);
    ASSERT_TRUE(ToolWindowsSearchDone(search));
    EXPECT_GE(search->ResultTree()->topLevelItemCount(), 1);
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

namespace {

// The first input of the sample's I/O unit.
Mpd_ns::TAudioID ToolWindowsUnitInput(const TToolWindowsProject& built) {
  // Begins as an ID of this project with nothing assigned and is returned like that when the unit
  // has no input. Callers therefore check IsAssigned before they use it.
  Mpd_ns::TAudioID input(built.project, 0u);
  Bo_ns::IBOBaseVector* channels = built.unit ? built.unit->GetChannels() : nullptr;
  for (std::uint32_t i = 0; channels && i < channels->Size() && !input.IsAssigned(); ++i)
    if (auto* channel = dynamic_cast<Mpd_ns::IMPChannel*>(channels->GetByIndex(i))) {
      // Only the first audio ID of a channel is looked at. Outputs and unassigned IDs are passed
      // over, and the loop stops as soon as one input has been taken.
      Mpd_ns::TAudioID first = channel->GetAudioID(0);
      if (!first.IsOutput() && first.IsAssigned()) input.AssignFrom(&first);
    }
  return input;
}

}  // namespace

// A fader channel whose source is an input of the I/O unit: the navigator lists the source by
// its mono name, and by its pair's text once the channel is stereo; the stereo switch undoes.
TEST(MixplanToolWindows, TheNavigatorShowsAStereoChannelsSourceAsItsPair) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TToolWindowsProject built = ToolWindowsBuild(form);
    ASSERT_NE(built.unit, nullptr);
    Mpd_ns::IVirtualMixer* mixer = built.device->GetVirtualMixer(0);
    ASSERT_NE(mixer, nullptr);
    Bo_ns::TUndoManager* undo = built.project->GetUndoManager();
    Mpd_ns::TAudioID input = ToolWindowsUnitInput(built);
    ASSERT_TRUE(input.IsAssigned()) << "an input of the unit";
    undo->BeginEdit();
    ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
    // The channel is fetched again from the mixer's list as an IFaderCh, the interface through
    // which its properties are set.
    auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(mixer->GetFaderChannels()->GetAt(0));
    ASSERT_NE(channel, nullptr);
    auto* source = dynamic_cast<Mpd_ns::TAudioID*>(channel->AsMPO()->AsPM()->GetPropertyObject(L"Source", true));
    ASSERT_NE(source, nullptr);
    // The channel keeps its own ID object and takes over what the input refers to, so the local
    // variable is not tied to the channel.
    source->AssignFrom(&input);
    // Set explicitly, so that the first view is mono whatever a new channel starts with.
    channel->AsMPO()->AsPM()->SetPropertyUInt8(L"Stereo", 0);
    undo->EndEdit(L"A channel on the unit's input");
    Bo_ns::IBlockObject* channelBlock = channel->AsMPO()->AsBO();
    TNavigatorFrm* nav = form.Navigator();
    ASSERT_TRUE(nav->CenterObject(channelBlock, 0));
    // Gives the text of the first source with the audio image, or an empty text if there is none.
    // Logic sources in the same list are passed over, so they can't be mistaken for the channel's
    // input.
    auto sourceRow = [&]() -> std::wstring {
      for (int i = 0; i < nav->SourceListView()->topLevelItemCount(); ++i)
        if (nav->SourceListView()->topLevelItem(i)->data(0, TNavigatorFrm::kRoleImage).toInt() ==
            TNavigatorFrm::kImageAudio)
          return nav->SourceListView()->topLevelItem(i)->text(0).toStdWString();
      return std::wstring();
    };
    const std::wstring mono = sourceRow();
    ASSERT_FALSE(mono.empty()) << "the channel's source is listed";
    EXPECT_NE(mono.find(source->GetName(1, 0, 0, 0)), std::wstring::npos) << Platform::ToUtf8(mono);
    // A pair can be written with " + " between its two names, so a mono name must not contain it.
    EXPECT_EQ(mono.find(L" + "), std::wstring::npos) << Platform::ToUtf8(mono);

    undo->BeginEdit();
    // The switch to stereo is a step of its own, with the channel saved before the change. Ctrl+Z
    // then takes back the switch alone and leaves the channel with its source.
    undo->SaveObject(channelBlock, L"Stereo", L"", L"");
    channel->AsMPO()->AsPM()->SetPropertyUInt8(L"Stereo", 1);
    undo->EndEdit(L"Stereo");
    ASSERT_NE(channel->AsMPO()->AsPM()->GetPropertyUInt8(L"Stereo"), 0);
    // The centre stays the same and only its content has changed, so the view is refreshed and not
    // centred again.
    nav->RefreshView();
    const std::wstring pair = sourceRow();
    EXPECT_NE(pair.find(source->GetPairText(1, 0, 0)), std::wstring::npos) << Platform::ToUtf8(pair);
    // The pair's text comes in two forms, two names joined by " + " or one name followed by
    // "(Stereo)". Which one appears depends on the names, so either is accepted.
    EXPECT_TRUE(pair.find(L" + ") != std::wstring::npos || pair.find(L" (Stereo)") != std::wstring::npos)
        << Platform::ToUtf8(pair);
    ToolWindowsSave(*nav, "toolwindows-navigator-stereo");

    // Ctrl+Z takes the stereo switch back: the mono name again.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(100);
    // The channel is fetched again from the device's mixer, because the pointers from before the
    // undo may no longer lead to it.
    auto* again = dynamic_cast<Mpd_ns::IFaderCh*>(built.device->GetVirtualMixer(0)->GetFaderChannels()->GetAt(0));
    ASSERT_NE(again, nullptr);
    nav->CenterObject(again->AsMPO()->AsBO(), 0);
    EXPECT_EQ(sourceRow(), mono);
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// A logic ID dropped on the Goto button centres the object that provides it, an audio ID the
// provider of its signal; a drag of no ID or of two is refused.
TEST(MixplanToolWindows, TheGotoButtonTakesADroppedSignalAndCentresItsProvider) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TToolWindowsProject built = ToolWindowsBuild(form);
    ASSERT_NE(built.gpi, nullptr);
    TNavigatorFrm* nav = form.Navigator();
    Bo_ns::IBlockObject* device = built.device->AsMPO()->AsBO();
    ASSERT_TRUE(nav->CenterObject(device, 0));
    // ToolWindowsBuild gave this property the number of the first GPI, which is why dropping it
    // has to lead there.
    Mpd_ns::TLogicID* prep = Mpd_ns::GetLogicIDProperty(built.device->AsMPO()->AsPM(), L"PrepWithFaderLogicID");
    ASSERT_NE(prep, nullptr);

    // Dropped as a user drops it: the drag's data over the button.
    Qrbobjedit::TQRBEditCtrlDragObject logic(nullptr, nullptr);
    // The dragged logic ID belongs to the device. Without ownership the drag object leaves it
    // alone when it is destroyed itself.
    logic.SetFlags(Qrbobjedit::edo_OwnedSrcObjects, false);
    Bo_ns::TListObject entry;
    entry.SetQRBClass(prep->AsClass(), false);
    logic.SrcObjects().Add(entry);
    EXPECT_TRUE(nav->GotoDragOver(&logic));
    auto& manager = Qrbobjedit::TQRBDragManager::Instance();
    QMimeData* data = manager.CreateMimeData(&logic);
    ASSERT_NE(data, nullptr);
    QPushButton* button = nav->GotoButton();
    ASSERT_TRUE(button->acceptDrops());
    const QPoint at = button->rect().center();
    // A drop follows a drag that has entered the widget, so the enter event is sent first and has
    // to be accepted. Both events live on the stack, which sendEvent permits because it delivers
    // them at once and does not take them over.
    QDragEnterEvent enter(at, Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(nav->CenteredObject(), built.gpi) << "the GPI provides the device's logic ID";
    // The manager has to forget the drag object before that goes out of scope. The mime data was
    // never given to a QDrag that would own it, so the test deletes it itself.
    manager.Forget(&logic);
    delete data;

    // An audio ID: its provider's object, or the nearest one the navigator shows.
    Mpd_ns::TAudioID input = ToolWindowsUnitInput(built);
    ASSERT_TRUE(input.IsAssigned());
    Qrbobjedit::TQRBEditCtrlDragObject audio(nullptr, nullptr);
    // The audio ID is a local variable here, so the drag object must not own it either.
    audio.SetFlags(Qrbobjedit::edo_OwnedSrcObjects, false);
    audio.AddSrcObject(input.AsEditObject(), false, nullptr);
    ASSERT_TRUE(nav->GotoDragOver(&audio));
    ASSERT_TRUE(nav->GotoDrop(&audio));
    Bo_ns::IBlockObject* provider = input.GetProviderObject();
    ASSERT_NE(provider, nullptr);
    bool onTheProvidersChain = false;
    // The navigator may show an ancestor when it doesn't list the provider itself, so each object
    // from the provider up to the root counts as a hit.
    for (Bo_ns::IBlockObject* walk = provider; walk; walk = walk->GetParent())
      onTheProvidersChain |= walk == nav->CenteredObject();
    EXPECT_TRUE(onTheProvidersChain);
    // The GPI was the centre after the first drop, so this shows that the second drop has moved
    // it.
    EXPECT_NE(nav->CenteredObject(), built.gpi);

    // Nothing, or two IDs: refused.
    Qrbobjedit::TQRBEditCtrlDragObject none(nullptr, nullptr);
    EXPECT_FALSE(nav->GotoDragOver(&none));
    EXPECT_FALSE(nav->GotoDragOver(nullptr));
    // Adds the same ID a second time. The number of entries decides, not whether they differ, so
    // the drag that was accepted a moment ago is now refused.
    audio.AddSrcObject(input.AsEditObject(), false, nullptr);
    EXPECT_FALSE(nav->GotoDragOver(&audio));
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

namespace {

// The rows of a list as (object, image) pairs.
std::vector<std::pair<Bo_ns::IBlockObject*, int>> ToolWindowsRows(QTreeWidget* list) {
  // Copies the rows out of the widget, so that a test can count or compare them without going
  // through the item roles again.
  std::vector<std::pair<Bo_ns::IBlockObject*, int>> rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    rows.emplace_back(ToolWindowsRowObject(list, i),
                      list->topLevelItem(i)->data(0, TNavigatorFrm::kRoleImage).toInt());
  return rows;
}

// Object and image must both match in the same row. An object listed for another kind of signal is
// therefore not taken for the expected one.
bool ToolWindowsHasRow(QTreeWidget* list, Bo_ns::IBlockObject* object, int image) {
  for (const auto& row : ToolWindowsRows(list))
    if (row.first == object && row.second == image) return true;
  return false;
}

}  // namespace

// The navigator's own views over the sample's objects: an output channel lists the sources of its
// routings and its routing shows the channel; a pot control's pot ID leads to the soft pot that
// provides it and back; a global resource lists the device that takes its subscriber's signal; a
// virtual key carrier shows its key with the carrier's trigger as source; an input channel's
// signal goes to the clipboard through "Add to Clipboard", one undo step.
TEST(MixplanToolWindows, TheNavigatorShowsRoutingsPotsResourcesAndVirtualKeys) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    const TToolWindowsProject built = ToolWindowsBuild(form);
    ASSERT_NE(built.gpi, nullptr);
    TNavigatorFrm* nav = form.Navigator();
    Bo_ns::TUndoManager* undo = built.project->GetUndoManager();
    Bo_ns::IBlockObject* device = built.device->AsMPO()->AsBO();

    // The item-ID types listed outside developer mode.
    struct ItemCase {
      std::uint16_t type;
      bool shown;
    };
    for (const ItemCase& c : {ItemCase{39, true}, ItemCase{12, true}, ItemCase{127, true}, ItemCase{93, true},
                              ItemCase{37, false}, ItemCase{38, false}, ItemCase{0, false}})
      EXPECT_EQ(nav->ShowsItemType(c.type), c.shown) << c.type;

    // An output channel of the unit routed from one of its inputs.
    Mpd_ns::TAudioID input = ToolWindowsUnitInput(built);
    ASSERT_TRUE(input.IsAssigned());
    Mpd_ns::IMPChannel* output = nullptr;
    Mpd_ns::IMPChannel* inputChannel = nullptr;
    Bo_ns::IBOBaseVector* channels = built.unit->GetChannels();
    // Picks the first output channel and, by comparing the numbers of the audio IDs, the channel
    // to which the chosen input belongs. The input channel is needed at the end for the clipboard.
    for (std::uint32_t i = 0; i < channels->Size(); ++i)
      if (auto* channel = dynamic_cast<Mpd_ns::IMPChannel*>(channels->GetByIndex(i))) {
        Mpd_ns::TAudioID first = channel->GetAudioID(0);
        if (first.IsOutput() && !output) output = channel;
        if (!first.IsOutput() && first.GetValue() == input.GetValue()) inputChannel = channel;
      }
    ASSERT_NE(output, nullptr);
    ASSERT_NE(inputChannel, nullptr);
    Bo_ns::IBlockObject* outputBlock = output->AsMPO()->AsBO();
    EXPECT_TRUE(nav->CenterObject(outputBlock, 0));
    // Checked before the routing exists, so that the row found afterwards can only be due to it.
    EXPECT_FALSE(ToolWindowsHasRow(nav->SourceListView(), input.GetProviderObject(), TNavigatorFrm::kImageAudio));
    undo->BeginEdit();
    ASSERT_TRUE(output->SetSubChannelSource(&input, 0));
    undo->EndEdit(L"Route the output");
    ASSERT_TRUE(nav->CenterObject(outputBlock, 0));
    EXPECT_EQ(nav->CenteredObject(), outputBlock);
    EXPECT_EQ(nav->GotoButton()->text().toStdWString(), ToolWindowsName(outputBlock));
    EXPECT_TRUE(ToolWindowsHasRow(nav->SourceListView(), input.GetProviderObject(), TNavigatorFrm::kImageAudio))
        << "the routing's source";
    ToolWindowsSave(*nav, "toolwindows-navigator-routing");
    Mpd_ns::IOutputRouting* routing = output->GetSubChannelOutputRouting(0, -1);
    ASSERT_NE(routing, nullptr);
    // A routing is no centre of its own: the request succeeds, but the navigator goes to the
    // channel that the routing belongs to. The layer and the key carrier below are redirected in
    // the same way.
    ASSERT_TRUE(nav->CenterObject(routing->AsBO(), 0));
    EXPECT_EQ(nav->CenteredObject(), outputBlock) << "a routing shows its channel";

    // A pot control on a soft pot's pot ID.
    undo->BeginEdit();
    Mpd_ns::IEncoder* soft = built.device->GetAudio()->AddSoftPot();
    Bo_ns::IBlockObject* control = built.device->GetLogic()->GetPotControls()->InsertNew(-1);
    undo->EndEdit(L"A pot control");
    ASSERT_NE(soft, nullptr);
    ASSERT_NE(control, nullptr);
    Mpd_ns::IPotProviderID* potProvider = soft->GetPotProvider();
    ASSERT_NE(potProvider, nullptr);
    ASSERT_NE(potProvider->GetFirstPotID(), nullptr);
    // The pot ID is passed on as a number, so the control refers to the soft pot by value and the
    // navigator has to find the provider from it.
    const std::uint32_t potValue = potProvider->GetFirstPotID()->GetValue();
    auto* controlPot = dynamic_cast<Mpd_ns::TPotID*>(
        dynamic_cast<Mpd_ns::IMPObject*>(control)->AsPM()->GetPropertyObject(L"PotID"));
    ASSERT_NE(controlPot, nullptr);
    undo->BeginEdit();
    // The control is saved before its pot ID is changed, within the same edit, so the step holds
    // the state to return to.
    undo->SaveObject(control, L"Set", L"PotID", L"");
    controlPot->SetValue(potValue);
    undo->EndEdit(L"Set Potentiometer");
    ASSERT_TRUE(controlPot->IsAssigned());
    ASSERT_TRUE(nav->CenterObject(control, 0));
    Bo_ns::IBlockObject* softBlock = soft->AsMPObject()->AsBO();
    EXPECT_TRUE(ToolWindowsHasRow(nav->SourceListView(), softBlock, TNavigatorFrm::kImagePot))
        << "the pot ID's provider is the source";
    // The same link seen from the other end: the soft pot is now the centre and the control its
    // destination.
    ASSERT_TRUE(nav->CenterObject(softBlock, 1));
    EXPECT_TRUE(ToolWindowsHasRow(nav->DestListView(), control, TNavigatorFrm::kImagePot))
        << "the pot control takes the soft pot";
    // Held by the clipboard as well, the pot ID is no destination of its own.
    if (Mpd_ns::TClipboard* clipboard = Mixplan::ToolObjects::ProjectClipboard(built.project)) {
      undo->BeginEdit();
      undo->SaveObject(clipboard, L"Add to Clipboard", L"", L"");
      const Mpd_ns::TPotID kept(potValue);
      // A second ID with the same number goes to the clipboard. The destination list must still
      // have one row, the pot control, because being on the clipboard is not a use of the pot.
      clipboard->PotIDs().Insert(static_cast<std::uint32_t>(-1), &kept);
      undo->EndEdit(L"Add to Clipboard");
      nav->RefreshView();
      EXPECT_EQ(ToolWindowsRows(nav->DestListView()).size(), 1u);
      // Takes the pot ID off the clipboard again, so the checks that follow start without it. The
      // clipboard pointer is not used after this.
      undo->Undo();
    }

    // A global resource whose subscriber's signal the device takes.
    auto* global = built.project->GetGlobalData();
    ASSERT_NE(global, nullptr);
    undo->BeginEdit();
    auto* resources = dynamic_cast<Mpd_ns::TMPObjectVec*>(global->GetGlobalResources());
    ASSERT_NE(resources, nullptr);
    Mpd_ns::IMPObject* resourceObject = resources->InsertNewObject(-1);
    ASSERT_NE(resourceObject, nullptr);
    auto* resource = dynamic_cast<Mpd_ns::TGlobalResource*>(resourceObject->AsBO());
    ASSERT_NE(resource, nullptr);
    // Mastered by the first device, whose logic space the subscribers' signals take.
    auto* deviceItem = dynamic_cast<Bo_ns::IItemIDProviding*>(device);
    ASSERT_NE(deviceItem, nullptr);
    // The master is named by its item ID and is set before the subscriber is inserted.
    resource->SetPropertyUInt32(L"Master", deviceItem->GetItemIDProvider()->GetID());
    Mpd_ns::IMPObject* subscriberObject =
        dynamic_cast<Mpd_ns::TMPObjectVec*>(resource->GetSubscribers())->InsertNewObject(-1);
    undo->EndEdit(L"A global resource");
    ASSERT_NE(subscriberObject, nullptr);
    auto* subscriber = dynamic_cast<Mpd_ns::ILogicIDProviding*>(subscriberObject->AsBO());
    ASSERT_NE(subscriber, nullptr);
    Mpd_ns::ILogicProviderID* subscriberIDs = subscriber->GetLogicProvider(0, 0);
    ASSERT_NE(subscriberIDs, nullptr);
    ASSERT_NE(subscriberIDs->GetFirstLogicID(), nullptr);
    const std::uint32_t subscriberValue = subscriberIDs->GetFirstLogicID()->GetValue();
    auto* second = dynamic_cast<Mpd_ns::IBaseDevice*>(built.project->GetNetDevices()->GetByIndex(1));
    ASSERT_NE(second, nullptr);
    undo->BeginEdit();
    undo->SaveObject(second->AsMPO()->AsBO(), L"Set", L"PrepWithFaderLogicID", L"");
    // The second device takes the subscriber's signal. The first already takes the GPI through the
    // same property, and that link is needed again for the virtual key.
    Mpd_ns::GetLogicIDProperty(second->AsMPO()->AsPM(), L"PrepWithFaderLogicID")->SetValue(subscriberValue);
    undo->EndEdit(L"Take the resource");
    ASSERT_TRUE(nav->CenterObject(resourceObject->AsBO(), 0));
    EXPECT_EQ(nav->CenteredObject(), resourceObject->AsBO());
    EXPECT_TRUE(ToolWindowsHasRow(nav->DestListView(), second->AsMPO()->AsBO(), TNavigatorFrm::kImageLogic))
        << "the second device takes the resource";
    for (int i = 0; i < nav->DestListView()->topLevelItemCount(); ++i) {
      // rfind with position 0 can match at the very beginning only. For a device named "Dev", a
      // row "Dev.Prep" would give 0 and fail, while "Dev" alone gives npos and passes.
      const std::wstring text = nav->DestListView()->topLevelItem(i)->text(0).toStdWString();
      EXPECT_NE(text.rfind(ToolWindowsName(second->AsMPO()->AsBO()) + L".", 0), 0u)
          << "the device's own reference names it once: " << Platform::ToUtf8(text);
    }
    ToolWindowsSave(*nav, "toolwindows-navigator-resource");

    // A virtual key carrier shows its key; the carrier's trigger is a source.
    undo->BeginEdit();
    auto* carrier = dynamic_cast<Mpd_ns::TVirtualKeysCarrier*>(built.device->GetVirtualKeys()->InsertNew(-1));
    ASSERT_NE(carrier, nullptr);
    auto* carrierObject = dynamic_cast<Mpd_ns::IMPObject*>(carrier);
    // A new carrier may already have a key with ID 1, in which case that one is used and no second
    // key is inserted.
    Mpd_ns::IKey* key = carrier->GetKeyByID(1) ? carrier->GetKeyByID(1) : carrier->InsertKey();
    if (Mpd_ns::TLogicID* trigger = Mpd_ns::GetLogicIDProperty(carrierObject->AsPM(), L"TriggerLogicID"))
      trigger->SetValue(built.gpiValue);
    undo->EndEdit(L"A virtual key");
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(nav->CenterObject(carrierObject->AsBO(), 0));
    EXPECT_EQ(nav->CenteredObject(), key->AsMPO()->AsBO()) << "the carrier's key is centred";
    // The trigger was set only if the carrier has this property, so the source is expected under
    // the same condition.
    if (carrierObject->AsPM()->HasProperty(L"TriggerLogicID", false)) {
      EXPECT_TRUE(ToolWindowsHasRow(nav->SourceListView(), built.gpi, TNavigatorFrm::kImageLogic));
    }

    // A fader with a fader channel on its first layer: the layer shows the fader.
    undo->BeginEdit();
    auto* fader = dynamic_cast<Mpd_ns::IFader*>(built.device->GetAudio()->GetFaders()->InsertNew(-1));
    ASSERT_NE(fader, nullptr);
    // The fader is assigned to mixer 0, the mixer that the channel for its layer comes from.
    fader->AsVirtualMixerVirtualChild()->SetMixerNumber(0);
    Mpd_ns::IVirtualMixer* mixer = built.device->GetVirtualMixer(0);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(mixer->InsertFaderChannel(-1), nullptr);
    auto* faderChannel = dynamic_cast<Mpd_ns::IFaderCh*>(mixer->GetFaderChannels()->GetAt(0));
    ASSERT_NE(faderChannel, nullptr);
    // The result is kept and checked after EndEdit, so a failure at this point doesn't leave the
    // lambda with the edit still open.
    const bool placed = fader->SetLayerChannel(0, faderChannel, nullptr);
    undo->EndEdit(L"A fader");
    ASSERT_TRUE(placed);
    Bo_ns::IBlockObject* faderBlock = fader->AsMPO()->AsBO();
    ASSERT_TRUE(nav->CenterObject(faderBlock, 0));
    EXPECT_EQ(nav->GotoButton()->text().toStdWString(), ToolWindowsName(faderBlock));
    Bo_ns::IBlockObject* layer = fader->GetLayers()->GetByIndex(0);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(nav->CenterObject(layer, 0));
    EXPECT_EQ(nav->CenteredObject(), faderBlock) << "a layer shows its fader";

    // The input channel's signal onto the clipboard, and off again with the undo.
    Bo_ns::IBlockObject* inputBlock = inputChannel->AsMPO()->AsBO();
    ASSERT_TRUE(nav->CenterObject(inputBlock, 0));
    ASSERT_GE(nav->ProvidedCount(), 1u);
    EXPECT_EQ(nav->ProvidedKind(0), 1) << "an audio-ID provider";
    Mpd_ns::TClipboard* clipboard = Mixplan::ToolObjects::ProjectClipboard(built.project);
    ASSERT_NE(clipboard, nullptr);
    EXPECT_FALSE(clipboard->HasAudioID(input.GetValue()));
    ASSERT_TRUE(nav->FavBtn()->isEnabled());
    // The channel must offer exactly one signal, so that one click adds exactly what the checks
    // below look for.
    ASSERT_EQ(nav->ProvidedCount(), 1u);
    {
      QTest::mouseClick(nav->FavBtn(), Qt::LeftButton);
      QrbTest::Pump();
      // The clipboard is looked up again after the click and again after the undo, so neither
      // check relies on an older pointer.
      clipboard = Mixplan::ToolObjects::ProjectClipboard(built.project);
      EXPECT_TRUE(clipboard->HasAudioID(input.GetValue()));
      EXPECT_FALSE(nav->FavBtn()->isEnabled()) << "its signal is on the clipboard";
      ASSERT_NE(undo->GetLastUndoStep(), nullptr);
      // The name shows that the click made the topmost step, and the one Undo below therefore
      // takes back this addition and nothing earlier.
      EXPECT_EQ(undo->GetLastUndoStep()->GetName(), L"Add to Clipboard");
      EXPECT_GE(form.ClipBoardFrame()->Tree()->topLevelItemCount(), 1);
      undo->Undo();
      QrbTest::Pump();
      clipboard = Mixplan::ToolObjects::ProjectClipboard(built.project);
      EXPECT_FALSE(clipboard->HasAudioID(input.GetValue()));
    }
    (void)device;
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}
