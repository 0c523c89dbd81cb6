// A controller's action records on Qt actions: a tool button, a push button and a menu item
// follow the record's caption and enabled state through the idle update and run the action.
#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockObject.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/QRBDataTImpl.h"

namespace {

// The smallest item the controller can select and rename: a block object for the list and an edit
// object for the controller. SetLabel takes any text and reports success, while AssignFrom refuses
// every source.
class TBinderItem : public Bo_ns::TBlockObject, public Bo_ns::TQRBEditObject {
 public:
  explicit TBinderItem(Bo_ns::IBlockObject* parent, std::uint32_t id = 0)
      : TBlockObject(parent, id, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TBinderItem"; }
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
  std::wstring GetName() override { return name; }
  bool SetLabel(const std::wstring& label) override {
    name = label;
    return true;
  }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }
  std::wstring name;
};

class TBinderController : public Qrbobjedit::TQRBEditControllerBlockObject {
 public:
  TBinderController() : TQRBEditControllerBlockObject(nullptr, nullptr) {}
  std::uint32_t GetControllerTypeID() override { return 0x7E570201; }
};

TEST(ECActionBinder, BoundControlsFollowTheRecordsAndRunTheirAction) {
  Qrb_ctrls::RegisterControlTypes();
  Bo_ns::TBOVector<TBinderItem> items(nullptr, 2, L"Item", 0);
  auto* item = dynamic_cast<TBinderItem*>(items.InsertNew(-1));
  item->name = L"Desk";
  TBinderController controller;
  controller.SetEditMode(Qrbobjedit::cmEdit);
  controller.SetContext(&items, true, nullptr);
  // Leaves nothing selected, so the first Update below meets a rename without a target.
  controller.ClearSelection(false);
  controller.AddAction(8, L"ActRename", L"Rename", nullptr, L"F2", L"Edit");
  controller.AddAction(4, L"ActPaste", L"Paste", nullptr, L"Ctrl+V", L"Edit");

  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* tool = new QToolButton(&window);
  // The question mark is a placeholder here and on the menu item: the texts expected later can
  // come only from the records.
  auto* push = new QPushButton(QStringLiteral("?"), &window);
  layout->addWidget(tool);
  layout->addWidget(push);
  QMenu menu;
  QAction* item8 = menu.addAction(QStringLiteral("?"));
  Qrb_ctrls::TECActionBinder binder(&controller, &window, 0);
  // Action 8 is bound twice, to a tool button and to a menu item, so both must follow the one
  // record.
  EXPECT_TRUE(binder.BindActionToButton(8, tool));
  EXPECT_TRUE(binder.BindActionToControl(4, push));
  EXPECT_TRUE(binder.BindActionToMenuItem(8, item8));
  // No action 7 was added, so the binding is refused; the button keeps action 8, as its text shows
  // after the update.
  EXPECT_FALSE(binder.BindActionToButton(7, tool));

  // Nothing selected: rename is off; paste is supported by no one, so off too.
  binder.Update();
  EXPECT_FALSE(tool->isEnabled());
  EXPECT_FALSE(item8->isEnabled());
  EXPECT_EQ(tool->text(), QStringLiteral("Rename"));
  EXPECT_EQ(item8->text(), QStringLiteral("Rename"));
  EXPECT_EQ(push->text(), QStringLiteral("Paste"));
  EXPECT_FALSE(push->isEnabled());
  // The record holds the shortcut as the text L"F2"; on the Qt action it has become a key
  // sequence.
  EXPECT_EQ(binder.ActionOf(8)->shortcut(), QKeySequence(Qt::Key_F2));

  controller.Select(item, false);
  // The test calls the update itself instead of waiting for an idle moment. The selection made
  // just before reaches the controls through this call.
  binder.Update();
  EXPECT_TRUE(tool->isEnabled());
  EXPECT_TRUE(item8->isEnabled());
  window.show();
  const QImage picture = window.grab().toImage();
  EXPECT_TRUE(picture.save(QStringLiteral("ec-action-binder.png")));

  // The menu item runs action 8: the rename of the selection (its label parameter is empty).
  std::vector<std::uint32_t> done;
  controller.OnNotifyActionState = [&](Qrbobjedit::TQRBEditControllerBase*,
                                       Qrbobjedit::TQRBEditControllerBase*, std::uint32_t id,
                                       std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject*) {
    // The handler may hear of other states too, so it keeps just the finished ones. Both ways of
    // starting the action, menu item and button, must end here with the same number.
    if (state == Qrbobjedit::eatActionDone) done.push_back(id);
  };
  item8->trigger();
  QTest::mouseClick(tool, Qt::LeftButton);
  EXPECT_EQ(done, (std::vector<std::uint32_t>{8, 8}));
  // The handler refers to the local vector done, which is destroyed before controller because it
  // was declared later. Taking the handler off keeps a late notification from writing into it.
  controller.OnNotifyActionState = nullptr;
  items.Clear();
}

}  // namespace
