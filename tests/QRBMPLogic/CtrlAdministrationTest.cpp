// The device users, colour palettes and container types as limited lists, the users' token
// actions, and a device's web-enabled TFT displays, on the sample database's real objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Global/ColorPalette.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPLogic/CtrlAdministration.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

std::vector<std::wstring>& CopiedTokens() {
  static std::vector<std::wstring> copied;
  return copied;
}

void RecordCopiedToken(const std::wstring& text) { CopiedTokens().push_back(text); }

struct AdminScope {
  AdminScope() {
    Qrb_ctrls::RegisterControlTypes();
    previousSink = SetUserTokenClipboardSink(&RecordCopiedToken);
    CopiedTokens().clear();
  }
  ~AdminScope() { SetUserTokenClipboardSink(previousSink); }
  Bo_ns::IBOBaseVector* Users() {
    Mpd_ns::IGlobalData* global = app.Project() ? app.Project()->GetGlobalData() : nullptr;
    auto* admin = global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
    return admin ? admin->GetDeviceUsers() : nullptr;
  }
  template <class T>
  std::unique_ptr<T> Controller(Bo_ns::IBlockObject* context) {
    auto controller = std::make_unique<T>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(context, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  TUserTokenClipboardSink previousSink = nullptr;
};

std::wstring AdminUserToken(Bo_ns::IBlockObject* user) {
  auto* model = user ? dynamic_cast<Mpd_ns::IMPObject*>(user) : nullptr;
  return model ? model->AsPM()->GetPropertyText(L"Token", nullptr, L"") : std::wstring();
}

// Another list of the same users that may cut them.
class UsersCutter : public TEditControllerUser {
 public:
  UsersCutter(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) : TEditControllerUser(container, init) {
    SupportedActionsRef().Include(5);
  }
};

}  // namespace

TEST(CtrlAdministration, UsersKeepTheLimitForAddAndPasteAndRefuseACutFromTheSameVector) {
  AdminScope s;
  Bo_ns::IBOBaseVector* users = s.Users();
  ASSERT_NE(users, nullptr);
  {
    TMPCtrlFactory factory;
    std::unique_ptr<TQRBEditControllerBase> made(
        dynamic_cast<TQRBEditControllerBase*>(factory.CreateControllerByKind(nullptr, kCtrlTypeUser, nullptr)));
    EXPECT_NE(dynamic_cast<TEditControllerUser*>(made.get()), nullptr) << "the factory makes the users list";
  }
  auto list = s.Controller<TEditControllerUser>(nullptr);
  Bo_ns::IBlockObject* context = nullptr;
  ASSERT_TRUE(list->GetDefaultContext(context, nullptr));
  EXPECT_EQ(context, users->GetBlockObject()) << "the open project's users";
  list->SetContext(context, true, nullptr);
  EXPECT_EQ(list->GetElementTypeName(), L"User");
  EXPECT_EQ(list->GetActionName(kActionUpdateUserToken), L"Update User Token");
  EXPECT_EQ(list->GetActionName(kActionCopyUserToken), L"Copy Token");
  EXPECT_EQ(list->GetActionName(201), L"Set Auth group");
  EXPECT_TRUE(list->GetUndoActions().Contains(201));
  EXPECT_FALSE(list->IsActionSupported(5)) << "Cut is never offered";
  const std::uint32_t limit = list->GetLimit();
  ASSERT_GT(limit, 2u) << "RESOURCE.MAX_USERS of the constants";
  ASSERT_LT(limit, 100u);

  while (users->Size() < limit) ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  EXPECT_FALSE(list->IsActionEnabled(1)) << "at the limit";
  EXPECT_FALSE(list->ExecuteAction(1, nullptr));
  list->ClearSelection(true);
  list->SelectByIndex(0);
  EXPECT_EQ(list->GetElementText(list->GetFirstSelected(), 0), L"1");
  EXPECT_EQ(list->GetElementText(list->GetFirstSelected(), 1), list->GetFirstSelected()->GetName());
  EXPECT_EQ(list->GetElementText(list->GetFirstSelected(), 2), L"");
  ASSERT_TRUE(list->ExecuteAction(3, nullptr));
  EXPECT_TRUE(list->CanPasteAt(nullptr));
  EXPECT_FALSE(list->IsActionEnabled(4)) << "no place for the paste at the limit";

  // One below: Add and a one-user paste are enabled; the paste gets its own token.
  list->ClearSelection(true);
  list->SelectByIndex(1);
  ASSERT_TRUE(list->ExecuteAction(7, nullptr));
  s.clipboard.Changed();
  EXPECT_TRUE(list->IsActionEnabled(1));
  EXPECT_TRUE(list->IsActionEnabled(4));
  const std::wstring sourceToken = AdminUserToken(users->GetByIndex(0));
  ASSERT_FALSE(sourceToken.empty());
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(list->ExecuteAction(4, nullptr));
  EXPECT_EQ(users->Size(), limit);
  EXPECT_EQ(s.Steps(), steps + 1) << "the paste and its new token are one step";
  const std::wstring pastedToken = AdminUserToken(users->GetByIndex(users->Size() - 1));
  EXPECT_FALSE(pastedToken.empty());
  EXPECT_NE(pastedToken, sourceToken) << "two users never share a credential";
  s.app.Undo()->Undo();
  EXPECT_EQ(users->Size(), limit - 1);

  // Two copied users do not fit into one place.
  list->ClearSelection(true);
  list->SelectByIndex(0);
  list->SelectByIndex(1);
  ASSERT_TRUE(list->ExecuteAction(3, nullptr));
  EXPECT_FALSE(list->IsActionEnabled(4)) << "two into one place";

  // A cut by another list on the same vector is not pasted here; a copy is.
  auto other = s.Controller<UsersCutter>(users->GetBlockObject());
  other->ClearSelection(true);
  other->SelectByIndex(0);
  ASSERT_TRUE(other->ExecuteAction(5, nullptr));
  ASSERT_EQ(s.clipboard.GetMode(), 5);
  s.clipboard.Changed();
  EXPECT_FALSE(list->IsActionEnabled(4)) << "a cut from this vector";
  other->ClearSelection(true);
  other->SelectByIndex(0);
  ASSERT_TRUE(other->ExecuteAction(3, nullptr));
  s.clipboard.Changed();
  EXPECT_TRUE(list->IsActionEnabled(4)) << "a copy of one user";

  // Another class is refused.
  s.clipboard.Clear();
  s.clipboard.AddObject(list.get(), 3, dynamic_cast<Bo_ns::IQRBEditObject*>(s.app.Project()->GetGlobalData()));
  EXPECT_FALSE(list->CanPasteAt(nullptr));
  other->SetEditMode(cmOff);
  list->SetEditMode(cmOff);
}

TEST(CtrlAdministration, TokensAreRenewedAsOneStepAndCopiedOnlyFromOneUser) {
  AdminScope s;
  Bo_ns::IBOBaseVector* users = s.Users();
  ASSERT_NE(users, nullptr);
  auto list = s.Controller<TEditControllerUser>(users->GetBlockObject());
  ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  ASSERT_EQ(users->Size(), 2u);
  const std::wstring first = AdminUserToken(users->GetByIndex(0));
  const std::wstring second = AdminUserToken(users->GetByIndex(1));

  // Nothing selected: neither action.
  list->ClearSelection(true);
  EXPECT_FALSE(list->IsActionEnabled(kActionUpdateUserToken));
  EXPECT_FALSE(list->IsActionEnabled(kActionCopyUserToken));

  // One user: the message copies exactly its token.
  list->SelectByIndex(0);
  EXPECT_TRUE(list->IsActionEnabled(kActionCopyUserToken));
  const std::size_t steps = s.Steps();
  EXPECT_EQ(list->HandleECMsg(kMsgCopyUserToken, 0, 0), 1);
  ASSERT_EQ(CopiedTokens().size(), 1u);
  EXPECT_EQ(CopiedTokens()[0], first);
  EXPECT_EQ(s.Steps(), steps) << "a copy changes nothing";

  // Two users: Copy Token is disabled and, run anyway, leaves the clipboard alone.
  list->SelectByIndex(1);
  ASSERT_EQ(list->GetSelectedCount(), 2u);
  EXPECT_FALSE(list->IsActionEnabled(kActionCopyUserToken));
  TQRBEditCtrlDragObject* parameters = list->CreateActionParams(kActionCopyUserToken, nullptr, true, true);
  ASSERT_NE(parameters, nullptr);
  bool handled = false, refresh = true;
  EXPECT_FALSE(list->DoOnAction(kActionCopyUserToken, parameters, handled, refresh));
  EXPECT_TRUE(handled);
  EXPECT_EQ(CopiedTokens().size(), 1u);

  // Both renewed through the message, one undo step that gives both back.
  EXPECT_TRUE(list->IsActionEnabled(kActionUpdateUserToken));
  EXPECT_EQ(list->HandleECMsg(kMsgUpdateUserToken, 0, 0), 1);
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_NE(AdminUserToken(users->GetByIndex(0)), first);
  EXPECT_NE(AdminUserToken(users->GetByIndex(1)), second);
  s.app.Undo()->Undo();
  EXPECT_EQ(AdminUserToken(users->GetByIndex(0)), first);
  EXPECT_EQ(AdminUserToken(users->GetByIndex(1)), second);
  list->SetEditMode(cmOff);
}

TEST(CtrlAdministration, PalettesAddWithinTheParentsLimitOrOneWithoutAParent) {
  AdminScope s;
  auto list = s.Controller<TEditControllerPalettes>(nullptr);
  Bo_ns::IBlockObject* context = nullptr;
  ASSERT_TRUE(list->GetDefaultContext(context, nullptr)) << "a context other than none";
  Mpd_ns::IGlobalData* global = s.app.Project()->GetGlobalData();
  Bo_ns::IBOBaseVector* palettes = global->GetColorPalettes();
  ASSERT_NE(palettes, nullptr);
  EXPECT_EQ(context, palettes->GetBlockObject());
  list->SetContext(context, true, nullptr);
  EXPECT_FALSE(list->GetDefaultContext(context, nullptr)) << "the same context again";
  EXPECT_EQ(list->GetElementTypeName(), L"Color Palette");
  const std::uint32_t limit = list->GetLimit();
  ASSERT_GT(limit, 1u) << "MAX_COLOR_PALETTES of the global data";
  TQRBECAction* add = list->GetActionList()->Find(1);
  TQRBECAction* remove = list->GetActionList()->Find(7);
  ASSERT_TRUE(add && remove);
  EXPECT_EQ(add->Caption, L"+");
  EXPECT_EQ(remove->Caption, L"-");
  while (palettes->Size() < limit) ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  EXPECT_FALSE(list->IsActionEnabled(1));
  list->ClearSelection(true);
  EXPECT_FALSE(list->IsActionEnabled(7)) << "nothing selected";
  list->SelectByIndex(0);
  EXPECT_TRUE(list->IsActionEnabled(7));
  EXPECT_EQ(list->GetElementText(list->GetFirstSelected(), 0), L"1");
  list->SetEditMode(cmOff);

  // A vector without a parent object holds one palette at most.
  Mpd_ns::TMPObjectVec orphan(&Mpd_ns::CLSID_TColorPalette, nullptr, 0, L"Palette", 0);
  auto lone = s.Controller<TEditControllerPalettes>(static_cast<Bo_ns::IBOBaseVector&>(orphan).GetBlockObject());
  EXPECT_EQ(lone->GetLimit(), 1u);
  EXPECT_TRUE(lone->IsActionEnabled(1));
  lone->SetEditMode(cmOff);
}

TEST(CtrlAdministration, ContainerTypesStopAtTwoHundredAndNeverCutOrDrag) {
  AdminScope s;
  Mpd_ns::IBaseDevice* device = QrbTest::AddSampleNetDevice(*s.app.Manager(), L"Hall");
  ASSERT_NE(device, nullptr);
  Mpd_ns::ITFTScheme* scheme = device->GetTFTScheme();
  ASSERT_NE(scheme, nullptr);
  Bo_ns::IBOBaseVector* types = scheme->GetContainerTypes();
  ASSERT_NE(types, nullptr);
  auto list = s.Controller<TEditControllerTFTContainerType>(types->GetBlockObject());
  EXPECT_EQ(list->GetScheme(), scheme);
  EXPECT_EQ(list->GetCaption(), L"TFT View Container Types");
  EXPECT_EQ(list->GetElementTypeName(), L"TFT Container Type");
  EXPECT_TRUE(list->GetOptions().Contains(eco_SelectPasted));
  for (std::uint32_t id : {5u, 53u, 54u}) EXPECT_FALSE(list->IsActionEnabled(id)) << id;
  const std::size_t steps = s.Steps();
  while (types->Size() < kMaxTFTContainerTypes) ASSERT_TRUE(list->ExecuteAction(1, nullptr)) << types->Size();
  EXPECT_EQ(s.Steps(), steps + kMaxTFTContainerTypes);
  EXPECT_FALSE(list->IsActionEnabled(1)) << "200 types";
  list->ClearSelection(true);
  list->SelectByIndex(0);
  ASSERT_TRUE(list->ExecuteAction(3, nullptr));
  EXPECT_TRUE(list->CanPasteAt(nullptr));
  EXPECT_FALSE(list->IsActionEnabled(4)) << "no place at 200";
  // Below: a paste fits and becomes the selection.
  list->ClearSelection(true);
  list->SelectByIndex(1);
  ASSERT_TRUE(list->ExecuteAction(7, nullptr));
  s.clipboard.Changed();
  EXPECT_TRUE(list->IsActionEnabled(4));
  ASSERT_TRUE(list->ExecuteAction(4, nullptr));
  EXPECT_EQ(types->Size(), kMaxTFTContainerTypes);
  ASSERT_EQ(list->GetSelectedCount(), 1u);
  EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(list->GetFirstSelected()), types->GetByIndex(types->Size() - 1));
  list->SetEditMode(cmOff);
}

TEST(CtrlAdministration, DisplaysListTheWebTFTUnitsAndASelectionMakesAnOffConfiguration) {
  AdminScope s;
  Mpd_ns::IBaseDevice* device = QrbTest::AddSampleNetDevice(*s.app.Manager(), L"Hall");
  ASSERT_NE(device, nullptr);
  ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleCentral, 24, L"Hall centre B"), nullptr);
  Mpd_ns::IWebConfig* web = device->GetWebConfig();
  ASSERT_NE(web, nullptr);
  // Unit 23 has web settings already.
  Mpd_ns::IWebUnitConfig* configured = web->GetWebUnitConfig(23);
  ASSERT_NE(configured, nullptr);
  configured->AsMPO()->AsPM()->SetPropertyText(L"Caption", L"Desk view");

  TEditControllerTFTDisplayList list(nullptr, nullptr);
  list.Initialize();
  list.SetEditMode(cmEdit);
  list.SetUndoManager(s.app.Undo());
  EXPECT_EQ(list.GetControllerTypeID(), kCtrlTypeTFTDisplayList);
  EXPECT_EQ(list.GetElementTypeName(), L"TFT Display List");
  EXPECT_TRUE(list.IsActionEnabled(52));
  list.SetContext(device->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(list.GetElementCount(nullptr, false, false), 2u) << "the two Central-T, not the AIO-8 or the frame";
  Bo_ns::IQRBEditObject* row0 = list.GetElementAt(nullptr, 0);
  Bo_ns::IQRBEditObject* row1 = list.GetElementAt(nullptr, 1);
  ASSERT_TRUE(row0 && row1);
  EXPECT_NE(dynamic_cast<Mpd_ns::IWebUnitConfig*>(row0), nullptr);
  EXPECT_NE(dynamic_cast<Mpd_ns::IIOUnit*>(row1), nullptr);
  EXPECT_EQ(list.GetElementText(row0, 0), L"Hall centre Display");
  EXPECT_EQ(list.GetElementText(row1, 0), L"Hall centre B Display");
  EXPECT_EQ(list.GetElementText(row0, 2), L"Desk view");
  EXPECT_NE(list.GetElementText(row0, 1), L"");
  for (std::int32_t column = 1; column <= 5; ++column) EXPECT_EQ(list.GetElementText(row1, column), L"") << column;
  EXPECT_EQ(web->GetWebUnitConfigs()->Size(), 1u) << "listing makes nothing";

  const std::size_t steps = s.Steps();
  ASSERT_TRUE(list.Select(row1, true));
  EXPECT_EQ(s.Steps(), steps + 1);
  ASSERT_EQ(web->GetWebUnitConfigs()->Size(), 2u);
  Bo_ns::IQRBEditObject* made = list.GetElementAt(nullptr, 1);
  auto* config = dynamic_cast<Mpd_ns::IWebUnitConfig*>(made);
  ASSERT_NE(config, nullptr) << "the row shows the new configuration";
  EXPECT_EQ(list.GetFirstSelected(), made);
  EXPECT_EQ(config->AsMPO()->AsPM()->GetPropertyUInt32(L"Enabled"), 0u) << "a click grants no web access";
  EXPECT_EQ(list.GetElementText(made, 0), L"Hall centre B Display");
  list.SetEditMode(cmOff);
  s.app.Undo()->Undo();
  EXPECT_EQ(web->GetWebUnitConfigs()->Size(), 1u);
}
