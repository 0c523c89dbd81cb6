/*
 * Creates, feeds and releases the edit controllers that several device-related frames use, and
 * formats a few texts for their pages. A frame obtains a controller from the application's
 * factory, may chain its own fill functions onto the controller's update callback, shows objects
 * in it and finally releases it. The release has to come before the frame goes, since the chained
 * functions usually refer to the frame.
 */
#include "Mixplan/DevicePageSupport.h"

#include <QDateTime>
#include <QString>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/MP5App.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Mixplan {

namespace {

// Null while no application object is registered; both callers handle that case.
Qrbobjedit::TMPCtrlFactory* DevicePageFactory() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
}

}  // namespace

// Returns a reference to the class information's own ID or to the shared empty ID, so no temporary
// is involved. A null object also ends at the empty ID, because the cast of a null pointer gives
// null.
const Bo_ns::TQRBClassID& ClassIDOfObject(Bo_ns::IBlockObject* object) {
  auto* cls = dynamic_cast<Bo_ns::IQRBClass*>(object);
  const Bo_ns::TQRBClassID* id = cls && cls->GetClassInfo() ? cls->GetClassInfo()->GetClassID() : nullptr;
  return id ? *id : Bo_ns::EmptyClassID;
}

Qrbobjedit::TQRBEditControllerBase* MakeDeviceFrameController(TBaseFrame* frame, std::uint32_t kind,
                                                              Qrbobjedit::TQRBEditCtrlBaseInit* init) {
  Qrbobjedit::TMPCtrlFactory* factory = DevicePageFactory();
  if (!factory || !frame) return nullptr;
  return dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(factory->CreateController(frame->GetECContainer(), kind, init));
}

void ReleaseDeviceFrameController(Qrbobjedit::TQRBEditControllerBase* controller) {
  if (!controller) return;
  // Cleared before anything else, so that an update raised during the release cannot run a fill
  // function of the closing frame.
  controller->OnBeforeGUIUpdate = nullptr;
  Qrbobjedit::TMPCtrlFactory* factory = DevicePageFactory();
  Qrbobjedit::IQRBEC_Container* container = controller->GetContainer();
  if (factory && container) {
    factory->ReleaseController(container, controller);
  } else {
    // Without a factory or container nothing else can take the controller back, so it is switched
    // off and deleted directly.
    controller->SetEditMode(Qrbobjedit::cmOff);
    delete controller;
  }
}

void ShowInController(Qrbobjedit::TQRBEditControllerBase* controller, Bo_ns::IBlockObject* context,
                      Bo_ns::IBlockObject* selected) {
  if (!controller) return;
  // An object that fails the block-object check is treated like no context at all, which empties
  // the controller instead of editing it.
  if (context && !Bo_ns::IBlockObject::IsBlockObject(context, "ShowInController")) context = nullptr;
  if (!context) {
    if (controller->GetContext()) controller->SetContext(nullptr, true, nullptr);
    return;
  }
  if (controller->GetEditMode() != Qrbobjedit::cmEdit) controller->SetEditMode(Qrbobjedit::cmEdit);
  // The flag is true only when the context differs from the present one; the comparison is made
  // before the call replaces it.
  controller->SetContext(context, context != controller->GetContext(), nullptr);
  // The undo manager depends on the context, so it is fetched after the new context is set.
  if (auto* project = dynamic_cast<Qrbobjedit::TEditControllerMPBOBase*>(controller))
    controller->SetUndoManager(project->GetContextUndoManager());
  if (!selected) return;
  if (Bo_ns::IQRBEditObject* element = controller->FindListObject(selected, nullptr, nullptr)) {
    // Showing the same element again leaves the selection as it is and raises no needless change.
    if (controller->GetFirstSelected() == element) return;
    {
      // The lock spans both the clearing and the new selection, so they count as one step for the
      // GUI.
      Qrbobjedit::TECGUILockScope lock(*controller);
      controller->ClearSelection(false);
      controller->Select(element, true);
    }
  }
}

// The earlier callback is moved into the new one and runs first: chaining A and then B runs A
// before B at each update. An empty earlier callback is skipped.
void ChainGUIUpdate(Qrbobjedit::TQRBEditControllerBase* controller, std::function<void()> fill) {
  if (!controller) return;
  auto previous = std::move(controller->OnBeforeGUIUpdate);
  controller->OnBeforeGUIUpdate = [previous, fill = std::move(fill)](Qrbobjedit::TQRBEditControllerBase* of) {
    if (previous) previous(of);
    fill();
  };
}

// Position 150 gives "1.50 s" and position 5 gives "0.05 s".
std::wstring ReleaseValueText(std::int32_t position) { return Platform::FormatW(L"%3.2f s", position * 0.01); }

QString DeviceLastChangeText(Bo_ns::IQRBPropertyManager* properties) {
  if (!properties) return QString();
  const std::uint32_t seconds = properties->GetPropertyUInt32(L"LastChange");
  if (seconds == 0) return QString();
  return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

Bo_ns::IBlockObject* MixerVectorBlock(Mpd_ns::TMPObjectVec* mixers) { return mixers ? mixers->GetBlockObject() : nullptr; }

}  // namespace Mixplan
