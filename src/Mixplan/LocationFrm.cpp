/*
 * Takes the three list pages the base frame has made (locations, unlocated units, located units)
 * and moves their widgets into two columns, so each page keeps its controller, buttons and
 * bindings. The constructor finds the pages by controller kind and keeps the base's layout if a
 * page, a controller or the vertical layout is missing. After that the location controller's
 * selection and GUI-update callbacks lead to ShowLocation, which refills the name field and
 * enables or disables the right column. The destructor cuts these callbacks before it releases the
 * pages.
 */
#include "Mixplan/LocationFrm.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/GuiUpdateControls.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/IOUnit/LocationName.h"
#include "QRBMPLogic/CtrlLocations.h"

namespace Mixplan {

TLocationFrm::TLocationFrm(QWidget* owner) : TSettingsListFrm(owner, L"TLocationFrm") {
  setObjectName(QStringLiteral("LocationFrm"));
  TPage* locationPage = PageOfKind(Qrbobjedit::kCtrlTypeLocation);
  TPage* locatedPage = PageOfKind(Qrbobjedit::kCtrlTypeUnitsLocated);
  TPage* unlocatedPage = PageOfKind(Qrbobjedit::kCtrlTypeUnitsUnlocated);
  if (!locationPage || !locatedPage || !unlocatedPage) return;
  locations_ = dynamic_cast<Qrbobjedit::TEditControllerLocation*>(locationPage->controller);
  located_ = dynamic_cast<Qrbobjedit::TEditControllerUnitsLocated*>(locatedPage->controller);
  unlocated_ = dynamic_cast<Qrbobjedit::TEditControllerUnitsUnlocated*>(unlocatedPage->controller);
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  if (!locations_ || !located_ || !unlocated_ || !box) return;
  locations_->FReportSelection = false;
  // Read before the page is moved: once it is in listLayout its parent is the group box, and the
  // old container could not be found for the replacement further down.
  QWidget* besides = locationPage->widget->parentWidget();

  // The left column: the locations with their buttons.
  GroupBoxLDList = new QGroupBox(QStringLiteral("Locations"), this);
  GroupBoxLDList->setObjectName(QStringLiteral("GroupBoxLDList"));
  auto* listLayout = new QVBoxLayout(GroupBoxLDList);
  listLayout->setContentsMargins(4, 4, 4, 4);
  listLayout->addWidget(locationPage->widget);
  Locations = locationPage->tree;
  Locations->setObjectName(QStringLiteral("Locations"));
  // The page's buttons run parallel to the ids in its definition, so the index of an id finds its
  // button; the double bound covers lists of different length. Id 1 adds and id 7 removes, and the
  // binder is asked for the same two ids below.
  for (std::size_t i = 0; i < locationPage->buttons.size() && i < locationPage->def.buttons.size(); ++i) {
    const std::uint32_t id = locationPage->def.buttons[i];
    if (id == 1) btnAdd = locationPage->buttons[i];
    else if (id == 7) btnRemove = locationPage->buttons[i];
  }
  if (btnAdd) btnAdd->setObjectName(QStringLiteral("btnAdd"));
  if (btnRemove) btnRemove->setObjectName(QStringLiteral("btnRemove"));
  PopupMenu1 = locationPage->popup;
  if (PopupMenu1) PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  if (locationPage->binder) {
    mnuAdd = locationPage->binder->ActionOf(1);
    mnuRemove = locationPage->binder->ActionOf(7);
    if (mnuAdd) mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
    if (mnuRemove) mnuRemove->setObjectName(QStringLiteral("mnuRemove"));
  }

  // The right column: the selected location's name and its units.
  GroupBoxLNDetail = new QGroupBox(QStringLiteral("Edit Location"), this);
  GroupBoxLNDetail->setObjectName(QStringLiteral("GroupBoxLNDetail"));
  auto* detailLayout = new QVBoxLayout(GroupBoxLNDetail);
  detailLayout->setContentsMargins(4, 4, 4, 4);
  auto* nameRow = new QHBoxLayout;
  Label1 = new QLabel(QStringLiteral("Label:"), GroupBoxLNDetail);
  Label1->setObjectName(QStringLiteral("Label1"));
  LocationLabel = locationPage->label;
  LocationLabel->setObjectName(QStringLiteral("LocationLabel"));
  // setParent hides a widget, hence the show() that follows. The page's own line edit is moved
  // rather than a new one made, so it stays the field the page knows as its label.
  LocationLabel->setParent(GroupBoxLNDetail);
  LocationLabel->setPlaceholderText(QString());
  LocationLabel->setMaxLength(16);
  LocationLabel->show();
  if (auto* caption = locationPage->widget->findChild<QLabel*>(QStringLiteral("LabelCaptionLocations"))) caption->hide();
  nameRow->addWidget(Label1);
  nameRow->addWidget(LocationLabel, 1);
  detailLayout->addLayout(nameRow);
  Label2 = new QLabel(QStringLiteral("Edit Unit Locations"), GroupBoxLNDetail);
  Label2->setObjectName(QStringLiteral("Label2"));
  detailLayout->addWidget(Label2);
  auto* units = new QSplitter(Qt::Horizontal, GroupBoxLNDetail);
  units->setObjectName(QStringLiteral("SplitterUnits"));
  units->addWidget(unlocatedPage->widget);
  units->addWidget(locatedPage->widget);
  // A splitter leaves a pane hidden if it was hidden explicitly before, so both unit pages are
  // shown by hand.
  unlocatedPage->widget->show();
  locatedPage->widget->show();
  detailLayout->addWidget(units, 1);
  VSTUnlocated = unlocatedPage->tree;
  VSTUnlocated->setObjectName(QStringLiteral("VSTUnlocated"));
  VSTLocated = locatedPage->tree;
  VSTLocated->setObjectName(QStringLiteral("VSTLocated"));
  // Taken by position, not by id as add and remove are: the first button of each unit page. A page
  // without buttons leaves the pointer null.
  btnAssign = unlocatedPage->buttons.empty() ? nullptr : unlocatedPage->buttons.front();
  btnUnassign = locatedPage->buttons.empty() ? nullptr : locatedPage->buttons.front();
  if (btnAssign) btnAssign->setObjectName(QStringLiteral("btnAssign"));
  if (btnUnassign) btnUnassign->setObjectName(QStringLiteral("btnUnassign"));

  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(QStringLiteral("LocationFrmSides"));
  sides->addWidget(GroupBoxLDList);
  sides->addWidget(GroupBoxLNDetail);
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 2);
  // replaceWidget hands the old layout item to the caller, who deletes it, and leaves the widget
  // alive, so the container needs its own deleteLater. The pages must have moved out by now, since
  // a widget still inside would be destroyed with it. If the page stood directly on the frame, the
  // splitter is appended instead.
  if (besides && besides != this && box->indexOf(besides) >= 0) {
    delete box->replaceWidget(besides, sides);
    besides->deleteLater();
  } else {
    box->addWidget(sides);
  }
  locationPage->widget->show();

  locations_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowLocation(); };
  // A handler set earlier is kept and runs first; assigning alone would drop it.
  auto previous = std::move(locations_->OnBeforeGUIUpdate);
  locations_->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* from) {
    if (previous) previous(from);
    ShowLocation();
  };
  ShowLocation();
}

TLocationFrm::~TLocationFrm() {
  BeforeDestruction();
  if (locations_) {
    // Both callbacks capture this frame, so they go before the pages are released and can no
    // longer call ShowLocation during the teardown.
    locations_->FOnMultiSelect = nullptr;
    locations_->OnBeforeGUIUpdate = nullptr;
  }
  // The unit lists go before the locations they follow.
  for (std::uint32_t kind :
       {Qrbobjedit::kCtrlTypeUnitsUnlocated, Qrbobjedit::kCtrlTypeUnitsLocated, Qrbobjedit::kCtrlTypeLocation})
    if (TPage* page = PageOfKind(kind)) ReleasePage(*page);
  locations_ = nullptr;
  located_ = nullptr;
  unlocated_ = nullptr;
}

void TLocationFrm::InitFrame() {
  TSettingsListFrm::InitFrame();
  if (!locations_) return;
  // Set after the base's InitFrame, so that the controller's name is the caption that stays.
  SetFrameCaption(locations_->GetName());
  ShowLocation();
}

void TLocationFrm::ShowLocation() {
  if (!locations_ || !GroupBoxLNDetail || !LocationLabel) return;
  // With several rows selected the first one counts; a first row that is not a location name is
  // treated like no selection and disables the right column.
  Bo_ns::IQRBEditObject* first = locations_->GetSelectedCount() > 0 ? locations_->GetFirstSelected() : nullptr;
  Bo_ns::IQRBEditObject* location = first && dynamic_cast<Mpd_ns::ILocationName*>(first) ? first : nullptr;
  SetControlsEnabled(GroupBoxLNDetail, location != nullptr);
  // While a location is shown, a field with the focus keeps its text, so an update arriving in the
  // middle of typing does not overwrite it. Without a location the field is refreshed even if it
  // has the focus.
  if (!location || !LocationLabel->hasFocus()) Qrbobjedit::SetControlTextFromObject(LocationLabel, location, false);
  // The group's buttons follow their actions again, not the group.
  UpdateActions();
}

void RegisterLocationFrame() { RegisterFrameClass<TLocationFrm>(L"TLocationFrm"); }

}  // namespace Mixplan
