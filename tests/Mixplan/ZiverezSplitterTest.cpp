// The collapsible splitter: a click on the bar collapses the pane, a second click restores the
// size it had, a drag resizes it and the click that ends the drag does nothing, a manual size
// survives a collapse; the bar shows the restore icon when expanded and the minimise icon when
// collapsed, and is as high as the icon + 2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/ZiverezSplitter.h"

namespace {

struct ZSWindow {
  ZSWindow() {
    host = new Mixplan::TExtSplitterHost(Qt::Vertical, &window);
    top = new QWidget(host);
    bottom = new QWidget(host);
    host->addWidget(top);
    host->addWidget(bottom);
    host->setGeometry(0, 0, 400, 400);
    window.resize(400, 400);
    window.show();
    host->setSizes({250, 150});
    QApplication::processEvents();
    splitter = std::make_unique<Mixplan::TZiverezSplitter>(host->Bar(1), bottom);
    QPixmap minimise(12, 12);
    minimise.fill(Qt::red);
    QPixmap restore(12, 12);
    restore.fill(Qt::green);
    splitter->SplitterSetMinimizeIcon(minimise);
    splitter->SplitterSetRestoreIcon(restore);
    splitter->fCaption = QStringLiteral("Utilities");
    QApplication::processEvents();
  }
  Mixplan::TExtSplitter* Bar() const { return host->Bar(1); }
  void Click() {
    QTest::mouseClick(Bar(), Qt::LeftButton, Qt::NoModifier, QPoint(40, Bar()->height() / 2));
    QApplication::processEvents();
  }
  // A drag of the bar by dy pixels, the mouse released where it ends.
  void Drag(int dy) {
    // The places on the screen are taken before the bar moves.
    const QPoint from(40, Bar()->height() / 2);
    const QPoint to = from + QPoint(0, dy);
    const QPoint origin = Bar()->mapToGlobal(QPoint(0, 0));
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
      const QPoint global = origin + at;
      QMouseEvent event(type, QPointF(Bar()->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
      QApplication::sendEvent(Bar(), &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(0, dy / 2), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
  }
  // The colour of the bar at its icon's place.
  QColor IconColour() const {
    const QImage image = Bar()->grab().toImage();
    return image.pixelColor(image.width() - 3 - 6, image.height() / 2);
  }
  QWidget window;
  Mixplan::TExtSplitterHost* host = nullptr;
  QWidget* top = nullptr;
  QWidget* bottom = nullptr;
  std::unique_ptr<Mixplan::TZiverezSplitter> splitter;
};

}  // namespace

TEST(ZiverezSplitter, ClickCollapsesClickRestoresAndTheIconFollows) {
  ZSWindow w;
  EXPECT_EQ(w.host->handleWidth(), 14) << "as high as the icon + 2";
  const int initial = w.bottom->height();
  ASSERT_GT(initial, 100);
  EXPECT_FALSE(w.splitter->IsMinimized());
  EXPECT_EQ(w.IconColour(), QColor(Qt::green)) << "expanded: the restore icon";

  struct Step {
    const char* what;
    int dragBy;  // 0: a plain click
    bool minimized;
    int height;
    QColor icon;
  };
  const std::vector<Step> steps = {
      {"a click collapses", 0, true, 0, QColor(Qt::red)},
      {"a second click restores", 0, false, initial, QColor(Qt::green)},
      {"a drag resizes; its click does nothing", -50, false, initial + 50, QColor(Qt::green)},
      {"a click collapses the dragged pane", 0, true, 0, QColor(Qt::red)},
      {"a click brings back the dragged size", 0, false, initial + 50, QColor(Qt::green)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.dragBy) w.Drag(step.dragBy);
    else w.Click();
    EXPECT_EQ(w.splitter->IsMinimized(), step.minimized);
    EXPECT_EQ(w.bottom->isHidden() ? 0 : w.bottom->height(), step.height);
    EXPECT_EQ(w.IconColour(), step.icon);
  }
}

TEST(ZiverezSplitter, MinimizeAndRestoreOnlyFromTheOtherState) {
  ZSWindow w;
  const int initial = w.bottom->height();
  w.splitter->Restore();
  EXPECT_EQ(w.bottom->height(), initial) << "an expanded pane is not restored";
  w.splitter->Minimize();
  EXPECT_TRUE(w.splitter->IsMinimized());
  EXPECT_EQ(w.splitter->PanelSize(), 0);
  EXPECT_EQ(w.splitter->RestoreSize(), initial);
  w.splitter->Minimize();
  EXPECT_EQ(w.splitter->RestoreSize(), initial) << "a collapsed pane keeps the size to restore";
  w.splitter->Restore();
  EXPECT_FALSE(w.splitter->IsMinimized());
  EXPECT_EQ(w.bottom->height(), initial);
}

// The caption stays readable on the bar, highlighted or not, dark highlight colour or light:
// under the caption some pixels stand out strongly from the bar's fill.
TEST(ZiverezSplitter, CaptionReadableOnTheHighlightedBar) {
  struct Case {
    const char* what;
    QColor highlight;
    bool pointerOver;
  };
  const std::vector<Case> cases = {
      {"dark highlight, pointer away", QColor(0, 0, 255), false},
      {"dark highlight, pointer over", QColor(0, 0, 255), true},
      {"light highlight, pointer over", QColor(255, 255, 0), true},
      {"mid highlight, pointer over", QColor(0x33, 0x66, 0x99), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZSWindow w;
    w.splitter->fColor = QColor(200, 200, 200);
    w.splitter->fHighlightColor = c.highlight;
    if (c.pointerOver) {
      QEnterEvent enter(QPointF(40, 5), QPointF(40, 5), QPointF(w.Bar()->mapToGlobal(QPoint(40, 5))));
      QApplication::sendEvent(w.Bar(), &enter);
    }
    QApplication::processEvents();
    const QImage image = w.Bar()->grab().toImage();
    const QColor fill = c.pointerOver ? c.highlight : QColor(200, 200, 200);
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), fill) << "the bar's fill";
    int strong = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 4; x < 80 && x < image.width(); ++x) {
        const QColor p = image.pixelColor(x, y);
        const int diff = std::abs(p.red() - fill.red()) + std::abs(p.green() - fill.green()) +
                         std::abs(p.blue() - fill.blue());
        if (diff >= 300) ++strong;
      }
    EXPECT_GE(strong, 10) << "caption pixels that stand out from the fill";
  }
}
