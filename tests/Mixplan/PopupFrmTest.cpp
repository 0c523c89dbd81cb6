// The popup form: the button row built from the letters (captions, results, default and Esc
// buttons, places from the right), the buttons enabled by the hosted frame, Esc and Enter, the
// caption taken from the frame, and ShowPopup hosting a frame modally and giving it back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"
#include "Mixplan/PopupFrm.h"
#include "support/RunningApp.h"

namespace {

class PFTestFrame : public Mixplan::TPopupBaseFrame {
 public:
  explicit PFTestFrame(QWidget* owner) : TPopupBaseFrame(owner) { resize(300, 200); }
  void GetEnabledResults(std::set<int>& results) override { results.insert(enabled.begin(), enabled.end()); }
  std::wstring GetPopupCaption() override { return caption; }
  std::set<int> enabled{1, 2, 3, 4, 6, 7};
  std::wstring caption = L"Popup test";
};

struct PFButtonCase {
  const wchar_t* letters;
  std::vector<QString> captions;
  std::vector<int> results;
  int defaultIndex;  // -1: none
  int cancelIndex;   // -1: none
};

}  // namespace

// Each letter's caption and result, the default and the Esc button, and the places: right-aligned,
// 90 pixels a button, 80 x 25, half the row's height less 12 from its top.
TEST(PopupFrm, TheButtonsOfTheLetters) {
  QrbTest::RunningApp app;
  const std::vector<PFButtonCase> cases = {
      {L"!YN", {QStringLiteral("&Yes"), QStringLiteral("&No")}, {6, 7}, 0, -1},
      {L"!L", {QStringLiteral("&Close")}, {1}, -1, 0},
      {L"RC", {QStringLiteral("&Retry"), QStringLiteral("&Cancel")}, {4, 2}, -1, -1},
      {L"O!CA", {QStringLiteral("&OK"), QStringLiteral("&Cancel"), QStringLiteral("&Abort")}, {1, 2, 3}, 1, -1},
      {L"X!Q", {}, {}, -1, -1},
  };
  for (const PFButtonCase& one : cases) {
    SCOPED_TRACE(QString::fromWCharArray(one.letters).toStdString());
    QWidget owner;
    auto* frame = new PFTestFrame(&owner);
    Mixplan::TPopupFrm popup(&owner, false, one.letters, frame);
    popup.show();
    QApplication::processEvents();
    const std::vector<QPushButton*>& buttons = popup.Buttons();
    ASSERT_EQ(buttons.size(), one.captions.size());
    const int rowWidth = popup.Panel1->contentsRect().width();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i]->text(), one.captions[i]);
      EXPECT_EQ(buttons[i]->size(), QSize(80, 25));
      EXPECT_EQ(rowWidth - buttons[i]->x(), static_cast<int>(buttons.size() - i) * 90) << i;
      EXPECT_EQ(buttons[i]->y(), popup.Panel1->contentsRect().height() / 2 - 12);
      EXPECT_EQ(buttons[i]->isDefault(), static_cast<int>(i) == one.defaultIndex) << i;
      EXPECT_TRUE(buttons[i]->isEnabled());
    }
    EXPECT_EQ(popup.CancelButton(), one.cancelIndex < 0 ? nullptr : buttons[one.cancelIndex]);
    // The letters' results, each through its button.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      Mixplan::TPopupFrm again(&owner, false, one.letters, new PFTestFrame(&owner));
      again.show();
      again.Buttons()[i]->click();
      EXPECT_EQ(again.result(), one.results[i]);
      EXPECT_FALSE(again.isVisible());
    }
  }
}

// The window gets wider with the frame; the buttons keep their distance from the right edge.
TEST(PopupFrm, TheSizeFollowsTheFrameAndTheButtonsStayRight) {
  QrbTest::RunningApp app;
  QWidget owner;
  auto* frame = new PFTestFrame(&owner);
  Mixplan::TPopupFrm popup(&owner, false, L"RC", frame);
  EXPECT_EQ(popup.size(), QSize(2 + 300, 41 + 200));
  EXPECT_TRUE(popup.TabControl1->isHidden());
  EXPECT_EQ(frame->parentWidget(), popup.Panel2);
  popup.show();
  popup.resize(600, 300);
  QApplication::processEvents();
  EXPECT_EQ(popup.Panel1->width() - popup.Buttons()[0]->x(), 180);
  EXPECT_EQ(popup.Panel1->width() - popup.Buttons()[1]->x(), 90);

  auto* tabbedFrame = new PFTestFrame(&owner);
  Mixplan::TPopupFrm tabbed(&owner, true, L"O", tabbedFrame);
  EXPECT_FALSE(tabbed.TabControl1->isHidden());
  EXPECT_EQ(tabbedFrame->parentWidget(), tabbed.TabControl1);
}

// "!L": Esc triggers Close, Enter does not; "!YN": Enter answers Yes; a frame that enables no
// result leaves every button disabled and Esc answers Cancel; the idle update follows the frame.
TEST(PopupFrm, EscEnterAndTheEnabledResults) {
  QrbTest::RunningApp app;
  QWidget owner;
  {
    Mixplan::TPopupFrm popup(&owner, false, L"!L", new PFTestFrame(&owner));
    popup.show();
    QTest::keyClick(&popup, Qt::Key_Return);
    EXPECT_TRUE(popup.isVisible()) << "Enter triggers no Close";
    bool clicked = false;
    QObject::connect(popup.Buttons()[0], &QPushButton::clicked, [&] { clicked = true; });
    QTest::keyClick(&popup, Qt::Key_Escape);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(popup.result(), 1);
    EXPECT_FALSE(popup.isVisible());
  }
  {
    Mixplan::TPopupFrm popup(&owner, false, L"!YN", new PFTestFrame(&owner));
    popup.show();
    QTest::keyClick(&popup, Qt::Key_Return);
    EXPECT_EQ(popup.result(), 6);
  }
  {
    auto* frame = new PFTestFrame(&owner);
    frame->enabled.clear();
    Mixplan::TPopupFrm popup(&owner, false, L"!L", frame);
    popup.show();
    EXPECT_FALSE(popup.Buttons()[0]->isEnabled());
    QTest::keyClick(&popup, Qt::Key_Escape);
    EXPECT_EQ(popup.result(), 2);
  }
  {
    auto* frame = new PFTestFrame(&owner);
    frame->enabled = {1};
    Mixplan::TPopupFrm popup(&owner, false, L"OC", frame);
    popup.show();
    EXPECT_TRUE(popup.Buttons()[0]->isEnabled());
    EXPECT_FALSE(popup.Buttons()[1]->isEnabled());
    frame->enabled = {2};
    QTest::qWait(250);
    EXPECT_FALSE(popup.Buttons()[0]->isEnabled()) << "the idle update follows the frame";
    EXPECT_TRUE(popup.Buttons()[1]->isEnabled());
    QTest::keyClick(&popup, Qt::Key_Escape);
    EXPECT_EQ(popup.result(), 2);
  }
  {
    Mixplan::TPopupFrm popup(&owner, false, L"!YN", new PFTestFrame(&owner));
    popup.show();
    popup.close();
    EXPECT_EQ(popup.result(), 2) << "closed by the title bar: Cancel";
  }
}

// ShowPopup: the frame in a modal window with the frame's caption, read again on
// UpdatePopupCaption; the button's result answered; the frame back under its owner after.
TEST(PopupFrm, ShowPopupHostsTheFrameModallyAndGivesItBack) {
  QrbTest::RunningApp app;
  QWidget owner;
  owner.resize(800, 600);
  owner.show();
  auto* frame = new PFTestFrame(&owner);
  frame->hide();
  QString captionShown;
  QString captionAfter;
  QWidget* parentShown = nullptr;
  QTimer::singleShot(50, [&] {
    auto* popup = qobject_cast<Mixplan::TPopupFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(popup, nullptr);
    captionShown = popup->windowTitle();
    parentShown = frame->parentWidget();
    frame->caption = L"Changed caption";
    frame->UpdatePopupCaption();
    captionAfter = popup->windowTitle();
    popup->Buttons()[1]->click();
  });
  EXPECT_EQ(frame->ShowPopup(L"!YN", false), 7);
  EXPECT_EQ(captionShown, QStringLiteral("Popup test"));
  EXPECT_EQ(captionAfter, QStringLiteral("Changed caption"));
  EXPECT_NE(parentShown, &owner);
  EXPECT_EQ(frame->parentWidget(), &owner);
  EXPECT_TRUE(frame->isHidden());

  // Tabbed, the caption reaches the window through the tab control as well; Esc answers Cancel.
  QTimer::singleShot(50, [&] {
    auto* popup = qobject_cast<Mixplan::TPopupFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(popup, nullptr);
    frame->caption = L"Tabbed caption";
    frame->UpdatePopupCaption();
    captionAfter = popup->windowTitle();
    QTest::keyClick(popup, Qt::Key_Escape);
  });
  EXPECT_EQ(frame->ShowPopup(L"O", true), 2);
  EXPECT_EQ(captionAfter, QStringLiteral("Tabbed caption"));
  EXPECT_EQ(frame->parentWidget(), &owner);
}
