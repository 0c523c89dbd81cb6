// The tool windows of the main window: the navigator, search and message frames on the pages of
// the tool dock, the clipboard under the project tree and the XML view; the pages' registration,
// their tab captions and the page change; the steps of these windows in a project change.
#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Mixplan/BaseFrame.h"
#include "Mixplan/ClipBoardFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/MessageFrame.h"
#include "Mixplan/NavigatorFrame.h"
#include "Mixplan/ObjGroupsColorDialog.h"
#include "Mixplan/SearchFrame.h"
#include "Mixplan/TagEditFrm.h"
#include "Mixplan/ToolPageQuery.h"
#include "Mixplan/ToolTabBadges.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/ValidationForm.h"
#include "Mixplan/XMLViewForm.h"
#include "Mixplan/ZiverezSplitter.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "services/MessageWindow.h"

namespace Mixplan {

namespace {

TBaseFrame* ToolPageFrameOn(QWidget* sheet) {
  for (QObject* child : sheet->children())
    if (auto* frame = qobject_cast<TBaseFrame*>(child)) return frame;
  return nullptr;
}

void PutOnSheet(QWidget* sheet, QWidget* frame) {
  if (!sheet->layout()) {
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  frame->setParent(sheet);
  sheet->layout()->addWidget(frame);
  frame->show();
}

}  // namespace

void TMPMainForm::CreateToolFrames() {
  RegisterFrameClass<TMessageFrm>(L"TMessageFrm");
  navigator_ = CreateFrame<TNavigatorFrm>(nullptr);
  PutOnSheet(toolPages_->widget(0), navigator_);
  navigator_->OnSelectObject = [this](Bo_ns::IBlockObject* object) {
    if (treeFrame_) treeFrame_->SelectTreeObject(object);
  };
  navigator_->OnClipboardChanged = [this] {
    if (clipBoardFrame_) clipBoardFrame_->Refresh();
  };
  navigator_->OnInspectXML = [this](Bo_ns::IBlockObject* object) {
    if (!xmlView_) xmlView_ = new TXMLViewFrm(this);
    xmlView_->SetObject(object);
    xmlView_->RefreshXMLExecute();
    xmlView_->showNormal();
    xmlView_->raise();
  };
  searchFrame_ = CreateFrame<TSearchFrm>(nullptr);
  PutOnSheet(toolPages_->widget(2), searchFrame_);
  searchFrame_->ApplyControlStyles();
  // A hit is shown as a navigation: an object without a row of its own (a unit on its device's
  // pages) selects the row of the nearest owner that has one.
  searchFrame_->OnSelectObject = [this](Bo_ns::IBlockObject* object) {
    if (Qrbobjedit::IQRBAppNavigate* navigate = FMP5App ? FMP5App->GetAppNavigate() : nullptr)
      navigate->Navigate(object);
    else if (treeFrame_)
      treeFrame_->SelectTreeObject(object);
  };
  searchFrame_->OnGetSelectedDevice = [this]() -> Bo_ns::IBlockObject* {
    Mpd_ns::IBaseDevice* device = FMP5App ? FMP5App->GetCurrentDevice() : nullptr;
    return device && device->AsMPO() ? device->AsMPO()->AsBO() : nullptr;
  };
  searchFrame_->LoadOptions();
  // The object groups' "Color..." asks the program's colour dialog.
  InstallObjGroupsColorDialog();
  // The documentation window tags whatever any controller's selection shows.
  tagEditFrm_ = new TTagEditFrm(nullptr);
  tagEditFrm_->AfterConstruction();
  PutOnSheet(toolPages_->widget(1), tagEditFrm_);
  Qrbobjedit::TQRBEditControllerBase::SetSelectionReport([this](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (!tagEditFrm_ || !controller) return;
    Bo_ns::TListObject* entry = controller->GetSelectedLO();
    tagEditFrm_->ShowSelection(controller, entry ? controller->GetBO(entry) : nullptr);
  });
  messageFrame_ = dynamic_cast<TMessageFrm*>(GetFrame(&Bo_ns::ClassID_TQRBResultInfo));
  if (messageFrame_) PutOnSheet(toolPages_->widget(3), messageFrame_);

  // The clipboard stands under the project tree.
  if (auto* left = findChild<QWidget*>(QStringLiteral("PanelLeft")); left && left->layout()) {
    panel3_ = new QWidget(left);
    panel3_->setObjectName(QStringLiteral("Panel3"));
    auto* layout = new QVBoxLayout(panel3_);
    layout->setContentsMargins(0, 0, 0, 0);
    clipBoardFrame_ = CreateFrame<TClipBoardFrm>(panel3_);
    layout->addWidget(clipBoardFrame_);
    panel3_->setMinimumHeight(90);
    panel3_->setMaximumHeight(200);
    if (auto* box = qobject_cast<QVBoxLayout*>(left->layout())) box->insertWidget(1, panel3_);
  }

  // A selection reported by a controller, or an object sent to the navigator, centres it.
  FMP5App->OnFocusChanged = [this](void*, void* object, std::int32_t) {
    if (!navigator_) return false;
    navigator_->CenterObject(static_cast<Bo_ns::IBlockObject*>(object), 0);
    return true;
  };
  // The action hook: a delete of any controller lets the navigator and the search forget the
  // objects before they go; when it is done the search has the project again.
  FMP5App->OnActionNotify = [this](void*, Qrbobjedit::TQRBEditControllerBase*,
                                   Qrbobjedit::TQRBEditCtrlDragObject*, std::uint32_t phase,
                                   std::uint32_t actionID) {
    ToolPagesActionNotify(phase, actionID);
    return true;
  };
  connect(toolPages_, &QTabWidget::currentChanged, this, [this](int index) { ToolPageChanged(index); });
  currentToolPage_ = toolPages_->currentIndex();

  QMenu* view = findChild<QMenu*>(QStringLiteral("View1"));
  connect(MakeAction("ActnSearch", QStringLiteral("Search... (BETA)"), view), &QAction::triggered,
          this, [this] { ActnSearchExecute(sender()); });
  Action("ActnSearch")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(MakeAction("ShowXML", QStringLiteral("&XML View"), view), &QAction::triggered, this,
          [this] { ShowXMLExecute(sender()); });
}

void TMPMainForm::ToolPagesActionNotify(std::uint32_t phase, std::uint32_t actionID) {
  if (actionID != 7) return;
  if (phase == 2) {
    if (navigator_) navigator_->CenterObject(nullptr, 0);
    if (searchFrame_) searchFrame_->SetContext(nullptr);
  } else if (phase == 6 && searchFrame_) {
    Mpd_ns::IMPProject* project = FMP5App ? FMP5App->GetActiveProject() : nullptr;
    searchFrame_->SetContext(project && project->AsMPO() ? project->AsMPO()->AsBO() : nullptr);
  }
}

void TMPMainForm::FreeToolFrames() {
  if (FMP5App) {
    FMP5App->OnFocusChanged = nullptr;
    FMP5App->OnActionNotify = nullptr;
  }
  if (searchFrame_) searchFrame_->SaveLayout();
  FreeFrame(navigator_);
  navigator_ = nullptr;
  FreeFrame(clipBoardFrame_);
  clipBoardFrame_ = nullptr;
  FreeFrame(searchFrame_);
  searchFrame_ = nullptr;
  Qrbobjedit::TQRBEditControllerBase::SetSelectionReport(nullptr);
  delete tagEditFrm_;
  tagEditFrm_ = nullptr;
  // The message frame is the tool-frame map's; it goes with the map.
  messageFrame_ = nullptr;
  delete xmlView_;
  xmlView_ = nullptr;
  delete validationForm_;
  validationForm_ = nullptr;
}

void TMPMainForm::RegisterToolPages(bool on) {
  if (!toolTabs_ || !toolPages_) return;
  if (FMP5App) FMP5App->SetMessageDispatching(Mpd_ns::QRB_WM_EC_DATA_CHANGED, Handle(), on, false);
  for (int i = 0; i < toolPages_->count(); ++i) {
    QWidget* sheet = toolPages_->widget(i);
    TBaseFrame* frame = ToolPageFrameOn(sheet);
    TToolTabInfo& info = (*toolTabs_)[i];
    info.sheet = sheet;
    info.handle = frame ? frame->Handle() : 0;
    if (on) info.caption = toolPages_->tabText(i).toStdWString();
    else toolPages_->setTabText(i, QString::fromStdWString(info.caption));
    if (!info.handle) continue;
    if (Qrbapp::SendWindowMessage(info.handle, kMsgToolPageRegister, on ? 1 : 0, 0) == 0)
      info.handle = 0;
    else if (on)
      Qrbapp::SendWindowMessage(info.handle, kMsgToolPageShown, 0, 0);
  }
}

void TMPMainForm::UpdateToolTabCaptions() {
  if (!toolTabs_ || !toolPages_) return;
  // The badges show the counts the captions show; a page without one has none.
  TToolTabBadges* badges = TToolTabBadges::Of(toolPages_->tabBar());
  for (int index = 0; index < toolPages_->count(); ++index) {
    auto found = toolTabs_->find(index);
    if (found == toolTabs_->end() || !found->second.handle) badges->SetBadge(index, QString());
  }
  for (auto& [index, info] : *toolTabs_) {
    if (!info.handle || index >= toolPages_->count()) continue;
    TToolTabQuery query;
    const Platform::LResult answer = Qrbapp::SendWindowMessage(
        info.handle, kMsgToolPageQuery, reinterpret_cast<Platform::WParam>(&query), 0);
    if (answer == 0) {
      toolPages_->setTabText(index, QString::fromStdWString(info.caption));
      badges->SetBadge(index, QString());
      info.handle = 0;
      continue;
    }
    if (!query.object) {
      badges->SetBadge(index, QString());
      continue;
    }
    const std::uint32_t count = query.object->GetToolPageCount();
    toolPages_->setTabToolTip(index, QString::fromStdWString(query.text));
    toolPages_->setTabText(index, QString::fromStdWString(ToolTabCaption(info.caption, count)));
    badges->SetBadge(index, TToolTabBadges::CountText(count));
  }
}

void TMPMainForm::ToolPageChanged(int index) {
  // The page left hears of it only when it takes no part in the registration.
  if (toolTabs_ && currentToolPage_ >= 0 && currentToolPage_ < toolPages_->count()) {
    auto found = toolTabs_->find(currentToolPage_);
    if (found == toolTabs_->end() || !found->second.handle)
      if (TBaseFrame* frame = ToolPageFrameOn(toolPages_->widget(currentToolPage_)))
        Qrbapp::SendWindowMessage(frame->Handle(), kMsgToolPageLeft, 0, 0);
  }
  currentToolPage_ = index;
  if (index >= 0)
    if (TBaseFrame* frame = ToolPageFrameOn(toolPages_->widget(index)))
      Qrbapp::SendWindowMessage(frame->Handle(), kMsgToolPageShown, 0, 0);
}

void TMPMainForm::DeinitNoneControllerGUIControls() {
  if (navigator_) navigator_->CenterObject(nullptr, 0);
  if (searchFrame_) searchFrame_->SetContext(nullptr);
  if (clipBoardFrame_) clipBoardFrame_->SetProject(nullptr);
  if (messageFrame_) messageFrame_->SetProject(nullptr);
  if (xmlView_) xmlView_->SetObject(nullptr);
  if (validationForm_) validationForm_->SetProject(nullptr);
}

void TMPMainForm::InitNoneControllerGUIControls() {
  Mpd_ns::IMPProject* project = FMP5App ? FMP5App->GetActiveProject() : nullptr;
  if (searchFrame_) searchFrame_->SetContext(project && project->AsMPO() ? project->AsMPO()->AsBO() : nullptr);
  if (clipBoardFrame_) clipBoardFrame_->SetProject(project);
  if (messageFrame_) messageFrame_->SetProject(project);
  if (validationForm_) {
    validationForm_->SetProject(project);
    if (validationForm_->isVisible()) validationForm_->RefreshClick();
  }
  UpdateToolTabCaptions();
}

void TMPMainForm::ActnSearchExecute(QObject*) {
  if (!searchFrame_) return;
  toolPages_->setCurrentWidget(toolPages_->widget(2));
  // A collapsed dock opens first, so that the field can take the focus.
  if (dockPanel_ && !dockPanel_->isVisible() && dockSplitter_) dockSplitter_->Restore();
  searchFrame_->FocusEdit();
}

void TMPMainForm::ShowXMLExecute(QObject*) {
  Bo_ns::IBlockObject* object = FMP5App ? FMP5App->GetCurrentObject(0) : nullptr;
  if (!Bo_ns::IBlockObject::IsBlockObject(object, "TMPMainForm::ShowXMLExecute")) return;
  if (!xmlView_) xmlView_ = new TXMLViewFrm(this);
  xmlView_->SetObject(object);
  xmlView_->RefreshXMLExecute();
  xmlView_->showNormal();
  xmlView_->raise();
}

}  // namespace Mixplan
