/*
 * Builds a page with the file list on the left, the selected file's editors at the upper right and
 * the file manager's options below them. The constructor takes the file controller from the page
 * the base class made, then creates the file editors, an options controller linked to that file
 * controller, and a frame that shows the options. InitFrame gives the options controller the file
 * manager as its context and switches the editors on; ExitFrame switches them off, with the base
 * class last. When the file controller or the splitter is absent, the right side stays null, and
 * later methods test for that.
 */
#include "Mixplan/FilesFrm.h"

#include <QGroupBox>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/DevicePageSupport.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/XMLGUIFrm.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlFiles.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBUtil/IQRBApp.h"
#include "services/EditorContainerProvider.h"

namespace Mixplan {

namespace {

// The file manager's options follow the file list's context.
constexpr std::uint32_t kFilesOptionsReasons = 4;

// Each step may yield null, and the result is then null. The manager is looked up on each call and
// not stored, so callers get the one the file controller holds at that moment.
Bo_ns::IBlockObject* FileManagerObject(Qrbobjedit::TEditControllerFiles* files) {
  Mpd_ns::IMPFileManager* manager = files ? files->GetFileManager() : nullptr;
  Mpd_ns::IMPObject* object = manager ? manager->AsMPO() : nullptr;
  return object ? object->AsBO() : nullptr;
}

}  // namespace

TFilesFrm::TFilesFrm(QWidget* owner) : TSettingsListFrm(owner, L"TFilesFrm") {
  setObjectName(QStringLiteral("FilesFrm"));
  TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeFiles);
  files_ = page ? dynamic_cast<Qrbobjedit::TEditControllerFiles*>(page->controller) : nullptr;
  QSplitter* sides = ArrangeInGroup(QStringLiteral("Resource Files"), QStringLiteral("GroupBoxFiles"));
  // Leaving here keeps fileEditors_, options_, xmlFrame_, PanelRight and Panel3 null, so code that
  // uses them has to test them first.
  if (!files_ || !sides) return;

  // The right side: the selected file's editors above, the file manager's options below.
  auto* right = new QSplitter(Qt::Vertical, sides);
  right->setObjectName(QStringLiteral("SplitterRight"));
  right->setChildrenCollapsible(false);
  PanelRight = new QWidget(right);
  PanelRight->setObjectName(QStringLiteral("PanelRight"));
  auto* rightLayout = new QVBoxLayout(PanelRight);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  Qrbapp::IQRBEditorContainerProvider* provider = app ? app->GetEditorContainerProvider() : nullptr;
  fileEditors_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(Qrbobjedit::kCtrlTypePropMan, PanelRight,
                                                                    files_, provider);
  // A resource file is no XML-defined object: its editors come from the class of its type.
  fileEditors_->OnClassNameOf = [](Bo_ns::IBlockObject* object) {
    // An object of another class, or null, gives an empty class name.
    auto* file = dynamic_cast<Mpd_ns::TMPFileRessourceInfo*>(object);
    return file ? file->GetXMLClassName() : std::wstring();
  };
  fileEditors_->SetGUIDefName(Qrbobjedit::kGenericGUIFrame);
  if (QScrollArea* host = fileEditors_->GetHostFrame()) {
    host->setObjectName(QStringLiteral("EditorsFile"));
    rightLayout->addWidget(host, 1);
  }
  right->addWidget(PanelRight);

  auto* optionsGroup = new QGroupBox(QStringLiteral("Options"), right);
  optionsGroup->setObjectName(QStringLiteral("GroupBoxOptions"));
  auto* optionsLayout = new QVBoxLayout(optionsGroup);
  optionsLayout->setContentsMargins(2, 2, 2, 2);
  Panel3 = new QWidget(optionsGroup);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  auto* panelLayout = new QVBoxLayout(Panel3);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  optionsLayout->addWidget(Panel3);
  right->addWidget(optionsGroup);
  right->setSizes({200, 160});
  // The editors keep their captions and fields readable beside the list.
  right->setMinimumWidth(320);
  sides->addWidget(right);
  sides->setChildrenCollapsible(false);
  // The two factors share out width gained later as 3 to 2; the sizes below only set the starting
  // proportion.
  sides->setStretchFactor(0, 3);
  sides->setStretchFactor(1, 2);
  sides->setSizes({500, 340});

  Qrbobjedit::IQRBEC_Container* container = GetECContainer();
  options_ = new Qrbobjedit::TEditControllerPropMan(container, nullptr);
  options_->Initialize();
  if (container) container->OnControllerCreated(options_);
  // The callback captures this frame, so the destructor clears it before it releases the
  // controller. It returns true even when the manager it hands out is null.
  options_->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                  Bo_ns::IBlockObject*& out) {
    out = FileManagerObject(files_);
    return true;
  };
  // The destructor undoes this link with the same reasons value; change both together.
  options_->UpdateMasterLink(files_, true, kFilesOptionsReasons, Qrbobjedit::TECActionIDs{});
  xmlFrame_ = new TXMLGUIFrm(Panel3, L"", options_);
  xmlFrame_->AfterConstruction();
  xmlFrame_->SetGUIDefName(L"GUI_FILEMANAGER_OPTIONS");
  // The file manager has no XML definition of its own: its options are its class's.
  xmlFrame_->GetEditorContainer()->OnClassNameOf = [this](Bo_ns::IBlockObject* object) {
    // The test for a null object matters: without it a null object would equal a null manager and
    // be given the class name.
    return object && object == FileManagerObject(files_) ? std::wstring(L"TMPFileManager") : std::wstring();
  };
  panelLayout->addWidget(xmlFrame_);
}

// The users go before what they use: the file editors and the options frame are freed first, then
// the options controller they leave behind is unlinked and released. The member is set to null
// before the release, so a call back into this frame meanwhile finds no controller.
TFilesFrm::~TFilesFrm() {
  BeforeDestruction();
  fileEditors_.reset();
  if (xmlFrame_) FreeFrame(xmlFrame_);
  xmlFrame_ = nullptr;
  if (options_) {
    if (files_) options_->UpdateMasterLink(files_, false, kFilesOptionsReasons, Qrbobjedit::TECActionIDs{});
    options_->OnGetContext = nullptr;
    Qrbobjedit::TQRBEditControllerBase* options = options_;
    options_ = nullptr;
    ReleaseDeviceFrameController(options);
  }
}

void TFilesFrm::InitFrame() {
  TSettingsListFrm::InitFrame();
  if (!files_ || !options_ || !xmlFrame_) return;
  // The options edit the file manager of the project the list shows; their edits are steps of
  // that project.
  if (Bo_ns::IBlockObject* manager = FileManagerObject(files_)) {
    if (options_->GetEditMode() != Qrbobjedit::cmEdit) options_->SetEditMode(Qrbobjedit::cmEdit);
    // The second argument is true only when the manager differs from the current context, so
    // entering the page again with the same manager passes false.
    options_->SetContext(manager, manager != options_->GetContext(), nullptr);
    // The file list's undo manager comes first, which puts option edits and list edits into one
    // sequence. The fallback asks the options controller for its context's undo manager, so the
    // context has to be set before this line.
    options_->SetUndoManager(files_->GetUndoManager() ? files_->GetUndoManager()
                                                      : options_->GetContextUndoManager());
    // An existing selection is kept when the page is entered again; only an empty one is filled
    // with the manager's own element.
    if (options_->GetSelectedCount() == 0)
      if (Bo_ns::IQRBEditObject* element = options_->FindListObject(manager, nullptr, nullptr)) {
        // The lock lives until the end of this block and so covers the selection change.
        Qrbobjedit::TECGUILockScope lock(*options_);
        options_->Select(element, true);
      }
  }
  xmlFrame_->InitFrame();
  // The file editors become active only while the file list itself is in edit mode.
  if (fileEditors_) fileEditors_->SetActive(files_->GetEditMode() == Qrbobjedit::cmEdit);
}

void TFilesFrm::ExitFrame() {
  if (xmlFrame_) xmlFrame_->ExitFrame();
  if (fileEditors_) fileEditors_->SetActive(false);
  TSettingsListFrm::ExitFrame();
}

void RegisterFilesFrame() { RegisterFrameClass<TFilesFrm>(L"TFilesFrm"); }

}  // namespace Mixplan
