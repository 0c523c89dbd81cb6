/*
 * Tells the application's window when edit controllers appear in or leave a container, and builds
 * the containers' display names. A created or released call handles either one controller or,
 * given null, all that the container lists. The kEcoAnnounced option on each controller records
 * whether it has been announced, so repeated calls don't repeat a message and a release is sent
 * only after an announcement. The names combine a class or object name with the container's
 * address, and a counted setup supplies the class name that marks a plain frame.
 */
#include "Mixplan/Mp5eccontainer.h"

#include <QMetaObject>
#include <QObject>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/MP5App.h"
#include "Platform/Format.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/MessageWindow.h"

namespace Mpd_ns {

namespace Mp5eccontainer {

namespace {

// Counts downwards: 0 means not initialized, -1 one user, -2 two users.
int initCount = 0;

// Being a local static, the string is built on first use, whatever order static objects start in.
// The unitLife constructor reaches it through Initialize, so it is destroyed after unitLife and is
// still valid in the last Finalize.
std::wstring& PlainFrameText() {
  static std::wstring text;
  return text;
}

// The unit starts with the program and ends with it.
struct TUnitLife {
  TUnitLife() { Initialize(); }
  ~TUnitLife() { Finalize(); }
} unitLife;

}  // namespace

void Initialize() {
  // Only the step from 0 to -1 sets the text. A second call goes from -1 to -2 and leaves it
  // alone.
  if (initCount-- == 0) PlainFrameText() = L"TFrame";
}

void Finalize() {
  // Mirrors Initialize: -2 to -1 keeps the text, and -1 to 0 clears it.
  if (initCount++ == -1) PlainFrameText().clear();
}

int GetInitCount() { return initCount; }

const std::wstring& PlainFrameClassName() { return PlainFrameText(); }

}  // namespace Mp5eccontainer

namespace {

// Copies the controllers into a separate vector, so callers don't walk the container's own list
// while sending messages. Entries without an edit object, or with one of another type, are left
// out.
std::vector<Qrbobjedit::TQRBEditControllerBase*> ControllersOf(Qrbobjedit::TQRBECContainerBase& container) {
  Bo_ns::TObjectsList list;
  container.GetControllers(&list);
  std::vector<Qrbobjedit::TQRBEditControllerBase*> controllers;
  for (auto it = list.Begin(); it != list.End(); ++it)
    if (auto* controller = dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(it->TryGetEditObject()))
      controllers.push_back(controller);
  return controllers;
}

}  // namespace

// Drops everything up to the last scope mark, so Mixplan::TMixingFrm gives TMixingFrm. A null
// object gives an empty string.
std::wstring ControlClassName(const QObject* object) {
  if (!object) return std::wstring();
  std::wstring name = QString::fromLatin1(object->metaObject()->className()).toStdWString();
  const std::size_t scope = name.rfind(L"::");
  if (scope != std::wstring::npos) name.erase(0, scope + 2);
  // The toolkit's plain frame stands where a plain frame of the original forms stood.
  if (name == L"QFrame") name = L"TFrame";
  return name;
}

IQrbMP5App* TQRBECContainerMP5Base::GetApplication() { return GetProcessMP5App(); }

Qrbobjedit::IQRBEditClipboard* TQRBECContainerMP5Base::GetEditClipboard() {
  IQrbMP5App* app = GetApplication();
  TMP5App* mp5 = app ? app->AsMP5App() : nullptr;
  return mp5 ? mp5->GetClipboard() : nullptr;
}

// Gives 0 when there is no application object or it isn't a TMP5App.
Qrbapp::WindowHandle TQRBECContainerMP5Base::GetAnnounceWindow() {
  IQrbMP5App* app = GetApplication();
  TMP5App* mp5 = app ? app->AsMP5App() : nullptr;
  return mp5 ? mp5->GetHandle() : 0;
}

// Compares pointers only, so a controller listed in another container doesn't count.
bool TQRBECContainerMP5Base::Owns(Qrbobjedit::TQRBEditControllerBase* controller) {
  for (Qrbobjedit::TQRBEditControllerBase* listed : ControllersOf(*this))
    if (listed == controller) return true;
  return false;
}

void TQRBECContainerMP5Base::AnnounceOne(Qrbapp::WindowHandle window,
                                         Qrbobjedit::TQRBEditControllerBase* controller) {
  Qrbobjedit::TECOptions options = controller->GetOptions();
  if (options.Contains(kEcoAnnounced)) return;
  // The option is stored before the message goes out, so a nested call for the same controller
  // during handling returns early.
  options.Include(kEcoAnnounced);
  controller->SetOptions(options);
  Qrbapp::SendWindowMessage(window, Qrbobjedit::kMsgControllerCreated,
                            reinterpret_cast<Platform::WParam>(controller), 0);
}

void TQRBECContainerMP5Base::WithdrawOne(Qrbapp::WindowHandle window,
                                         Qrbobjedit::TQRBEditControllerBase* controller) {
  Qrbobjedit::TECOptions options = controller->GetOptions();
  if (!options.Contains(kEcoAnnounced)) return;
  options.Exclude(kEcoAnnounced);
  controller->SetOptions(options);
  // Editing is switched off before the message, so the receiver sees a controller that has already
  // left its edit mode.
  controller->SetEditMode(Qrbobjedit::cmOff);
  Qrbapp::SendWindowMessage(window, Qrbobjedit::kMsgControllerReleased,
                            reinterpret_cast<Platform::WParam>(controller), 0);
}

void TQRBECContainerMP5Base::OnControllerCreated(Qrbobjedit::IQRBEditController* controller) {
  const Qrbapp::WindowHandle window = GetAnnounceWindow();
  // A single controller is announced only if this container lists it, and it isn't initialized
  // here. The null form below initializes each listed controller first, even one announced
  // earlier.
  if (controller) {
    auto* base = dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
    if (base && Owns(base)) AnnounceOne(window, base);
    return;
  }
  for (Qrbobjedit::TQRBEditControllerBase* each : ControllersOf(*this)) {
    each->Initialize();
    AnnounceOne(window, each);
  }
}

void TQRBECContainerMP5Base::OnControllerReleased(Qrbobjedit::IQRBEditController* controller) {
  const Qrbapp::WindowHandle window = GetAnnounceWindow();
  if (controller) {
    auto* base = dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
    if (base && Owns(base)) WithdrawOne(window, base);
    return;
  }
  for (Qrbobjedit::TQRBEditControllerBase* each : ControllersOf(*this)) WithdrawOne(window, each);
}

std::wstring TQRBECContainerMP5Base::DescribeAs(const std::wstring& name) {
  // Only the low 32 bits of the address are shown, padded to eight digits: 0x7f1200001234 prints
  // as 0x00001234. Names are therefore for display, not unique keys on 64-bit systems.
  return Platform::FormatW(L"%s(0x%08x)", name.c_str(),
                           static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
}

std::wstring TQRBECContainerMP5::GetName() {
  if (!owner_) return L"NO COMP-OWNER ECC";
  std::wstring name = ControlClassName(owner_);
  const std::wstring& plain = Mp5eccontainer::PlainFrameClassName();
  // The class name says little about a plain frame, so its object name is used instead. After the
  // final Finalize the comparison text is empty and the class name stays.
  if (!plain.empty() && name == plain) name = owner_->objectName().toStdWString();
  return DescribeAs(name);
}

// Keeps the class name in every case, without the switch to the object name that
// TQRBECContainerMP5 makes for plain frames.
std::wstring TQRBECContainerMP5BF::GetName() {
  if (!frame_) return L"NO BaseFrame ECC";
  return DescribeAs(ControlClassName(frame_));
}

std::wstring TQRBMP5_ECC_EOOwned::GetName() {
  if (!owner_) return L"NO EO-OWNER ECC";
  return DescribeAs(owner_->GetName());
}

}  // namespace Mpd_ns
