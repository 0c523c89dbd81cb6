/*
 * Lays a widget over a tree cell, loads the cell's text into it and writes a changed text back.
 * The tree drives the order: PrepareEdit ties the link to a cell, SetBounds places the widget,
 * BeginEdit shows it, and EndEdit or CancelEdit closes it. Keys pressed in the widget arrive
 * through an event filter and become calls on the tree, which calls back into the link. FStopping
 * breaks that circle while an end or a cancel is running.
 */
#include "Components/Controls/VTControls/VTEditors.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace VTControls {

class TCustomEditLink::TKeyFilter : public QObject {
 public:
  explicit TKeyFilter(TCustomEditLink& link) : link_(link) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && watched == link_.FEdit.data())
      return link_.EditKeyDown(static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
  }

 private:
  TCustomEditLink& link_;
};

TCustomEditLink::TCustomEditLink(QWidget* control) : FEdit(control) {
  if (!FEdit) {
    auto* edit = new QLineEdit();
    edit->setText(QStringLiteral("NULL"));
    FEdit = edit;
  }
  FEdit->hide();
}

TCustomEditLink::~TCustomEditLink() {
  if (FComboConnection) QObject::disconnect(FComboConnection);
  // The filter refers to this link, while the widget can live on until the tree frees it, so the
  // two are parted first.
  if (FEdit && FKeyFilter) FEdit->removeEventFilter(FKeyFilter);
  delete FKeyFilter;
  if (!FEdit) return;
  // The editor may be inside one of its own handlers now: the tree frees it later.
  if (FTree)
    PostFreeControl(FTree, FEdit);
  else if (!FEdit->parent())
    delete FEdit.data();
}

bool TCustomEditLink::PrepareEdit(TVTFilterableStringTree* tree, PVirtualNode node, int column) {
  if (FStopping || !tree || !FEdit) return false;
  FTree = tree;
  FNode = node;
  FColumn = column;
  FEdit->setParent(tree->viewport());
  FEdit->hide();
  if (!FKeyFilter) {
    FKeyFilter = new TKeyFilter(*this);
    FEdit->installEventFilter(FKeyFilter);
  }
  FOldEditText = QString::fromStdWString(tree->Text(node, column));
  SetEditorText(FOldEditText);
  if (auto* combo = qobject_cast<QComboBox*>(FEdit.data())) {
    // A link can be prepared more than once; without this, one choice in the list would end the
    // edit once per preparation.
    if (FComboConnection) QObject::disconnect(FComboConnection);
    QPointer<TVTFilterableStringTree> target = tree;
    FComboConnection = QObject::connect(combo, &QComboBox::activated, tree, [target](int) {
      if (target) target->EndEditNode();
    });
  }
  return true;
}

bool TCustomEditLink::BeginEdit() {
  if (FStopping || !FEdit) return false;
  FEdit->show();
  FEdit->setFocus();
  if (auto* combo = qobject_cast<QComboBox*>(FEdit.data())) combo->showPopup();
  return true;
}

bool TCustomEditLink::EndEdit() {
  if (FStopping) return false;
  // Writing the text, the handler and the focus change can all lead back here. A nested call then
  // returns false, and the tree's EndEditNode keeps its link until the outer call is done.
  FStopping = true;
  if (FEdit && FTree && IsModified()) {
    FTree->SetText(FNode, FColumn, EditorText().toStdWString());
    if (FTree->OnEditChanged) FTree->OnEditChanged(FTree, FNode, FColumn, FEdit);
  }
  if (FEdit) FEdit->hide();
  if (FTree) FTree->setFocus();
  FStopping = false;
  return true;
}

bool TCustomEditLink::CancelEdit() {
  if (FStopping) return false;
  FStopping = true;
  if (FEdit) FEdit->hide();
  // Works from either side. Called by the tree, this finds no link there and returns; called on
  // the link directly, it makes the tree drop the link, and the tree's own call to CancelEdit
  // stops at FStopping.
  if (FTree) FTree->CancelEditNode();
  FStopping = false;
  return true;
}

QRect TCustomEditLink::GetBounds() { return FEdit ? FEdit->geometry() : QRect(); }

void TCustomEditLink::SetBounds(QRect rect) {
  if (!FEdit) return;
  if (FTree) {
    // The editor spans its whole column, between the column's edges in the header.
    QHeaderView* header = FTree->header();
    // A tree without columns edits column -1, which takes the place of section 0. QRect's right
    // edge is inclusive, hence the -1 below: left 100 and size 80 give right 179, a width of 80.
    const int section = std::max(0, FColumn);
    const int left = header->sectionViewportPosition(section);
    rect.setLeft(left);
    rect.setRight(left + header->sectionSize(section) - 1);
  }
  FEdit->setGeometry(rect);
}

void TCustomEditLink::ProcessMessage(QEvent* message) {
  if (FEdit && message) QCoreApplication::sendEvent(FEdit, message);
}

bool TCustomEditLink::IsModified() const { return EditorText() != FOldEditText; }

QString TCustomEditLink::EditorText() const {
  QWidget* edit = FEdit;
  if (auto* line = qobject_cast<QLineEdit*>(edit)) return line->text();
  if (auto* combo = qobject_cast<QComboBox*>(edit)) return combo->currentText();
  if (auto* date = qobject_cast<QDateTimeEdit*>(edit)) return date->text();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(edit)) return spin->text();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) return plain->toPlainText();
  return edit ? edit->windowTitle() : QString();
}

void TCustomEditLink::SetEditorText(const QString& text) {
  QWidget* edit = FEdit;
  if (auto* line = qobject_cast<QLineEdit*>(edit)) {
    line->setText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(edit)) {
    const int found = combo->findText(text);
    if (found >= 0)
      combo->setCurrentIndex(found);
    else if (combo->isEditable())
      combo->setEditText(text);
  } else if (auto* date = qobject_cast<QDateTimeEdit*>(edit)) {
    // Parsed in the editor's own display format; text that does not fit it leaves the date as it
    // was.
    const QDateTime value = QDateTime::fromString(text, date->displayFormat());
    if (value.isValid()) date->setDateTime(value);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) {
    plain->setPlainText(text);
  } else if (edit) {
    edit->setWindowTitle(text);
  }
}

bool TCustomEditLink::EditKeyDown(QKeyEvent* event) {
  if (!FTree) return false;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      FTree->EndEditNode();
      return true;
    case Qt::Key_Escape:
      FTree->CancelEditNode();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      // Arrow keys from the keypad carry KeypadModifier, so that one is let through. An open list
      // or calendar needs the arrows itself and keeps them.
      if (event->modifiers() & ~Qt::KeypadModifier) return false;
      if (auto* combo = qobject_cast<QComboBox*>(FEdit.data()))
        if (combo->view() && combo->view()->isVisible()) return false;
      if (auto* date = qobject_cast<QDateTimeEdit*>(FEdit.data()))
        if (date->calendarPopup() && date->calendarWidget() && date->calendarWidget()->isVisible())
          return false;
      // Posted rather than sent, so the tree moves only after this handler has returned. The move
      // to another node then ends the edit through currentChanged.
      QCoreApplication::postEvent(FTree, new QKeyEvent(QEvent::KeyPress, event->key(), Qt::NoModifier));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace VTControls
