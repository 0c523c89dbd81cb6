/*
 * Splits the pot controls' list page into two group boxes side by side, the list on the left and
 * the editors of the selected control on the right. The base class has built the page, its tree,
 * popup and action binder by the time the constructor runs; Arrange then only moves and renames
 * those widgets. InitFrame later points the list at the application's current object.
 * RegisterPotControlFrame makes the frame available under its class name.
 */
#include "Mixplan/PotControlFrame.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "QRBMPLogic/CtrlPots.h"

namespace Mixplan {

TPotControlFrm::TPotControlFrm(QWidget* owner) : TListPagesFrm(owner, L"TPotControlFrm") {
  setObjectName(QStringLiteral("PotControlFrm"));
  TPage* page = PageOfKind(Qrbobjedit::kCtrlTypePotCtrl);
  controls_ = page ? page->controller : nullptr;
  // Without a page of this kind the frame keeps the base layout, and Controller() returns null.
  if (!controls_) return;
  Arrange();
}

TPotControlFrm::~TPotControlFrm() = default;

void TPotControlFrm::Arrange() {
  TPage& page = *PageOfKind(Qrbobjedit::kCtrlTypePotCtrl);
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  // Checked before any widget is created, so a page that is not in the vertical layout stays where
  // it is.
  if (!box || box->indexOf(page.widget) < 0) return;
  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(QStringLiteral("PotControlSides"));
  // replaceWidget hands back the old layout item, which the caller owns; deleting it leaves
  // page.widget itself alive for the list group below.
  delete box->replaceWidget(page.widget, sides);

  auto* list = new QGroupBox(QStringLiteral("Potentiometer Controls"), sides);
  list->setObjectName(QStringLiteral("GroupBoxPCList"));
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(4, 4, 4, 4);
  listLayout->addWidget(page.widget);
  page.tree->setObjectName(QStringLiteral("VSTPCs"));
  page.tree->header()->setFont(font());
  page.popup->setObjectName(QStringLiteral("LVListPopup"));
  struct {
    std::uint32_t action;
    const char* name;
    const char* caption;
  } items[] = {{1, "mnuAdd", "Add"}, {7, "mnuRemove", "Remove"}, {5, "CUT1", "CUT"},
               {3, "COPY1", "COPY"}, {4, "PASTE1", "PASTE"}};
  // An action that the binder does not know is skipped, so a page without a binder gets no renamed
  // entries.
  for (const auto& item : items)
    if (QAction* action = page.binder ? page.binder->ActionOf(item.action) : nullptr) {
      action->setObjectName(QString::fromLatin1(item.name));
      action->setText(QString::fromLatin1(item.caption));
      if (item.action == 7) action->setShortcut(QKeySequence(Qt::Key_Delete));
    }

  auto* detail = new QGroupBox(QStringLiteral("Edit Control Definition"), sides);
  detail->setObjectName(QStringLiteral("GroupBoxPCDetail"));
  auto* detailLayout = new QVBoxLayout(detail);
  detailLayout->setContentsMargins(4, 4, 4, 4);
  auto* panel = new QWidget(detail);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  detailLayout->addWidget(panel);
  // The editors were built inside the page widget; adding them here reparents them, which takes
  // them out from under the list.
  if (auto* editors = page.widget->findChild<QScrollArea*>(QStringLiteral("EditorsPotControls")))
    panelLayout->addWidget(editors);
  sides->addWidget(list);
  sides->addWidget(detail);
  // Extra width is shared 2 to 3: of 500 spare pixels the list gets 200 and the definition 300.
  sides->setStretchFactor(0, 2);
  sides->setStretchFactor(1, 3);
}

void TPotControlFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  // The list of the object current now: the frame may have been made for another device.
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Bo_ns::IBlockObject* current = app ? app->GetCurrentObject(1) : nullptr;
  // An object without a pot control context is not selected, so the list keeps what the base class
  // gave it.
  if (current && Qrbobjedit::PotCtrlContextOf(current)) SelectObject(current);
}

void RegisterPotControlFrame() {
  RegisterFrameClass(L"TPotControlFrm", [](QWidget* owner) -> TBaseFrame* { return new TPotControlFrm(owner); });
}

}  // namespace Mixplan
