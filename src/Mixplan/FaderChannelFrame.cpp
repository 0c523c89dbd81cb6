/*
 * Rebuilds the fader channel list page into a list on the left and an editor area on the right,
 * and drives both from the channel controller. Arrange moves the page's existing widgets into the
 * new panels, then BuildPopup replaces the menu's entries with ones that pass their clicks on to
 * the binder's records. Afterwards the controller calls back: a change of edit mode switches the
 * editors and the frame caption, and a picked property renames the last column.
 */
#include "Mixplan/FaderChannelFrame.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/QRBEditorContainer.h"
#include "QRBMPLogic/Ctrlfaderchs.h"

namespace Mixplan {

namespace {

constexpr int kFaderChannelPanelRightWidth = 417;

struct TFaderChannelColumn {
  const char* caption;
  int width;
};
constexpr TFaderChannelColumn kFaderChannelColumns[] = {{"#", 40}, {"Channel", 100}, {"Source", 130}, {"Info", 100}};

struct TFaderChannelItem {
  const char* name;
  const char* caption;
  std::uint32_t action;  // 0: a separator
};
// The action numbers are looked up in the page's binder; a null name, not the number 0, is what
// BuildPopup tests for a separator.
constexpr TFaderChannelItem kFaderChannelItems[] = {
    {"mnuAdd", "Add", 1},       {"mnuInsert", "Insert", 2},  {nullptr, nullptr, 0},
    {"mnuRemove", "Remove", 7}, {nullptr, nullptr, 0},       {"mnuSortAsc", "Asc", 56},
    {"mnuSortDesc", "Desc", 57}, {nullptr, nullptr, 0},      {"mnuCut", "cut", 5},
    {"mnuCopy", "copy", 3},     {"mnuPaste", "paste", 4},
};

struct TFaderChannelButton {
  const char* name;
  std::uint32_t action;
};
constexpr TFaderChannelButton kFaderChannelButtons[] = {{"btnAdd", 1}, {"btnInsert", 2}, {"btnRemove", 7}};

}  // namespace

TFaderChannelFrm::TFaderChannelFrm(QWidget* owner) : TListPagesFrm(owner, L"TFaderChannelFrm") {
  setObjectName(QStringLiteral("FaderChannelFrm"));
  page_ = PageOfKind(Qrbobjedit::kCtrlTypeFaderChs);
  channels_ = page_ ? dynamic_cast<Qrbobjedit::TEditControllerFaderChs*>(page_->controller) : nullptr;
  // Without the page, its controller or its tree nothing is rearranged, and popup_ and panelRight_
  // stay null, as the later methods allow for.
  if (!channels_ || !page_->tree) return;
  // The frame's font on the list and its header.
  page_->tree->setFont(font());
  page_->tree->header()->setFont(font());
  Arrange();
  BuildPopup();
  channels_->OnEditModeChanged = [this](Qrbobjedit::TQRBEditControllerBase*) { EditModeChanged(); };
  channels_->OnPickedProperty = [this](const std::wstring& text) { ColumnModeText(text); };
}

// The two callbacks capture this and must not fire once the frame is gone.
TFaderChannelFrm::~TFaderChannelFrm() {
  if (channels_) {
    channels_->OnEditModeChanged = nullptr;
    channels_->OnPickedProperty = nullptr;
  }
}

void TFaderChannelFrm::Arrange() {
  TPage& page = *page_;
  VTControls::TVTFilterableStringTree* tree = page.tree;
  tree->setObjectName(QStringLiteral("ChList"));
  for (int column = 0; column < 4; ++column) {
    tree->SetColumnTitle(column, QString::fromLatin1(kFaderChannelColumns[column].caption));
    tree->header()->resizeSection(column, kFaderChannelColumns[column].width);
  }

  // "Add", "Insert", "Remove" below the list, in a panel of their own.
  auto* pageLayout = qobject_cast<QVBoxLayout*>(page.widget->layout());
  auto* panel5 = new QWidget(page.widget);
  panel5->setObjectName(QStringLiteral("Panel5"));
  auto* buttons = new QHBoxLayout(panel5);
  buttons->setContentsMargins(0, 0, 0, 0);
  // The buttons are not looked up by action number: each is recognised by its text equalling that
  // of a binder action. One that matches nothing keeps its name but still moves into the panel.
  for (QPushButton* button : page.buttons) {
    for (const TFaderChannelButton& named : kFaderChannelButtons)
      if (page.binder && page.binder->ActionOf(named.action) &&
          button->text() == page.binder->ActionOf(named.action)->text())
        button->setObjectName(QString::fromLatin1(named.name));
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  if (pageLayout) pageLayout->addWidget(panel5);

  // The list in "Defined Channels" on the left, the editor area on the right.
  auto* panel1 = new QWidget(this);
  panel1->setObjectName(QStringLiteral("Panel1"));
  auto* panel1Layout = new QVBoxLayout(panel1);
  panel1Layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter1 = new QSplitter(Qt::Horizontal, panel1);
  splitter1->setObjectName(QStringLiteral("Splitter1"));
  panel1Layout->addWidget(splitter1);
  auto* panel3 = new QWidget(splitter1);
  panel3->setObjectName(QStringLiteral("Panel3"));
  auto* panel3Layout = new QVBoxLayout(panel3);
  panel3Layout->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox(QStringLiteral("Defined Channels"), panel3);
  group->setObjectName(QStringLiteral("GroupBox1"));
  panel3Layout->addWidget(group);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->setContentsMargins(4, 4, 4, 4);

  QWidget* old = page.widget;
  if (QTabWidget* tabs = Tabs()) {
    // Index and caption are read before removeTab makes them unavailable, and the new panel takes
    // the same place. A page not found among the tabs gives a new first tab named Fader Channels.
    const int at = tabs->indexOf(old);
    const QString caption = at >= 0 ? tabs->tabText(at) : QStringLiteral("Fader Channels");
    if (at >= 0) tabs->removeTab(at);
    tabs->insertTab(at >= 0 ? at : 0, panel1, caption);
    tabs->setCurrentIndex(at >= 0 ? at : 0);
  } else if (QLayout* box = layout()) {
    delete box->replaceWidget(old, panel1);
  }
  groupLayout->addWidget(old);
  // Taking a page out of a tab widget can leave it hidden, so it is shown again inside the group.
  old->show();
  splitter1->addWidget(panel3);

  panelRight_ = new QWidget(splitter1);
  panelRight_->setObjectName(QStringLiteral("PanelRight"));
  panelRight_->setMinimumWidth(kFaderChannelPanelRightWidth);
  auto* rightLayout = new QVBoxLayout(panelRight_);
  rightLayout->setContentsMargins(3, 3, 3, 3);
  splitter1->addWidget(panelRight_);
  // Extra width goes to the list; the editor area keeps its size.
  splitter1->setStretchFactor(0, 1);
  splitter1->setStretchFactor(1, 0);
  if (page.editors) {
    page.editors->SetGUIDefName(L"GENERIC_GUI_FRAME");
    if (QScrollArea* host = page.editors->GetHostFrame()) {
      host->setParent(panelRight_);
      rightLayout->addWidget(host);
    }
  }
}

void TFaderChannelFrm::BuildPopup() {
  QMenu* popup = page_->popup;
  Qrb_ctrls::TECActionBinder* binder = page_->binder.get();
  if (!popup || !binder) return;
  popup_ = popup;
  popup_->setObjectName(QStringLiteral("PopupMenu1"));
  popup_->clear();
  for (const TFaderChannelItem& entry : kFaderChannelItems) {
    if (!entry.name) {
      popup_->addSeparator();
      continue;
    }
    QAction* record = binder->ActionOf(entry.action);
    QAction* item = popup_->addAction(QString::fromLatin1(entry.caption));
    item->setObjectName(QString::fromLatin1(entry.name));
    // An action the binder lacks still gets its entry, greyed out, so the menu keeps its shape.
    if (!record) {
      item->setEnabled(false);
      continue;
    }
    // The item keeps its own text; it is enabled as its record is.
    item->setShortcut(record->shortcut());
    // With this context the key acts only through a focused widget holding the item, so it is
    // displayed here without competing with the record's own shortcut.
    item->setShortcutContext(Qt::WidgetShortcut);
    item->setEnabled(record->isEnabled());
    // Item and record are sender and context of these two connections in turn, so both connections
    // end when either object is deleted.
    connect(record, &QAction::changed, item, [item, record] { item->setEnabled(record->isEnabled()); });
    connect(item, &QAction::triggered, record, [record] { record->trigger(); });
  }
}

void TFaderChannelFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  // After the frame's styling, which gives every splitter pane the least width.
  if (panelRight_) panelRight_->setMinimumWidth(kFaderChannelPanelRightWidth);
}

// Gives null for an unknown name and also when BuildPopup found no popup or binder.
QAction* TFaderChannelFrm::MenuItem(const QString& name) const {
  if (!popup_) return nullptr;
  for (QAction* item : popup_->actions())
    if (item->objectName() == name) return item;
  return nullptr;
}

void TFaderChannelFrm::EditModeChanged() {
  if (!channels_ || !page_) return;
  // The editors are active in cmEdit alone, and the caption is renewed as well, since
  // GetFrameCaption depends on the same mode.
  if (page_->editors) page_->editors->SetActive(channels_->GetEditMode() == Qrbobjedit::cmEdit);
  SetFrameCaption(GetFrameCaption());
}

std::wstring TFaderChannelFrm::GetFrameCaption() {
  if (!channels_ || !page_ || !page_->editors) return TListPagesFrm::GetFrameCaption();
  // Another tab shown: that page's caption.
  if (QTabWidget* tabs = Tabs(); tabs && tabs->currentIndex() > 0) return TListPagesFrm::GetFrameCaption();
  // In a different mode, or without a context, the caption is empty and not the base class's.
  if (channels_->GetEditMode() == Qrbobjedit::cmEdit && channels_->GetContext()) return channels_->GetCaption();
  return std::wstring();
}

// Column 3 starts as Info and takes the text the controller hands over for the picked property.
void TFaderChannelFrm::ColumnModeText(const std::wstring& text) {
  if (page_ && page_->tree) page_->tree->SetColumnTitle(3, QString::fromStdWString(text));
}

void RegisterFaderChannelFrame() {
  RegisterFrameClass(L"TFaderChannelFrm", [](QWidget* owner) -> TBaseFrame* { return new TFaderChannelFrm(owner); });
}

}  // namespace Mixplan
