/*
 * Builds an editing frame from two list pages of the base class, one with links and one with their
 * conditions, and gives each list a container of property editors. The constructor moves the pages
 * into group boxes and lets the condition list take its context from the link list through a
 * callback. Showing the frame or selecting an object switches the editors on; leaving it switches
 * them off and drops the context of the links. The pages are looked up by kind on each use, and
 * the editors stay null when a page or its controller was absent at construction.
 */
#include "Mixplan/ControlLinkFrame.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <utility>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/OutputFctsFrame.h"
#include "Mixplan/QRBEditorContainer.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Device/ControlLink.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlControlLinks.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBUtil/IQRBApp.h"

namespace Mixplan {

namespace {

// The least height in pixels of an editor area, applied to the link editors and the condition
// editors alike.
constexpr int kControlLinkEditorsHeight = 120;

// The caller owns the container. Without a running application object the provider is passed as
// null, and a container without a host frame is returned as it is, so callers test GetHostFrame()
// again before placing it.
std::unique_ptr<Qrbobjedit::TQRBEditorContainer> ControlLinkEditorsOf(Qrbobjedit::TQRBEditControllerBase* controller,
                                                                      QWidget* parent, const QString& name) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  auto editors = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
      Qrbobjedit::kCtrlTypePropMan, parent, controller, app ? app->GetEditorContainerProvider() : nullptr);
  if (QScrollArea* host = editors->GetHostFrame()) {
    host->setObjectName(name);
    host->setMinimumHeight(kControlLinkEditorsHeight);
  }
  return editors;
}

// The group belongs to its parent in the Qt way. It already has a layout here, which lets
// Arrange() add widgets through layout() without a test.
QGroupBox* ControlLinkGroupOf(const QString& caption, const QString& name, QWidget* parent) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(name);
  auto* rows = new QVBoxLayout(group);
  rows->setContentsMargins(4, 4, 4, 4);
  return group;
}

}  // namespace

TControlLinkFrm::TControlLinkFrm(QWidget* owner) : TListPagesFrm(owner, L"TControlLinkFrm") {
  setObjectName(QStringLiteral("ControlLinkFrm"));
  TPage* links = LinkPage();
  TPage* conditions = ConditionPage();
  // Stopping here leaves both editor containers null and the base layout untouched. The other
  // methods therefore test pages, controllers and editors before using them.
  if (!links || !conditions || !links->controller || !conditions->controller) return;
  Arrange();
  // The conditions of the one selected link; none while several are selected.
  Qrbobjedit::TQRBEditControllerBase* master = links->controller;
  // Another remote controller gets false and leaves out alone. For the link list the answer is
  // true even without a context: with two links selected the count is 2, first stays null and out
  // becomes null.
  conditions->controller->OnGetContext = [master](Qrbobjedit::TQRBEditControllerBase*,
                                                  Qrbobjedit::TQRBEditControllerBase* remote, Bo_ns::IBlockObject*& out) {
    if (remote != master) return false;
    Bo_ns::IQRBEditObject* first = master->GetSelectedCount() == 1 ? master->GetFirstSelected() : nullptr;
    auto* link = first ? dynamic_cast<Mpd_ns::IControlLink*>(first) : nullptr;
    Bo_ns::IBOBaseVector* vector = link ? link->GetConditions() : nullptr;
    out = vector ? vector->GetBlockObject() : nullptr;
    return true;
  };
  SetFrameCaption(GetFrameCaption());
}

TControlLinkFrm::~TControlLinkFrm() {
  // The editors leave the controllers before the pages release them.
  linkEditors_.reset();
  conditionEditors_.reset();
  // The callback holds a raw pointer to the link controller, so it is taken away while both
  // controllers still exist.
  if (TPage* conditions = ConditionPage(); conditions && conditions->controller) conditions->controller->OnGetContext = nullptr;
}

TListPagesFrm::TPage* TControlLinkFrm::LinkPage() { return PageOfKind(Qrbobjedit::kCtrlTypeControlLink); }

TListPagesFrm::TPage* TControlLinkFrm::ConditionPage() { return PageOfKind(Qrbobjedit::kCtrlTypeControlLinkCondition); }

// Runs once, from the constructor, which has already checked both pages and their controllers;
// that is why they are dereferenced here without a test.
void TControlLinkFrm::Arrange() {
  TPage& links = *LinkPage();
  TPage& conditions = *ConditionPage();
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  if (!box) return;
  // The pages stand side by side in a splitter of the list frame: they move to the groups.
  QWidget* besides = links.widget->parentWidget();

  QGroupBox* listGroup = ControlLinkGroupOf(QStringLiteral("Control Links"), QStringLiteral("GroupBoxCL"), this);
  // Adding the page to the group changes its parent, so the former parent had to be read before
  // this step.
  listGroup->layout()->addWidget(links.widget);
  links.tree->setObjectName(QStringLiteral("VSTCLs"));
  // The links have no label field: a link's label is edited among its properties.
  if (links.label) links.label->hide();
  if (auto* caption = links.widget->findChild<QLabel*>(QStringLiteral("LabelCaption") + QString::fromStdWString(links.def.name)))
    caption->hide();
  // Qt hides a widget whose parent changes, hence the explicit show; the conditions page needs the
  // same below.
  links.widget->show();

  QGroupBox* detail = ControlLinkGroupOf(QStringLiteral("Edit Control Link"), QStringLiteral("GroupBoxCLDetail"), this);
  auto* parts = new QSplitter(Qt::Vertical, detail);
  parts->setObjectName(QStringLiteral("CLDetailParts"));
  detail->layout()->addWidget(parts);
  auto* linkPanel = new QWidget(parts);
  linkPanel->setObjectName(QStringLiteral("PanelCLEdit"));
  auto* linkRows = new QVBoxLayout(linkPanel);
  linkRows->setContentsMargins(0, 0, 0, 0);
  linkEditors_ = ControlLinkEditorsOf(links.controller, linkPanel, QStringLiteral("EditorsCLEdit"));
  if (QScrollArea* host = linkEditors_->GetHostFrame()) linkRows->addWidget(host);
  parts->addWidget(linkPanel);
  conditions.tree->setObjectName(QStringLiteral("Conditions"));
  FixedButtonCaption(conditions, 1, QStringLiteral("Add Source"));
  FixedButtonCaption(conditions, 7, QStringLiteral("Remove Source"));
  parts->addWidget(conditions.widget);
  conditions.widget->show();
  auto* conditionPanel = new QWidget(parts);
  conditionPanel->setObjectName(QStringLiteral("Panel2"));
  auto* conditionRows = new QVBoxLayout(conditionPanel);
  conditionRows->setContentsMargins(0, 0, 0, 0);
  conditionEditors_ = ControlLinkEditorsOf(conditions.controller, conditionPanel, QStringLiteral("EditorsCLCondition"));
  if (QScrollArea* host = conditionEditors_->GetHostFrame()) conditionRows->addWidget(host);
  parts->addWidget(conditionPanel);
  // The indexes follow the order of the addWidget calls: link editors, condition list, condition
  // editors. The list in the middle gets twice the weight of its neighbours.
  parts->setStretchFactor(0, 1);
  parts->setStretchFactor(1, 2);
  parts->setStretchFactor(2, 1);

  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(QStringLiteral("ControlLinkSides"));
  sides->addWidget(listGroup);
  sides->addWidget(detail);
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 3);
  if (besides && besides != this) {
    // replaceWidget() hands back the layout item of the replaced widget, which the caller must
    // delete. The old container goes later, from the event loop; both pages have left it by now
    // and survive.
    delete box->replaceWidget(besides, sides);
    besides->deleteLater();
  } else {
    box->addWidget(sides);
  }
}

Mpd_ns::ILogic* TControlLinkFrm::Logic() {
  TPage* links = LinkPage();
  Bo_ns::IBlockObject* context = links && links->controller ? links->controller->GetContext() : nullptr;
  // The context is tested before its first use, because the logic that holds the links may have
  // gone since the list was filled.
  if (!context || !Bo_ns::IBlockObject::IsBlockObject(context, "TControlLinkFrm::Logic")) return nullptr;
  Bo_ns::IBlockObject* parent = context->GetParent();
  return parent ? dynamic_cast<Mpd_ns::ILogic*>(parent) : nullptr;
}

void TControlLinkFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  // An explicit minimum width takes precedence over the layout's hint, so the width needed now,
  // after the base has set up its lists, stays the lower limit.
  for (const QString& name : {QStringLiteral("GroupBoxCL"), QStringLiteral("GroupBoxCLDetail")})
    if (auto* group = findChild<QGroupBox*>(name)) group->setMinimumWidth(group->minimumSizeHint().width());
  SetFrameCaption(GetFrameCaption());
  TPage* links = LinkPage();
  TPage* conditions = ConditionPage();
  // Editors start only over a controller that is already in edit mode, and one that is active is
  // left alone.
  for (auto [editors, page] : {std::pair{linkEditors_.get(), links}, std::pair{conditionEditors_.get(), conditions}})
    if (editors && page && page->controller && page->controller->GetEditMode() == Qrbobjedit::cmEdit && !editors->IsActive())
      editors->SetActive(true);
}

void TControlLinkFrm::SelectObject(Bo_ns::IBlockObject* object) {
  // A condition is shown as its link, with the condition chosen in the conditions.
  auto* condition = object ? dynamic_cast<Mpd_ns::IControlLinkCondition*>(object) : nullptr;
  // A condition's parent is the vector holding it, and that vector's parent is the link. If either
  // step fails, the object goes to the base like any other.
  Bo_ns::IBlockObject* vector = condition ? object->GetParent() : nullptr;
  Bo_ns::IBlockObject* link = vector ? vector->GetParent() : nullptr;
  if (!condition || !link || !dynamic_cast<Mpd_ns::IControlLink*>(link)) {
    TListPagesFrm::SelectObject(object);
  } else {
    // The link must be selected first: the condition list takes its context from the single
    // selected link, and is then refreshed before the condition is searched in it.
    TListPagesFrm::SelectObject(link);
    TPage* conditions = ConditionPage();
    Qrbobjedit::TQRBEditControllerBase* controller = conditions ? conditions->controller : nullptr;
    if (controller) {
      controller->UpdateGUI(true);
      if (Bo_ns::IQRBEditObject* element = controller->FindListObject(object, nullptr, nullptr)) {
        {
          // Clearing and selecting happen under one lock. The inner block ends it before the
          // update that follows.
          Qrbobjedit::TECGUILockScope lock(*controller);
          controller->ClearSelection(false);
          controller->Select(element, true);
        }
        controller->UpdateGUI(true);
      }
    }
  }
  // Active editors read the new selection again; inactive ones are switched on instead.
  for (Qrbobjedit::TQRBEditorContainer* editors : {linkEditors_.get(), conditionEditors_.get()}) {
    if (!editors) continue;
    if (editors->IsActive()) editors->DataSource_HandleSelect();
    else editors->SetActive(true);
  }
}

void TControlLinkFrm::ExitFrame() {
  TListPagesFrm::ExitFrame();
  for (Qrbobjedit::TQRBEditorContainer* editors : {linkEditors_.get(), conditionEditors_.get()})
    if (editors) editors->SetActive(false);
  // Left, the lists are emptied and the device logic forgotten; shown again, the links edit the
  // logic they last had, when it is still there.
  TPage* links = LinkPage();
  if (links && links->controller && links->controller->GetContext()) links->controller->SetContext(nullptr, true, nullptr);
}

std::wstring TControlLinkFrm::GetFrameCaption() {
  TPage* links = LinkPage();
  const std::wstring caption = links && links->controller ? links->controller->GetCaption() : std::wstring();
  return caption.empty() ? std::wstring(L"Control Links") : caption;
}

void RegisterControlLinkFrame() {
  RegisterFrameClass(L"TControlLinkFrm", [](QWidget* owner) -> TBaseFrame* { return new TControlLinkFrm(owner); });
}

}  // namespace Mixplan
