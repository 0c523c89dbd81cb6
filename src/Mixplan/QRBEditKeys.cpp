/*
 * Edits the key selected in a data source inside one editor, by running an inner editor container
 * on a key controller. The constructor settles which controller that is and whether this editor
 * owns it. The update methods steer an own controller only, tying it to the data source and
 * switching its edit mode; a borrowed one is left alone. Updates, activation and size pass between
 * this editor and the inner container. On destruction the inner editors detach first, then an own
 * controller goes, then the container.
 */
#include "Mixplan/QRBEditKeys.h"

#include <QWidget>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBEditorFactory.h"
#include "QRBMPLogic/CtrlKeys.h"

namespace Qrbobjedit {

namespace {

// The kind of the inner container's info controller.
constexpr std::uint32_t kKeyEditInfoControllerKind = 0x1120003;
constexpr int kKeyEditPanelHeight = 800;

}  // namespace

TQRBEdit_Keys::TQRBEdit_Keys(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                             TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {
  QWidget* panel = GetPanel();
  inner_ = std::make_unique<TQRBEditorContainer>(kKeyEditInfoControllerKind, panel, nullptr, GetProvider());
  // The frame that holds this editor lays itself out again when the inner editors change size.
  inner_->SetParentContainer(GetContainer());
  if (panel) panel->resize(panel->width(), kKeyEditPanelHeight);
  if (dataSource_) {
    // A slave that is missing or of another class comes out of the cast as null, and the editor
    // then makes its own controller.
    keyController_ = dynamic_cast<TEditControllerKeys*>(dataSource_->FindActionSlave(kCtrlTypeKeys));
    if (!keyController_) {
      IQRBEC_Container* container = dataSource_->GetContainer();
      TQRBEditCtrlBaseInit init;
      keyController_ = new TEditControllerKeys(container, &init);
      ownController_ = true;
      keyController_->Initialize();
      // The container hears of the new controller here; ReleaseOwnController takes this back
      // before it deletes the controller.
      if (container) container->OnControllerCreated(keyController_);
    }
  }
  inner_->SetDataSource(keyController_);
}

TQRBEdit_Keys::~TQRBEdit_Keys() {
  // The inner editors let go of the key controller before it goes.
  if (inner_) {
    inner_->SetActive(false);
    inner_->Clear();
    inner_->SetDataSource(nullptr);
  }
  ReleaseOwnController();
  inner_.reset();
}

// Both members are cleared before the calls below, so a call that comes back into this editor
// finds no controller, and a second release returns at once. A borrowed controller is not touched.
void TQRBEdit_Keys::ReleaseOwnController() {
  if (!ownController_ || !keyController_) return;
  ownController_ = false;
  TEditControllerKeys* controller = keyController_;
  keyController_ = nullptr;
  controller->SetContextMaster(nullptr);
  if (IQRBEC_Container* container = controller->GetContainer()) {
    container->OnControllerReleased(controller);
    container->RemoveController(controller);
  }
  controller->SetEditMode(cmOff);
  delete controller;
}

TQRBEditorBase* TQRBEdit_Keys::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                      TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_Keys(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_Keys::Describe() {
  static const TQRBClassDocInfo doc(L"KeyEdit", L"", nullptr, 0);
  return &doc;
}

bool TQRBEdit_Keys::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_KeyEdit));
  return true;
}

void TQRBEdit_Keys::DoEndUpdate() {
  TQRBEditorBase::DoEndUpdate();
  if (inner_) inner_->OnUpdate(dataSource_, surGUIUpdate);
}

// The own key controller follows the data source's selection; it needs the data source only.
void TQRBEdit_Keys::DoUpdate() {
  if (!dataSource_ || !ownController_ || !keyController_) return;
  // Both setters run only on a difference, so repeated updates leave a controller that is already
  // set up alone.
  if (keyController_->GetContextMaster() != dataSource_) keyController_->SetContextMaster(dataSource_);
  if (keyController_->GetEditMode() != cmEdit) keyController_->SetEditMode(cmEdit);
}

void TQRBEdit_Keys::DoUpdateEmpty() {
  if (!ownController_ || !keyController_) return;
  keyController_->SetContextMaster(nullptr);
  keyController_->SetEditMode(cmOff);
}

// No control is given to fit: the inner content's size decides, 0 by 0 without a container.
void TQRBEdit_Keys::ApplyDefaultSize() {
  const std::int32_t width = inner_ ? inner_->GetContentWidth() : 0;
  const std::int32_t height = inner_ ? inner_->GetContentHeight() : 0;
  FitSizeToControl(nullptr, width, height);
}

void TQRBEdit_Keys::Activate() {
  if (inner_) inner_->SetActive(active_);
  TQRBEditorBase::Activate();
}

}  // namespace Qrbobjedit
