/*
 * Shows an item register as a three-level tree: ID definitions, the providers of a definition's
 * schema, and the properties of a provider's owner. InitContext fetches the register through
 * OnGetItemRegister when the context changes and then asks the application to dispatch the
 * register's events to this window. FillChildList builds each level from the element of the level
 * above and stores the level number in the element, from which GetElementText later picks the kind
 * of text. DoHandleECMsg turns the dispatched events into a rebuild, a sleep or a wake-up. Without
 * a register no level is filled.
 */
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlItemIDProviderTree.h"

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Platform/Format.h"
#include "QRBData/ConfidentialValues.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Password.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kIDProvTreeSleep = 3;
constexpr std::uint32_t kIDProvTreeWake = 4;
constexpr std::uint32_t kIDProvTreeRebuild = 2;

// Null for a missing element and for one of another type alike, so callers test a single pointer.
Qrb_ctrls::TEcListObject* IDProvTreeEntryOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Qrb_ctrls::TEcListObject*>(element) : nullptr;
}

Bo_ns::TObjectIDSchema* IDProvTreeSchemaOf(const Bo_ns::TListObject& entry) {
  auto* definition = entry.GetObject<Bo_ns::IQRBItemIDDef>();
  return definition ? definition->GetSchema() : nullptr;
}

Bo_ns::IItemIDProvider* IDProvTreeProviderOf(const Bo_ns::TListObject& entry) {
  Bo_ns::IQRBClass* object = entry.GetQRBClass();
  return object ? dynamic_cast<Bo_ns::IItemIDProvider*>(object) : nullptr;
}

// The property's value as text; a value its owner keeps secret, or a password, as the mask.
std::wstring IDProvTreePropertyText(Bo_ns::IQRBProperty* property) {
  if (!property) return {};
  Bo_ns::IQRBPropertyManager* owner = property->GetOwner();
  // Tested before the value is read, so a confidential value is never fetched here. A password is
  // recognised by the type of its value object, which is why that test has to wait for GetValue.
  if (Bo_ns::IsConfidentialValue(owner, property->GetName())) return Bo_ns::PasswordMask();
  Bo_ns::TQRBPropertyData value;
  property->GetValue(value);
  if (value.GetObject() && dynamic_cast<Bo_ns::IPassword*>(value.GetObject())) return Bo_ns::PasswordMask();
  std::wstring text;
  property->GetText(text, nullptr);
  return text;
}

}  // namespace

TCtrlItemIDProviderTree::TCtrlItemIDProviderTree(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TQRBEditControllerBase(container, init) {}

TCtrlItemIDProviderTree::~TCtrlItemIDProviderTree() {
  // The application would go on dispatching to a window that is gone.
  RequestRegisterEvents(false);
  ClearObjectLists();
}

void TCtrlItemIDProviderTree::InitOptions() {
  TQRBEditControllerBase::InitOptions();
  OptionsRef().Include(eco_TreeList);
  // Goes with FillChildList, which hands each list its own copy of the element.
  OptionsRef().Include(eco_OwnedObjects);
}

void TCtrlItemIDProviderTree::RequestRegisterEvents(bool on) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  const auto window = static_cast<Qrbapp::WindowHandle>(GetWindowHandle());
  // An off request goes out only after an on request, so the destructor can ask for it
  // unconditionally. Without an application or a window nothing is sent and following_ keeps its
  // value.
  if (!app || !window || (!on && !following_)) return;
  Qrbapp::TQRBMsgDispatchRequest request;
  request.window = window;
  request.message = kMsgItemRegisterEvent;
  request.on = on ? 1 : 0;
  // The request lives in this stack frame and travels by address, so the message must be sent and
  // not posted.
  Qrbapp::SendWindowMessage(app->GetHandle(), Qrbapp::QRB_WM_MSG_DISPATCH_REQUEST,
                            reinterpret_cast<Platform::WParam>(&request), 0);
  following_ = on;
}

bool TCtrlItemIDProviderTree::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  const bool changed = context != FContext;
  FContext = context;
  if (changed && !HasState(ecs_HibernatedByRequest)) {
    // Cleared first because the callback takes the register by reference: with no handler, or one
    // that leaves it alone, the tree has no register and the events are switched off.
    FRegister = nullptr;
    if (OnGetItemRegister) OnGetItemRegister(FContext, FRegister);
    RequestRegisterEvents(FRegister != nullptr);
  }
  return changed;
}

void TCtrlItemIDProviderTree::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                            std::uint16_t level) {
  if (!list || !FRegister) return;
  const wchar_t* names[] = {L"IDDefs", L"IDProvs", L"IDProvProps"};
  // Level 2, the properties, is the deepest and also the last index of names, so this test must
  // precede the lookup.
  if (level > 2) return;
  Bo_ns::TObjectsList work(nullptr, names[level]);
  Qrb_ctrls::TEcListObject* parentEntry = parent && level > 0 ? IDProvTreeEntryOf(parent->TryGetEditObject()) : nullptr;
  if (level == 0) {
    FRegister->ListIDDefinitions(work, true);
  } else if (level == 1) {
    if (Bo_ns::TObjectIDSchema* schema = parentEntry ? IDProvTreeSchemaOf(parentEntry->GetEntry()) : nullptr)
      FRegister->ListProviders(schema, work);
  } else {
    Bo_ns::IItemIDProvider* provider = parentEntry ? IDProvTreeProviderOf(parentEntry->GetEntry()) : nullptr;
    // The properties are those of the object that owns the provider; an owner that is no property
    // manager gives an empty level.
    Bo_ns::IBlockObject* owner = provider ? provider->GetOwner() : nullptr;
    if (auto* properties = owner ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(owner) : nullptr)
      properties->ListProperties(work, true, L"");
  }
  for (auto it = work.BeginConst(); it != work.EndConst(); ++it) {
    Bo_ns::TListObject copy(*it);
    // GetElementText receives only the element, so the level must travel inside it: a provider is
    // stored with value 1 and later takes the level 1 branch there.
    copy.SetValue(level);
    Qrb_ctrls::TEcListObject element(copy);
    Bo_ns::TListObject entry(level, it->GetCaption(), 0);
    // The list owns its copy of the element.
    entry.SetEditObject(&element, true);
    list->Add(std::move(entry));
  }
}

std::wstring TCtrlItemIDProviderTree::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  Qrb_ctrls::TEcListObject* object = IDProvTreeEntryOf(element);
  if (!object || column > 1) return {};
  const Bo_ns::TListObject& entry = object->GetEntry();
  const std::int32_t level = entry.GetValue();
  if (level == 0) {
    Bo_ns::TObjectIDSchema* schema = IDProvTreeSchemaOf(entry);
    return column <= 0 && schema && schema->name ? std::wstring(schema->name) : std::wstring();
  }
  if (level == 1) {
    Bo_ns::IItemIDProvider* provider = IDProvTreeProviderOf(entry);
    if (!provider) return {};
    if (column <= 0) return provider->GetIDText(nullptr);
    Bo_ns::TObjectIDSchema* schema = provider->GetSchema();
    // Two hex digits per stored byte: with a size of 2, ID 0x1F reads 0x001F; without a converter
    // 4 bytes are assumed and it reads 0x0000001F. The width is a minimum, so a larger ID is not
    // cut.
    const std::uint32_t bytes =
        schema && schema->converter ? schema->converter->GetStorageSize(nullptr, nullptr) : 4;
    return Platform::FormatW(L"0x%0*X", static_cast<int>(2 * bytes), provider->GetID());
  }
  if (column <= 0) return entry.GetCaption();
  return IDProvTreePropertyText(entry.GetObject<Bo_ns::IQRBProperty>());
}

Platform::LResult TCtrlItemIDProviderTree::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                         Platform::LParam lParam) {
  if (message != kMsgItemRegisterEvent) return TQRBEditControllerBase::DoHandleECMsg(message, wParam, lParam);
  const auto* values = reinterpret_cast<const std::uint32_t*>(wParam);
  if (!values) return 0;
  switch (values[2]) {
    case kIDProvTreeRebuild: UpdateObjectsList(); break;
    case kIDProvTreeSleep:
      SetState(ecs_HibernatedByRequest, true);
      Hibernate();
      break;
    case kIDProvTreeWake:
      // The state is taken back before WakeUp because InitContext does not fetch a register while
      // it is set.
      SetState(ecs_HibernatedByRequest, false);
      WakeUp(nullptr);
      break;
    default: break;
  }
  return 1;
}

}  // namespace Qrbobjedit
