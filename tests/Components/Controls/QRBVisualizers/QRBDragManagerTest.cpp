// The drag manager: a controller's drag object travels as a token only; data that is not a
// running drag of ours names nothing; the keys held over a drop target reach the object; the
// drag cursors; an object that goes away during its drag is never answered again.
#include <gtest/gtest.h>

#include <QDragMoveEvent>
#include <QMimeData>
#include <QWidget>
#include <memory>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"

namespace {

using Qrbobjedit::TQRBDragManager;
using Qrbobjedit::TQRBEditCtrlDragObject;

QByteArray TokenOf(const QMimeData* data) {
  return data->data(QString::fromLatin1(Qrbobjedit::kEditCtrlDragMimeType));
}

TEST(QRBDragManager, OnlyTheTokenOfARunningDragNamesItsObject) {
  TQRBDragManager& manager = TQRBDragManager::Instance();
  TQRBEditCtrlDragObject object(nullptr, nullptr);
  TQRBEditCtrlDragObject other(nullptr, nullptr);
  std::unique_ptr<QMimeData> data(manager.CreateMimeData(&object));
  ASSERT_NE(data, nullptr);
  std::unique_ptr<QMimeData> otherData(manager.CreateMimeData(&other));
  EXPECT_EQ(manager.FromMimeData(data.get()), &object);
  EXPECT_EQ(manager.FromMimeData(otherData.get()), &other);
  EXPECT_NE(TokenOf(data.get()), TokenOf(otherData.get()));
  // The token names no address: the object's pointer is nowhere in it.
  const QByteArray address = QByteArray::number(reinterpret_cast<quintptr>(&object), 16);
  EXPECT_FALSE(TokenOf(data.get()).toLower().contains(address));
  EXPECT_EQ(manager.CreateMimeData(nullptr), nullptr);

  struct Case {
    const char* what;
    QByteArray bytes;
    const char* type;
  };
  const QByteArray real = TokenOf(data.get());
  const Case cases[] = {
      {"another type", real, "text/plain"},
      {"a changed token", QByteArray(real).replace(real.size() - 2, 1, "x"),
       Qrbobjedit::kEditCtrlDragMimeType},
      {"another process", QByteArray("1:") + real.mid(real.indexOf(':') + 1),
       Qrbobjedit::kEditCtrlDragMimeType},
      {"an overlong token", real + QByteArray(200, 'a'), Qrbobjedit::kEditCtrlDragMimeType},
      {"nothing", QByteArray(), Qrbobjedit::kEditCtrlDragMimeType},
  };
  for (const Case& c : cases) {
    QMimeData forged;
    forged.setData(QString::fromLatin1(c.type), c.bytes);
    EXPECT_EQ(manager.FromMimeData(&forged), nullptr) << c.what;
  }
  EXPECT_EQ(manager.FromMimeData(nullptr), nullptr);

  // A second drag of one object replaces its first token.
  std::unique_ptr<QMimeData> again(manager.CreateMimeData(&object));
  EXPECT_EQ(manager.FromMimeData(data.get()), nullptr);
  EXPECT_EQ(manager.FromMimeData(again.get()), &object);
  manager.Forget(&object);
  EXPECT_EQ(manager.FromMimeData(again.get()), nullptr);
  EXPECT_FALSE(manager.IsRegistered(&object));

  // An object destroyed while registered is forgotten with it.
  auto going = std::make_unique<TQRBEditCtrlDragObject>(nullptr, nullptr);
  std::unique_ptr<QMimeData> goingData(manager.CreateMimeData(going.get()));
  ASSERT_EQ(manager.FromMimeData(goingData.get()), going.get());
  going.reset();
  EXPECT_EQ(manager.FromMimeData(goingData.get()), nullptr);
  EXPECT_EQ(manager.FromMimeData(otherData.get()), &other);
  manager.Forget(&other);
}

TEST(QRBDragManager, TheKeysHeldOverADropTargetReachTheObject) {
  TQRBDragManager& manager = TQRBDragManager::Instance();
  TQRBEditCtrlDragObject object(nullptr, nullptr);
  std::unique_ptr<QMimeData> data(manager.CreateMimeData(&object));
  struct Case {
    Qt::KeyboardModifiers keys;
    std::uint8_t state;
  };
  const Case cases[] = {
      {Qt::ShiftModifier, Qrbobjedit::ess_Shift},
      {Qt::ShiftModifier | Qt::ControlModifier, Qrbobjedit::ess_Shift | Qrbobjedit::ess_Ctrl},
      {Qt::ControlModifier | Qt::AltModifier, Qrbobjedit::ess_Ctrl},
      {Qt::NoModifier, 0},
  };
  for (const Case& c : cases) {
    QDragMoveEvent move(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, c.keys);
    EXPECT_EQ(manager.DragMoved(&move), &object);
    EXPECT_EQ(object.ShiftState, c.state) << static_cast<int>(c.keys.toInt());
  }
  // A move that carries someone else's data changes nothing.
  object.ShiftState = Qrbobjedit::ess_Ctrl;
  QMimeData foreign;
  foreign.setText(QStringLiteral("dragged text"));
  QDragMoveEvent move(QPoint(5, 5), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(manager.DragMoved(&move), nullptr);
  EXPECT_EQ(object.ShiftState, Qrbobjedit::ess_Ctrl);
  manager.Forget(&object);
}

TEST(QRBDragManager, TheDragCursorsAreQtsDragAndForbiddenCursors) {
  EXPECT_EQ(TQRBDragManager::CursorOf(Qrbobjedit::crDrag).shape(), Qt::DragMoveCursor);
  EXPECT_EQ(TQRBDragManager::CursorOf(Qrbobjedit::crNoDrop).shape(), Qt::ForbiddenCursor);
  EXPECT_EQ(TQRBDragManager::CursorOf(Qrbobjedit::crDefault).shape(), Qt::ArrowCursor);
  int control = 0;
  TQRBEditCtrlDragObject dragging(&control, nullptr);
  TQRBEditCtrlDragObject idle(nullptr, nullptr);
  EXPECT_EQ(TQRBDragManager::CursorOf(dragging.GetDragCursor(true, 0, 0)).shape(),
            Qt::DragMoveCursor);
  EXPECT_EQ(TQRBDragManager::CursorOf(dragging.GetDragCursor(false, 0, 0)).shape(),
            Qt::ForbiddenCursor);
  EXPECT_EQ(TQRBDragManager::CursorOf(idle.GetDragCursor(true, 0, 0)).shape(),
            Qt::ForbiddenCursor);
}

// Whatever Qt's drag answers (the offscreen platform drops nothing), the ended drag finishes
// the object, which resets it, and forgets it.
TEST(QRBDragManager, AnEndedDragFinishesAndForgetsItsObject) {
  TQRBDragManager& manager = TQRBDragManager::Instance();
  QWidget source;
  source.resize(100, 100);
  source.show();
  TQRBEditCtrlDragObject object(&source, nullptr);
  object.Accept = true;
  object.TargetIndex = 4;
  object.ActionID = 54;
  EXPECT_EQ(manager.Execute(&object, &source), Qt::IgnoreAction);
  EXPECT_FALSE(manager.IsRegistered(&object));
  EXPECT_FALSE(object.Accept);
  EXPECT_EQ(object.TargetIndex, -1);
  EXPECT_EQ(object.ActionID, 0u);
  EXPECT_EQ(manager.Execute(nullptr, &source), Qt::IgnoreAction);
  EXPECT_EQ(manager.Execute(&object, nullptr), Qt::IgnoreAction);
}

}  // namespace
