/*
 * Shows a tree of text nodes that can be searched by typing and edited in place. Typed characters
 * go into a search edit, whose change handler stores the upper-cased filter and starts a timer;
 * when it fires, ApplyTextFilter marks each visited node as filtered or not, and the end of the
 * update bracket passes the resulting row states to the view. Nodes are filled in lazily, the
 * first time a walk or an expansion reaches them. An external edit can take the place of the
 * built-in search bar, and both feed the same filter. One edit link at most is held at a time, and
 * it is released from the event loop because its own widget may have asked for the end.
 */
#include "Components/Controls/VTControls/VTFilterableStringTree.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

namespace VTControls {

namespace {

// Carries the editor that an edit link left behind to the tree that frees it.
class TFreeControlEvent : public QEvent {
 public:
  TFreeControlEvent(QEvent::Type type, QWidget* control) : QEvent(type), Control(control) {}
  // A guarded pointer: if the widget is destroyed before the event arrives, this is null and the
  // delete does nothing.
  QPointer<QWidget> Control;
};

// The close glyph of the search bar: a small cross.
QPixmap CloseGlyph() {
  QPixmap glyph(10, 10);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(80, 80, 80), 1.6));
  painter.drawLine(QPointF(2, 2), QPointF(8, 8));
  painter.drawLine(QPointF(8, 2), QPointF(2, 8));
  return glyph;
}

QString UpperCase(const QString& text) {
  // Taken from the default locale at the first call and kept. Filter and cell texts both pass
  // through here, which is what makes the search ignore case.
  static const QLocale locale;
  return locale.toUpper(text);
}

// Paints each cell's text in the tree's own colours.
class TVTTextDelegate : public QStyledItemDelegate {
 public:
  explicit TVTTextDelegate(TVTFilterableStringTree* tree) : QStyledItemDelegate(tree), tree_(tree) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Both palette roles get the same colour, so the result does not depend on whether the style
    // draws the cell as selected.
    const QColor color = tree_->CellTextColor(tree_->NodeFromIndex(index), index.column());
    option->palette.setColor(QPalette::Text, color);
    option->palette.setColor(QPalette::HighlightedText, color);
  }

 private:
  TVTFilterableStringTree* tree_;
};

}  // namespace

const QEvent::Type TVTFilterableStringTree::FreeControlEvent =
    static_cast<QEvent::Type>(QEvent::registerEventType());

// Red goes into the lowest byte and blue into the third: QColor(255, 128, 0) becomes 0x0080FF.
// Alpha is dropped, and QColorFromColor reverses the order.
TColor ColorFromQColor(const QColor& color) {
  return static_cast<TColor>(color.red()) | (static_cast<TColor>(color.green()) << 8) |
         (static_cast<TColor>(color.blue()) << 16);
}

QColor QColorFromColor(TColor color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// --- TVTAdditionalColors ---

TVTAdditionalColors::TVTAdditionalColors(TVTFilterableStringTree* owner) : owner_(owner) {
  const QPalette palette = QApplication::palette();
  const TColor windowText = ColorFromQColor(palette.color(QPalette::WindowText));
  colors_[0] = 0xFFFFFF;
  colors_[1] = windowText;
  colors_[2] = 0x80FFFF;
  // Only a placeholder, since GetColor works slot 3 out from slot 2 at each call.
  colors_[3] = 0;
  colors_[4] = windowText;
  colors_[5] = clNoColor;
  colors_[6] = 0;
}

TColor TVTAdditionalColors::GetColor(int index) const {
  if (index < 0 || index > 5) return clNoColor;
  if (index == 3) {
    const TColor base = colors_[2];
    const unsigned r = base & 0xFF, g = (base >> 8) & 0xFF, b = (base >> 16) & 0xFF;
    const QPalette palette = QApplication::palette();
    // Picks a text colour that stands out from slot 2. The weights add up to 256, so the
    // brightness runs up to 65280 and 32768 is about the middle. The initial 0x80FFFF has r 255, g
    // 255 and b 128, which gives 15555 + 44370 + 2688 = 62613, so the window text colour is
    // returned; a dark background gets the base colour.
    return 61 * r + 174 * g + 21 * b < 32768 ? ColorFromQColor(palette.color(QPalette::Base))
                                             : ColorFromQColor(palette.color(QPalette::WindowText));
  }
  return colors_[index];
}

void TVTAdditionalColors::SetColor(int index, TColor value) {
  if (index < 0 || index > 5 || colors_[index] == value) return;
  colors_[index] = value;
  if (owner_) owner_->viewport()->update();
}

void TVTAdditionalColors::Assign(const TVTAdditionalColors& source) {
  std::copy(std::begin(source.colors_), std::end(source.colors_), std::begin(colors_));
  // Only the colours are copied, not the owner. No repaint is asked for during an update, because
  // enabling updates again at its end repaints the widget.
  if (owner_ && !owner_->IsUpdating()) owner_->viewport()->update();
}

void TVTSearchEdit::keyPressEvent(QKeyEvent* event) {
  QLineEdit::keyPressEvent(event);
  // An ignored key would travel on to the parent widgets, where Escape could close a dialog.
  if (event->key() == Qt::Key_Escape) event->accept();
}

// --- construction ---

TVTFilterableStringTree::TVTFilterableStringTree(QWidget* owner)
    : QTreeView(owner),
      FModel(new TVTNodeModel(*this, this)),
      FSearchPanel(new QWidget(this)),
      FSearchEdit(new TVTSearchEdit(FSearchPanel)),
      FSearchLabel(new QLabel(FSearchPanel)),
      FBtnClose(new QToolButton(FSearchPanel)),
      KeyPressTimer(new QTimer(this)),
      FAdditionalColors(std::make_unique<TVTAdditionalColors>(this)),
      FOwner(owner) {
  setModel(FModel);
  setItemDelegate(new TVTTextDelegate(this));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::SelectedClicked);
  setUniformRowHeights(true);
  header()->setVisible(false);
  FSearchPanel->setObjectName(QStringLiteral("FSearchPanel"));
  FSearchLabel->setObjectName(QStringLiteral("FSearchLabel"));
  FBtnClose->setObjectName(QStringLiteral("FBtnClose"));
  auto* layout = new QHBoxLayout(FSearchPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(FSearchLabel);
  layout->addWidget(FSearchEdit, 1);
  layout->addWidget(FBtnClose);
  // SetTextFilter only rewrites a line that already exists, so filter 0 needs its empty entry from
  // the start.
  FFilterTexts.append(QStringLiteral("0="));
  connect(KeyPressTimer, &QTimer::timeout, this, [this] { OnKeyPressTimer(); });
  connect(FSearchEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { InternalEditChanged(text); });
  connect(FBtnClose, &QToolButton::clicked, this, [this] { CloseButtonClicked(); });
  connect(this, &QTreeView::expanded, this,
          [this](const QModelIndex& index) { DoExpandedChanged(NodeFromIndex(index), true); });
  connect(this, &QTreeView::collapsed, this,
          [this](const QModelIndex& index) { DoExpandedChanged(NodeFromIndex(index), false); });
  SetupInternalBar();
}

TVTFilterableStringTree::~TVTFilterableStringTree() {
  // The link goes while the tree is still whole, since its destructor may post the widget to the
  // tree.
  FEditLink.reset();
  setModel(nullptr);
  // The model holds a reference to this object, so it is deleted here and not by QObject's
  // clean-up of children, which runs after this class's part is gone.
  delete FModel;
}

void TVTFilterableStringTree::SetupInternalBar() {
  if (!FShowInternalEdit) return;
  FSearchPanel->setAutoFillBackground(true);
  FSearchEdit->setObjectName(QStringLiteral("VSTInternalSearchEdit"));
  FSearchEdit->setFrame(true);
  FSearchEdit->clear();
  // Setup can run again whenever the bar is switched back on. Qt moves a filter that is already
  // installed instead of adding it twice, so events are not seen double.
  FSearchEdit->installEventFilter(this);
  FSearchLabel->setText(QStringLiteral("Search: "));
  FSearchLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FBtnClose->setIcon(QIcon(CloseGlyph()));
  const int side = FSearchEdit->sizeHint().height();
  FBtnClose->setFixedSize(side, side);
  FSearchPanel->hide();
  FSearchPanel->setFixedHeight(22);
  KeyPressTimer->stop();
}

// --- filter texts ---

std::wstring TVTFilterableStringTree::GetTextFilter() const {
  // The equals sign is part of the prefix, so filter 1 does not pick up the line of filter 11.
  // With filter 2 active, the line "2=ABC" yields "ABC"; further equals signs in the text are
  // kept.
  const QString prefix = QString::number(FIdxActiveFT) + QLatin1Char('=');
  for (const QString& line : FFilterTexts)
    if (line.startsWith(prefix)) return line.mid(prefix.size()).toStdWString();
  return {};
}

void TVTFilterableStringTree::SetTextFilter(const std::wstring& text) {
  const QString upper = UpperCase(QString::fromStdWString(text));
  // Compared after upper-casing, so a change of case alone neither restarts the timer nor opens
  // the search.
  if (upper.toStdWString() == GetTextFilter()) return;
  const QString prefix = QString::number(FIdxActiveFT) + QLatin1Char('=');
  for (QString& line : FFilterTexts)
    if (line.startsWith(prefix)) line = prefix + upper;
  if (FShowInternalEdit && FSearchEdit->isVisible() && FSearchEdit->isEnabled())
    FSearchEdit->setFocus();
  // Each change restarts the timer, so a run of keystrokes leads to one filter pass after the
  // typing pauses. An emptied filter waits just 1 ms, which brings the nodes back almost at once.
  KeyPressTimer->start(upper.isEmpty() ? 1 : FFilterStartDelay);
  StartSearchMode();
}

void TVTFilterableStringTree::SetIdxActiveFT(std::uint8_t index) {
  const QString prefix = QString::number(index) + QLatin1Char('=');
  // The entry is created even when the index is already active, because reading and writing the
  // filter both look for its line.
  if (std::none_of(FFilterTexts.begin(), FFilterTexts.end(),
                   [&](const QString& line) { return line.startsWith(prefix); }))
    FFilterTexts.append(prefix);
  if (index == FIdxActiveFT) return;
  FIdxActiveFT = index;
  const QString text = QString::fromStdWString(GetTextFilter());
  if (FExternalSearchEdit) {
    // With signals blocked, showing the stored text does not count as typing and does not go
    // through SetTextFilter.
    QSignalBlocker block(FExternalSearchEdit.data());
    FExternalSearchEdit->setText(text);
  } else {
    FSearchPanel->hide();
    SetBottomSpace(0);
    IsSearchMode = false;
    QSignalBlocker block(FSearchEdit);
    FSearchEdit->setText(text);
  }
  if (!text.isEmpty()) {
    StartSearchMode();
    KeyPressTimer->start(FFilterStartDelay);
  }
  ApplyTextFilter(false);
}

int TVTFilterableStringTree::KeyPressTimerInterval() const {
  return KeyPressTimer->isActive() ? KeyPressTimer->interval() : 0;
}

void TVTFilterableStringTree::OnKeyPressTimer() {
  // Returning without stopping the timer is deliberate in effect: QTimer repeats, so a pass that
  // falls due while the tree is hidden is tried again at the next interval.
  if (!IsSearchMode || !isVisible()) return;
  KeyPressTimer->stop();
  ApplyTextFilter(false);
}

// --- the filter run ---

void TVTFilterableStringTree::ApplyTextFilter(bool withHiddenNodes) {
  // Set before BeginUpdate and cleared after EndUpdate, because DoUpdating would otherwise switch
  // search mode off at the start and launch another filter pass at the end, without limit.
  IsProcessFiltering = true;
  BeginUpdate();
  const std::wstring active = GetTextFilter();
  const QString activeText = QString::fromStdWString(active);
  const int columns = ColumnCount();
  PVirtualNode firstMatch = nullptr;
  for (PVirtualNode node = GetFirst(); node; node = GetNext(node)) {
    if (!withHiddenNodes && !IsVisibleNode(node)) continue;
    if (active.empty()) {
      SetFiltered(node, false);
      continue;
    }
    // Each node starts out hidden and is shown again by a match in itself or below it. The walk
    // reaches a parent before its children, so a child's match can clear the parent's flag without
    // having it set again later.
    SetFiltered(node, true);
    // A tree without columns gets one round with column -1, which DoGetText reads as the first
    // text. With three columns the rounds are 0, 1 and 2.
    for (int column = columns == 0 ? -1 : 0; column < std::max(columns, 0); ++column) {
      std::wstring cellText;
      if (OnGetUserdefinedTextFilter)
        OnGetUserdefinedTextFilter(this, node, column, TVSTTextType::ttNormal, cellText);
      // A filter text supplied by the handler is searched in place of the displayed text; an empty
      // one falls back to what the cell shows.
      if (cellText.empty()) cellText = Text(node, column);
      if (!UpperCase(QString::fromStdWString(cellText)).contains(activeText)) continue;
      if (!firstMatch) firstMatch = node;
      bool allowed = true;
      if (OnNodeFilter) OnNodeFilter(this, node, allowed);
      if (!allowed) {
        // Only this node's own flag is cleared here; its parents keep theirs and are not expanded.
        SetFiltered(node, false);
        break;
      }
      allowed = true;
      // A refusal here concerns this column alone, and the loop goes on to the next one.
      if (OnTextFilter) OnTextFilter(this, node, column, allowed);
      if (allowed) {
        // Clearing the flags is not enough for a match inside a collapsed branch, so the parents
        // are expanded as well.
        SetAllParentsVisible(node, true);
        for (PVirtualNode parent = node->Parent; parent && parent != RootNode();
             parent = parent->Parent)
          SetExpanded(parent, true);
        break;
      }
      if (column == -1) break;
    }
  }
  EndUpdate();
  IsProcessFiltering = false;
  // Done after EndUpdate, when the view knows which rows are hidden; scrolling before that would
  // work with the old rows. An empty filter has no first match, so position and selection stay as
  // they are.
  if (firstMatch) {
    ScrollIntoView(firstMatch, true);
    if (!FDisableSelectFirstMatch) SelectNode(firstMatch);
  }
  if (FShowInternalEdit && FSearchEdit->isVisible() && FSearchEdit->isEnabled())
    FSearchEdit->setFocus();
  viewport()->update();
}

bool TVTFilterableStringTree::SelectNode(PVirtualNode node) {
  if (!node) {
    // Without a node, the focus returns to the first selected one, and false says that no new node
    // was selected.
    if (PVirtualNode first = GetFirstSelected()) {
      SetFocusedNode(first);
      SetSelected(first, true);
    }
    return false;
  }
  // SetSelected adds to the selection, so the old one has to be cleared first to leave a single
  // selected node.
  clearSelection();
  SetFocusedNode(node);
  SetSelected(node, true);
  return true;
}

// Starts at the node itself and climbs until it meets one that is not filtered, taking the rest of
// the way up to be clear. If A holds B and B holds C and D, a match in C clears C, B and A; a
// later match in D clears D and stops at B.
void TVTFilterableStringTree::SetAllParentsVisible(PVirtualNode node, bool value) {
  for (; node && node != RootNode() && node->Filtered; node = node->Parent)
    SetFiltered(node, !value);
}

void TVTFilterableStringTree::SetAllParentsHidden(PVirtualNode node, bool value) {
  for (; node && node != RootNode() && !node->Filtered; node = node->Parent)
    SetFiltered(node, value);
}

void TVTFilterableStringTree::SetAllChildsHidden(PVirtualNode node, bool value) {
  // Without a node the top level is meant. Only direct children are marked, not their descendants.
  if (!node) node = RootNode();
  for (auto& child : node->Children) SetFiltered(child.get(), value);
}

// --- search mode ---

QLineEdit* TVTFilterableStringTree::ActiveEdit() const {
  return FExternalSearchEdit ? FExternalSearchEdit.data() : static_cast<QLineEdit*>(FSearchEdit);
}

void TVTFilterableStringTree::StartSearchMode() {
  if (!IsSearchMode) {
    IsSearchMode = true;
    if (FShowInternalEdit && !FExternalSearchEdit) {
      // The space is reserved before the panel is placed, so the bar does not cover the last
      // nodes.
      if (FBottomSpace == 0) SetBottomSpace(FSearchPanel->height());
      UpdateSearchEditLayout();
      FSearchPanel->show();
      FSearchPanel->raise();
    }
  }
  // Runs on every call, not just on entering search mode: the cursor goes to the end so that the
  // next typed character is appended.
  if (FShowInternalEdit && !FExternalSearchEdit) {
    if (FSearchEdit->isVisible() && window()->isActiveWindow()) FSearchEdit->setFocus();
    FSearchEdit->setCursorPosition(FSearchEdit->text().size());
  } else if (FExternalSearchEdit) {
    FExternalSearchEdit->setFocus();
    FExternalSearchEdit->setCursorPosition(FExternalSearchEdit->text().size());
  }
}

void TVTFilterableStringTree::StopSearchMode() {
  // The edits are cleared with their change handler quiet: clearing must not open the bar again.
  const QString prefix = QString::number(FIdxActiveFT) + QLatin1Char('=');
  // The stored filter is emptied first, so the later ExternalEditChanged finds it unchanged in
  // SetTextFilter and neither starts the timer nor reopens the search.
  for (QString& line : FFilterTexts)
    if (line.startsWith(prefix)) line = prefix;
  if (FShowInternalEdit && !FExternalSearchEdit) {
    SetBottomSpace(0);
    {
      QSignalBlocker block(FSearchEdit);
      FSearchEdit->clear();
    }
    FSearchPanel->hide();
    setFocus();
  }
  KeyPressTimer->stop();
  IsSearchMode = false;
  if (QLineEdit* edit = ActiveEdit()) {
    QSignalBlocker block(edit);
    edit->clear();
  }
  // Called by hand because the edit was cleared with its signals blocked; this gives the edit its
  // own background back.
  if (FExternalSearchEdit) ExternalEditChanged(QString());
  ApplyTextFilter(false);
  viewport()->update();
}

void TVTFilterableStringTree::InternalEditChanged(const QString& text) {
  if (!FExternalSearchEdit) SetTextFilter(text.toStdWString());
}

void TVTFilterableStringTree::ExternalEditChanged(const QString& text) {
  QLineEdit* edit = FExternalSearchEdit;
  if (!edit) return;
  const TColor own = ColorFromQColor(edit->palette().color(QPalette::Base));
  // Tag keeps the edit's own background while a search colour is shown, and clNoColor means that
  // none is saved. On a white edit the first character saves white; at the second the background
  // is already the search colour, but Tag is taken and white survives. Emptying the edit restores
  // white and frees Tag for the next search.
  if (edit->property("Tag").toUInt() == clNoColor) edit->setProperty("Tag", own);
  TColor wanted;
  if (text.isEmpty()) {
    wanted = edit->property("Tag").toUInt();
    edit->setProperty("Tag", clNoColor);
  } else {
    wanted = FAdditionalColors->DefaultSearchEditColor();
  }
  if (wanted != own) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColorFromColor(wanted));
    palette.setColor(QPalette::Text, QColorFromColor(FAdditionalColors->SearchTextColor()));
    edit->setPalette(palette);
    edit->update();
  }
  SetTextFilter(text.toStdWString());
}

void TVTFilterableStringTree::CloseButtonClicked() {
  // The button acts as an Escape key press, so closing follows the same path as the keyboard:
  // keyPressEvent for an external edit, eventFilter for the built-in one. sendEvent returns after
  // delivery, so the event can live on the stack.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  if (FExternalSearchEdit)
    QCoreApplication::sendEvent(this, &escape);
  else
    QCoreApplication::sendEvent(FSearchEdit, &escape);
}

void TVTFilterableStringTree::SetSearchEdit(QLineEdit* edit) {
  // Otherwise the edit being replaced would go on feeding the same filter.
  if (FExternalSearchEdit) disconnect(FExternalSearchEdit, nullptr, this, nullptr);
  FExternalSearchEdit = edit;
  if (edit) {
    FShowInternalEdit = false;
    FSearchEdit->removeEventFilter(this);
    FSearchPanel->hide();
    SetBottomSpace(0);
    // Marks that no background has been saved yet, which ExternalEditChanged relies on for the
    // first character.
    edit->setProperty("Tag", clNoColor);
    connect(edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { ExternalEditChanged(text); });
  } else {
    FShowInternalEdit = true;
    SetupInternalBar();
  }
}

void TVTFilterableStringTree::SetIsInternalEditVisible(bool value) {
  FShowInternalEdit = value;
  if (value)
    SetupInternalBar();
  else
    FSearchPanel->hide();
}

void TVTFilterableStringTree::SetAdditionalColor(const TVTAdditionalColors& colors) {
  FAdditionalColors->Assign(colors);
}

// --- keys ---

void TVTFilterableStringTree::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool control = mods & Qt::ControlModifier;
  const int key = event->key();
  const QString text = event->text();
  // Only printable text starts a search: control characters lie below 32, and 0x7F is the text of
  // the Delete key. Keys pressed with Control are left to the shortcuts below.
  if (!control && key != Qt::Key_Escape && !text.isEmpty() && text[0].unicode() >= 32 &&
      text[0] != QChar(0x7F)) {
    if (QLineEdit* edit = ActiveEdit()) {
      // The edit takes the focus with the typed text, which the next key goes on from (its
      // change handler may open the search and focus the edit already).
      FTypingIntoEdit = true;
      edit->setText(edit->text() + text);
      StartSearchMode();
      FTypingIntoEdit = false;
    }
    event->accept();
    return;
  }
  if (key == Qt::Key_Backspace) {
    if (QLineEdit* edit = ActiveEdit()) {
      QString current = edit->text();
      // Chopping an empty text leaves it empty, and no change is signalled then.
      current.chop(1);
      edit->setText(current);
    }
    event->accept();
    return;
  }
  // Outside search mode Escape falls through to QTreeView.
  if (key == Qt::Key_Escape && IsSearchMode) {
    StopSearchMode();
    event->accept();
    return;
  }
  if (control && key == Qt::Key_Space) {
    if (PVirtualNode focused = FocusedNode()) SetSelected(focused, !IsSelected(focused));
    event->accept();
    return;
  }
  if (control && (key == Qt::Key_Up || key == Qt::Key_Down)) {
    PVirtualNode focused = FocusedNode();
    PVirtualNode target = key == Qt::Key_Up ? GetPreviousVisible(focused) : GetNextVisible(focused);
    // At either end there is no neighbour, so Up settles on the first shown node and Down on the
    // last; the focus does not wrap round. The selection stays untouched, as SetFocusedNode moves
    // the focus alone.
    if (!target) target = key == Qt::Key_Up ? GetFirstVisible() : GetLastVisible();
    if (target) SetFocusedNode(target);
    event->accept();
    return;
  }
  if (control && (mods & Qt::AltModifier) && key == Qt::Key_F) {
    StartSearchMode();
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

bool TVTFilterableStringTree::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FSearchEdit && !FExternalSearchEdit) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      switch (key->key()) {
        case Qt::Key_Escape:
          StopSearchMode();
          return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
          // Hands the keyboard back to the tree and leaves the filter in force; Escape above is
          // the key that ends the search.
          setFocus();
          return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
          // The tree gets a copy from the event loop, so its nodes can be walked while the edit
          // keeps the focus. The modifiers go along, which keeps the Control combinations working.
          QCoreApplication::postEvent(
              this, new QKeyEvent(QEvent::KeyPress, key->key(), key->modifiers()));
          return true;
        default:
          break;
      }
    } else if (event->type() == QEvent::FocusIn && !FTypingIntoEdit) {
      // The filter runs before the edit handles the event itself, so selecting waits for the event
      // loop. Text typed from the tree is exempt, because the next character would replace a
      // selected text.
      QTimer::singleShot(0, FSearchEdit, [edit = FSearchEdit] { edit->selectAll(); });
    }
  }
  return QTreeView::eventFilter(watched, event);
}

// --- layout and painting ---

void TVTFilterableStringTree::SetBottomSpace(int value) {
  if (FBottomSpace == value) return;
  FBottomSpace = value;
  setViewportMargins(0, 0, 0, value);
}

void TVTFilterableStringTree::UpdateSearchEditLayout() {
  if (!FShowInternalEdit || FExternalSearchEdit) return;
  // The bar lies over the tree's bottom edge, in the space kept below the nodes; as a child of
  // the tree it goes with it.
  const int border = frameWidth();
  const int left = border;
  // With a height of 300, a border of 1 and a panel of 22, top is 277: the panel covers 277 to 298
  // and leaves the border at 299 visible.
  const int top = height() - border - FSearchPanel->height();
  FSearchPanel->setGeometry(left, top, width() - 2 * border, FSearchPanel->height());
  FSearchLabel->adjustSize();
}

void TVTFilterableStringTree::resizeEvent(QResizeEvent* event) {
  FSearchPanel->hide();
  QTreeView::resizeEvent(event);
  UpdateSearchEditLayout();
  if (IsSearchMode && FShowInternalEdit && !FExternalSearchEdit) {
    FSearchPanel->show();
    FSearchPanel->raise();
    // Hiding the panel above took the focus away from the edit, so it is given back along with the
    // cursor position.
    FSearchEdit->setFocus();
    FSearchEdit->setCursorPosition(FSearchEdit->text().size());
  }
  viewport()->update();
}

void TVTFilterableStringTree::paintEvent(QPaintEvent* event) {
  bool allowed = true;
  if (OnPaintAllowed) OnPaintAllowed(this, allowed);
  if (!allowed) return;
  QTreeView::paintEvent(event);
  FClientRect = viewport()->rect();
}

QColor TVTFilterableStringTree::CellTextColor(PVirtualNode node, int column) const {
  // With full-row selection every column counts as focused; otherwise only the current cell's
  // column does.
  const bool focusedCell = FFullRowSelect || column == FocusedColumn();
  if (IsSelected(node) && hasFocus() && focusedCell)
    return QColorFromColor(FAdditionalColors->FocusedSelectionTextColor());
  return QColorFromColor(FAdditionalColors->UnFocusedSelectionTextColor());
}

bool TVTFilterableStringTree::event(QEvent* event) {
  if (event->type() == FreeControlEvent) {
    delete static_cast<TFreeControlEvent*>(event)->Control.data();
    return true;
  }
  return QTreeView::event(event);
}

// The widget is deleted once control is back in the event loop, when its handlers have returned.
// If the tree is destroyed earlier, Qt drops the event, and a widget placed in the tree's viewport
// goes with the tree.
void PostFreeControl(TVTFilterableStringTree* tree, QWidget* control) {
  QCoreApplication::postEvent(
      tree, new TFreeControlEvent(TVTFilterableStringTree::FreeControlEvent, control));
}

// --- the tree ---

PVirtualNode TVTFilterableStringTree::AddChild(PVirtualNode parent, std::vector<std::wstring> texts) {
  return FModel->AddChild(parent, std::move(texts));
}

void TVTFilterableStringTree::DeleteChildren(PVirtualNode node) {
  // The edit is given up while its node still exists, since cancelling reports that node to the
  // handler. This applies to an edit anywhere in the tree.
  if (FEditLink) CancelEditNode();
  FModel->DeleteChildren(node);
}

void TVTFilterableStringTree::SetChildCount(PVirtualNode node, int count) {
  if (FEditLink && FEditNode && FEditNode->Index >= count) CancelEditNode();
  FModel->SetChildCount(node, count);
}

void TVTFilterableStringTree::Clear() {
  if (FEditLink) CancelEditNode();
  FModel->Clear();
}

void TVTFilterableStringTree::SetColumns(const QStringList& titles) {
  FModel->SetColumns(titles);
  header()->setVisible(!titles.isEmpty());
}

void TVTFilterableStringTree::SetColumnTitle(int column, const QString& title) {
  FModel->SetColumnTitle(column, title);
}

PVirtualNode TVTFilterableStringTree::GetFirst() const {
  PVirtualNode root = RootNode();
  if (root->Children.empty()) return nullptr;
  PVirtualNode first = root->Children.front().get();
  const_cast<TVTFilterableStringTree*>(this)->InitNode(first);
  return first;
}

PVirtualNode TVTFilterableStringTree::GetNext(PVirtualNode node) const {
  if (!node) return nullptr;
  auto* self = const_cast<TVTFilterableStringTree*>(this);
  // The handler may add children at this point, so the node is initialised before they are looked
  // at. A complete walk therefore fills in the entire lazy tree.
  self->InitNode(node);
  PVirtualNode next = nullptr;
  if (!node->Children.empty()) {
    next = node->Children.front().get();
  } else {
    // Without children, the walk climbs to the nearest ancestor, or the node itself, that has a
    // next sibling. For A with A1 and A2, followed by B, the order is A, A1, A2, B and then null.
    // Hidden and collapsed nodes are included, and Index must match the position in the parent's
    // list.
    for (PVirtualNode up = node; up && up != RootNode(); up = up->Parent) {
      if (up->Index + 1 < static_cast<int>(up->Parent->Children.size())) {
        next = up->Parent->Children[up->Index + 1].get();
        break;
      }
    }
  }
  if (next) self->InitNode(next);
  return next;
}

bool TVTFilterableStringTree::IsEffectivelyVisible(PVirtualNode node) const {
  // Looks at the flags of the node and its parents, not at whether they are expanded. The root
  // itself counts as visible; null does not.
  for (; node && node != RootNode(); node = node->Parent)
    if (node->Filtered || !node->Visible) return false;
  return node != nullptr;
}

PVirtualNode TVTFilterableStringTree::GetNextVisible(PVirtualNode node) const {
  // The view answers this, so collapsed branches and rows it was told to hide are skipped, unlike
  // in GetNext.
  const QModelIndex next = indexBelow(IndexOf(node));
  return next.isValid() ? NodeFromIndex(next) : nullptr;
}

PVirtualNode TVTFilterableStringTree::GetPreviousVisible(PVirtualNode node) const {
  const QModelIndex previous = indexAbove(IndexOf(node));
  return previous.isValid() ? NodeFromIndex(previous) : nullptr;
}

PVirtualNode TVTFilterableStringTree::GetFirstVisible() const {
  for (auto& child : RootNode()->Children)
    if (IsEffectivelyVisible(child.get())) return child.get();
  return nullptr;
}

PVirtualNode TVTFilterableStringTree::GetLastVisible() const {
  PVirtualNode last = GetFirstVisible();
  for (PVirtualNode next = last; next; next = GetNextVisible(next)) last = next;
  return last;
}

void TVTFilterableStringTree::SetVisibleNode(PVirtualNode node, bool value) {
  if (!node || node->Visible == value) return;
  node->Visible = value;
  ApplyRowHidden(node);
}

// Filtered and Visible are independent, and either one hides the row. Clearing the filter
// therefore does not bring back a node that was hidden through SetVisibleNode.
void TVTFilterableStringTree::SetFiltered(PVirtualNode node, bool value) {
  if (!node || node == RootNode() || node->Filtered == value) return;
  node->Filtered = value;
  ApplyRowHidden(node);
}

// The view is told a row's state only while the row's parent is shown: under a hidden row
// nothing is drawn, and a filter that hides most groups then leaves their children alone (the
// view keeps one entry per hidden row, whose cost grows with their number).
void TVTFilterableStringTree::ApplyRowHidden(PVirtualNode node) {
  if (FUpdateCount > 0) return;  // the end of the update applies every flag at once
  for (PVirtualNode parent = node->Parent; parent && parent != RootNode(); parent = parent->Parent)
    if (parent->RowHidden) return;
  // While the row was hidden, changes below it were not passed on. When it appears again, its
  // subtree has to catch up.
  const bool wasHidden = node->RowHidden;
  if (TellRowHidden(node) && wasHidden) SyncHiddenRows(node);
}

bool TVTFilterableStringTree::TellRowHidden(PVirtualNode node) {
  const bool hidden = node->Filtered || !node->Visible;
  // RowHidden repeats what the view was last told, so the view is called only on a real change.
  // The return value says whether the row is shown, which decides if the callers go on to its
  // children.
  if (node->RowHidden != hidden) {
    node->RowHidden = hidden;
    setRowHidden(node->Index, IndexOf(node->Parent), hidden);
  }
  return !hidden;
}

void TVTFilterableStringTree::SyncHiddenRows(PVirtualNode from) {
  // An explicit stack takes the place of recursion, so deep trees do not use up the call stack.
  // Branches under a hidden row are not entered; they are brought up to date when that row is
  // shown.
  std::vector<PVirtualNode> pending{from ? from : RootNode()};
  while (!pending.empty()) {
    PVirtualNode node = pending.back();
    pending.pop_back();
    for (auto& child : node->Children)
      if (TellRowHidden(child.get()) && !child->Children.empty()) pending.push_back(child.get());
  }
}

bool TVTFilterableStringTree::IsExpanded(PVirtualNode node) const {
  return node && node != RootNode() && isExpanded(IndexOf(node));
}

void TVTFilterableStringTree::SetExpanded(PVirtualNode node, bool value) {
  if (!node || node == RootNode()) return;
  // Children are filled in before the view expands the row, so that it has something to open.
  if (value) InitNode(node);
  if (isExpanded(IndexOf(node)) == value) return;
  if (value)
    expand(IndexOf(node));
  else
    collapse(IndexOf(node));
}

void TVTFilterableStringTree::FullExpand() {
  BeginUpdate();
  // The walk initialises each node before it is tested, so this also creates all lazily added
  // children.
  for (PVirtualNode node = GetFirst(); node; node = GetNext(node))
    if (!node->Children.empty()) SetExpanded(node, true);
  EndUpdate();
}

void TVTFilterableStringTree::ScrollIntoView(PVirtualNode node, bool center) {
  if (node && node != RootNode()) scrollTo(IndexOf(node), center ? PositionAtCenter : EnsureVisible);
}

void TVTFilterableStringTree::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // The view would expand the node's parents to reach it: expanding is the filter's and the
  // user's business, so a node under a collapsed or hidden parent is left where it is.
  PVirtualNode node = NodeFromIndex(index);
  // An effectively visible node has a parent chain that ends at the root, which is what lets the
  // loop below run without testing for null.
  if (!index.isValid() || !IsEffectivelyVisible(node)) return;
  for (PVirtualNode parent = node->Parent; parent != RootNode(); parent = parent->Parent)
    if (!IsExpanded(parent)) return;
  QTreeView::scrollTo(index, hint);
}

PVirtualNode TVTFilterableStringTree::FocusedNode() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? NodeFromIndex(current) : nullptr;
}

void TVTFilterableStringTree::SetFocusedNode(PVirtualNode node) {
  if (!node || node == RootNode()) {
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    return;
  }
  // NoUpdate moves the focus and leaves the selection alone, and the current column is kept. The
  // move can end a running edit through currentChanged.
  selectionModel()->setCurrentIndex(IndexOf(node, std::max(0, FocusedColumn())),
                                    QItemSelectionModel::NoUpdate);
}

int TVTFilterableStringTree::FocusedColumn() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.column() : 0;
}

PVirtualNode TVTFilterableStringTree::TopNode() const {
  const QModelIndex top = indexAt(QPoint(1, 1));
  return top.isValid() ? NodeFromIndex(top) : nullptr;
}

void TVTFilterableStringTree::SetTopNode(PVirtualNode node) {
  if (node && node != RootNode()) scrollTo(IndexOf(node), PositionAtTop);
}

bool TVTFilterableStringTree::IsSelected(PVirtualNode node) const {
  return node && node != RootNode() && selectionModel()->isSelected(IndexOf(node));
}

void TVTFilterableStringTree::SetSelected(PVirtualNode node, bool value) {
  if (!node || node == RootNode()) return;
  selectionModel()->select(IndexOf(node), (value ? QItemSelectionModel::Select
                                                 : QItemSelectionModel::Deselect) |
                                              QItemSelectionModel::Rows);
}

PVirtualNode TVTFilterableStringTree::GetFirstSelected() const {
  for (PVirtualNode node = GetFirst(); node; node = GetNext(node))
    if (IsSelected(node)) return node;
  return nullptr;
}

std::wstring TVTFilterableStringTree::Text(PVirtualNode node, int column) const {
  return node && node != RootNode() ? DoGetText(node, column, TVSTTextType::ttNormal)
                                    : std::wstring();
}

void TVTFilterableStringTree::SetText(PVirtualNode node, int column, const std::wstring& text) {
  if (!node || node == RootNode()) return;
  DoNewText(node, column, text);
  FModel->NodeChanged(node);
}

void TVTFilterableStringTree::InvalidateNode(PVirtualNode node) { FModel->NodeChanged(node); }

void TVTFilterableStringTree::BeginUpdate() {
  // Brackets can be nested; only the outermost pair reaches the view and DoUpdating.
  if (FUpdateCount++ == 0) {
    setUpdatesEnabled(false);
    DoUpdating(usBegin);
  }
}

void TVTFilterableStringTree::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) {
    // The row states are settled before painting is allowed again, so no intermediate state is
    // drawn. DoUpdating comes last because it may filter, which opens a bracket of its own.
    SyncHiddenRows(nullptr);
    setUpdatesEnabled(true);
    DoUpdating(usEnd);
  }
}

void TVTFilterableStringTree::SetHeaderVisible(bool value) { header()->setVisible(value); }
bool TVTFilterableStringTree::HeaderVisible() const { return !header()->isHidden(); }
int TVTFilterableStringTree::HeaderHeight() const { return header()->height(); }

QRect TVTFilterableStringTree::CellRect(PVirtualNode node, int column) const {
  return visualRect(IndexOf(node, std::max(0, column)));
}

PVirtualNode TVTFilterableStringTree::NodeFromIndex(const QModelIndex& index) const {
  return FModel->NodeFromIndex(index);
}

QModelIndex TVTFilterableStringTree::IndexOf(PVirtualNode node, int column) const {
  return FModel->IndexOf(node, std::max(0, column));
}

// --- hooks ---

std::wstring TVTFilterableStringTree::DoGetText(PVirtualNode node, int column,
                                                TVSTTextType textType) const {
  std::wstring text;
  // Column -1 reads the first text, and a column without a stored text starts out empty. OnGetText
  // receives that value and can replace it.
  const std::size_t slot = column < 0 ? 0 : static_cast<std::size_t>(column);
  if (slot < node->Texts.size()) text = node->Texts[slot];
  if (OnGetText) OnGetText(const_cast<TVTFilterableStringTree*>(this), node, column, textType, text);
  return text;
}

void TVTFilterableStringTree::DoNewText(PVirtualNode node, int column, const std::wstring& text) {
  // A handler takes over storing completely; the node's own texts are then not changed.
  if (OnNewText) {
    OnNewText(this, node, column, text);
    return;
  }
  const std::size_t slot = column < 0 ? 0 : static_cast<std::size_t>(column);
  // Missing columns in between become empty: with one stored text, writing column 2 grows the list
  // to three.
  if (node->Texts.size() <= slot) node->Texts.resize(slot + 1);
  node->Texts[slot] = text;
}

void TVTFilterableStringTree::DoInitNode(PVirtualNode node) {
  if (OnInitChildren) OnInitChildren(this, node);
}

void TVTFilterableStringTree::DoFreeNode(PVirtualNode node) {
  if (OnFreeNode) OnFreeNode(this, node);
}

QVariant TVTFilterableStringTree::DoGetNodeData(PVirtualNode node, int column, int role) const {
  QVariant data;
  if (OnGetNodeData) OnGetNodeData(const_cast<TVTFilterableStringTree*>(this), node, column, role, data);
  return data;
}
bool TVTFilterableStringTree::DoCanEdit(PVirtualNode, int) const { return true; }
void TVTFilterableStringTree::DoExpandedChanged(PVirtualNode, bool) {}

void TVTFilterableStringTree::DoUpdating(TVTUpdateState state) {
  if (IsProcessFiltering) return;
  if (state == usBegin) {
    // With search mode off, a pending timer does not filter nodes that are still being changed.
    // When the update ends, a filter that is still set opens the search again and is applied to
    // the new content.
    IsSearchMode = false;
  } else if (state == usEnd && !GetTextFilter().empty()) {
    StartSearchMode();
    ApplyTextFilter(false);
    if (!IsSearchMode) KeyPressTimer->start(FFilterStartDelay);
  }
}

std::wstring TVTFilterableStringTree::NodeText(PVirtualNode node, int column) const {
  return Text(node, column);
}

QVariant TVTFilterableStringTree::NodeData(PVirtualNode node, int column, int role) const {
  return DoGetNodeData(node, column, role);
}

void TVTFilterableStringTree::InitNode(PVirtualNode node) {
  if (!node || node->Initialized) return;
  // Marked before the handler runs, so a handler that walks the tree does not initialise the same
  // node again.
  node->Initialized = true;
  DoInitNode(node);
}

void TVTFilterableStringTree::NodeChecked(PVirtualNode node) {
  if (OnChecked) OnChecked(this, node);
}

void TVTFilterableStringTree::SetCheckType(PVirtualNode node, int type) {
  if (!node || node == RootNode() || node->CheckType == type) return;
  node->CheckType = type;
  FModel->NodeChanged(node);
}

void TVTFilterableStringTree::SetCheckState(PVirtualNode node, Qt::CheckState state) {
  if (!node || node == RootNode() || node->CheckState == state) return;
  node->CheckState = state;
  FModel->NodeChanged(node);
}

void TVTFilterableStringTree::FreeNodeData(PVirtualNode node) {
  // Forgets the edited node as it goes away, so the pointer is not left dangling for a later end
  // of the edit.
  if (node == FEditNode) FEditNode = nullptr;
  DoFreeNode(node);
}

// --- editing ---

bool TVTFilterableStringTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (trigger == NoEditTriggers || !(editTriggers() & trigger) || !index.isValid())
    return QTreeView::edit(index, trigger, event);
  // A tree without columns reports -1, as the filter does, and not the view's column 0.
  const int column = ColumnCount() == 0 ? -1 : index.column();
  return EditNode(NodeFromIndex(index), column);
}

bool TVTFilterableStringTree::EditNode(PVirtualNode node, int column) {
  if (!node || node == RootNode()) return false;
  // A running edit must finish first. If its link refuses, for example because it is already
  // stopping, the new edit does not begin.
  if (FEditLink && !EndEditNode()) return false;
  bool allowed = DoCanEdit(node, column);
  if (OnEditing) OnEditing(this, node, column, allowed);
  if (!allowed) return false;
  IVTEditLinkPtr link;
  if (OnCreateEditor) OnCreateEditor(this, node, column, link);
  if (!link || !link->PrepareEdit(this, node, column)) {
    // Whoever allowed the edit hears that none takes place.
    if (OnEditCancelled) OnEditCancelled(this, node, column);
    return false;
  }
  // Stored before the link begins, so that an end or cancel raised by showing the editor or moving
  // the focus finds it.
  FEditLink = link;
  FEditNode = node;
  FEditColumn = column;
  // Scrolling comes before CellRect, because the rectangle is given in viewport coordinates and
  // would be out of date afterwards.
  ScrollIntoView(node, false);
  link->SetBounds(CellRect(node, column));
  return link->BeginEdit();
}

bool TVTFilterableStringTree::EndEditNode() {
  if (!FEditLink) return false;
  IVTEditLinkPtr link = FEditLink;
  PVirtualNode node = FEditNode;
  const int column = FEditColumn;
  if (!link->EndEdit()) return false;
  // Handlers called during EndEdit may have cancelled this edit or begun another, so the link is
  // cleared only if it is still the same one.
  if (FEditLink == link) FEditLink.reset();
  ReleaseLinkLater(std::move(link));
  if (OnEdited) OnEdited(this, node, column);
  return true;
}

bool TVTFilterableStringTree::CancelEditNode() {
  if (!FEditLink) return false;
  // The link cancels on the tree in turn: the link is let go first so that call finds nothing.
  IVTEditLinkPtr link = std::move(FEditLink);
  PVirtualNode node = FEditNode;
  const int column = FEditColumn;
  link->CancelEdit();
  setFocus();
  ReleaseLinkLater(std::move(link));
  if (OnEditCancelled) OnEditCancelled(this, node, column);
  return true;
}

// The timer's function owns the link until it fires. If the tree is destroyed first, Qt discards
// the function and the link with it.
void TVTFilterableStringTree::ReleaseLinkLater(IVTEditLinkPtr link) {
  // The end or cancel may come from the editor's own key handler: the link goes once that
  // handler has returned.
  QTimer::singleShot(0, this, [link = std::move(link)]() mutable { link.reset(); });
}

// Runs for every change of the current cell. A move to another column of the same node leaves the
// edit open.
void TVTFilterableStringTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  // Moving to another node ends the edit of the one left.
  if (FEditLink && NodeFromIndex(current) != FEditNode) EndEditNode();
  viewport()->update();
}

}  // namespace VTControls
