/*
 * Edits several link properties of the selected object as rows of one list, with a link field and
 * a button below for the current row. The property name holds a comma-separated list of names, and
 * Rebuild turns those the object has into rows, each backed by an entry in rowData_ that its tree
 * node points to. DoUpdate rebuilds only when the object, its project's change stamp or the IDs'
 * values differ. Changes come in by a drop on a row or through the link field, and both end in
 * WriteDrop. While building_ is set, selection changes are ignored, because nodes and row data do
 * not match then.
 */
#include "Mixplan/QRBEditLinkMulti.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "Mixplan/GuiUpdateControls.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Qrbobjedit {

namespace {

// Used in the rows' style sheet and in Rebuild's height sum; the two must agree, or the list no
// longer fits its rows.
constexpr int kLinkMultiNodeHeight = 20;
constexpr int kLinkMultiListHeight = 90;
constexpr int kLinkMultiListWidth = 400;

// Turns a mouse press on the label into the editor's pick action. The label is its parent and
// deletes it, and the false result lets the label still handle the press.
class LinkLabelPickFilter : public QObject {
 public:
  LinkLabelPickFilter(TQRBEditorBase* editor, QWidget* label) : QObject(label), editor_(editor) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress)
      editor_->OnPickPropertyClick(static_cast<QWidget*>(watched));
    return false;
  }

 private:
  TQRBEditorBase* editor_;
};

// The list's drops: the row under the mouse takes exactly one ID of the editor's kind.
class LinkMultiDropFilter : public QObject {
 public:
  explicit LinkMultiDropFilter(LinkMultiEditor* editor) : editor_(editor) {}
  bool eventFilter(QObject*, QEvent* event) override {
    VTControls::TVTFilterableStringTree* list = editor_->GetList();
    auto& manager = TQRBDragManager::Instance();
    switch (event->type()) {
      case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        // Accepting or ignoring sets the cursor the user sees. The handler returns true either
        // way, so the tree's own drag handling does not override the answer.
        if (editor_->ListDragOver(NodeAt(list, drag->position().toPoint()),
                                  manager.FromMimeData(drag->mimeData())))
          drag->acceptProposedAction();
        else
          drag->ignore();
        return true;
      }
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (editor_->ListDragOver(NodeAt(list, drag->position().toPoint()), manager.DragMoved(drag)))
          drag->acceptProposedAction();
        else
          drag->ignore();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        VTControls::PVirtualNode node = NodeAt(list, drop->position().toPoint());
        TQRBEditCtrlDragObject* source = manager.FromMimeData(drop->mimeData());
        // The row under the mouse is tested once more, since the drop may land on another place
        // than the last move.
        if (!editor_->ListDragOver(node, source)) {
          drop->ignore();
          return true;
        }
        drop->acceptProposedAction();
        editor_->ListDragDrop(node, source);
        return true;
      }
      default: return false;
    }
  }

 private:
  // The filter sits on the viewport, so event positions are already in the coordinates indexAt
  // expects. Empty space gives an invalid index, and ListDragOver refuses when no row comes of it.
  static VTControls::PVirtualNode NodeAt(VTControls::TVTFilterableStringTree* list, const QPoint& at) {
    return list->NodeFromIndex(list->indexAt(at));
  }
  LinkMultiEditor* editor_;
};

}  // namespace

// The property on the label marks it as done: a second call adds no second filter, which would run
// the pick action twice for one press.
void ConnectLabelPick(TQRBEditorBase* editor, QWidget* label) {
  if (!label || label->property("qrbPickConnected").toBool()) return;
  label->setProperty("qrbPickConnected", true);
  label->installEventFilter(new LinkLabelPickFilter(editor, label));
}

LinkMultiEditor::LinkMultiEditor(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                 TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

LinkMultiEditor::~LinkMultiEditor() {
  // The list's rows point into the row data; the list goes with the panel, after this.
  if (list_) {
    // This signal is sent by the selection model, not by the list, so cutting the list's own
    // connections below does not cover it.
    QObject::disconnect(selectionConnection_);
    QObject::disconnect(list_, nullptr, nullptr, nullptr);
    if (list_->viewport() && dropFilter_) list_->viewport()->removeEventFilter(dropFilter_.get());
    list_->Clear();
  }
  if (button_) QObject::disconnect(button_, nullptr, nullptr, nullptr);
}

LinkMultiEditor::Row* LinkMultiEditor::RowOf(VTControls::TVirtualNode* node) const {
  return node ? static_cast<Row*>(node->Data) : nullptr;
}

// Null at any step (no data source, no selection, no object behind it, or an object of another
// class) gives null, which DoUpdate and Rebuild take as "no rows".
Mpd_ns::IMPObject* LinkMultiEditor::SelectedObject() {
  if (!dataSource_) return nullptr;
  Bo_ns::TListObject* selected = dataSource_->GetSelectedLO();
  Bo_ns::IBlockObject* object = selected ? dataSource_->GetBO(selected) : nullptr;
  return object ? dynamic_cast<Mpd_ns::IMPObject*>(object) : nullptr;
}

void LinkMultiEditor::DoBeginUpdate() {
  if (list_) return;
  QWidget* panel = GetPanel();
  list_ = new VTControls::TVTFilterableStringTree(panel);
  list_->setObjectName(QStringLiteral("EditorLinkList"));
  list_->setGeometry(kEdControlLeft, kEdControlTop, kLinkMultiListWidth, kLinkMultiListHeight);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->SetColumns({QString::fromWCharArray(FirstColumn()), QStringLiteral("Source")});
  list_->SetHeaderVisible(true);
  list_->header()->setStretchLastSection(false);
  list_->header()->resizeSection(0, FirstColumnWidth());
  list_->header()->resizeSection(1, SecondColumnWidth());
  list_->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(kLinkMultiNodeHeight));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setAcceptDrops(true);
  list_->viewport()->setAcceptDrops(true);
  dropFilter_ = std::make_unique<LinkMultiDropFilter>(this);
  list_->viewport()->installEventFilter(dropFilter_.get());
  WatchSelection();
  QObject::connect(list_, &QAbstractItemView::doubleClicked, list_, [this] { ListDblClick(); });
  list_->show();
  const QMargins margins = panel->contentsMargins();
  panelMarginHeight_ = margins.top() + margins.bottom();

  QLabel* label = GetLabel();
  // QRect's bottom is top + height - 1, so 1 is added to reach the first free pixel under the
  // list. Rebuild places the three lower controls by the same sum.
  label->setGeometry(kEdControlLeft, list_->geometry().bottom() + 1 + kEdLabelTop, 100, label->height());
  ConnectLabelPick(this, label);
  link_ = MakeLink(panel);
  link_->setObjectName(QStringLiteral("EditorLinkField"));
  link_->setGeometry(kEdLeftAfterLabel, list_->geometry().bottom() + 1 + kEdControlTop, kEdControlWidth,
                     kEdControlHeight);
  link_->show();
  button_ = new QPushButton(QStringLiteral("Select..."), panel);
  button_->setObjectName(QStringLiteral("EditorLinkSelect"));
  button_->setGeometry(link_->x() + link_->width() + 10, list_->geometry().bottom() + 1 + 3, 75, 25);
  // Stays off until ListChange finds a current row.
  button_->setEnabled(false);
  QObject::connect(button_, &QPushButton::clicked, button_, [this] { ListDblClick(); });
  button_->show();
}

// Keeps exactly one connection, to the selection model now in use. The same model returns early; a
// new one first loses the old connection, so ListChange does not run twice.
void LinkMultiEditor::WatchSelection() {
  // The list makes a new selection model when it is filled anew.
  QItemSelectionModel* selection = list_ ? list_->selectionModel() : nullptr;
  if (selection && selection == watchedSelection_.data()) return;
  QObject::disconnect(selectionConnection_);
  watchedSelection_ = selection;
  if (selection)
    selectionConnection_ = QObject::connect(selection, &QItemSelectionModel::currentChanged, list_,
                                            [this] { ListChange(); });
}

// Folds the row count and the IDs' values into one number that depends on their order. Two rows
// with values 5 and 7 give (2 * 1000003 + 5) * 1000003 + 7 = 2000017000040; no rows give 0, the
// value DoUpdateEmpty sets. Overflow wraps, which is harmless for a comparison.
std::uint64_t LinkMultiEditor::ValueSignature() const {
  std::uint64_t signature = rowData_.size();
  for (const auto& row : rowData_) signature = signature * 1000003u + (row->typed ? TypedValue(row->typed) : 0u);
  return signature;
}

void LinkMultiEditor::DoUpdate() {
  if (!list_ || !dataSource_ || !GetProvider()) return;
  Mpd_ns::IMPObject* object = SelectedObject();
  Mpd_ns::IMPProject* project = object ? object->GetProject() : nullptr;
  Mpd_ns::IMPObject* projectObject = project ? project->AsMPO() : nullptr;
  const std::uint32_t change =
      projectObject && projectObject->AsPM() ? projectObject->AsPM()->GetPropertyUInt32(L"LastChange") : 0;
  // "LastChange" counts in seconds: a change within the same second shows in the IDs' values.
  if (object == shownObject_ && change == shownChange_ && ValueSignature() == shownSignature_) return;
  // A selection shown for another object is released before the rows change; the member is cleared
  // first, so the release is sent once.
  if (announced_ && announced_ != object) {
    announced_ = nullptr;
    SendRelease();
  }
  shownObject_ = object;
  shownChange_ = change;
  Rebuild(object);
  // Taken after the rebuild, from the new rows, so that the next update compares against what is
  // shown.
  shownSignature_ = ValueSignature();
}

// Runs in a fixed order: empty the tree before the row data its nodes point to, collect the names,
// fill the rows, number equal captions, make the nodes, then restore the current row and move the
// controls below. With a null object it leaves an empty list.
void LinkMultiEditor::Rebuild(Mpd_ns::IMPObject* object) {
  ++rebuildCount_;
  building_ = true;
  list_->BeginUpdate();
  list_->Clear();
  rowData_.clear();
  rows_.clear();
  Bo_ns::IQRBPropertyManager* manager = object ? object->AsPM() : nullptr;
  std::wstring names = propertyName_;
  std::size_t start = 0;
  // The test is <= because start may equal the length after a trailing comma; the empty name found
  // there is skipped. "A, B" gives "A" and, with its blank trimmed, "B"; names the object has no
  // property for are left out.
  while (manager && start <= names.size()) {
    std::size_t comma = names.find(L',', start);
    if (comma == std::wstring::npos) comma = names.size();
    std::wstring name = names.substr(start, comma - start);
    name.erase(0, name.find_first_not_of(L" \t"));
    name.erase(name.find_last_not_of(L" \t") + 1);
    start = comma + 1;
    if (name.empty() || !manager->GetProperty(name.c_str(), false)) continue;
    rows_.push_back(name);
  }
  auto* context = dynamic_cast<Bo_ns::IQRBClass*>(manager);
  for (const std::wstring& name : rows_) {
    auto row = std::make_unique<Row>();
    row->property = name;
    row->id = IDOf(manager, name);
    row->typed = row->id ? TypedOf(row->id) : nullptr;
    // The caption is the property's name unless the ID carries a name of its own that is not
    // empty.
    std::wstring caption = name;
    if (auto* sink = row->id ? dynamic_cast<Bo_ns::INamedDataSink*>(row->id) : nullptr)
      if (!sink->GetName().empty()) caption = sink->GetName();
    row->caption = Hwinfo_ns::TStringParser::ExpandString(context, caption, L"", 0);
    row->source = row->id ? SourceText(row->id) : std::wstring();
    rowData_.push_back(std::move(row));
  }
  // Rows whose IDs share one caption are told apart by their number among them.
  for (std::size_t i = 0; i < rowData_.size(); ++i) {
    std::size_t same = 0, index = 0;
    for (std::size_t j = 0; j < rowData_.size(); ++j)
      if (rowData_[j]->caption == rowData_[i]->caption) {
        ++same;
        if (j < i) ++index;
      }
    // Captions "A", "B", "A" are shown as "A 1", "B", "A 2". The comparison uses caption, not
    // shown, so numbers already given do not disturb the count.
    if (same > 1) rowData_[i]->shown = rowData_[i]->caption + L" " + std::to_wstring(index + 1);
    else rowData_[i]->shown = rowData_[i]->caption;
  }
  for (auto& row : rowData_) {
    VTControls::PVirtualNode node = list_->AddChild(list_->RootNode(), {row->shown, row->source});
    // The node borrows the pointer. The entries are held by unique_ptr, so their addresses stay
    // put when the vector grows.
    node->Data = row.get();
  }
  const std::int32_t count = static_cast<std::int32_t>(rows_.size());
  const QMargins margins = list_->contentsMargins();
  // Three rows need 3 * 20 + 20 = 80 pixels plus the list's margins and its header.
  const std::int32_t height =
      std::max(count * kLinkMultiNodeHeight + margins.top() + margins.bottom() + 20, panelMarginHeight_) +
      list_->HeaderHeight();
  list_->resize(list_->width(), height);
  list_->EndUpdate();
  // The row number is kept across objects where it still fits: remembered row 4 becomes 0 in a
  // list of three rows, and -1 in an empty one.
  if (rememberedRow_ < 0 || rememberedRow_ >= count) rememberedRow_ = count > 0 ? 0 : -1;
  const std::int32_t keep = rememberedRow_;
  // Must be cleared before SelectRow, whose call to ListChange would otherwise return without
  // filling the link field.
  building_ = false;
  WatchSelection();
  SelectRow(keep);
  const int below = list_->geometry().bottom() + 1;
  GetLabel()->move(kEdControlLeft, below + kEdLabelTop);
  link_->move(link_->x(), below + kEdControlTop);
  button_->move(button_->x(), below + 3);
  // The panel grows but does not shrink here. The button starts 3 below the list and is 25 high,
  // so with 4 to spare the panel reaches at least 32 below the list.
  GetPanel()->resize(GetPanel()->width(), std::max(GetPanel()->height(), button_->geometry().bottom() + 1 + 4));
}

std::int32_t LinkMultiEditor::GetSelectedRow() const {
  if (!list_) return -1;
  // The current row: a click makes it current before the selection follows.
  VTControls::PVirtualNode node = list_->FocusedNode();
  if (!node) node = list_->GetFirstSelected();
  return node && node->Parent == list_->RootNode() ? node->Index : -1;
}

// An index out of range, such as -1 for an empty list, clears the selection and the link field and
// returns false.
bool LinkMultiEditor::SelectRow(std::int32_t index) {
  if (!list_) return false;
  VTControls::PVirtualNode root = list_->RootNode();
  if (index < 0 || index >= static_cast<std::int32_t>(root->Children.size())) {
    list_->clearSelection();
    list_->SetFocusedNode(nullptr);
    ListChange();
    return false;
  }
  VTControls::PVirtualNode node = root->Children[static_cast<std::size_t>(index)].get();
  list_->SetFocusedNode(node);
  list_->SetSelected(node, true);
  // Called directly because the selection model reports nothing when the current row stays the
  // same, while the row's ID may have changed.
  ListChange();
  return true;
}

// Brings the link field and the button in line with the current row. The row is remembered only
// when there is one, so losing the selection does not forget the last choice.
void LinkMultiEditor::ListChange() {
  if (building_ || !list_) return;
  const std::int32_t index = GetSelectedRow();
  Row* row = index >= 0 ? static_cast<Row*>(list_->RootNode()->Children[static_cast<std::size_t>(index)]->Data)
                        : nullptr;
  if (row) {
    ShowInLink(row->id);
    rememberedRow_ = index;
    } else {
    ShowInLink(nullptr);
  }
  if (button_) button_->setEnabled(row != nullptr);
}

void LinkMultiEditor::ListDblClick() {
  if (!dataSource_ || !GetProvider()) return;
  const std::int32_t index = GetSelectedRow();
  if (index < 0) return;
  Row* row = static_cast<Row*>(list_->RootNode()->Children[static_cast<std::size_t>(index)]->Data);
  if (!row) return;
  // Noted so that DoUpdate, on a change of object, or DoUpdateEmpty knows a release is due.
  announced_ = SelectedObject();
  SendShow(row->id);
}

bool LinkMultiEditor::ListDragOver(VTControls::TVirtualNode* node, TQRBEditCtrlDragObject* source) {
  Row* row = RowOf(node);
  return row && row->id && AcceptedDrop(row->id, source) != nullptr;
}

void LinkMultiEditor::ListDragDrop(VTControls::TVirtualNode* node, TQRBEditCtrlDragObject* source) {
  Row* row = RowOf(node);
  if (!row || !row->id) return;
  Bo_ns::IQRBClass* dropped = AcceptedDrop(row->id, source);
  if (!dropped) return;
  // A copy, because a rebuild set off by the write would destroy the row this name belongs to.
  const std::wstring property = row->property;
  WriteDrop(property, dropped);
}

// Writes the ID chosen in the link field to the current row's property. No current row or no new
// ID means nothing is written.
void LinkMultiEditor::LinkChange() {
  if (!dataSource_ || !list_) return;
  const std::int32_t index = GetSelectedRow();
  if (index < 0) return;
  Bo_ns::IQRBClass* id = LinkNewID();
  if (!id) return;
  const std::wstring property = rows_[static_cast<std::size_t>(index)];
  WriteDrop(property, id);
}

void LinkMultiEditor::DoUpdateEmpty() {
  if (announced_) {
    announced_ = nullptr;
    SendRelease();
  }
  shownObject_ = nullptr;
  shownChange_ = 0;
  shownSignature_ = 0;
  if (!list_) return;
  // An empty list selects nothing: a second empty update keeps the row the first one took.
  if (!rowData_.empty()) rememberedRow_ = GetSelectedRow();
  building_ = true;
  list_->Clear();
  rowData_.clear();
  rows_.clear();
  building_ = false;
  // ListChange was held off while the list was emptied, so the link field and the button are reset
  // by hand.
  ShowInLink(nullptr);
  if (button_) button_->setEnabled(false);
}

void LinkMultiEditor::ApplyDefaultSize() { FitSizeToControl(button_, 0, 4); }

}  // namespace Qrbobjedit
