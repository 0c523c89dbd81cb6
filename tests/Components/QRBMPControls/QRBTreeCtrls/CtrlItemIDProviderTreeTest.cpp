// The item-ID provider tree over the item register of a running application's project with a
// sample device and device users: each ID type once at the top, the providers' ID numbers in
// the width their schema stores, the owners' properties with a user's password masked; the
// register asked once per context; the register's events rebuild, hibernate and wake the tree.
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlItemIDProviderTree.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/DeviceUser.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

struct IDPTScope {
  IDPTScope() {
    Qrb_ctrls::RegisterControlTypes();
    // The program lets its windows follow the register's events.
    app.App().SetMessageDispatchable(kMsgItemRegisterEvent, true);
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(app.Project()->GetGlobalData()->GetAdministration());
    Bo_ns::IBOBaseVector* users = admin ? admin->GetDeviceUsers() : nullptr;
    user = users ? dynamic_cast<Mpd_ns::TDeviceUser*>(users->InsertNew(-1)) : nullptr;
    if (user) user->SetPropertyText(L"Password", L"secret");
    tree.OnGetItemRegister = [this](Bo_ns::IBlockObject* context, Bo_ns::IItemRegister*& reg) {
      ++asked;
      if (context == ProjectBO()) reg = app.Project()->AsIR();
    };
    tree.Initialize();
    tree.SetEditMode(cmEdit);
  }
  Bo_ns::IBlockObject* ProjectBO() { return app.Project()->AsMPO()->AsBO(); }
  // The row of the level whose first column reads the text, below the parent (null: the top).
  Bo_ns::IQRBEditObject* Row(Bo_ns::IQRBEditObject* parent, const std::wstring& text) {
    Bo_ns::TObjectsList* list = parent ? tree.GetChildList(parent, nullptr) : tree.GetRootList();
    for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
      Bo_ns::IQRBEditObject* element = list->GetItem(i).TryGetEditObject();
      if (tree.GetElementText(element, 0) == text) return element;
    }
    return nullptr;
  }
  Bo_ns::IItemIDProvider* UserProvider() { return user ? user->GetItemIDProvider() : nullptr; }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TDeviceUser* user = nullptr;
  TCtrlItemIDProviderTree tree{nullptr, nullptr};
  int asked = 0;
};

// The levels: ID types once each, only those with providers; the providers' numbers as "0x"
// and two hex digits per stored byte; the owner's properties with the password masked.
TEST(CtrlItemIDProviderTree, TheLevelsShowEachIDTypeOnceTheHexWidthAndAMaskedPassword) {
  IDPTScope s;
  ASSERT_NE(s.user, nullptr);
  ASSERT_NE(s.UserProvider(), nullptr);
  EXPECT_EQ(s.tree.GetControllerTypeID(), kCtrlTypeItemIDProviderTree);
  s.tree.SetContext(s.ProjectBO(), true, nullptr);
  ASSERT_EQ(s.tree.GetRegister(), s.app.Project()->AsIR());
  EXPECT_TRUE(s.tree.FollowsRegisterEvents());
  Bo_ns::TObjectsList* root = s.tree.GetRootList();
  ASSERT_NE(root, nullptr);
  ASSERT_GT(root->Count(), 1u);
  std::set<std::int32_t> keys;
  for (std::uint32_t i = 0; i < root->Count(); ++i) {
    auto* definition = dynamic_cast<Qrb_ctrls::TEcListObject*>(root->GetItem(i).TryGetEditObject());
    ASSERT_NE(definition, nullptr);
    auto* def = definition->GetEntry().GetObject<Bo_ns::IQRBItemIDDef>();
    ASSERT_TRUE(def && def->GetSchema());
    EXPECT_TRUE(keys.insert(def->GetSchema()->key).second) << "twice: " << def->GetSchema()->key;
    EXPECT_EQ(s.tree.GetElementText(definition, 0), def->GetSchema()->name);
    EXPECT_EQ(s.tree.GetElementText(definition, 1), L"");
    std::uint32_t providers = 0;
    s.tree.GetChildList(definition, &providers);
    EXPECT_GT(providers, 0u) << "a definition without providers";
  }
  // The user's provider below its schema, its number in the schema's width.
  Bo_ns::TObjectIDSchema* schema = s.UserProvider()->GetSchema();
  ASSERT_NE(schema, nullptr);
  Bo_ns::IQRBEditObject* definition = s.Row(nullptr, schema->name);
  ASSERT_NE(definition, nullptr);
  Bo_ns::IQRBEditObject* provider = s.Row(definition, s.UserProvider()->GetIDText(nullptr));
  ASSERT_NE(provider, nullptr);
  const std::uint32_t bytes = schema->converter->GetStorageSize(nullptr, nullptr);
  const std::wstring number = s.tree.GetElementText(provider, 1);
  EXPECT_EQ(number.size(), 2 + 2 * bytes) << std::string(number.begin(), number.end());
  EXPECT_EQ(number.substr(0, 2), L"0x");
  EXPECT_EQ(std::stoul(number.substr(2), nullptr, 16), s.UserProvider()->GetID());
  // The owner's properties: the password is never shown.
  Bo_ns::IQRBEditObject* password = s.Row(provider, L"PASSWORD");
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(s.tree.GetElementText(password, 1), L"********");
  EXPECT_EQ(s.tree.GetChildList(password, nullptr), nullptr);
  EXPECT_EQ(s.tree.GetElementText(password, 2), L"");
  Bo_ns::IQRBEditObject* name = s.Row(provider, L"NAME");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(s.tree.GetElementText(name, 1), L"(User 1)");
}

// The register is asked on a context change only, and not while the register's events keep the
// tree asleep; codes 3 and 4 hibernate and wake it, 2 rebuilds; the events reach it through the
// application while it follows a register.
TEST(CtrlItemIDProviderTree, TheRegisterIsAskedOncePerContextAndItsEventsPutTheTreeToSleep) {
  IDPTScope s;
  s.tree.SetContext(s.ProjectBO(), true, nullptr);
  EXPECT_EQ(s.asked, 1);
  s.tree.SetContext(s.ProjectBO(), true, nullptr);
  EXPECT_EQ(s.asked, 1) << "the same context";
  const std::uint32_t rows = s.tree.GetElementCount(nullptr, true, false);
  ASSERT_GT(rows, 0u);
  const auto send = [&](std::uint32_t code) {
    const std::uint32_t values[3] = {0, 0, code};
    Qrbapp::SendWindowMessage(s.app.App().GetHandle(), kMsgItemRegisterEvent,
                              reinterpret_cast<Platform::WParam>(values), 0);
  };
  send(3);
  EXPECT_EQ(s.tree.GetEditMode(), cmSleep);
  // A context change while asleep keeps the register and asks nothing.
  Bo_ns::IBlockObject* other = s.device->AsMPO()->AsBO();
  s.tree.SetContext(other, true, nullptr);
  EXPECT_EQ(s.asked, 1);
  EXPECT_EQ(s.tree.GetRegister(), s.app.Project()->AsIR());
  EXPECT_EQ(s.tree.GetContextObject(), other);
  send(4);
  EXPECT_NE(s.tree.GetEditMode(), cmSleep);
  EXPECT_EQ(s.tree.GetRegister(), s.app.Project()->AsIR());
  // A new user's provider shows after a rebuild.
  s.tree.SetContext(s.ProjectBO(), true, nullptr);
  const std::uint32_t before = s.tree.GetElementCount(nullptr, true, false);
  auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(s.app.Project()->GetGlobalData()->GetAdministration());
  ASSERT_NE(admin->GetDeviceUsers()->InsertNew(-1), nullptr);
  send(2);
  EXPECT_GT(s.tree.GetElementCount(nullptr, true, false), before);
  // A context without a register lists nothing and leaves the events.
  s.tree.SetContext(other, true, nullptr);
  EXPECT_EQ(s.tree.GetRegister(), nullptr);
  EXPECT_FALSE(s.tree.FollowsRegisterEvents());
  EXPECT_EQ(s.tree.GetElementCount(nullptr, true, false), 0u);
}

}  // namespace
