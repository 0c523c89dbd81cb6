/*
 * Keeps a scrolling host filled with the editor frame that fits the current selection of a
 * controller. Controller notices enter at OnUpdate, which switches the container on or off or
 * hands over to DataSource_HandleSelect; that either refreshes the current frame through Update or
 * lets Setup choose again. Frames are cached under a key hashed from class and GUI definition
 * name, and currentKey_ names the one in use, 0 meaning none. Setup does nothing while active_ is
 * false or setUp_ is true, so code that wants a new choice clears setUp_ first. Messages are shown
 * through the info object and a frame of its own.
 */
#include "Mixplan/QRBEditorContainer.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/QRBEditGroup.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Mixplan/QRBEditorGUIFrame.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyListing.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/XMLClassDef.h"
#include "QRBData/XMLDefined.h"
#include "QRBUtil/CallTrace.h"
#include "services/EditorContainerProvider.h"

namespace Qrbobjedit {

namespace {

// The seven texts of the info object and their first values.
const wchar_t* const kInfoTexts[7][2] = {
    {L"LabelNoSel", L"Please select an element"},
    {L"LabelNoProps", L"This element has no options"},
    {L"LabelNoPropsEd", L"No element property to show"},
    {L"LabelNoDefType", L"Element does not support property editor GUI"},
    {L"LabelNoMultiSel", L""},
    {L"LabelNoGUIDef", L"Got no GUI definition for property edit."},
    {L"STR_INFO_001", L""},
};

// Tells the container when its host's visible area changes size.
class TResizeHook : public QObject {
 public:
  explicit TResizeHook(TQRBEditorContainer* container) : container_(container) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The null origin marks a request that no container started, so it climbs to the outermost
    // one. The event itself is passed on, not swallowed.
    if (event->type() == QEvent::Resize) container_->RequestUpdateBounds(nullptr);
    return QObject::eventFilter(watched, event);
  }

 private:
  // A bare pointer: the container takes the hook off the viewport and destroys it in its own
  // destructor.
  TQRBEditorContainer* container_;
};

std::wstring NameOf(QWidget* widget) { return widget ? widget->objectName().toStdWString() : std::wstring(); }

}  // namespace

TQRBEditorContainer::TQRBEditorContainer(std::uint32_t infoControllerKind, QWidget* parentControl,
                                         TQRBEditControllerBase* dataSource,
                                         Qrbapp::IQRBEditorContainerProvider* provider,
                                         THostMakingEvent hostMaking)
    : infoControllerKind_(infoControllerKind), provider_(provider), hostMaking_(std::move(hostMaking)) {
  // The order counts: SetupHostFrame needs parentControl_ for the parent and name of the host. The
  // Setup call inside SetParentControl returns at once here, because active_ is still false.
  SetDataSource(dataSource);
  SetParentControl(parentControl);
  SetupHostFrame();
  EnsureInfoObjects();
}

TQRBEditorContainer::~TQRBEditorContainer() {
  // Frames go first, while the data source, the info controller and the host they were built on
  // still exist.
  ClearFrames();
  SetDataSource(nullptr);
  IQRBEditControllerFactory* factory = provider_ ? provider_->GetControllerFactory() : nullptr;
  // The factory takes the controller back together with the ecContainer_ it was created in, so
  // this has to happen before that container is released below.
  if (infoController_ && factory) factory->ReleaseController(ecContainer_, infoController_);
  else delete infoController_;
  infoController_ = nullptr;
  if (ecContainer_) {
    ecContainer_->DetachAll();
    if (provider_) provider_->ReleaseECContainer(ecContainer_);
    ecContainer_ = nullptr;
  }
  ReleaseInfoObject();
  if (host_ && resizeHook_) host_->viewport()->removeEventFilter(resizeHook_.get());
  resizeHook_.reset();
  // A host put in place by the hostMaking_ handler is not deleted here; only the scroll area that
  // SetupHostFrame made itself is.
  if (hostCreatedHere_) delete host_;
  host_ = nullptr;
}

// ---- construction steps

void TQRBEditorContainer::SetupHostFrame() {
  if (hostMaking_) {
    hostMaking_(this, host_);
    hostCreatedHere_ = false;
  }
  // Reached with no handler, or with one that left the slot empty. Either way a scroll area is
  // made here and marked as the container's own.
  if (!host_) {
    host_ = new QScrollArea(parentControl_);
    hostCreatedHere_ = true;
    const std::wstring parentName = parentControl_ ? NameOf(parentControl_) : L"NOPARENT";
    host_->setObjectName(QString::fromStdWString(L"Frame_EDC_" + parentName));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("EDC_Content"));
    host_->setWidget(content);
    // The scroll area leaves the content at its own size, so a changed viewport does not resize
    // the content. The resize hook installed below passes the change on to the layout instead.
    host_->setWidgetResizable(false);
    host_->setFrameShape(QFrame::NoFrame);
  }
  resizeHook_ = std::make_unique<TResizeHook>(this);
  host_->viewport()->installEventFilter(resizeHook_.get());
}

// Can be called again and again: each part is made only while it is missing, so an info object
// released by Clear comes back at the next activation. The last step runs on each call and brings
// the info controller in line with active_.
void TQRBEditorContainer::EnsureInfoObjects() {
  IQRBEditControllerFactory* factory = provider_ ? provider_->GetControllerFactory() : nullptr;
  if (!ecContainer_ && provider_) ecContainer_ = provider_->CreateECContainer();
  if (!infoController_ && factory && ecContainer_) {
    infoController_ = dynamic_cast<TQRBEditControllerBase*>(
        factory->CreateController(ecContainer_, infoControllerKind_, nullptr));
    if (infoController_) {
      // Reads infoObject_ when asked rather than now, so the controller finds the new object after
      // a release and re-creation, and null in between.
      infoController_->OnGetContext = [this](TQRBEditControllerBase*, TQRBEditControllerBase*,
                                              Bo_ns::IBlockObject*& out) {
        out = infoObject_;
        return true;
      };
      // The options are read, extended and written back, so those already set stay in force.
      TECOptions options = infoController_->GetOptions();
      options.Include(eco_KeepContextInfo);
      infoController_->SetOptions(options);
    }
  }
  if (!infoObject_ && provider_) {
    infoObject_ = provider_->CreateTempObject(kInfoClassName);
    if (auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(infoObject_)) {
      for (const auto& text : kInfoTexts) {
        Bo_ns::TQRBPropertyInfoTypesEx description(text[0], &Bo_ns::ttypString127, &Bo_ns::tstorValue,
                                                   &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
        // The property has to exist before SetPropertyText can fill it, hence this order within
        // the loop.
        manager->AddProperty(description, L"__FIXED_PROP__");
        manager->SetPropertyText(text[0], text[1]);
      }
    }
  }
  // A sleeping info controller is left as it is. Otherwise its mode follows active_, which is why
  // SetActive changes active_ before it calls this method.
  if (infoController_ && infoController_->GetEditMode() != cmSleep) {
    infoController_->SetEditMode(active_ ? cmEdit : cmOff);
    if (active_) {
      infoController_->SetContext(infoObject_, true, nullptr);
      // The info frame builds its tree for a selected info object only.
      if (infoController_->GetSelectedCount() == 0) infoController_->SelectByIndex(0);
    }
  }
}

void TQRBEditorContainer::ReleaseInfoObject() {
  if (!infoObject_) return;
  // The controller is switched off while the object is still there, since its context handler
  // hands out that same object.
  if (infoController_) infoController_->SetEditMode(cmOff);
  if (provider_) provider_->ReleaseTempObject(infoObject_);
  infoObject_ = nullptr;
}

TQRBEditorBase* TQRBEditorContainer::GetInfoEditor() {
  if (!infoEditor_) {
    // Made on first use without a GUI frame. An unregistered alias gives null, and the next call
    // tries again.
    infoEditor_ = CreateEditor(L"StringRO", nullptr, GetHostContent(), infoController_, L"");
    // The container deletes this editor itself in ClearFrames, so its parent must not do so as
    // well.
    if (infoEditor_) infoEditor_->SetNotOwnedByParent(true);
  }
  return infoEditor_;
}

// ---- binding

bool TQRBEditorContainer::SetDataSource(TQRBEditControllerBase* controller) {
  if (controller == dataSource_) return false;
  if (dataSource_) {
    // The frames were built on the old controller, so they go before it is replaced. This also
    // leaves the container inactive until SetActive or a notice from the new controller switches
    // it on.
    ClearFrames();
    RemoveFromMaster(dataSource_);
  }
  dataSource_ = controller;
  if (dataSource_) dataSource_->AddSlave(this);
  return true;
}

bool TQRBEditorContainer::SetParentControl(QWidget* control) {
  if (control == parentControl_) return false;
  parentControl_ = control;
  if (host_) host_->setParent(control);
  if (control) control->setEnabled(true);
  // GetName caches a text built from the parent's name, so a new parent makes it stale.
  name_.clear();
  Setup();
  return true;
}

QWidget* TQRBEditorContainer::GetHostContent() const { return host_ ? host_->widget() : nullptr; }

std::int32_t TQRBEditorContainer::GetHostClientWidth() const {
  return host_ ? host_->viewport()->width() : 0;
}

bool TQRBEditorContainer::SetActive(bool on) {
  if (on == active_) return false;
  if (host_ && !host_->parentWidget() && parentControl_) host_->setParent(parentControl_);
  if (on) {
    active_ = true;
    EnsureInfoObjects();
    // A container that was merely switched off still has setUp_ true. If the selection still fits
    // the kept frame, Update is enough; otherwise clearing the flag makes Setup choose afresh.
    if (setUp_ && !IsSameFrame()) setUp_ = false;
    if (setUp_) Update();
    else active_ = Setup();
  } else {
    active_ = false;
    EnsureInfoObjects();
    // The frame is only deactivated: setUp_ and currentKey_ stay, so that a later activation can
    // reuse it.
    if (TQRBEditorGUIFrame* frame = GetCurrentFrame()) frame->SetActivated(false, true);
  }
  return true;
}

void TQRBEditorContainer::SetGUIDefName(const std::wstring& name) {
  // Names are kept in upper case, so "Main" and "MAIN" count as the same definition and cause no
  // new set-up.
  const std::wstring upper = Platform::ToUpper(name);
  if (upper == guiDefName_) return;
  guiDefName_ = upper;
  setUp_ = false;
  if (dataSource_ && dataSource_->GetSelectedCount() > 1 && genericFrame_)
    genericFrame_->SetGUIDefName(upper);
  Setup();
}

void TQRBEditorContainer::Clear() {
  SetActive(false);
  ClearFrames();
  ReleaseInfoObject();
}

void TQRBEditorContainer::ClearFrames() {
  SetActive(false);
  setUp_ = false;
  // The info editor is taken off its parent control before the frames are deleted, and is itself
  // deleted only after them.
  if (infoEditor_) infoEditor_->SetParentControl(nullptr);
  for (auto& entry : frames_) delete entry.second;
  delete infoEditor_;
  infoEditor_ = nullptr;
  frames_.clear();
  // genericFrame_ and infoFrame_ point at frames that frames_ owns. They were deleted in the loop,
  // so here they are only forgotten.
  genericFrame_ = nullptr;
  infoFrame_ = nullptr;
  currentKey_ = 0;
}

// ---- frames

void TQRBEditorContainer::DeactivateFrame(TQRBEditorGUIFrame* frame) {
  if (frame) frame->SetActivated(false, true);
}

bool TQRBEditorContainer::Setup() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditorContainer::Setup");
  if (!active_ || setUp_) return setUp_;
  if (host_) host_->show();
  // Set before anything is shown, so a nested Setup call, for example from an update handler,
  // returns at the first test.
  setUp_ = true;
  // The frame that may have to be taken down. A branch sets it to null once it has dealt with the
  // frame or wants it kept; what is left is deactivated at the end.
  TQRBEditorGUIFrame* old = GetCurrentFrame();
  currentKey_ = 0;
  if (guiDefName_.empty()) {
    ShowInfo(L"Got no GUI definition for property edit.");
    // The message has just been put into this very frame, so deactivating it below would remove
    // the message.
    if (old == infoFrame_) old = nullptr;
  } else if (!dataSource_ || dataSource_->IsGUILocked()) {
    // The old frame stays shown, and stays the current one, so that a later set-up can still
    // take it down.
    currentKey_ = old ? old->GetKey() : 0;
    setUp_ = false;
    return false;
  } else {
    const std::uint32_t count = dataSource_->GetSelectedCount();
    if (count == 0) {
      std::wstring message;
      // With both info options on, 0 elements give the request to add one, and 5 elements with
      // none selected give the request to select one. With the matching option off no message is
      // chosen.
      const std::uint32_t elements = dataSource_->GetElementCount(nullptr, true, false);
      if (elements > 0 && (infoOptions_ & kInfoNoSelection)) message = L"Please select an element";
      if (elements == 0 && (infoOptions_ & kInfoNoElements)) message = L"Please add an element";
      if (!message.empty()) ShowInfo(message);
      else Update();
      if (old == infoFrame_) old = nullptr;
    } else if (count == 1) {
      Bo_ns::IBlockObject* object = dataSource_->GetBO(dataSource_->GetSelectedLO());
      auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(object);
      // The object behind the selected entry is asked first, then the selected entry itself.
      if (!xml) xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(dataSource_->GetFirstSelected());
      // An object without an XML definition of its own may still be named by the container's
      // owner, for a GUI definition of that class.
      const std::wstring className = xml                ? xml->GetClassDefName(false)
                                     : OnClassNameOf ? OnClassNameOf(object)
                                                       : std::wstring();
      if (!className.empty() && ShownAbove(className)) {
        // A frame that embeds the editors of its own class would embed itself without end.
        ShowInfo(L"These properties are shown above.");
        if (old == infoFrame_) old = nullptr;
      } else if (!className.empty()) {
        TQRBEditorGUIFrameXML* frame = GetXMLFrame(className, guiDefName_, nullptr);
        // Without a frame for this class and definition, currentKey_ stays 0 and the old frame is
        // taken down at the end, yet the container counts as set up.
        if (frame) {
          currentKey_ = frame->GetKey();
          if (old && old != frame) DeactivateFrame(old);
          old = nullptr;
          Update();
        }
      }
    } else {
      // Two or more selected objects share the one generic frame, whatever their classes are.
      TQRBEditorGUIFrame* frame = GetGenericFrame();
      currentKey_ = frame->GetKey();
      if (old && old != frame) DeactivateFrame(old);
      old = nullptr;
      Update();
    }
  }
  if (old) {
    // While the host is hidden, the removal of the old frame is not drawn.
    if (host_) host_->hide();
    DeactivateFrame(old);
    if (host_) host_->show();
  }
  return setUp_;
}

bool TQRBEditorContainer::ShownAbove(const std::wstring& className) const {
  Bo_ns::IQRBXMLDefinitionProvider* definitions = provider_ ? provider_->GetDefinitionSource() : nullptr;
  const std::uint32_t key =
      definitions ? definitions->GetGUIFrameHash(Platform::ToUpper(className), Platform::ToUpper(guiDefName_)) : 0;
  if (key == 0) return false;
  // Starts at the parent, so this container's own frame does not count. If an outer container
  // shows key 5 and this one would also show key 5, the result is true and Setup shows a message
  // instead.
  for (const TQRBEditorContainer* above = parentContainer_; above; above = above->parentContainer_)
    if (above->currentKey_ == key) return true;
  return false;
}

TQRBEditorGUIFrameXML* TQRBEditorContainer::GetXMLFrame(const std::wstring& className,
                                                        const std::wstring& guiDefName,
                                                        TQRBEditControllerBase* dataSourceOverride) {
  const std::wstring upperClass = Platform::ToUpper(className);
  const std::wstring upperName = Platform::ToUpper(guiDefName);
  Bo_ns::IQRBXMLDefinitionProvider* definitions = provider_ ? provider_->GetDefinitionSource() : nullptr;
  const std::uint32_t key = definitions ? definitions->GetGUIFrameHash(upperClass, upperName) : 0;
  if (key == 0) return nullptr;
  // A cached frame keeps the data source override it was created with; the argument matters only
  // when the frame is made.
  if (auto* existing = dynamic_cast<TQRBEditorGUIFrameXML*>(FindFrame(key))) return existing;
  auto* frame = new TQRBEditorGUIFrameXML(this, upperClass, upperName, dataSourceOverride);
  frame->SetKey(key);
  frames_[key] = frame;
  return frame;
}

TQRBEditorGUIFrame* TQRBEditorContainer::GetGenericFrame() {
  if (!genericFrame_) {
    genericFrame_ = new TQRBEditorGUIFrame(this, guiDefName_);
    frames_[genericFrame_->GetKey()] = genericFrame_;
  }
  return genericFrame_;
}

TQRBEditorGUIFrameXML* TQRBEditorContainer::GetInfoFrame() {
  // The info controller is passed as override, so this frame shows the info object and not the
  // selection. If no definition is found the result is null, and the next call looks again.
  if (!infoFrame_) infoFrame_ = GetXMLFrame(kInfoClassName, kGenericGUIFrame, infoController_);
  return infoFrame_;
}

TQRBEditorGUIFrame* TQRBEditorContainer::FindFrame(std::uint32_t key) const {
  if (key == 0) return nullptr;
  auto found = frames_.find(key);
  return found == frames_.end() ? nullptr : found->second;
}

void TQRBEditorContainer::ShowInfo(const std::wstring& text) {
  if (!active_) return;
  // The text is stored before Update runs, so the frame finds the new message when it refreshes.
  if (auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(infoObject_))
    manager->SetPropertyText(L"STR_INFO_001", text);
  TQRBEditorGUIFrameXML* frame = GetInfoFrame();
  currentKey_ = frame ? frame->GetKey() : 0;
  Update();
}

bool TQRBEditorContainer::Update() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditorContainer::Update");
  TQRBEditorGUIFrame* frame = GetCurrentFrame();
  if (OnBeforeUpdate) OnBeforeUpdate(this);
  if (frame) {
    // Without a data source, or with a locked one, the frame is switched off rather than
    // refreshed. This holds for the info frame too. Both events fire even when there is no frame.
    if (!dataSource_ || dataSource_->IsGUILocked()) frame->SetActivated(false, true);
    else frame->Update(active_);
  }
  if (OnAfterUpdate) OnAfterUpdate(this);
  return frame != nullptr;
}

// Answers true only for a single selected object whose key equals currentKey_. It does not ask
// OnClassNameOf as Setup does, so an object named only that way leads to a full set-up.
bool TQRBEditorContainer::IsSameFrame() {
  if (!dataSource_ || dataSource_->GetSelectedCount() != 1 || guiDefName_.empty()) return false;
  Bo_ns::IQRBEditObject* first = dataSource_->GetFirstSelected();
  auto* xml = dynamic_cast<Bo_ns::IQRBXMLDefined*>(first);
  if (!xml || !dynamic_cast<Bo_ns::IQRBPropertyManager*>(first)) return false;
  Bo_ns::IQRBXMLDefinitionProvider* definitions = provider_ ? provider_->GetDefinitionSource() : nullptr;
  const std::uint32_t key =
      definitions ? definitions->GetGUIFrameHash(Platform::ToUpper(xml->GetClassDefName(false)), guiDefName_) : 0;
  TQRBEditorGUIFrame* frame = key == currentKey_ ? FindFrame(key) : nullptr;
  if (!frame) return false;
  Bo_ns::TObjectsList objects(this, L"_IS_ObjS");
  dataSource_->ResolveListObjects(dataSource_->GetSelectedList(), objects);
  Bo_ns::TObjectsList properties(this, L"_IS_Props");
  // An equal class is not enough: two objects of one class may carry different properties, and the
  // frame was built for one particular set.
  return Bo_ns::CommonProperties(objects, properties) == frame->GetPropsKey();
}

void TQRBEditorContainer::DataSource_HandleSelect() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditorContainer::DataSource_HandleSelect");
  if (!active_) return;
  if (IsSameFrame()) {
    Update();
  } else {
    setUp_ = false;
    Setup();
  }
}

// ---- slave

std::uint32_t TQRBEditorContainer::GetUpdateReasons(TQRBEditControllerBase*, std::uint32_t) {
  return kEditorContainerReasons;
}

void TQRBEditorContainer::OnUpdate(TQRBEditControllerBase* master, std::uint32_t reason) {
  const std::wstring masterName = master ? master->GetDiagName() : L"<NO Master>";
  // The trace keeps the text's address until the scope ends: the text lives as long.
  const std::wstring traceName =
      Platform::FormatW(L"%s(%s)", L"TQRBEditorContainer::OnUpdate",
                        Platform::FormatW(L"%s - UpdtReason(%s/%i) master(%s)", GetName().c_str(),
                                          GetUpdateReasonName(reason), static_cast<int>(reason),
                                          masterName.c_str())
                            .c_str());
  Qrbinfo_ns::TQRBFI trace(traceName.c_str());
  // Taken before the switch, since activating shows the host. Qt reports a widget as not visible
  // while one of its ancestors is hidden.
  const bool hostShowing = host_ && host_->isVisible();
  switch (reason) {
    case surComplete:
    case surContext:
    case surSelection:
    case surGUIUpdate:
    case surGUIUpdateBE:
      if (!master || master->GetEditMode() != cmEdit) return;
      // Only surGUIUpdateBE gets past a lock. DataSource_HandleSelect then runs Update, which
      // deactivates the frame, provided the selection still fits it.
      if (reason != surGUIUpdateBE && master->IsGUILocked()) return;
      if (reason == surGUIUpdateBE) {
        if (master->GetContext() && !master->IsGUILocked() && !active_ && hostShowing) SetActive(true);
        else DataSource_HandleSelect();
        return;
      }
      DataSource_HandleSelect();
      return;
    case surModeChangeFMM:
      // Leaving edit mode or a hidden host switches the container off. If it was active already,
      // SetActive does nothing and the call below does the refresh.
      SetActive(master && master->GetEditMode() == cmEdit && hostShowing);
      if (active_) DataSource_HandleSelect();
      return;
    default:
      return;
  }
}

void TQRBEditorContainer::RemoveFromMaster(TQRBEditControllerBase* master) {
  // Undoes the registration only; dataSource_ keeps its value until SetDataSource replaces it.
  if (master) master->RemoveSlave(this);
}

// ---- names and relayout

std::wstring TQRBEditorContainer::GetName() {
  if (name_.empty()) {
    // Where unsigned has 32 bits the low half of a 64-bit address is kept: 0x7ff612345678 appears
    // as 0x12345678.
    const auto address = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this));
    name_ = parentControl_ ? Platform::FormatW(L"EDC_%s(0x%08x)", NameOf(parentControl_).c_str(), address)
                           : Platform::FormatW(L"EDC(0x%08x)", address);
  }
  return name_;
}

std::int32_t TQRBEditorContainer::GetContentHeight() {
  TQRBEditorGUIFrame* frame = GetCurrentFrame();
  TQRBEditorBase* root = frame ? static_cast<TQRBEditorBase*>(frame->GetRootEditor()) : nullptr;
  return root && root->IsActive() ? root->CalcHeight() : 0;
}

std::int32_t TQRBEditorContainer::GetContentWidth() {
  TQRBEditorGUIFrame* frame = GetCurrentFrame();
  TQRBEditorBase* root = frame ? static_cast<TQRBEditorBase*>(frame->GetRootEditor()) : nullptr;
  return root && root->IsActive() ? root->CalcWidth() : 0;
}

bool TQRBEditorContainer::SetParentContainer(TQRBEditorContainer* container) {
  if (container == parentContainer_) return false;
  // The chain of parents must end in null, because ShownAbove follows it until then.
  parentContainer_ = container;
  return true;
}

void TQRBEditorContainer::RequestUpdateBounds(TQRBEditorContainer* origin) {
  // Laying out can resize a viewport, whose hook calls back in here. With a chain of three, a
  // request at the innermost climbs to the outermost, which alone updates its bounds; the flags of
  // all three are still set meanwhile, so such calls return at once.
  if (origin == this || relayoutRunning_) return;
  relayoutRunning_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{relayoutRunning_};
  if (parentContainer_ && parentContainer_ != origin) {
    parentContainer_->RequestUpdateBounds(origin);
    return;
  }
  TQRBEditorGUIFrame* frame = GetCurrentFrame();
  if (frame && frame->IsActivated()) frame->UpdateBounds();
}

bool TQRBEditorContainer::SetInfoOption(std::uint32_t mask, bool on) {
  const std::uint32_t before = infoOptions_;
  // Starting from 3, switching mask 1 off leaves 2. Nothing is redrawn here: the new value counts
  // from the next Setup that finds no selection.
  infoOptions_ = on ? (infoOptions_ | mask) : (infoOptions_ & ~mask);
  return before != infoOptions_;
}

}  // namespace Qrbobjedit
