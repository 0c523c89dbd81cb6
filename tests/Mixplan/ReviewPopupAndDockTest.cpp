// The popup window and its buttons, the generic pages over a sample device's fader channels, the
// folder dialog through the main window's dialogs, the collapsible splitter on its own and the
// "Utilities" bar of the running program, each checked from the user's side.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/BrowseFoldersDialog.h"
#include "Mixplan/GenericPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/MainFormDialogs.h"
#include "Mixplan/PopupFrm.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/XMLGUIFrm.h"
#include "Mixplan/ZiverezSplitter.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "support/ThreadCpuClock.h"

namespace {

// A frame of a fixed size that enables the results it is given and answers its caption.
class RPDFrame : public Mixplan::TPopupBaseFrame {
 public:
  // The default empty set makes a frame that enables no result at all. The owner becomes the
  // frame's parent, so it has to outlive the frame.
  explicit RPDFrame(QWidget* owner, std::set<int> enabled = {}, int w = 300, int h = 200)
      : Mixplan::TPopupBaseFrame(owner), enabled_(std::move(enabled)) {
    resize(w, h);
  }
  // Adds to the caller's set instead of replacing it, so results already in there stay.
  void GetEnabledResults(std::set<int>& results) override { results.insert(enabled_.begin(), enabled_.end()); }
  std::wstring GetPopupCaption() override { return caption; }
  // Left open to change while a popup is up: the form test swaps the text and calls
  // UpdatePopupCaption to have it read again.
  std::wstring caption = L"Popup caption";

 private:
  std::set<int> enabled_;
};

// One case of the button table. Captions and results follow the order of the letters, and
// defaultIndex counts buttons, not characters: in "OC!A" the mark stands before the third letter,
// so the index is 2. "!L" has -1 because the mark makes Close the Esc button there, not the
// default one.
struct RPDButtonRow {
  std::wstring letters;
  std::vector<QString> captions;
  std::vector<int> results;
  int defaultIndex;  // -1: none
};

// Runs fn on the popup that ShowPopup opens (after the window is up); answers ShowPopup's result.
int RPDShow(Mixplan::TPopupBaseFrame& frame, const std::wstring& letters, bool tabbed,
            const std::function<void(Mixplan::TPopupFrm&)>& fn) {
  // Set only once a modal popup was found. Without it a test whose popup never came up would skip
  // every check inside fn and could still pass.
  bool ran = false;
  // Both timers end with this call, so none of them reaches a later popup.
  QTimer start;
  // Ends a popup that fn did not close, which would otherwise hold ShowPopup in its modal loop for
  // good.
  QTimer fallback;
  start.setSingleShot(true);
  fallback.setSingleShot(true);
  // Turns null when the popup is deleted, so the fallback cannot touch a window that is already
  // gone.
  QPointer<Mixplan::TPopupFrm> shown;
  QObject::connect(&fallback, &QTimer::timeout, [&] {
    // Whatever fn left open ends here with a result no button gives.
    if (shown && shown->isVisible()) static_cast<QDialog*>(shown.data())->done(99);
  });
  // This runs inside the modal loop of ShowPopup, while the code below is still waiting for the
  // result. That is why the popup is looked up as the active modal widget instead of being handed
  // over.
  QObject::connect(&start, &QTimer::timeout, [&] {
    auto* popup = qobject_cast<Mixplan::TPopupFrm*>(QApplication::activeModalWidget());
    if (!popup) return;
    shown = popup;
    ran = true;
    // Started before fn, so the waits inside fn count towards the 300 ms. An fn that needs longer
    // finds its popup closed with 99; the 50 ms waits used below leave room.
    fallback.start(300);
    // Key presses and focus checks in fn need the popup to be the active window, and the events
    // are run so that this has taken effect first.
    QApplication::setActiveWindow(popup);
    QApplication::processEvents();
    fn(*popup);
  });
  // Only starts the clock: the timeout can be delivered once ShowPopup runs its event loop.
  start.start(100);
  // Blocks until the popup closes. The timers' lambdas hold references to the locals of this call,
  // which stay alive for exactly that time.
  const int result = frame.ShowPopup(letters, tabbed);
  EXPECT_TRUE(ran) << "the popup was shown modally";
  return result;
}

TEST(ReviewPopupButtons, TheLettersGiveCaptionsResultsDefaultsAndPlaces) {
  // Read together the rows give each letter one result: O and L 1, C 2, A 3, R 4, Y 6, N 7. OK and
  // Close share the 1, so a caller cannot tell them apart by the result.
  const std::vector<RPDButtonRow> rows = {
      {L"!YN", {QStringLiteral("&Yes"), QStringLiteral("&No")}, {6, 7}, 0},
      {L"RC", {QStringLiteral("&Retry"), QStringLiteral("&Cancel")}, {4, 2}, -1},
      {L"OC!A", {QStringLiteral("&OK"), QStringLiteral("&Cancel"), QStringLiteral("&Abort")}, {1, 2, 3}, 2},
      {L"L", {QStringLiteral("&Close")}, {1}, -1},
      {L"!L", {QStringLiteral("&Close")}, {1}, -1},
  };
  // Declared before the frames and popups that are built on it, so it is destroyed after them.
  QWidget owner;
  owner.resize(600, 600);
  for (const RPDButtonRow& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.letters));
    // The set holds each result that occurs in the table, so no button of any row may stay
    // disabled after an update.
    RPDFrame frame(&owner, {1, 2, 3, 4, 6, 7});
    // Built directly and opened with show(), so the places and captions can be read here without a
    // modal loop. The results need that loop and are checked through RPDShow further down.
    Mixplan::TPopupFrm popup(&owner, false, row.letters, &frame);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    QApplication::processEvents();
    const auto& buttons = popup.Buttons();
    // Must stop the test on a difference, because the loop below uses the button index in the
    // row's captions and results as well.
    ASSERT_EQ(buttons.size(), row.captions.size());
    const int count = static_cast<int>(buttons.size());
    ASSERT_NE(popup.Panel1, nullptr);
    EXPECT_EQ(popup.Panel1->height(), 41);
    // With three buttons the left edges lie 270, 180 and 90 px from the right edge of the panel.
    // As each is 80 px wide, 10 px stay free between them and after the last one.
    for (int i = 0; i < count; ++i) {
      QPushButton* b = buttons[static_cast<std::size_t>(i)];
      EXPECT_EQ(b->text(), row.captions[static_cast<std::size_t>(i)]);
      EXPECT_EQ(b->size(), QSize(80, 25));
      EXPECT_EQ(b->parentWidget(), popup.Panel1) << "the buttons stand in the bottom row";
      // Right-aligned: the first count x 90 from the right edge, each next 90 further right.
      EXPECT_EQ(popup.Panel1->width() - b->x(), (count - i) * 90) << i;
      // For the height of 41 this is 20 - 12 = 8: a button 25 px high then covers rows 8 to 32 and
      // leaves 8 px free above and below.
      EXPECT_EQ(b->y(), popup.Panel1->height() / 2 - 12) << i;
      // An index of -1 matches no i, so in those rows a default button anywhere is a failure.
      EXPECT_EQ(b->isDefault(), i == row.defaultIndex) << i;
    }
    // Makes the popup ask the frame for its enabled results now, without waiting for an update of
    // its own.
    popup.UpdateActions();
    for (QPushButton* b : buttons) EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(popup.CancelButton() != nullptr, row.letters == L"!L") << "only !L makes Close the Esc button";
    // Each button answers its result.
    for (int i = 0; i < count; ++i) {
      // A separate frame for each click, as the one above is still in use by the popup built on
      // it.
      RPDFrame shown(&owner, {1, 2, 3, 4, 6, 7});
      const int result = RPDShow(shown, row.letters, false, [i](Mixplan::TPopupFrm& p) {
        // Needed before the click: QPushButton::click does nothing on a disabled button, and the
        // popup would then end through the fallback with 99.
        p.UpdateActions();
        p.Buttons()[static_cast<std::size_t>(i)]->click();
      });
      EXPECT_EQ(result, row.results[static_cast<std::size_t>(i)]) << i;
    }
    // No modal loop ends this popup, so it is closed by hand before it and then its frame are
    // destroyed at the end of the pass.
    static_cast<QDialog&>(popup).done(0);
  }
}

TEST(ReviewPopupButtons, EscAndEnterAndTheResultsTheFrameEnables) {
  QWidget owner;
  owner.resize(600, 600);
  // A frame that enables no result: every button disabled, Esc still answers Cancel.
  {
    RPDFrame frame(&owner, {});
    // Starts as false and is first set from "there are buttons", so an empty button row cannot
    // count as "all disabled".
    bool allDisabled = false;
    const int result = RPDShow(frame, L"!YNOC", false, [&](Mixplan::TPopupFrm& p) {
      // UpdateActions is not called here, unlike in the table test: within the wait the popup has
      // to bring the enabled states up to date by itself.
      QTest::qWait(50);
      allDisabled = !p.Buttons().empty();
      for (QPushButton* b : p.Buttons()) allDisabled = allDisabled && !b->isEnabled();
      QTest::keyClick(&p, Qt::Key_Escape);
    });
    EXPECT_TRUE(allDisabled);
    // The frame does not enable 2, so the button for C is disabled; the answer shows that Esc does
    // not depend on it.
    EXPECT_EQ(result, 2);
  }
  // Only the buttons of the results the frame names are enabled, read again on every update.
  {
    // The letters OCYN stand for 1, 2, 6 and 7. With 2 and 7 enabled the states from left to right
    // are off, on, off, on.
    RPDFrame frame(&owner, {2, 7});
    std::vector<bool> enabled;
    const int result = RPDShow(frame, L"OCYN", false, [&](Mixplan::TPopupFrm& p) {
      QTest::qWait(50);
      for (QPushButton* b : p.Buttons()) enabled.push_back(b->isEnabled());
      QTest::keyClick(&p, Qt::Key_Escape);
    });
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(result, 2);
  }
  // "!L": Enter does not close the window, Esc does (through Close).
  {
    RPDFrame frame(&owner, {1});
    bool openAfterEnter = false;
    bool closedAfterEsc = false;
    const int result = RPDShow(frame, L"!L", false, [&](Mixplan::TPopupFrm& p) {
      QTest::qWait(50);
      // A real key press goes to the widget with the focus, so the key is sent there; the popup
      // itself takes it when nothing has the focus.
      QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &p;
      QTest::keyClick(focus, Qt::Key_Return);
      QApplication::processEvents();
      openAfterEnter = p.isVisible();
      focus = QApplication::focusWidget() ? QApplication::focusWidget() : &p;
      // If Enter had closed the window, a second key would go to a closed popup. The failure is
      // then reported by openAfterEnter alone, since closedAfterEsc reads true for a window that
      // is already hidden.
      if (openAfterEnter) QTest::keyClick(focus, Qt::Key_Escape);
      QApplication::processEvents();
      closedAfterEsc = !p.isVisible();
    });
    EXPECT_TRUE(openAfterEnter) << "Enter does not trigger Close";
    EXPECT_TRUE(closedAfterEsc) << "Esc triggers Close";
    // Both answers are accepted: 1 is the result of Close, 2 the one Esc gives in the other cases.
    // The value that came is printed on the next line.
    EXPECT_TRUE(result == 1 || result == 2) << "Esc answered " << result;
    std::cout << "[ info ] Esc on !L answered " << result << "\n";
  }
  // "!YN": Enter presses the default Yes.
  {
    RPDFrame frame(&owner, {6, 7});
    const int result = RPDShow(frame, L"!YN", false, [&](Mixplan::TPopupFrm& p) {
      QTest::qWait(50);
      // Sent to the popup itself: QDialog turns Return into a click on its default button,
      // provided that button is enabled, so the frame has to name 6.
      QTest::keyClick(&p, Qt::Key_Return);
    });
    EXPECT_EQ(result, 6);
  }
}

TEST(ReviewPopupForm, SizeCaptionTabsAndTheFrameGivenBack) {
  QWidget owner;
  owner.resize(800, 800);
  owner.show();
  // The centring check compares positions on the screen, so the owner has to be shown and placed
  // first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  for (bool tabbed : {false, true}) {
    SCOPED_TRACE(tabbed ? "tabbed" : "plain");
    // 320 x 210 differs from the default size of RPDFrame, so a size read later can only come from
    // this call.
    RPDFrame frame(&owner, {1}, 320, 210);
    frame.caption = L"First caption";
    // These are filled while the popup is open and checked after ShowPopup has returned, when the
    // popup can no longer be asked.
    QString captionShown, captionAfter;
    QSize frameSize, clientSize;
    bool inTab = false, tabVisible = false, inPanel2 = false;
    // Used after the popup is gone only to compare addresses; it must not be dereferenced there.
    QWidget* popupSeen = nullptr;
    const int result = RPDShow(frame, L"OC", tabbed, [&](Mixplan::TPopupFrm& p) {
      popupSeen = &p;
      captionShown = p.windowTitle();
      frame.caption = L"Second caption";
      // Changing the field alone tells the popup nothing. This call makes it fetch the caption
      // from the frame again.
      frame.UpdatePopupCaption();
      QApplication::processEvents();
      captionAfter = p.windowTitle();
      frameSize = frame.size();
      clientSize = p.size();
      tabVisible = p.TabControl1 && p.TabControl1->isVisible();
      inTab = p.TabControl1 && p.TabControl1->isAncestorOf(&frame);
      // Expected in both modes, as isAncestorOf looks through all levels: a tab control between
      // the panel and the frame does not change the answer.
      inPanel2 = p.Panel2 && p.Panel2->isAncestorOf(&frame);
      // Centred on the owner.
      const QPoint centre = p.frameGeometry().center();
      const QPoint ownerCentre = owner.frameGeometry().center();
      // Two pixels of play, because halving odd widths and heights rounds the two centres
      // differently.
      EXPECT_LE(std::abs(centre.x() - ownerCentre.x()), 2);
      EXPECT_LE(std::abs(centre.y() - ownerCentre.y()), 2);
      p.Buttons()[0]->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(captionShown, QStringLiteral("First caption"));
    EXPECT_EQ(captionAfter, QStringLiteral("Second caption"));
    // Comparing with tabbed checks both directions: the tab control must show in the second pass
    // and must not in the first.
    EXPECT_EQ(tabVisible, tabbed);
    EXPECT_EQ(inTab, tabbed);
    EXPECT_TRUE(inPanel2);
    // Exact sizes are checked for the plain window only. For the 320 x 210 frame the client must
    // be 41 + 210 = 251 high and at least 322 wide.
    if (!tabbed) {
      // The window fits the frame: the frame keeps its size, the client is the row + the frame.
      EXPECT_GE(frameSize.width(), 320);
      EXPECT_LE(frameSize.width(), 322) << "at most the two border pixels more";
      EXPECT_EQ(frameSize.height(), 210);
      EXPECT_EQ(clientSize.height(), 41 + 210);
      EXPECT_GE(clientSize.width(), 320 + 2);
    }
    // Closing takes the frame off the window; the window is freed.
    EXPECT_NE(frame.window(), popupSeen);
    // The frame is a local object here. If it were still a child of the popup, freeing the popup
    // would delete it, and it would be destroyed a second time at the end of the pass.
    EXPECT_EQ(frame.parentWidget(), &owner);
    // Runs the pending events first, so that a deletion left to the event loop has happened before
    // the search.
    QApplication::processEvents();
    EXPECT_TRUE(owner.findChildren<Mixplan::TPopupFrm*>().isEmpty()) << "the popup is freed";
  }
}

// ---------------------------------------------------------------------------------------------

class RPDFolderBrowser : public Mixplan::IMainFormDialogs {
 public:
  // Opening and saving files play no part in this test; both answer as if the user had cancelled.
  bool ExecuteOpen(QWidget*, const Mixplan::TFileDialogSetup&, std::wstring&) override { return false; }
  bool ExecuteSave(QWidget*, const Mixplan::TFileDialogSetup&, std::wstring&) override { return false; }
  // Stands in for the user at the folder dialog. The call is recorded before confirm is looked at,
  // so cancelled calls are counted too, and on cancel the caller's folder stays untouched.
  bool ExecuteFolder(QWidget*, const std::wstring& title, const std::wstring& start, std::wstring& folder) override {
    titles.push_back(title);
    starts.push_back(start);
    if (!confirm) return false;
    // An empty answer means that the user confirmed without moving, so the start folder is handed
    // back.
    folder = answer.empty() ? start : answer;
    return true;
  }
  bool confirm = true;
  std::wstring answer;
  std::vector<std::wstring> titles;
  std::vector<std::wstring> starts;
};

TEST(ReviewFolderDialog, DefaultsStartFolderConfirmAndCancel) {
  RPDFolderBrowser browser;
  // The program keeps a plain pointer to the dialogs in use, and browser is a local object. The
  // earlier one has to be put back before this test ends.
  Mixplan::IMainFormDialogs* previous = Mixplan::SetMainFormDialogs(&browser);
  struct Restore {
    Mixplan::IMainFormDialogs* p;
    // A destructor also runs when an ASSERT leaves the test early. It is declared after browser,
    // so it takes the pointer back while browser still exists.
    ~Restore() { Mixplan::SetMainFormDialogs(p); }
  } restore{previous};

  Mixplan::TBrowseFoldersDialog dialog;
  EXPECT_EQ(dialog.Root, 2);
  EXPECT_EQ(dialog.Options, static_cast<std::uint32_t>(Mixplan::bffReturnOnlyDirs));
  EXPECT_TRUE(dialog.Title.empty());
  EXPECT_TRUE(dialog.Folder().empty());
  EXPECT_TRUE(dialog.DisplayName().empty());

  const std::wstring home = QDir::homePath().toStdWString();
  const std::wstring backup = home + L"/mixplan backup";
  // The name has a blank inside as well, which must survive: only the two blanks in front and the
  // blank, tab and blank behind may go.
  dialog.SetFolder(L"  " + backup + L" \t ");
  EXPECT_EQ(dialog.Folder(), backup) << "assigning trims blanks at both ends";
  dialog.Title = L"Backup folder";

  // Confirmed without moving: the start folder is preselected and comes back unchanged.
  EXPECT_TRUE(dialog.Execute());
  // Exactly one call must have been recorded before its entry is read. The answer is still empty
  // at this point, so browser returns the start folder.
  ASSERT_EQ(browser.starts.size(), 1u);
  EXPECT_EQ(browser.starts[0], backup);
  EXPECT_EQ(browser.titles[0], L"Backup folder");
  EXPECT_EQ(dialog.Folder(), backup);
  EXPECT_EQ(dialog.DisplayName(), L"mixplan backup");

  // A folder chosen elsewhere.
  const std::wstring other = home + L"/Other place";
  browser.answer = other;
  EXPECT_TRUE(dialog.Execute(nullptr));
  EXPECT_EQ(dialog.Folder(), other);
  EXPECT_EQ(dialog.DisplayName(), L"Other place");

  // Cancel leaves Folder and answers false.
  browser.confirm = false;
  // A folder differing from the current one is offered, so taking it over in spite of the cancel
  // would show in the next check.
  browser.answer = home + L"/never";
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Folder(), other);

  // The roots: desktop for 2 and for values out of the table, documents for personal files.
  const std::wstring desktop =
      QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdWString();
  const std::wstring documents =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdWString();
  EXPECT_EQ(Mixplan::TBrowseFoldersDialog::RootFolder(2), desktop);
  // The table covers 0 to 15. 16 and -1 are the nearest values outside it on either side.
  EXPECT_EQ(Mixplan::TBrowseFoldersDialog::RootFolder(16), desktop);
  EXPECT_EQ(Mixplan::TBrowseFoldersDialog::RootFolder(-1), desktop);
  EXPECT_EQ(Mixplan::TBrowseFoldersDialog::RootFolder(8), documents);
  for (int root = 0; root <= 15; ++root)
    EXPECT_FALSE(Mixplan::TBrowseFoldersDialog::RootFolder(root).empty()) << root;
}

// ---------------------------------------------------------------------------------------------

struct RPDSplitWindow {
  explicit RPDSplitWindow(Qt::Orientation orientation) {
    // The host is a child of the window and both panes are children of the host, so the window
    // frees them and the plain pointers below own nothing.
    host = new Mixplan::TExtSplitterHost(orientation, &window);
    first = new QWidget(host);
    pane = new QWidget(host);
    host->addWidget(first);
    host->addWidget(pane);
    host->setGeometry(0, 0, 400, 400);
    window.resize(400, 400);
    window.show();
    // 260 + 140 already fills the 400 px, but the bar needs room too, so the pane may end up a
    // little off 140. The tests therefore read Size() instead of relying on that number.
    host->setSizes({260, 140});
    QApplication::processEvents();
    // Built last, after the layout has settled, because it takes its first restore size from the
    // size the pane has at this moment.
    splitter = std::make_unique<Mixplan::TZiverezSplitter>(host->Bar(1), pane);
  }
  Mixplan::TExtSplitter* Bar() const { return host->Bar(1); }
  bool Vertical() const { return host->orientation() == Qt::Vertical; }
  // Qt::Vertical means that the panes are stacked and the bar runs across between them, so the
  // size that the bar changes is the height; otherwise it is the width.
  int Size() const { return Vertical() ? pane->height() : pane->width(); }
  // A point in the middle of the bar's thickness, by default 40 px along it. In the vertical case
  // that is far from the icon at the right end.
  QPoint Middle(int along = 40) const {
    return Vertical() ? QPoint(along, Bar()->height() / 2) : QPoint(Bar()->width() / 2, along);
  }
  void Click() {
    QTest::mouseClick(Bar(), Qt::LeftButton, Qt::NoModifier, Middle());
    QApplication::processEvents();
  }
  // The bar moves under the pointer during a drag. The global position is therefore the fixed one,
  // and the local position is worked out anew for each event from where the bar is now.
  void Send(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(Bar()->mapFromGlobal(global)), QPointF(global), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(Bar(), &event);
  }
  // A positive value moves the bar down or to the right and shrinks the pane, a negative one lets
  // it grow. Drag(-50) sends moves at -25 and -50. As in real Qt events, a move names no button
  // but lists the left one as held, and the release names it but lists none.
  void Drag(int by) {
    const QPoint from = Bar()->mapToGlobal(Middle());
    const QPoint step = Vertical() ? QPoint(0, by) : QPoint(by, 0);
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, from + step / 2, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseMove, from + step, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, from + step, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
  }
  QWidget window;
  Mixplan::TExtSplitterHost* host = nullptr;
  QWidget* first = nullptr;
  QWidget* pane = nullptr;
  // Declared last, so it is destroyed first, while the bar and the pane it works on still exist.
  std::unique_ptr<Mixplan::TZiverezSplitter> splitter;
};

TEST(ReviewCollapsibleSplitter, ClickDragAndManualSizeForBothOrientations) {
  for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
    SCOPED_TRACE(orientation == Qt::Vertical ? "bar across" : "bar at the side");
    RPDSplitWindow w(orientation);
    const int start = w.Size();
    // The pane must be clearly larger than its collapsed size, or the checks below could not tell
    // the two states apart.
    ASSERT_GT(start, 100);
    EXPECT_EQ(w.splitter->RestoreSize(), start) << "both sizes start at the pane's size";
    EXPECT_EQ(w.splitter->fBitmapInterations, 10);
    EXPECT_FALSE(w.splitter->IsMinimized());

    // Table of gestures and the pane's size after each.
    w.Click();
    EXPECT_EQ(w.Size(), w.splitter->fMinSize) << "click collapses";
    EXPECT_TRUE(w.splitter->IsMinimized());
    w.Click();
    EXPECT_EQ(w.Size(), start) << "second click restores";
    EXPECT_FALSE(w.splitter->IsMinimized());

    // A drag towards the first pane grows this pane; the click that ends it does nothing.
    w.Drag(-50);
    // The pane lies behind the bar, so moving the bar 50 px towards the first pane adds just those
    // 50 px.
    EXPECT_EQ(w.Size(), start + 50) << "the drag resized the pane";
    EXPECT_FALSE(w.splitter->IsMinimized()) << "the release of the drag did not collapse";

    // The manual size survives: collapse and restore come back to it.
    w.Click();
    EXPECT_EQ(w.Size(), w.splitter->fMinSize);
    w.Click();
    // The size to return to has to be the one at the moment of collapsing, not the one the
    // splitter was built with.
    EXPECT_EQ(w.Size(), start + 50) << "restores the size set by hand";

    // Minimize and Restore as calls, each only from the other state.
    w.splitter->Restore();
    // The pane was already open, so Restore must leave it as it is.
    EXPECT_EQ(w.Size(), start + 50);
    w.splitter->Minimize();
    EXPECT_EQ(w.Size(), w.splitter->fMinSize);
    // A second Minimize must not take the collapsed size for the size to come back to; the Restore
    // after it would then have nothing to open.
    w.splitter->Minimize();
    EXPECT_EQ(w.Size(), w.splitter->fMinSize);
    w.splitter->Restore();
    EXPECT_EQ(w.Size(), start + 50);
  }
}

TEST(ReviewCollapsibleSplitter, HighlightIconPlaceBarHeightAndCursor) {
  RPDSplitWindow w(Qt::Vertical);
  // Each icon is a single plain colour, so one pixel is enough to tell which of them is painted.
  QPixmap minimise(14, 12);
  minimise.fill(QColor(255, 0, 0));
  QPixmap restore(14, 12);
  restore.fill(QColor(0, 255, 0));
  w.splitter->SplitterSetMinimizeIcon(minimise);
  w.splitter->SplitterSetRestoreIcon(restore);
  w.splitter->fColor = QColor(200, 200, 200);
  w.splitter->fHighlightColor = QColor(0, 0, 255);
  QApplication::processEvents();
  EXPECT_EQ(w.Bar()->height(), 12 + 2) << "the bar as high as the icon + 2";
  const int start = w.Size();

  // Paints the bar anew into an image on each call, so it has to be repeated after every change of
  // state.
  auto shot = [&] { return w.Bar()->grab().toImage(); };
  QImage image = shot();
  // On a bar 400 px wide this is 383: the icon covers columns 383 to 396 and the margin 397 to
  // 399. The samples below then fall on 390 in the icon, 398 in the margin, and 380 and 200 in the
  // fill.
  const int iconLeft = image.width() - 3 - 14;
  // Expanded: the restore icon, right-aligned 3 px in; the fill outside it.
  EXPECT_EQ(image.pixelColor(iconLeft + 7, image.height() / 2), QColor(0, 255, 0));
  EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() / 2), QColor(200, 200, 200));
  EXPECT_EQ(image.pixelColor(iconLeft - 3, image.height() / 2), QColor(200, 200, 200));
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(200, 200, 200));

  // The mouse over the bar: the highlight colour; leaving: the normal colour again.
  QEnterEvent enter(QPointF(40, 5), QPointF(40, 5), QPointF(w.Bar()->mapToGlobal(QPoint(40, 5))));
  // Sent straight to the bar, so the result does not depend on where the real pointer is. The same
  // event serves again for the auto-restore check at the end.
  QApplication::sendEvent(w.Bar(), &enter);
  QApplication::processEvents();
  image = shot();
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0, 0, 255))
      << "highlighted, shows " << image.pixelColor(image.width() / 2, image.height() / 2).name().toStdString();
  // The same with the pointer moved onto the bar as a user moves it.
  QTest::mouseMove(w.Bar(), QPoint(60, w.Bar()->height() / 2));
  QApplication::processEvents();
  image = shot();
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0, 0, 255))
      << "pointer over the bar, shows " << image.pixelColor(image.width() / 2, image.height() / 2).name().toStdString();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(w.Bar(), &leave);
  QApplication::processEvents();
  image = shot();
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(200, 200, 200)) << "normal again";

  // Collapsed: the minimise icon.
  w.Click();
  // The icon check below and the auto-restore check at the end both start from a collapsed pane.
  ASSERT_TRUE(w.splitter->IsMinimized());
  image = shot();
  EXPECT_EQ(image.pixelColor(iconLeft + 7, image.height() / 2), QColor(255, 0, 0));

  // Cursor: the arrow over the icon area, the split cursor elsewhere.
  const QPoint overIcon = w.Bar()->mapToGlobal(QPoint(image.width() - 8, image.height() / 2));
  // No button is held, so this is plain hovering and not part of a drag. 8 px from the right edge
  // is inside the icon, whose columns reach from 17 to 4 px before that edge.
  w.Send(QEvent::MouseMove, overIcon, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(w.Bar()->cursor().shape(), Qt::ArrowCursor);
  const QPoint elsewhere = w.Bar()->mapToGlobal(QPoint(40, image.height() / 2));
  w.Send(QEvent::MouseMove, elsewhere, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(w.Bar()->cursor().shape(), Qt::SplitVCursor);

  // With auto-restore the mouse entering the bar brings the pane back.
  w.splitter->fAutoRestore = true;
  QApplication::sendEvent(w.Bar(), &enter);
  QApplication::processEvents();
  EXPECT_FALSE(w.splitter->IsMinimized());
  // Nothing was dragged in this test, so the pane returns to the size it had before the click.
  EXPECT_EQ(w.Size(), start);
}

// ---------------------------------------------------------------------------------------------

Mpd_ns::IMPProject* RPDProject(Mixplan::TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject();
}

// Answers null when there is no project, the first entry is not a device, or the device has no
// audio part; dynamic_cast passes a null on. The helpers below rely on this and look the list up
// afresh on each call.
Bo_ns::IBOBaseVector* RPDFaderChannels(Mixplan::TMPMainForm& form) {
  Mpd_ns::IMPProject* project = RPDProject(form);
  auto* device =
      project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device && device->GetAudio() ? device->GetAudio()->GetFaderChs() : nullptr;
}

std::wstring RPDChannelName(Mixplan::TMPMainForm& form, std::int32_t index) {
  Bo_ns::IBOBaseVector* channels = RPDFaderChannels(form);
  auto* channel = channels ? dynamic_cast<Mpd_ns::IMPObject*>(channels->GetByIndex(index)) : nullptr;
  // The text for a missing channel differs from an empty name, so a lost channel shows up in a
  // comparison.
  return channel ? channel->AsEO()->GetName() : L"<none>";
}

// The channel's "Long label", which the page's text field edits.
std::wstring RPDLongLabel(Mixplan::TMPMainForm& form, std::int32_t index) {
  Bo_ns::IBOBaseVector* channels = RPDFaderChannels(form);
  auto* channel = channels ? dynamic_cast<Mpd_ns::IMPObject*>(channels->GetByIndex(index)) : nullptr;
  return channel ? channel->AsPM()->GetPropertyText(L"FaderLabelLong", nullptr, L"") : L"<none>";
}

// Other pages may hold text fields too. isVisible is true only if all parents are visible as well,
// so a field on a hidden page is passed over.
QLineEdit* RPDVisibleEdit(QWidget* frame) {
  for (QLineEdit* edit : frame->findChildren<QLineEdit*>())
    if (edit->isVisible()) return edit;
  return nullptr;
}

// The pages over many channels: built with their first page fast, a tab change fast, each tab
// selects its channel, a value typed on one page goes into that page's channel when the third tab
// is chosen, the frame adds OK to the results it is asked for.
TEST(ReviewProgramGenericPages, ManyFaderChannelsFastTabsAndTheTypedValueInItsOwnChannel) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  // An ASSERT in this lambda leaves only the lambda. The program still ends normally and its exit
  // code is checked afterwards.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(RPDProject(form)->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    // Asks for 96 more channels but stops at the first one the device refuses, so the number that
    // is really there is read afterwards. At least three are needed, because the third tab is
    // clicked later.
    for (int i = 0; i < 96; ++i)
      if (!device->GetAudio()->AddFaderCh(-1)) break;
    const std::size_t count = RPDFaderChannels(form)->Size();
    ASSERT_GE(count, 3u);
    std::cout << "[ info ] fader channels: " << count << "\n";
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Kept from before any editing: the first must stay as it is, the second must come back
    // through the undo.
    const std::wstring firstBefore = RPDLongLabel(form, 0);
    const std::wstring secondBefore = RPDLongLabel(form, 1);
    const std::wstring secondName = RPDChannelName(form, 1);

    // Timed on the thread's CPU clock: a loaded machine's other programs do not count.
    const auto clock = QrbTest::ThreadCpuClock::now();
    auto* pages = new Mixplan::TGenericPagesFrame(&form, L"Many channels", Qrbobjedit::kCtrlTypePropManVec);
    pages->AfterConstruction();
    pages->hide();
    Qrbobjedit::TQRBEditControllerBase* controller = pages->GetController();
    ASSERT_NE(controller, nullptr);
    Bo_ns::IUndoManager* undo = RPDProject(form)->GetUndoManager();
    // The project's own undo manager is used, so that Ctrl+Z in the main window can take back what
    // is typed on a page.
    controller->SetUndoManager(undo);
    controller->SetContext(RPDFaderChannels(form)->GetBlockObject(), true, nullptr);
    controller->SelectByIndex(0);
    controller->UpdateGUI(true);
    // Belongs to the measured time, so work the frame has put off to the event loop is counted
    // too.
    QApplication::processEvents();
    const qint64 buildMs = QrbTest::CpuMsSince(clock);
    std::cout << "[ info ] built in " << buildMs << " ms\n";
    // The limit is meant for many pages. If the device took fewer channels, the time is only
    // printed.
    if (count >= 96) {
      EXPECT_LT(buildMs, 100) << "96 pages built with the first page";
    }

    EXPECT_EQ(pages->size(), QSize(544, 368));
    EXPECT_EQ(pages->GetPopupCaption(), L"Many channels");
    // 7 is a result the frame does not add itself; it must still be there after the call.
    std::set<int> results{7};
    pages->GetEnabledResults(results);
    EXPECT_EQ(results, (std::set<int>{1, 7})) << "adds OK to the results it is given";

    // Filled while the popup is open, read after it has closed. The zero tab count, the false
    // flags and the -1 indexes make the checks fail if the popup never came up.
    struct Seen {
      int tabs = 0;
      QString caption;
      bool okEnabled = false;
      std::int32_t selectedAfterKey = -1;
      qint64 tabChangeMs = -1;
      std::wstring firstAfter, secondAfter, secondNameAfter;
      bool typed = false;
      int tabAfterClick = -1;
      std::int32_t selectedAfterClick = -1;
    } seen;
    QTimer::singleShot(100, [&] {
      auto* popup = qobject_cast<Mixplan::TPopupFrm*>(QApplication::activeModalWidget());
      if (!popup) return;
      QApplication::setActiveWindow(popup);
      QrbTest::Pump();
      seen.tabs = pages->TabControl->count();
      seen.caption = popup->windowTitle();
      popup->UpdateActions();
      seen.okEnabled = !popup->Buttons().empty() && popup->Buttons()[0]->isEnabled();
      // A tab change by the keyboard on the tab bar selects the next channel, fast.
      pages->TabControl->setFocus();
      const auto tabClock = QrbTest::ThreadCpuClock::now();
      // The first tab was selected by SelectByIndex(0), so one step to the right leads to index 1.
      QTest::keyClick(pages->TabControl, Qt::Key_Right);
      QApplication::processEvents();
      seen.tabChangeMs = QrbTest::CpuMsSince(tabClock);
      seen.selectedAfterKey = controller->GetSelectedIndex();
      // Typed on the second page and not confirmed: goes into the second channel when the third
      // tab is clicked, not into the third.
      if (QLineEdit* edit = RPDVisibleEdit(pages->PageFrame())) {
        edit->setFocus();
        edit->selectAll();
        // No Enter follows, so the text is only in the field until the page changes. The change
        // must write it to the second channel before the selection moves on.
        QTest::keyClicks(edit, QStringLiteral("Second desk"));
        seen.typed = true;
        QTest::mouseClick(pages->TabControl, Qt::LeftButton, Qt::NoModifier,
                          pages->TabControl->tabRect(2).center());
        QrbTest::Pump();
        seen.tabAfterClick = pages->TabControl->currentIndex();
        seen.selectedAfterClick = controller->GetSelectedIndex();
      }
      // Read while the popup is still open, so the values show what the tab change alone has
      // written, not what closing with OK might add.
      seen.firstAfter = RPDLongLabel(form, 0);
      seen.secondAfter = RPDLongLabel(form, 1);
      seen.secondNameAfter = RPDChannelName(form, 1);
      popup->grab().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-generic-pages-many.png"));
      // The click on OK ends the modal loop, and ShowPopup below returns 1.
      if (!popup->Buttons().empty()) popup->Buttons()[0]->click();
    });
    EXPECT_EQ(pages->ShowPopup(L"O", false), 1);
    // The pages and their controller are not used any more after this; the checks below work on
    // the copies in seen and on the project.
    Mixplan::FreeFrame(pages);
    QrbTest::Pump();

    EXPECT_EQ(seen.tabs, static_cast<int>(count));
    EXPECT_EQ(seen.caption, QStringLiteral("Many channels"));
    EXPECT_TRUE(seen.okEnabled);
    EXPECT_EQ(seen.selectedAfterKey, 1) << "the second tab selects the second channel";
    std::cout << "[ info ] tab change in " << seen.tabChangeMs << " ms\n";
    EXPECT_LT(seen.tabChangeMs, 20);
    ASSERT_TRUE(seen.typed);
    EXPECT_EQ(seen.secondAfter, L"Second desk") << "the typed value goes into its own page's channel";
    // The first page was left by the keyboard without typing, so its channel must be unchanged.
    EXPECT_EQ(seen.firstAfter, firstBefore);
    EXPECT_EQ(seen.secondNameAfter, secondName) << "the long label is written, the channel keeps its name";
    EXPECT_EQ(seen.tabAfterClick, 2) << "the clicked third tab is the current one";
    EXPECT_EQ(seen.selectedAfterClick, 2) << "the third tab selects the third channel";
    EXPECT_EQ(RPDLongLabel(form, 2) == L"Second desk", false) << "not into the third channel";

    // One undo step, taken back by Ctrl+Z in the main window.
    QApplication::setActiveWindow(&form);
    form.TreeFrame()->Tree()->setFocus();
    // Pressed once only. If the typed text had been recorded in several steps, the label would not
    // be back at its earlier value after this.
    QTest::keyClick(form.TreeFrame()->Tree(), Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(RPDLongLabel(form, 1), secondBefore);
    EXPECT_EQ(RPDChannelName(form, 1), secondName);
  });
  EXPECT_EQ(exitCode, 0);
}

// ---------------------------------------------------------------------------------------------

void RPDSave(QWidget& widget, const char* name) {
  EXPECT_TRUE(widget.grab().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// The "Utilities" bar under the editor frame, as a user works it: dragged up by the mouse, the
// click that ends the drag keeps the new height; a click collapses the tool pages to the bar, a
// second click brings back the dragged height.
TEST(ReviewProgramUtilitiesDock, DraggedUpThenCollapsedAndRestoredToTheDraggedHeight) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 2));
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    // The project was built behind the tree's back, so the tree is told to read it again before
    // rows are looked up.
    tree->Refresh();
    form.resize(1200, 900);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    // The first device's "I/O Overview" row clicked in the tree: its frame shows on the right.
    const QModelIndex device = QrbTest::TreeDeviceIndex(*tree->Model(), 0);
    ASSERT_TRUE(device.isValid());
    // The rows under a collapsed device have no place in the view, and visualRect would give
    // nothing to click on.
    tree->Tree()->expand(device);
    QrbTest::Pump();
    QModelIndex overview;
    // Stops at the first row with the caption, since overview becomes valid there. Without a match
    // it stays invalid and the test ends at the next check.
    for (int row = 0; row < tree->Model()->rowCount(device) && !overview.isValid(); ++row)
      if (QrbTest::TreeText(*tree->Model(), tree->Model()->index(row, 0, device)) == L"I/O Overview")
        overview = tree->Model()->index(row, 0, device);
    ASSERT_TRUE(overview.isValid());
    // The click goes to a point inside the viewport, so the row has to be scrolled into view
    // first.
    tree->Tree()->scrollTo(overview);
    QrbTest::Pump();
    // Item views take their mouse events through the viewport, and visualRect is given in its
    // coordinates.
    QTest::mouseClick(tree->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->Tree()->visualRect(overview).center());
    QrbTest::Pump();
    QWidget* editor = form.GetActiveFrame();
    ASSERT_NE(editor, nullptr);

    Mixplan::TZiverezSplitter* dock = form.DockSplitter();
    ASSERT_NE(dock, nullptr);
    Mixplan::TExtSplitter* bar = dock->Splitter();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(dock->fCaption, QStringLiteral("Utilities"));
    // The editor and the bar may have different parents, so both rectangles are brought into the
    // form's coordinates before they are compared.
    const QRect editorRect(editor->mapTo(&form, QPoint(0, 0)), editor->size());
    const QRect barRect(bar->mapTo(&form, QPoint(0, 0)), bar->size());
    EXPECT_GE(barRect.top(), editorRect.bottom()) << "the bar stands under the editor frame";
    EXPECT_LE(barRect.left(), editorRect.left());
    EXPECT_GE(barRect.right(), editorRect.right());
    const int start = dock->PanelSize();
    ASSERT_GT(start, 60);
    RPDSave(form, "review-dock-expanded");

    // Drag the bar 60 px up with the mouse.
    const QPoint from = bar->mapToGlobal(QPoint(40, bar->height() / 2));
    // Works like RPDSplitWindow::Send: global positions are fixed, local ones are computed at the
    // moment of sending, since the bar has moved after the first step.
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
      QMouseEvent event(type, QPointF(bar->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
      QApplication::sendEvent(bar, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(0, -30), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(0, -60), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(0, -60), Qt::LeftButton, Qt::NoButton);
    QrbTest::Pump();
    // The pointer went up by 30 and then to 60 px in all, so the tool pages gain 60 and not 90.
    EXPECT_EQ(dock->PanelSize(), start + 60) << "the drag resized the tool pages";
    EXPECT_FALSE(dock->IsMinimized()) << "the click that ends the drag does not collapse";

    // A press and release at one point with no move between, which is what sets a click apart from
    // the drag above.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(40, bar->height() / 2));
    QrbTest::Pump();
    EXPECT_TRUE(dock->IsMinimized());
    // The tool pages give up their whole height here; what remains to be clicked is the bar alone.
    EXPECT_EQ(dock->PanelSize(), 0);
    EXPECT_TRUE(bar->isVisible()) << "the bar stays";
    RPDSave(form, "review-dock-collapsed");

    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(40, bar->height() / 2));
    QrbTest::Pump();
    EXPECT_FALSE(dock->IsMinimized());
    // The height to return to is the dragged one. A return to start would mean that the drag was
    // not remembered.
    EXPECT_EQ(dock->PanelSize(), start + 60) << "the dragged height comes back";
    RPDSave(form, "review-dock-restored");
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
