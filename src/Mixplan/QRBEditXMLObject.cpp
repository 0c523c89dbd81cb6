#include "Mixplan/QRBEditXMLObject.h"

#include <QScrollArea>
#include <QWidget>
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UIDAuto.h"
#include "QRBMPLogic/CtrlPropMan.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kXmlObjInfoControllerKind = 0x1120003;
constexpr int kXmlObjPanelHeight = 800;
// The set-property action, during which the child stays where it is.
constexpr std::uint32_t kXmlObjSetPropertyAction = 58;

}  // namespace

TQRBEdit_GenericXMLObject::TQRBEdit_GenericXMLObject(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                                     TQRBEditControllerBase* dataSource,
                                                     const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource) {
  propertyName_ = propertyName;
  child_ = new Bo_ns::TUIDAuto();
  child_->SetCallback(&TQRBEdit_GenericXMLObject::ChildChanged, this);
  QWidget* panel = GetPanel();
  inner_ = std::make_unique<TQRBEditorContainer>(kXmlObjInfoControllerKind, panel, nullptr, GetProvider());
  // The frame that holds this editor lays itself out again when the child's editors change size.
  inner_->SetParentContainer(GetContainer());
  if (panel) panel->resize(panel->width(), kXmlObjPanelHeight);
  if (dataSource_) {
    IQRBEC_Container* container = dataSource_->GetContainer();
    TQRBEditCtrlBaseInit init;
    controller_ = new TEditControllerPropMan(container, &init);
    controller_->SetCaption(L"XMLObjectEdit");
    controller_->SetUndoManager(dataSource_->GetUndoManager());
    controller_->Initialize();
    if (container) container->OnControllerCreated(controller_);
  }
  inner_->SetDataSource(controller_);
}

TQRBEdit_GenericXMLObject::~TQRBEdit_GenericXMLObject() {
  // A child that goes from here on reaches nothing.
  if (child_) child_->SetCallback(nullptr, nullptr);
  if (inner_) {
    inner_->SetActive(false);
    inner_->Clear();
  }
  ReleaseController();
  if (child_) {
    child_->Clear();
    child_->Release();
    child_ = nullptr;
  }
  inner_.reset();
}

void TQRBEdit_GenericXMLObject::ReleaseController() {
  if (!controller_) return;
  TEditControllerPropMan* controller = controller_;
  controller_ = nullptr;
  if (inner_) inner_->SetDataSource(nullptr);
  controller->SetEditMode(cmOff);
  if (IQRBEC_Container* container = controller->GetContainer()) {
    container->OnControllerReleased(controller);
    container->RemoveController(controller);
  }
  delete controller;
}

TQRBEditorBase* TQRBEdit_GenericXMLObject::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                                  TQRBEditControllerBase* dataSource,
                                                  const std::wstring& propertyName) {
  return new TQRBEdit_GenericXMLObject(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_GenericXMLObject::Describe() {
  static const TQRBClassDocInfo doc(L"XMLObjectEdit", L"", nullptr, 0);
  return &doc;
}

bool TQRBEdit_GenericXMLObject::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_XMLEdit));
  return true;
}

void TQRBEdit_GenericXMLObject::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  GetControlOptions()->Declare(L"FrameName", &Bo_ns::ttypString127);
}

Bo_ns::IBlockObject* TQRBEdit_GenericXMLObject::GetChild() const { return FollowedIsLive() ? followed_ : nullptr; }

Bo_ns::IUIDAuto* TQRBEdit_GenericXMLObject::GetChildReference() const { return child_; }

Bo_ns::IBlockObject* TQRBEdit_GenericXMLObject::SelectedElement(const std::wstring& name) const {
  if (!dataSource_ || name.empty()) return nullptr;
  auto* selected = dynamic_cast<Bo_ns::IQRBPropertyManager*>(dataSource_->GetFirstSelected());
  if (!selected || !selected->GetProperty(name.c_str(), true)) return nullptr;
  return dynamic_cast<Bo_ns::IBlockObject*>(selected->GetPropertyObject(name));
}

bool TQRBEdit_GenericXMLObject::FollowedIsLive() const {
  // Compared by address only: the kept child is not reached before it proves live. It is live
  // while the selected object still holds it in the property it was taken from and the
  // reference, once resolved, names no other object. A deletion the reference sees drops it at
  // once.
  if (!followed_) return false;
  if (child_) {
    Bo_ns::IBlockObject* referenced = child_->GetObject();
    if (referenced && referenced != followed_) return false;
  }
  return SelectedElement(followedName_) == followed_;
}

void TQRBEdit_GenericXMLObject::DropFollowed() {
  followed_ = nullptr;
  followedName_.clear();
  if (child_) child_->Clear();
}

void TQRBEdit_GenericXMLObject::DoBeginUpdate() {
  const std::wstring frameName = GetControlOptions()->GetPropertyText(L"FRAMENAME", nullptr, L"");
  if (!frameName.empty() && inner_) inner_->SetGUIDefName(frameName);
}

void TQRBEdit_GenericXMLObject::DoUpdate() {
  if (!controller_) return;
  if (controller_->GetEditMode() != cmEdit) controller_->SetEditMode(cmEdit);
  if (dataSource_ && !dataSource_->IsActionRunning(kXmlObjSetPropertyAction)) {
    Bo_ns::IBlockObject* object = SelectedElement(propertyName_);
    auto* target = dynamic_cast<Bo_ns::TBlockObject*>(object);
    if (target) {
      if (followed_ != object || child_->GetObject() != object) child_->SetObject(target);
    } else if (followed_ || child_->GetObject()) {
      child_->Clear();
    }
    followed_ = target ? object : nullptr;
    if (target) followedName_ = propertyName_;
    else followedName_.clear();
  } else if (followed_ && !FollowedIsLive()) {
    // While the set-property action runs the child stays where it is, but one that has gone
    // from the selected object is let go and nothing takes its place.
    DropFollowed();
  }
  if (followed_ != controller_->GetContext())
    controller_->SetContext(followed_, followed_ == nullptr, nullptr);
}

void TQRBEdit_GenericXMLObject::DoUpdateEmpty() {
  if (controller_) controller_->SetEditMode(cmOff);
}

void TQRBEdit_GenericXMLObject::ApplyDefaultSize() {
  const std::int32_t width = inner_ ? inner_->GetContentWidth() : 0;
  const std::int32_t height = inner_ ? inner_->GetContentHeight() : 0;
  // The inner container's host shows the child's editors over the extent they take.
  if (QScrollArea* host = inner_ ? inner_->GetHostFrame() : nullptr) {
    host->setGeometry(0, 0, std::max<std::int32_t>(width, 0), std::max<std::int32_t>(height, 0));
    host->show();
  }
  FitSizeToControl(nullptr, width, height);
}

void TQRBEdit_GenericXMLObject::Activate() {
  if (controller_) controller_->SetEditMode(active_ ? cmEdit : cmOff);
  if (inner_) inner_->SetActive(active_);
  TQRBEditorBase::Activate();
}

void TQRBEdit_GenericXMLObject::ChildChanged(Bo_ns::IUIDAuto*, void* data, int event) {
  auto* self = static_cast<TQRBEdit_GenericXMLObject*>(data);
  if (event != 0 || !self) return;
  self->followed_ = nullptr;
  self->followedName_.clear();
  if (self->controller_ && self->controller_->GetContext()) self->controller_->SetContext(nullptr, true, nullptr);
}

}  // namespace Qrbobjedit
