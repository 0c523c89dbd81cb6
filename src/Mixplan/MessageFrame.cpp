/*
 * Shows a project's findings as a two-column tick list whose state lives in a message edit
 * controller; the tree is a copy of it. SetProject points the controller at the project, Refresh
 * rebuilds the rows, and each row stores its controller index so that a tick can be routed back.
 * Ticks on rows and on the header box both end in UpdateHeaderBox, which recomputes the tri-state
 * and updates the button binding. While code writes to the rows, filling_ is raised so that
 * itemChanged is not taken for a user's tick.
 */
#include "Mixplan/MessageFrame.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <set>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Mixplan/ToolWindowObjects.h"
#include "QRBMPLogic/CtrlMessages.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/ResultInfoIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mixplan {

namespace {

// Item data roles above Qt::UserRole (0x0100): this one holds the finding's pointer, null when the
// row is no IQRBResultInfo, and the next one the row's controller index. That index differs from
// the tree position once an invisible element has been skipped.
constexpr int kMessageRoleInfo = 0x0100 + 1;

// The header of the list: the first section carries the tri-state box over the row ticks.
class TMessageHeaderView final : public QHeaderView {
 public:
  TMessageHeaderView(TMessageFrm* frame, QWidget* parent)
      : QHeaderView(Qt::Horizontal, parent), frame_(frame) {
    setSectionsClickable(true);
  }

  // Used for painting and for hit testing, so the two stay aligned. With a section at 0,0 of 200
  // by 24 and a 13 pixel indicator, the centre is y 11 and the box starts at 4,5.
  QRect BoxRect(const QRect& section) const {
    const int size = style()->pixelMetric(QStyle::PM_IndicatorWidth);
    return QRect(section.left() + 4, section.center().y() - size / 2, size, size);
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    // The base painting may leave the painter changed, so its state is restored before the box is
    // drawn on top.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != 0) return;
    QStyleOptionButton box;
    box.rect = BoxRect(rect);
    box.state = QStyle::State_Enabled;
    // With no messages the enabled flag is dropped and the box is drawn disabled; the tick state
    // is still added below.
    if (!frame_->HeaderClickable()) box.state = QStyle::State_None;
    switch (frame_->HeaderCheckState()) {
      case Qt::Checked: box.state |= QStyle::State_On; break;
      case Qt::PartiallyChecked: box.state |= QStyle::State_NoChange; break;
      default: box.state |= QStyle::State_Off; break;
    }
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
  }

  void mousePressEvent(QMouseEvent* event) override {
    const int index = logicalIndexAt(event->position().toPoint());
    if (index == 0) {
      // sectionViewportPosition follows horizontal scrolling, so the hit area moves with the
      // painted box. It is widened by two pixels on each side, and a hit returns before the base
      // class can treat the press as a section click.
      const QRect section(sectionViewportPosition(0), 0, sectionSize(0), height());
      if (BoxRect(section).adjusted(-2, -2, 2, 2).contains(event->position().toPoint())) {
        frame_->HeaderBoxClick();
        viewport()->update();
        return;
      }
    }
    QHeaderView::mousePressEvent(event);
  }

 private:
  TMessageFrm* frame_;
};

}  // namespace

TMessageFrm::TMessageFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("MessageFrm"));
  // The dock and the tree's pane may be dragged small: the frame asks for no room of its own.
  setMinimumSize(1, 1);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  moveButton_ = new QToolButton(bar);
  moveButton_->setObjectName(QStringLiteral("BtnMoveToArchive"));
  moveButton_->setText(QStringLiteral("Move to Archive"));
  moveButton_->setToolTip(QStringLiteral("Move to archive"));
  moveButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->addWidget(moveButton_);
  layout->addWidget(bar);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("VST_Messages"));
  tree_->setHeader(new TMessageHeaderView(this, tree_));
  tree_->header()->setStretchLastSection(true);
  tree_->setColumnCount(2);
  tree_->setHeaderLabels({QStringLiteral("      History Item"), QStringLiteral("Message")});
  tree_->setColumnWidth(0, 200);
  tree_->setRootIsDecorated(false);
  layout->addWidget(tree_);
  controller_ = std::make_unique<Qrbobjedit::TEditControllerMessages>(nullptr, nullptr);
  controller_->Initialize();
  controller_->SetEditMode(Qrbobjedit::cmEdit);
  // The button runs the controller's action 100, which archives the ticked messages.
  binder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(controller_.get(), nullptr, 0);
  // The caption and style are set again after binding, so they hold whatever the binding writes to
  // the button.
  binder_->BindActionToButton(Qrbobjedit::kMessagesActionMoveToArchive, moveButton_);
  moveButton_->setText(QStringLiteral("Move to Archive"));
  moveButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Qt runs slots in connection order, so this refresh follows anything the binder connected to
  // the same signal above.
  connect(moveButton_, &QToolButton::clicked, this, [this] { Refresh(); });
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // itemChanged also fires for texts, tooltips and data, and for ticks set by code, hence the
    // guard. SetCheckState names no row and works on the selection, so the selection is first
    // reduced to the ticked row; a leftover selection would be marked along with it.
    if (filling_ || column != 0 || !controller_) return;
    // A tick is the row's archive mark.
    controller_->ClearSelection(false);
    controller_->SelectByIndex(static_cast<std::uint32_t>(item->data(0, kMessageRoleInfo + 1).toInt()));
    controller_->SetCheckState(item->checkState(0) == Qt::Checked ? 2 : 0);
    UpdateHeaderBox();
  });
  UpdateHeaderBox();
}

// The binder holds a raw pointer to the controller, so it goes first and is no longer attached
// when the controller leaves edit mode.
TMessageFrm::~TMessageFrm() {
  binder_.reset();
  if (controller_) controller_->SetEditMode(Qrbobjedit::cmOff);
}

Bo_ns::IQRBResultInfos* TMessageFrm::Infos() const {
  Mpd_ns::IExtraData* extra = project_ ? project_->GetExtraData() : nullptr;
  return extra ? extra->GetResultInfos() : nullptr;
}

// Counts the project's stored findings directly, not the tree rows, so it works before the first
// Refresh and can exceed the number of rows shown. A missing link in the chain counts as 0.
std::uint32_t TMessageFrm::GetToolPageCount() {
  Bo_ns::IQRBResultInfos* infos = Infos();
  Bo_ns::IBaseObjectVector* vector = infos ? infos->GetVector() : nullptr;
  Bo_ns::IBOBaseVector* list = vector ? vector->GetBOBaseVector() : nullptr;
  return list ? list->Size() : 0;
}

Platform::LResult TMessageFrm::WndProc(std::uint32_t message, Platform::WParam wParam,
                                       Platform::LParam lParam) {
  switch (message) {
    case kMsgToolPageShown:
      active_ = true;
      Refresh();
      return 0;
    case kMsgToolPageLeft:
      active_ = false;
      return 0;
    case kMsgToolPageQuery:
      // wParam carries the address of the caller's query structure, which is filled in place; a
      // null one is tolerated and the message still answers 1.
      if (auto* query = reinterpret_cast<TToolTabQuery*>(wParam)) {
        query->object = this;
        query->text = L"Infomessages with results for HW-Fitting and project config validation";
      }
      return 1;
    default:
      return TBaseFrame::WndProc(message, wParam, lParam);
  }
}

// The project is kept as a raw pointer that Refresh dereferences, so pass null before the project
// is destroyed. Null also clears the controller's undo manager and context and empties the list.
void TMessageFrm::SetProject(Mpd_ns::IMPProject* project) {
  project_ = project;
  if (controller_) {
    controller_->SetUndoManager(project ? project->GetUndoManager() : nullptr);
    controller_->SetContext(project ? project->AsMPO()->AsBO() : nullptr, true, nullptr);
  }
  Refresh();
}

// The tree is emptied and built anew; ticks survive because they are read back from the
// controller, not from the old items.
void TMessageFrm::Refresh() {
  filling_ = true;
  tree_->setUpdatesEnabled(false);
  tree_->clear();
  if (controller_ && project_) {
    if (controller_->GetContext() != project_->AsMPO()->AsBO())
      controller_->SetContext(project_->AsMPO()->AsBO(), true, nullptr);
    controller_->ClearSelection(false);
    controller_->UpdateObjectsList();
  }
  const std::uint32_t count = controller_ && project_ ? controller_->GetElementCount(nullptr, false, false) : 0;
  QList<QTreeWidgetItem*> items;
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IQRBEditObject* row = controller_->GetElementAt(nullptr, i);
    if (!controller_->IsElementVisible(row)) continue;
    auto* info = dynamic_cast<Bo_ns::IQRBResultInfo*>(row);
    auto* item = new QTreeWidgetItem;
    // A finding about no property carries the store's placeholder name, no text for a user.
    const std::wstring property = info ? info->GetPropertyName() : std::wstring();
    // The number comes from the controller index, so when element 0 is hidden the first visible
    // row reads "Message 2". The rfind call with position 0 is a prefix test.
    item->setText(0, property.empty() || property.rfind(L"<NO", 0) == 0
                         ? QStringLiteral("Message %1").arg(i + 1)
                         : QString::fromStdWString(property));
    const QString text = QString::fromStdWString(controller_->GetElementText(row, 1));
    item->setText(1, text);
    item->setToolTip(1, text);
    // Qt draws no box for an item without a check state, so rows of another check type stay plain.
    if (controller_->GetElementCheckType(row) == 2) {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(0, controller_->GetElementCheckState(row) == 2 ? Qt::Checked : Qt::Unchecked);
    }
    item->setData(0, kMessageRoleInfo, QVariant::fromValue(static_cast<void*>(info)));
    item->setData(0, kMessageRoleInfo + 1, static_cast<int>(i));
    items.push_back(item);
  }
  // The items belong to no tree until this call, so filling them raised no itemChanged; from here
  // on the tree owns them.
  tree_->addTopLevelItems(items);
  tree_->setUpdatesEnabled(true);
  filling_ = false;
  UpdateHeaderBox();
}

bool TMessageFrm::HeaderClickable() const { return controller_ && controller_->GetMessageCount(false) > 0; }

void TMessageFrm::UpdateHeaderBox() {
  const std::uint32_t all = controller_ ? controller_->GetMessageCount(false) : 0;
  const std::uint32_t ticked = controller_ ? controller_->GetMessageCount(true) : 0;
  // Of 5 messages, 0 ticked gives clear, 3 mixed and 5 ticked. Zero is tested first, since an
  // empty list would otherwise pass 0 >= 0 and show as ticked.
  headerState_ = ticked == 0 ? Qt::Unchecked : ticked >= all ? Qt::Checked : Qt::PartiallyChecked;
  if (binder_) binder_->Update();
  tree_->header()->viewport()->update();
}

// The controller is changed first and the rows then copy its answer, so a row it left unmarked
// does not appear ticked. Without filling_, each setCheckState would come back through itemChanged
// and overwrite the controller's selection.
void TMessageFrm::HeaderBoxClick() {
  if (!HeaderClickable()) return;
  // The box as it shows after the click: clear turns ticked, ticked turns clear.
  controller_->MarkAllForArchive(headerState_ != Qt::Checked);
  filling_ = true;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = tree_->topLevelItem(i);
    if (!(item->flags() & Qt::ItemIsUserCheckable)) continue;
    Bo_ns::IQRBEditObject* row = controller_->GetElementAt(nullptr, static_cast<std::uint32_t>(item->data(0, kMessageRoleInfo + 1).toInt()));
    item->setCheckState(0, controller_->GetElementCheckState(row) == 2 ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
  UpdateHeaderBox();
}

// Runs the button's action from code. The list is rebuilt afterwards because archiving takes rows
// away; without a project nothing happens.
void TMessageFrm::MoveToArchive() {
  if (!controller_ || !project_) return;
  controller_->ExecuteAction(Qrbobjedit::kMessagesActionMoveToArchive, nullptr);
  Refresh();
}

}  // namespace Mixplan
