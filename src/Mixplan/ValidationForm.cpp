/*
 * Shows the rows of a validation controller for the current project as a tree with key, value and
 * coverage columns. Activating the window or pressing Refresh hands the project's root to the
 * controller and rebuilds the tree from its lists; hiding the window empties the tree and switches
 * the controller off. Which rows are open outlives a rebuild: ClearTree records their paths in
 * expanded_ and Rebuild opens them again. Setting a project only stores the pointer, so its rows
 * appear at the next refresh.
 */
#include "Mixplan/ValidationForm.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "Mixplan/Mp5eccontainer.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlValidation.h"

namespace Mixplan {

namespace {

// Images 1 to 3 of the coverage rows: one configuration, several, none.
QIcon ValidationImage(int index) {
  // Entry 0 is a placeholder that lets the image number serve directly as the index; index must
  // stay within 0 to 3.
  static const QColor colours[4] = {QColor(), QColor(0x2e, 0x9e, 0x44), QColor(0x1f, 0x6f, 0xc4),
                                    QColor(0xc8, 0x3c, 0x32)};
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(colours[index].darker(140));
  painter.setBrush(colours[index]);
  painter.drawEllipse(1, 1, 10, 10);
  return QIcon(pixmap);
}

}  // namespace

TValidationForm::TValidationForm(QWidget* owner) : QWidget(owner, Qt::Window | Qt::Tool) {
  setObjectName(QStringLiteral("ValidationForm"));
  setWindowTitle(QStringLiteral("Test coverage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar1"));
  refresh_ = new QToolButton(bar);
  refresh_->setObjectName(QStringLiteral("Refresh"));
  refresh_->setText(QStringLiteral("Refresh"));
  bar->addWidget(refresh_);
  details_ = new QToolButton(bar);
  details_->setObjectName(QStringLiteral("ToolButton2"));
  details_->setText(QStringLiteral("Details"));
  details_->setToolTip(QStringLiteral("List the properties and values of every configuration at the next refresh"));
  details_->setCheckable(true);
  bar->addWidget(details_);
  layout->addWidget(bar);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("VSTValidation"));
  tree_->setColumnCount(3);
  tree_->setHeaderLabels({QStringLiteral("Key"), QStringLiteral("Value"), QStringLiteral("Coverage")});
  tree_->setColumnWidth(0, 500);
  tree_->setColumnWidth(1, 100);
  tree_->setColumnWidth(2, 250);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_->setUniformRowHeights(true);
  layout->addWidget(tree_, 1);
  for (int i = 1; i <= 3; ++i) images_[i] = ValidationImage(i);
  // The container is made first because the controller is given a pointer to it; the destructor
  // releases them in the opposite order.
  container_ = std::make_unique<Mpd_ns::TQRBECContainerMP5>(this);
  controller_ = std::make_unique<Qrbobjedit::TEditControllerValidation>(container_.get(), nullptr);
  controller_->Initialize();
  connect(refresh_, &QToolButton::clicked, this, [this] { RefreshClick(); });
  // toggled is emitted after the checked state has changed, so the handler can read the new state
  // from the button.
  connect(details_, &QToolButton::toggled, this, [this] { ToolButton2Click(); });
  resize(838, 512);
}

TValidationForm::~TValidationForm() {
  tree_->clear();
  if (controller_) controller_->SetEditMode(Qrbobjedit::cmOff);
  controller_.reset();
  container_.reset();
}

void TValidationForm::SetProject(Mpd_ns::IMPProject* project) {
  project_ = project;
  // Nothing of a project that goes stays in the lists.
  if (!project) {
    // Clearing through ClearTree rather than the tree itself keeps the open rows for the next
    // project set.
    ClearTree();
    controller_->SetContext(nullptr, true, nullptr);
  }
}

void TValidationForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TValidationForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  FormHide();
}

void TValidationForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Qt sends ActivationChange both when the window gains and when it loses activation; the second
  // test lets only the gain refresh. Each return to the window therefore reloads the rows.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TValidationForm::FormShow() { controller_->SetEditMode(Qrbobjedit::cmEdit); }

void TValidationForm::FormHide() {
  // The tree is emptied while the controller is still in edit mode, and the open rows are
  // remembered for the next show.
  ClearTree();
  controller_->SetEditMode(Qrbobjedit::cmOff);
}

void TValidationForm::FormActivate() { RefreshClick(); }

namespace {

// Builds a row's key from the column 0 texts of the row and its ancestors, each followed by the
// separator 0x1F. Row B under A gives A, 0x1F, B, 0x1F, which differs from a top row AB. Siblings
// with equal texts share one path and so one open state.
QString ValidationPathOf(QTreeWidgetItem* item) {
  QString path;
  for (QTreeWidgetItem* at = item; at; at = at->parent()) path.prepend(at->text(0) + QChar(0x1F));
  return path;
}

// The open rows, and every row that could be opened.
void ValidationCollectExpanded(QTreeWidgetItem* item, QSet<QString>& open, QSet<QString>& openable) {
  if (item->childCount() == 0) return;
  const QString path = ValidationPathOf(item);
  openable.insert(path);
  // A closed row ends the descent, so the rows below it enter neither set and ClearTree keeps what
  // it knew of them.
  if (!item->isExpanded()) return;
  open.insert(path);
  for (int i = 0; i < item->childCount(); ++i) ValidationCollectExpanded(item->child(i), open, openable);
}

// Descends only through rows it opens, so a remembered row below a closed parent is left as it is.
void ValidationRestoreExpanded(QTreeWidgetItem* item, const QSet<QString>& paths) {
  if (item->childCount() == 0 || !paths.contains(ValidationPathOf(item))) return;
  item->setExpanded(true);
  for (int i = 0; i < item->childCount(); ++i) ValidationRestoreExpanded(item->child(i), paths);
}

}  // namespace

void TValidationForm::ClearTree() {
  // An empty tree (a project change or a hide went before) keeps the rows open before it.
  // A row open before that this snapshot did not have (it had no children here) stays open.
  if (tree_->topLevelItemCount() > 0) {
    // Example: expanded_ holds A and B; the tree now shows A closed with children, B without
    // children and C open. Then open is C and openable is A and C, so A is dropped, B is carried
    // over, and expanded_ becomes B and C.
    QSet<QString> open, openable;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) ValidationCollectExpanded(tree_->topLevelItem(i), open, openable);
    for (const QString& path : std::as_const(expanded_))
      if (!openable.contains(path)) open.insert(path);
    expanded_ = open;
  }
  tree_->clear();
}

void TValidationForm::RefreshClick() {
  // A context is set only in edit mode, whichever way the refresh was started.
  if (controller_->GetEditMode() != Qrbobjedit::cmEdit) controller_->SetEditMode(Qrbobjedit::cmEdit);
  Bo_ns::IBlockObject* root = project_ && project_->AsMPO() ? project_->AsMPO()->AsBO() : nullptr;
  // Must come before Rebuild, whose own clear does not record the open rows.
  ClearTree();
  controller_->SetContext(root, true, nullptr);
  Rebuild();
}

// Only passes the flag on; the rows shown stay as they are until the next refresh.
void TValidationForm::ToolButton2Click() { controller_->SetShowDetails(details_->isChecked()); }


void TValidationForm::Rebuild() {
  // Painting is held back while rows are added and opened, so the view is redrawn once at the end.
  tree_->setUpdatesEnabled(false);
  tree_->clear();
  // A null parent asks the controller for its root list; AddRows then calls itself for the
  // children of each element.
  AddRows(nullptr, nullptr);
  // A new snapshot keeps the rows the user had opened, where they still exist.
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) ValidationRestoreExpanded(tree_->topLevelItem(i), expanded_);
  tree_->setUpdatesEnabled(true);
}

void TValidationForm::AddRows(QTreeWidgetItem* parentItem, Bo_ns::IQRBEditObject* parent) {
  std::uint32_t count = 0;
  Bo_ns::TObjectsList* list = parent ? controller_->GetChildList(parent, &count) : controller_->GetRootList();
  if (!list) return;
  for (std::uint32_t i = 0; i < list->Count(); ++i) {
    Bo_ns::IQRBEditObject* element = list->GetItem(i).TryGetEditObject();
    // An entry without an edit object is skipped, and nothing is listed below it.
    if (!element) continue;
    // Constructing the item with its parent or the tree appends it there and passes ownership, so
    // tree_->clear() frees it.
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tree_);
    for (int column = 0; column < 3; ++column) {
      const QString text = QString::fromStdWString(controller_->GetElementText(element, column));
      item->setText(column, text);
      // Dump texts and coverage lines run past their columns: the whole text on hover.
      if (column > 0 && !text.isEmpty()) item->setToolTip(column, text);
    }
    const std::int32_t image = controller_->GetImageIndex(element, 0);
    // The range test guards images_, which is filled only from 1 to 3; other values leave the row
    // without an icon.
    if (image >= 1 && image <= 3) item->setIcon(0, images_[image]);
    AddRows(item, element);
  }
}

}  // namespace Mixplan
