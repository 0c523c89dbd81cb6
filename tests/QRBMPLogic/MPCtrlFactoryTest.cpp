// The controller factory: its kind table, what a code without a class answers, the messages a
// controller without a container sends when it is made and released, and the mode it is in
// when it goes.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECContainerBase.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/CtrlVMixers.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/QRBAppBase.h"

using namespace Qrbobjedit;

namespace {

class RecordingApp : public Qrbapp::TQRBAppBase {
 public:
  bool DoHandleMsg(Qrbapp::WindowMessage& message) override {
    // Only the two controller messages are kept; everything else goes on to the base class, so the
    // application still starts and shuts down normally.
    if (message.message != kMsgControllerCreated && message.message != kMsgControllerReleased)
      return TQRBAppBase::DoHandleMsg(message);
    received.push_back({message.message, message.wParam});
    return true;
  }
  struct Received {
    std::uint32_t message;
    Platform::WParam wParam;
    // Memberwise equality lets a test compare the whole sequence at once, which checks number,
    // order and sender of the messages together.
    bool operator==(const Received&) const = default;
  };
  std::vector<Received> received;
};

// A controller that notes the mode it was in when it was deleted.
std::vector<std::uint8_t> modesAtDelete;

class ModeNotingController : public TEditControllerMPBOBase {
 public:
  using TEditControllerMPBOBase::TEditControllerMPBOBase;
  // This body runs before the base destructor, so the mode can still be read. It goes into a
  // vector outside the object because the controller is gone by the time the test looks.
  ~ModeNotingController() override { modesAtDelete.push_back(GetEditMode()); }
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(0x1120020); }
};

TQRBEditControllerBase* CreateModeNoting(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new ModeNotingController(container, init);
}

// The list is built once, before the tests run: 17 single codes and runs of 20, 3, 5, 3 and 4 give
// the 52 that the range test expects.
const std::vector<std::uint32_t> kNullCodes = [] {
  std::vector<std::uint32_t> codes{0x1120004, 0x1120022, 0x112002F, 0x1120033, 0x1120043,
                                   0x1120054, 0x112005B, 0x112005C, 0x112006B, 0x112006E,
                                   0x1120071, 0x1120073, 0x1120074, 0x1120076, 0x1120077,
                                   0x1120083, 0x1120084};
  for (std::uint32_t c = 0x1120006; c <= 0x1120019; ++c) codes.push_back(c);
  for (std::uint32_t c = 0x1120057; c <= 0x1120059; ++c) codes.push_back(c);
  for (std::uint32_t c = 0x1120061; c <= 0x1120065; ++c) codes.push_back(c);
  for (std::uint32_t c = 0x1120067; c <= 0x1120069; ++c) codes.push_back(c);
  for (std::uint32_t c = 0x112007A; c <= 0x112007D; ++c) codes.push_back(c);
  return codes;
}();

}  // namespace

TEST(MPCtrlFactory, TheKindTableAndTheNullCodesCoverTheWholeRangeOnce) {
  const std::vector<std::uint32_t>& table = GetFactoryKindCodes();
  EXPECT_EQ(table.size(), 79u);
  EXPECT_EQ(kNullCodes.size(), 52u);
  std::set<std::uint32_t> all(table.begin(), table.end());
  // The insert reports false for a code already present, so an overlap with the kind table fails
  // at that very code. With no overlap the set holds 79 + 52 = 131 entries.
  for (std::uint32_t code : kNullCodes) EXPECT_TRUE(all.insert(code).second) << std::hex << code;
  EXPECT_EQ(all.size(), 131u);
  EXPECT_EQ(*all.begin(), kCtrlKindFirst);
  EXPECT_EQ(*all.rbegin(), kCtrlKindLast);
  // A code outside the table cannot be given a class.
  EXPECT_FALSE(RegisterControllerClass(0x1120065, &CreateModeNoting));
  EXPECT_FALSE(RegisterControllerClass(0x1120086, &CreateModeNoting));
}

TEST(MPCtrlFactory, CodesWithoutAClassAnswerNullAndEveryBuiltClassAnswersItsOwnCode) {
  RecordingApp app;
  ASSERT_TRUE(app.StartUp());
  TMP5AppCtrlFactory factory;
  // Outside the range, a null code, and a table code whose class is not entered.
  std::uint32_t unentered = 0;
  for (std::uint32_t code : GetFactoryKindCodes())
    if (!unentered && !IsControllerClassRegistered(code)) unentered = code;
  // The test needs at least one table code without a registered class. Once every code has one,
  // this assertion stops the test and the case has to be dropped.
  ASSERT_NE(unentered, 0u);
  for (std::uint32_t code : {0x1120002u, 0x1120004u, 0x1120086u, 0x1120065u, unentered})
    EXPECT_EQ(factory.CreateController(nullptr, code, nullptr), nullptr) << std::hex << code;
  // Failed requests must stay silent, since a created message would announce a controller that
  // does not exist.
  EXPECT_TRUE(app.received.empty());

  IQRBEditController* plain = factory.CreateController(nullptr, kCtrlTypeMPBOBase, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(dynamic_cast<TEditControllerMPBOBase*>(plain), nullptr);
  EXPECT_TRUE(factory.ReleaseController(nullptr, plain));

  int built = 0;
  for (std::uint32_t code : GetFactoryKindCodes()) {
    if (!IsControllerClassRegistered(code)) continue;
    IQRBEditController* controller = factory.CreateController(nullptr, code, nullptr);
    ASSERT_NE(controller, nullptr) << std::hex << code;
    EXPECT_EQ(controller->GetControllerTypeID(), code) << std::hex << code;
    EXPECT_TRUE(factory.ReleaseController(nullptr, controller));
    ++built;
  }
  // Without this count the loop would pass even if it had skipped every code.
  EXPECT_GE(built, 1);
  EXPECT_FALSE(factory.ReleaseController(nullptr, nullptr));
  app.Shutdown();
}

TEST(MPCtrlFactory, AControllerWithoutContainerIsAnnouncedOnceWithdrawnOnceAndSwitchedOffFirst) {
  // The factory enters its own classes when made: the stand-in goes in after it.
  TMPCtrlFactory factory;
  // The registration replaces the class for this code beyond the life of the factory, which is why
  // the test enters the usual class again at its end.
  ASSERT_TRUE(RegisterControllerClass(0x1120020, &CreateModeNoting));
  RecordingApp app;
  ASSERT_TRUE(app.StartUp());
  modesAtDelete.clear();

  IQRBEditController* controller = factory.CreateController(nullptr, 0x1120020, nullptr);
  ASSERT_NE(controller, nullptr);
  auto* base = dynamic_cast<TQRBEditControllerBase*>(controller);
  // The message carries the address of the base class part. The interface pointer may hold a
  // different address for the same object, so the cast comes before the conversion to a number.
  const auto self = reinterpret_cast<Platform::WParam>(base);
  EXPECT_TRUE(base->IsInitialized());
  // Edit mode is switched on so that the cmOff noted at deletion can only come from the release.
  base->SetEditMode(cmEdit);
  EXPECT_EQ(app.received, (std::vector<RecordingApp::Received>{{kMsgControllerCreated, self}}));
  EXPECT_TRUE(factory.ReleaseController(nullptr, controller));
  // The controller is already deleted here; self is compared as a plain number and must not be
  // turned back into a pointer.
  EXPECT_EQ(app.received, (std::vector<RecordingApp::Received>{{kMsgControllerCreated, self},
                                                              {kMsgControllerReleased, self}}));
  EXPECT_EQ(modesAtDelete, (std::vector<std::uint8_t>{cmOff}));

  // In a container the container is told instead, and the controller leaves it again.
  app.received.clear();
  IQRBEC_Container* container = factory.CreateECContainer();
  controller = factory.CreateController(container, 0x1120020, nullptr);
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(container->GetControllerCount(), 1u);
  EXPECT_TRUE(factory.ReleaseController(container, controller));
  EXPECT_EQ(container->GetControllerCount(), 0u);
  EXPECT_TRUE(app.received.empty());
  // One entry comes from each of the two releases, so the controller in the container was really
  // deleted and not just taken out.
  EXPECT_EQ(modesAtDelete.size(), 2u);
  factory.ReleaseECContainer(container);
  factory.ReleaseECContainer(nullptr);
  app.Shutdown();
  // The code's own class again for the later cases.
  EXPECT_TRUE(RegisterVMixersController());
}

TEST(MPCtrlFactory, TheTypeIDEventMayGiveAnotherCodeAndActionUIDsAreFormedFromIt) {
  TEditControllerMPBOBase controller(nullptr, nullptr);
  EXPECT_EQ(controller.GetControllerTypeID(), 0x1120066u);
  controller.OnGetControllerTypeID = [](IQRBEditController*, std::uint32_t& id) {
    id = 0x1120056;
    return true;
  };
  EXPECT_EQ(controller.GetControllerTypeID(), 0x1120056u);
  // An event that declines sets the code back, whatever it wrote.
  controller.OnGetControllerTypeID = [](IQRBEditController*, std::uint32_t& id) {
    id = 0x1120069;
    return false;
  };
  // The handler wrote 0x1120069 before it returned false, yet the class's own code comes back, so
  // the return value alone decides whether the written one counts.
  EXPECT_EQ(controller.GetControllerTypeID(), 0x1120066u);
  // The low 16 bits of the type code move to the upper half and the action number fills the lower:
  // 0x1120065 keeps 0x0065, and action 7 gives 0x00650007. In the next line action 58 is 0x3A.
  EXPECT_EQ(MakeActionUID(0x1120065, 7), 0x00650007u);
  EXPECT_EQ(MakeActionUID(controller.GetControllerTypeID(), 58), 0x0066003Au);
}
