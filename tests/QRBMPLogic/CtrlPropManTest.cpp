// The property-page controllers on small model objects: the single-object controller lists
// its context alone and refills only when the context object changes; the vector controller
// lists the vector's elements by caption in column 0 only; action 52 and the kind codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/ResultInfo.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/MPCtrlFactory.h"

using namespace Qrbobjedit;

namespace {

class NamedObject : public Mpd_ns::TMPObject {
 public:
  NamedObject(std::uint32_t id, const std::wstring& label) : TMPObject(nullptr, id, 0, 0) {
    SetLabel(label);
  }
};

TEST(CtrlPropMan, TheSingleObjectControllerListsItsContextAloneAndRefillsOnlyOnAChange) {
  NamedObject first(7, L"First"), second(8, L"Second");
  // A block object that is no project object.
  Bo_ns::TQRBResultInfo plain(nullptr);
  TEditControllerPropMan controller(nullptr, nullptr);
  controller.SetEditMode(cmEdit);

  struct Row {
    const char* what;
    Bo_ns::IBlockObject* context;
    std::uint32_t elements;
    bool changed;
  };
  const Row rows[] = {
      {"no context", nullptr, 0, false},
      {"a project object", &first, 1, true},
      {"the same object again", &first, 1, false},
      {"another project object", &second, 1, true},
      {"a block object that is no project object", &plain, 0, true},
  };
  for (const Row& row : rows) {
    controller.SetContext(row.context, true, nullptr);
    EXPECT_EQ(controller.GetElementCount(nullptr, false, false), row.elements) << row.what;
    // InitContext answers against what the last context change cached.
    EXPECT_EQ(controller.InitContext(nullptr), false) << row.what << ": asked again, nothing changed";
  }
  controller.SetContext(&first, true, nullptr);
  ASSERT_EQ(controller.GetElementCount(nullptr, false, false), 1u);
  Bo_ns::IQRBEditObject* element = controller.GetElementAt(nullptr, 0);
  EXPECT_EQ(element, first.AsEO());
  EXPECT_EQ(controller.GetContextObject(), static_cast<Mpd_ns::IMPObject*>(&first));
  EXPECT_EQ(controller.GetListObjectAt(0, nullptr)->GetValue(), 7);
  EXPECT_EQ(std::wstring(controller.GetListObjectAt(0, nullptr)->GetCaption()), L"First");
}

TEST(CtrlPropMan, TheInitContextAnswerFollowsTheCachedObject) {
  NamedObject first(7, L"First"), second(8, L"Second");
  TEditControllerPropMan controller(nullptr, nullptr);
  controller.SetEditMode(cmEdit);
  controller.SetContext(&first, true, nullptr);
  // The same object cached: false, and the base does not refill.
  EXPECT_FALSE(controller.InitContext(nullptr));
  controller.SetContext(&second, false, nullptr);
  EXPECT_EQ(controller.GetContextObject(), static_cast<Mpd_ns::IMPObject*>(&second));
  EXPECT_EQ(controller.GetElementAt(nullptr, 0), second.AsEO());
}

TEST(CtrlPropMan, ActionFiftyTwoAndTheKindCodes) {
  TEditControllerPropMan single(nullptr, nullptr);
  TEditControllerPropManVec vector(nullptr, nullptr);
  EXPECT_FALSE(single.IsActionEnabled(52));
  single.SetMultiSelect(true);
  EXPECT_TRUE(single.IsActionEnabled(52));
  single.SetMultiSelect(false);
  EXPECT_FALSE(single.IsActionEnabled(52));
  EXPECT_FALSE(vector.IsActionEnabled(52));

  EXPECT_EQ(single.GetControllerTypeID(), 0x1120003u);
  EXPECT_EQ(vector.GetControllerTypeID(), 0x1120005u);
  // A type-ID event that answers true takes precedence; false keeps the class's own code.
  single.OnGetControllerTypeID = [](IQRBEditController*, std::uint32_t& id) {
    id = 0x1120077;
    return true;
  };
  EXPECT_EQ(single.GetControllerTypeID(), 0x1120077u);
  vector.OnGetControllerTypeID = [](IQRBEditController*, std::uint32_t& id) {
    id = 0x1120077;
    return false;
  };
  EXPECT_EQ(vector.GetControllerTypeID(), 0x1120005u);
}

TEST(CtrlPropMan, TheVectorControllerShowsEachElementByCaptionInColumnZeroOnly) {
  NamedObject element(3, L"Channel A");
  TEditControllerPropManVec controller(nullptr, nullptr);
  EXPECT_EQ(controller.GetElementText(element.AsEO(), 0), L"Channel A");
  for (int column : {1, 2, 7}) EXPECT_EQ(controller.GetElementText(element.AsEO(), column), L"") << column;
}

TEST(CtrlPropMan, TheFactoryMakesBothKinds) {
  TMPCtrlFactory factory;
  for (std::uint32_t kind : {0x1120003u, 0x1120005u}) {
    IQRBEditController* made = factory.CreateControllerByKind(nullptr, kind, nullptr);
    ASSERT_NE(made, nullptr) << std::hex << kind;
    EXPECT_EQ(made->GetControllerTypeID(), kind);
    delete dynamic_cast<TQRBEditControllerBase*>(made);
  }
}

}  // namespace
