// The right side of the main window: which frame class edits the selected object (the frame
// table, a walk up the object's owners and the special cases), the switch between the frame
// instances, the frames made for other places, and their release.
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QWidget>
#include <exception>

#include "Mixplan/BaseFrame.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ObjectPropertiesView.h"
#include "Mixplan/SearchFrame.h"
#include "Mixplan/TagEditFrm.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/BlockContainer.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjRedir.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/Ctrlobjgroups.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mixplan {

namespace {

using Qrbinfo_ns::InfoFormatter;

// Editor frames made in this run; their component names count on over the whole run.
int createdFrames = 0;

QString QText(const std::wstring& text) { return QString::fromStdWString(text); }

// Falls back to EmptyClassID when the object is null, does not offer IQRBClass, or has no class
// info or ID. Callers can therefore compare the result with the CLSID constants without a null
// check of their own.
const Bo_ns::TQRBClassID& ClassIDOf(Bo_ns::IBlockObject* object) {
  auto* cls = dynamic_cast<Bo_ns::IQRBClass*>(object);
  const Bo_ns::TQRBClassID* id = cls && cls->GetClassInfo() ? cls->GetClassInfo()->GetClassID() : nullptr;
  return id ? *id : Bo_ns::EmptyClassID;
}

const Qrbapp::FrameClass* ClassNamed(const wchar_t* name) { return FindFrameClass(name); }

// A unit mounted in another unit: a sub-unit, or a module mounted in a console (a unit of the
// console that is not the console's own unit).
bool IsMountedUnit(Mpd_ns::IIOUnit* unit) {
  if (!unit) return false;
  // The parent test comes first, so a sub-unit counts as mounted whatever its console says. A unit
  // without a parent counts only if it has a console whose own unit is a different one; without a
  // console the answer is false.
  if (unit->GetParentUnit()) return true;
  Mpd_ns::IConsoleNet* console = unit->GetConsoleNet();
  return console && console->GetConsoleUnit() != unit;
}

}  // namespace

// The count covers editor frames only and does not go down when FreeViews releases them. Frames
// made by GetFrame are not counted.
int TMPMainForm::GetCreatedFrameCount() { return createdFrames; }

QString TMPMainForm::PanelRightText() const { return panelRightText_->text(); }

// Looks up an existing instance and never makes one; null means this class has no editor frame at
// present. The two-argument ShowFrame makes the missing frame.
TBaseFrame* TMPMainForm::FindEditorFrame(const Qrbapp::FrameClass* frameClass) const {
  auto found = editorFrames_.find(frameClass);
  return found == editorFrames_.end() ? nullptr : found->second;
}

bool TMPMainForm::ShowFrame(Mpd_ns::IMPObject* object) {
  return ShowFrame(object ? object->AsBO() : nullptr);
}

// Chooses the frame class by walking from the object up through its owners until a class is found
// or a case stops the walk, then hands class and object to the two-argument overload. The object
// passed on is the one selected, not the owner at which the class was found. A null object skips
// the walk and ends with no frame and an empty topic label.
bool TMPMainForm::ShowFrame(Bo_ns::IBlockObject* object) {
  // The active frame can refuse to be left. This has to be asked before anything is changed, so
  // that on false the old frame and its texts stand as they were.
  if (ActiveFrame && !ActiveFrame->CanLeaveFrame()) return false;
  // This text is also a signal: if the walk leaves it empty and no frame is found, the other
  // overload shows the properties view instead. A message left from the previous selection would
  // suppress that view.
  panelRightText_->clear();
  // An object that has gone is not walked, and not handed to a frame.
  if (object && !Bo_ns::IBlockObject::IsBlockObject(object, "TMPMainForm::ShowFrame")) object = nullptr;
  const Qrbapp::FrameClass* frameClass = nullptr;
  bool labelSet = false;
  try {
    // Gives null both when the table names no class and when BuiltFrameClass yields none. Either
    // way the walk goes on to the owner, unless a special case below decides otherwise.
    auto tableClass = [this](const Bo_ns::TQRBClassID& id) -> const Qrbapp::FrameClass* {
      return FMP5App ? BuiltFrameClass(FMP5App->GetGUIEditorInfo(&id).frameClass) : nullptr;
    };
    bool ownFrameRow = false;
    // The walk ends once frameClass is set, even without stop. Example: a row without a frame
    // class lies directly below a net device that is not of wizard type one. The first step finds
    // nothing, the second reaches the device but resets the class to null because step is not
    // object, and the walk continues upwards. If it gets to the project with nothing found, it
    // stops there with null and the properties view appears.
    for (Bo_ns::IBlockObject* step = object; step && !frameClass;) {
      const Bo_ns::TQRBClassID& id = ClassIDOf(step);
      bool stop = false;
      // A list is judged first by the class ID the vector reports, not by the list's own class.
      // Only if that gives no frame does the step go on to the table lookup with the list's own ID
      // below.
      if (id == Mpd_ns::CLSID_TMPObjectVec) {
        if (auto* vector = dynamic_cast<Bo_ns::IBaseObjectVector*>(step))
          if (vector->GetClassID()) frameClass = tableClass(*vector->GetClassID());
        stop = frameClass != nullptr;
      } else if (id == Mpd_ns::CLSID_TMPObjRedir &&
                 dynamic_cast<Bo_ns::IBaseObjectVector*>(
                     dynamic_cast<Mpd_ns::IMPRedirector*>(step)
                         ? dynamic_cast<Mpd_ns::IMPRedirector*>(step)->GetTarget()
                         : nullptr)) {
        // The condition above has already proved that the step is a redirector with a vector as
        // target, so neither cast can give null here.
        auto* vector = dynamic_cast<Bo_ns::IBaseObjectVector*>(
            dynamic_cast<Mpd_ns::IMPRedirector*>(step)->GetTarget());
        if (vector->GetClassID()) frameClass = tableClass(*vector->GetClassID());
        stop = frameClass != nullptr;
      }
      if (!stop) {
        // The table's answer is the default for this step. The cases below may replace it, also
        // with null, so they have to come after this line.
        frameClass = tableClass(id);
        auto* model = dynamic_cast<Mpd_ns::IMPObject*>(step);
        if (id == Mpd_ns::CLSID_TIOUnit) {
          auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(step);
          // Kind 4 is tested before mounting, so a mounted unit of kind 4 still gets TIOConfigFrm.
          // A unit that meets neither test keeps the class from the table.
          if (unit && unit->GetUnitKind() == 4) frameClass = BuiltFrameClass(ClassNamed(L"TIOConfigFrm"));
          else if (IsMountedUnit(unit)) frameClass = BuiltFrameClass(ClassNamed(L"TConsoleNetFrm"));
        } else if (id == Mpd_ns::CLSID_TNetDevice) {
          auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(step);
          const wchar_t* deviceFrame = device && device->IsWizTypeOne() ? L"TWizardFrm" : L"TDeviceFrm";
          // The device frame shows on the device's own row; a row below it without a frame of
          // its own shows its properties.
          if (device && device->IsWizTypeOne())
            frameClass = BuiltFrameClass(ClassNamed(deviceFrame));
          else
            frameClass = step == object ? BuiltFrameClass(ClassNamed(deviceFrame)) : nullptr;
        } else if (id == Mpd_ns::CLSID_TBaseDevice) {
          // Stopping here keeps the owners' frames from being shown for such a device. The text
          // set here also keeps the properties view away when there is no frame.
          panelRightText_->setText(QStringLiteral("Imported object, use Mixplan 4 to edit this."));
          stop = true;
        } else if (id == Mpd_ns::CLSID_TMPObjRedir) {
          auto* redirector = dynamic_cast<Mpd_ns::IMPRedirector*>(step);
          auto* target = redirector ? dynamic_cast<Mpd_ns::IMPObject*>(redirector->GetTarget()) : nullptr;
          Mpd_ns::IBaseDevice* device = target ? target->GetDevice() : nullptr;
          Bo_ns::IQRBPropertyManager* properties = device && device->AsMPO() ? device->AsMPO()->AsPM() : nullptr;
          // The redirector's target decides through its device: a ConsoleType of 1 selects the
          // console frame. With any other value, or when a link in this chain is null, the table's
          // class stays.
          if (properties && properties->GetPropertyInt32(L"ConsoleType") == 1)
            frameClass = BuiltFrameClass(ClassNamed(L"TConsoleNetFrm"));
        } else if (id == Mpd_ns::CLSID_TKey) {
          // A key is edited in the frame of whatever carries it. The carrier interfaces are tried
          // in order and the first match wins; without a match the table's class stays. The walk
          // stops in each case, so a key does not take a frame from an owner further up.
          auto* key = dynamic_cast<Mpd_ns::TKey*>(step);
          Mpd_ns::IKeyCarrier* carrier = key ? key->GetCarrier() : nullptr;
          if (dynamic_cast<Mpd_ns::IIOUnit*>(carrier)) frameClass = BuiltFrameClass(ClassNamed(L"TConsoleNetFrm"));
          else if (dynamic_cast<Mpd_ns::ITFTControl*>(carrier)) frameClass = BuiltFrameClass(ClassNamed(L"TTFTConfigFrm"));
          else if (dynamic_cast<Mpd_ns::IVirtualKeysCarrier*>(carrier)) frameClass = BuiltFrameClass(ClassNamed(L"TVirtualKeysFrm"));
          stop = true;
        } else if (id == Mpd_ns::CLSID_TLogic) {
          panelRightText_->setText(QStringLiteral("Select a sub item in the project tree."));
          Mpd_ns::IBaseDevice* device = model ? model->GetDevice() : nullptr;
          Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
          if (deviceObject && deviceObject->AsEO())
            deviceTopicLabel_->setText(QText(deviceObject->AsEO()->GetName() + L" \"" +
                                         device->GetDeviceTypeText() + L"\", Logic System"));
          // Keeps the fallback after the walk from replacing the topic label with the plain object
          // name. It is set even when no device object was found, in which case the label keeps
          // its earlier text.
          labelSet = true;
          stop = true;
        } else if (id == Mpd_ns::CLSID_TScriptLUA) {
          frameClass = BuiltFrameClass(ClassNamed(L"TScriptLUAFrm"));
          stop = true;
        } else if (id == Mpd_ns::CLSID_TTFTView) {
          frameClass = BuiltFrameClass(ClassNamed(L"TTFTConfigFrm"));
          stop = true;
        } else if (id == Mpd_ns::CLSID_TMPProject && step != object) {
          // The project frame shows on the project's own row; a row below it without a frame
          // of its own shows its properties.
          frameClass = nullptr;
          stop = true;
        }
      }
      if (stop) break;
      auto* model = dynamic_cast<Mpd_ns::IMPObject*>(step);
      // The logical parent takes precedence over the parent from GetParent, which serves objects
      // that are no IMPObject or have no logical parent. When both are null, the walk ends.
      Bo_ns::IBlockObject* owner = model ? model->GetLogicalParent() : nullptr;
      Bo_ns::IBlockObject* next = owner ? owner : step->GetParent();
      // An object with a frame of its own below the global data (the administration, the
      // talkback system, a colour code) does not show the global data's lists while its own
      // frame is not built.
      if (FMP5App && FMP5App->GetGUIEditorInfo(&id).frameClass) ownFrameRow = true;
      if (ownFrameRow && next && dynamic_cast<Mpd_ns::IGlobalData*>(next)) break;
      step = next;
    }
  } catch (const std::exception& error) {
    // An error in the walk leaves the active frame in place, since the switch has not begun yet.
    // It is passed on as the program's own exception type with the method name in front.
    throw Qrbutil_ns::Exception(L"TMPMainForm::ShowFrame\n" + QString::fromLocal8Bit(error.what()).toStdWString());
  }
  // Where no frame shows, the topic label names the object.
  if (!frameClass && !labelSet) {
    auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(object);
    // A node without a type name of its own is named by its description text, as the tree
    // shows it.
    auto* model = dynamic_cast<Mpd_ns::IMPObject*>(object);
    if (model && model->GetTypeName().empty())
      deviceTopicLabel_->setText(QText(model->GetDescriptionText()));
    else
      deviceTopicLabel_->setText(edit ? QText(edit->GetName()) : QString());
  }
  QRB_GUARDED(L"ShowFrame(Editor, Editable)", [&] { ShowFrame(frameClass, object); });
  // True means that the old frame let itself be left, not that a new one is showing. If the frame
  // cannot be made or filled, the overload reports that itself.
  return true;
}

// Switches the right side to one frame class, or to no frame when the class is null or not built.
// Each class has one editor instance, which is kept in editorFrames_ and reused. A replaced frame
// is only taken out of the panel, so at most the active one sits in the layout.
void TMPMainForm::ShowFrame(const Qrbapp::FrameClass* frameClass, Bo_ns::IBlockObject* object) {
  const TFrameClass* built = BuiltFrameClass(frameClass);
  // If the wanted instance is already active, it stays in the layout and is only disabled, enabled
  // again and given the new object.
  const bool stays = ActiveFrame && built && FindEditorFrame(built) == ActiveFrame;
  if (object && !Bo_ns::IBlockObject::IsBlockObject(object, "TMPMainForm::ShowFrame")) object = nullptr;
  if (ActiveFrame) {
    ActiveFrame->DisableFrame();
    if (!stays) {
      ActiveFrame->hide();
      if (panelRight_->layout()) panelRight_->layout()->removeWidget(ActiveFrame);
      // Without a Qt parent the panel no longer owns the frame; editorFrames_ keeps it for the
      // next use until FreeViews releases it.
      ActiveFrame->setParent(nullptr);
      ActiveFrame = nullptr;
    }
  }
  if (auto* model = dynamic_cast<Mpd_ns::IMPObject*>(object)) {
    Mpd_ns::IBaseDevice* device = model->GetDevice();
    dockPanel_->setVisible(!(device && device->IsWizTypePropertyOne()));
    // The "Utilities" bar is 15 pixels high at 96 pixels per inch.
    if (dockPanel_->isVisibleTo(this))
      if (auto* host = qobject_cast<QSplitter*>(dockPanel_->parentWidget()))
        host->setHandleWidth(qRound(logicalDpiY() * 15 / 96.0));
    Mpd_ns::TMPProjectManager* manager = FMP5App ? FMP5App->GetProjManager() : nullptr;
    Mpd_ns::IMPProject* project = manager ? manager->GetActiveProject() : nullptr;
    if (searchFrame_)
      searchFrame_->SetContext(project && project->AsMPO() ? project->AsMPO()->AsBO() : nullptr);
    // The documentation window tags with the groups of the project shown.
    Qrbobjedit::TEditControllerObjGroups* tags = tagEditFrm_ ? tagEditFrm_->Controller() : nullptr;
    Bo_ns::IObjectTagManager* tagManager = project ? project->GetTagManager() : nullptr;
    Bo_ns::IBOBaseVector* groups = tagManager ? tagManager->GetGroups() : nullptr;
    if (tags && tags->GetEditMode() != Qrbobjedit::cmSleep)
      tags->SetContext(groups ? groups->GetBlockObject() : nullptr, false, nullptr);
  }
  panelRightText_->setVisible(!built);
  // The properties view is the last resort: no frame, an object to show, and no message from the
  // walk. In all other cases an existing view is given null so that it does not hold on to the
  // previous object.
  const bool properties = !built && object && panelRightText_->text().isEmpty();
  if (properties || propertiesView_) PropertiesView()->ShowObject(properties ? object : nullptr);
  if (!built) return;
  try {
    Qrbinfo_ns::TFunctionProf profile(L"TMPMainForm::ShowFrame", this, 0, true);
    if (!stays) {
      ActiveFrame = FindEditorFrame(built);
      if (!ActiveFrame) {
        QRB_GUARDED(L"Application->CreateForm(FrameClass, &ActiveFrame)",
                    [&] { ActiveFrame = built->Create(nullptr); });
        // Turns a missing frame into an exception, so that the handler below reports it and
        // nothing is entered in editorFrames_. The next selection then tries to make the frame
        // again.
        if (!ActiveFrame) throw Qrbutil_ns::Exception(L"The frame could not be made.");
        profile.AddCheckpoint(L"Create new page", false);
        ActiveFrame->hide();
        // The number is taken only after a successful creation: the first frame is Frame0, the
        // second Frame1. Since the counter is not reset, a frame made again after FreeViews gets a
        // new name.
        ActiveFrame->setObjectName(QStringLiteral("Frame%1").arg(createdFrames++));
        editorFrames_[built] = ActiveFrame;
      }
      ActiveFrame->setParent(panelRight_);
      panelRight_->layout()->addWidget(ActiveFrame);
      // Qt hides a widget when its parent changes, so a reused frame also needs this call.
      ActiveFrame->show();
      profile.AddCheckpoint(L"Show new page", false);
    }
    // Pairs with DisableFrame above and comes before SelectObject, so the frame is enabled when it
    // receives its object. With a null object it is enabled without a selection.
    QRB_GUARDED(L"ActiveFrame->EnableFrame()", [&] { ActiveFrame->EnableFrame(); });
    profile.AddCheckpoint(L"Init new page view data", false);
    profile.AddCheckpoint(L"\"Process GUI\"", false);
    if (object) {
      ActiveFrame->SelectObject(object);
      profile.AddCheckpoint(L"Select new page element", false);
    }
    // Read last, after the object has been selected, and replaces any topic label the walk had
    // set.
    deviceTopicLabel_->setText(QText(ActiveFrame->GetFrameCaption()));
  } catch (const std::exception& error) {
    // The program's own exceptions carry wide text, which is used directly; other exceptions are
    // converted from the local 8-bit encoding.
    const std::wstring text = dynamic_cast<const Qrbutil_ns::Exception*>(&error)
                                  ? dynamic_cast<const Qrbutil_ns::Exception*>(&error)->Message()
                                  : QString::fromLocal8Bit(error.what()).toStdWString();
    InfoFormatter().ShowMessageID(0xA002003E, L"O", L"TMPMainForm::ShowFrame", built->GetClassName(),
                                  text.c_str());
    if (ActiveFrame) {
      ActiveFrame->hide();
      if (panelRight_->layout()) panelRight_->layout()->removeWidget(ActiveFrame);
      ActiveFrame->setParent(nullptr);
    }
    // After a failure no frame counts as active, so the next ShowFrame neither asks nor disables
    // this one. If it was already entered in editorFrames_, the instance stays there and is used
    // again.
    ActiveFrame = nullptr;
    panelRightText_->setVisible(true);
  }
}

// Gives the frame for use in other places, one instance per class. These live in toolFrames_,
// apart from editorFrames_, so the same class can be open here and on the right side at once. The
// result can be null, for instance when the class is not built.
TBaseFrame* TMPMainForm::GetFrame(const Bo_ns::TQRBClassID* classID) {
  if (!FMP5App) return nullptr;
  const TFrameClass* built = BuiltFrameClass(FMP5App->GetGUIEditorInfo(classID).frameClass);
  if (!built) return nullptr;
  auto found = toolFrames_.find(built);
  if (found != toolFrames_.end()) return found->second;
  auto entry = toolFrames_.emplace(built, nullptr).first;
  QRB_GUARDED(L"Application->CreateForm(FrameClass, &(Res.first->second))",
              [&] { entry->second = built->Create(nullptr); });
  return entry->second;
}

void TMPMainForm::FreeViews(bool keepActive) {
  // Cleared before the loop so that the pointer does not outlive its frame. CanLeaveFrame is not
  // asked here, so a caller that needs the frame's consent has to get it beforehand.
  if (!keepActive) ActiveFrame = nullptr;
  for (auto it = editorFrames_.begin(); it != editorFrames_.end();) {
    TBaseFrame* frame = it->second;
    if (keepActive && frame == ActiveFrame) {
      ++it;
      continue;
    }
    frame->DisableFrame();
    FreeFrame(frame);
    // erase returns the following entry, which keeps the iterator valid while the map shrinks.
    // Frames in toolFrames_ are not touched.
    it = editorFrames_.erase(it);
  }
  panelRightText_->setVisible(ActiveFrame == nullptr);
}

}  // namespace Mixplan
