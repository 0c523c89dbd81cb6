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

#include "Mixplan/ToolWindowObjects.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/ResultInfoIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mixplan {

namespace {

constexpr int kMessageRoleInfo = 0x0100 + 1;

// The header of the list: the first section carries the tri-state box over the row ticks.
class TMessageHeaderView final : public QHeaderView {
 public:
  TMessageHeaderView(TMessageFrm* frame, QWidget* parent)
      : QHeaderView(Qt::Horizontal, parent), frame_(frame) {
    setSectionsClickable(true);
  }

  QRect BoxRect(const QRect& section) const {
    const int size = style()->pixelMetric(QStyle::PM_IndicatorWidth);
    return QRect(section.left() + 4, section.center().y() - size / 2, size, size);
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != 0) return;
    QStyleOptionButton box;
    box.rect = BoxRect(rect);
    box.state = QStyle::State_Enabled;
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
  connect(moveButton_, &QToolButton::clicked, this, [this] { MoveToArchive(); });
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
    if (!filling_ && column == 0) UpdateHeaderBox();
  });
  UpdateHeaderBox();
}

TMessageFrm::~TMessageFrm() = default;

Bo_ns::IQRBResultInfos* TMessageFrm::Infos() const {
  Mpd_ns::IExtraData* extra = project_ ? project_->GetExtraData() : nullptr;
  return extra ? extra->GetResultInfos() : nullptr;
}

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
      if (auto* query = reinterpret_cast<TToolTabQuery*>(wParam)) {
        query->object = this;
        query->text = L"Infomessages with results for HW-Fitting and project config validation";
      }
      return 1;
    default:
      return TBaseFrame::WndProc(message, wParam, lParam);
  }
}

void TMessageFrm::SetProject(Mpd_ns::IMPProject* project) {
  project_ = project;
  Refresh();
}

void TMessageFrm::Refresh() {
  std::set<void*> ticked;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (tree_->topLevelItem(i)->checkState(0) == Qt::Checked)
      ticked.insert(tree_->topLevelItem(i)->data(0, kMessageRoleInfo).value<void*>());
  filling_ = true;
  tree_->setUpdatesEnabled(false);
  tree_->clear();
  Bo_ns::IQRBResultInfos* infos = Infos();
  Bo_ns::IBaseObjectVector* vector = infos ? infos->GetVector() : nullptr;
  Bo_ns::IBOBaseVector* list = vector ? vector->GetBOBaseVector() : nullptr;
  const std::uint32_t count = list ? list->Size() : 0;
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<int>(count));
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* info = dynamic_cast<Bo_ns::IQRBResultInfo*>(list->GetByIndex(i));
    if (!info) continue;
    auto* item = new QTreeWidgetItem;
    // A finding about no property carries the store's placeholder name, no text for a user.
    const std::wstring property = info->GetPropertyName();
    item->setText(0, property.empty() || property.rfind(L"<NO", 0) == 0
                         ? QStringLiteral("Message %1").arg(i + 1)
                         : QString::fromStdWString(property));
    item->setToolTip(1, QString::fromStdWString(info->GetMessage(nullptr)));
    item->setText(1, QString::fromStdWString(info->GetMessage(nullptr)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, ticked.count(info) ? Qt::Checked : Qt::Unchecked);
    item->setData(0, kMessageRoleInfo, QVariant::fromValue(static_cast<void*>(info)));
    items.push_back(item);
  }
  tree_->addTopLevelItems(items);
  tree_->setUpdatesEnabled(true);
  filling_ = false;
  UpdateHeaderBox();
}

bool TMessageFrm::HeaderClickable() const { return tree_->topLevelItemCount() > 0; }

void TMessageFrm::UpdateHeaderBox() {
  int ticked = 0;
  const int all = tree_->topLevelItemCount();
  for (int i = 0; i < all; ++i)
    if (tree_->topLevelItem(i)->checkState(0) == Qt::Checked) ++ticked;
  headerState_ = ticked == 0 ? Qt::Unchecked : ticked == all ? Qt::Checked : Qt::PartiallyChecked;
  moveButton_->setEnabled(ticked > 0);
  tree_->header()->viewport()->update();
}

void TMessageFrm::HeaderBoxClick() {
  if (!HeaderClickable()) return;
  // The box as it shows after the click: clear turns ticked, ticked turns clear.
  const Qt::CheckState next = headerState_ == Qt::Checked ? Qt::Unchecked : Qt::Checked;
  filling_ = true;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) tree_->topLevelItem(i)->setCheckState(0, next);
  filling_ = false;
  UpdateHeaderBox();
}

void TMessageFrm::MoveToArchive() {
  Bo_ns::IQRBResultInfos* infos = Infos();
  Bo_ns::IBaseObjectVector* vector = infos ? infos->GetVector() : nullptr;
  Bo_ns::IBOBaseVector* list = vector ? vector->GetBOBaseVector() : nullptr;
  Bo_ns::TUndoManager* undo = project_ ? project_->GetUndoManager() : nullptr;
  if (!list || !undo) return;
  std::vector<Bo_ns::IQRBResultInfo*> moving;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (tree_->topLevelItem(i)->checkState(0) == Qt::Checked)
      moving.push_back(static_cast<Bo_ns::IQRBResultInfo*>(
          tree_->topLevelItem(i)->data(0, kMessageRoleInfo).value<void*>()));
  if (moving.empty()) return;
  undo->BeginEdit();
  undo->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(infos), L"Move to Archive", L"", L"");
  // The diary takes the findings: it is restored with them.
  if (auto* diary = dynamic_cast<Bo_ns::IBlockObject*>(project_->GetHistoryItems()))
    undo->SaveObject(diary, L"Move to Archive", L"", L"");
  for (Bo_ns::IQRBResultInfo* info : moving) {
    const int index = list->GetIndexOf(info->AsBO());
    if (index < 0) continue;
    project_->AddHistoryMessage(info->GetMessage(nullptr), false);
    list->Delete(index);
  }
  undo->EndEdit(L"Move to Archive");
  Refresh();
}

}  // namespace Mixplan
