// The project-object controller base on small model objects: the undo captions of property
// changes, the rename proposal, the extra action captions, the label
// filter and where the default context comes from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/CharFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/PropertyListing.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "support/FakeHWInfoDB.h"
#include "support/ItemIDTestModel.h"

using namespace Qrbobjedit;

namespace {

// A model object whose language texts come from the test's own database.
class TextedObject : public Mpd_ns::TMPObject {
 public:
  // The database pointer is kept but not owned. Each test declares its fake database before the
  // objects, so it is destroyed after them.
  TextedObject(Hwinfo_ns::IHWInfoDB* database, std::uint32_t id, const std::wstring& label)
      : TMPObject(nullptr, id, 0, 0), database_(database) {
    SetLabel(label);
  }
  Hwinfo_ns::IHWInfoDB* GetHWInfoDB() override { return database_; }
  // Its one property, "Label", reads as the label.
  std::wstring GetPropertyText(const wchar_t* name, const Bo_ns::TQRBPropertyData* value,
                               const std::wstring& defaultText) override {
    // The null test comes first because building a std::wstring from a null pointer is undefined.
    // Names other than "Label" go on to the base class with the value and default text unchanged.
    if (name && std::wstring(name) == L"Label") return GetName();
    return TMPObject::GetPropertyText(name, value, defaultText);
  }
  using TMPObject::GetPropertyText;

 private:
  Hwinfo_ns::IHWInfoDB* database_;
};

// A provider item with a fixed text that remembers which object it was asked for.
class CaptionsNamedProvider : public Bo_ns::TItemIDProvider {
 public:
  using TItemIDProvider::TItemIDProvider;
  std::wstring GetIDText(Bo_ns::IQRBClass* context) override {
    // The context is recorded before the fixed text is returned. The assign test compares the
    // whole list, so a wrong object and a second call both show up.
    askedFor.push_back(context);
    return L"Group 7";
  }
  // Pointers in call order, not owned. They pile up until a test clears them, which the assign
  // test does before each case.
  std::vector<Bo_ns::IQRBClass*> askedFor;
};

// The parameter "Provider" holding the provider object itself: a class pointer set through
// SetParam arrives as the program's shared text object, which is no item-ID provider.
bool SetProviderParam(TQRBEditCtrlDragObject& params, Bo_ns::TItemIDProvider& provider) {
  Bo_ns::TQRBPropertyManager* manager = params.GetPropertyManager();
  // The group's name is tied to its number first, because the property below is created by that
  // number alone.
  manager->SetGroupNumber(kActionParamsGroup, kActionParamsGroupNumber);
  // The property holds the address of the caller's provider, so the provider must outlive the
  // parameter object. It is created as "PROVIDER" and read as "Provider"; the caller asserts that
  // the lookup finds it.
  Bo_ns::TQRBPropertyInfoTypesEx description(
      L"PROVIDER", Bo_ns::ttyp(&Bo_ns::ClassID_TItemIDProvider, Bo_ns::TQRBVarParam()),
      Bo_ns::tstor(static_cast<Bo_ns::IQRBClass*>(&provider)), &Bo_ns::taccReadWrite,
      &Bo_ns::tpresPlain);
  return manager->CreateProperty(description, kActionParamsGroupNumber, true) != nullptr;
}

// Builds the parameter object an action receives. An empty list gives one without source objects,
// which the rename test uses for the "nothing selected" case.
std::unique_ptr<TQRBEditCtrlDragObject> Params(TEditControllerMPBOBase& controller,
                                               const std::vector<TextedObject*>& sources) {
  auto params = std::make_unique<TQRBEditCtrlDragObject>(nullptr, &controller);
  // The order of the sources matters: the captions for several objects read the first one added,
  // so {second, first, third} must give "Rack" and not "Desk".
  for (TextedObject* source : sources) params->AddSrcObject(source->AsEO());
  return params;
}

}  // namespace

// The program's parameter types, as the program registers them with its controls.
class EditControllerMPBOBaseTexts : public ::testing::Test {
 protected:
  void SetUp() override {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#else
    // A skip in SetUp also keeps the test body from running, so a build without the control types
    // reports every test of this fixture as skipped. The default-context test at the end uses
    // another suite name and still runs.
    GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  }
};

// Action 58 takes "PropertyName" and "PropertyValueStr". One source gives "Set", object name,
// display name and quoted value; several sources drop the object name and ignore the value text
// passed in.
TEST_F(EditControllerMPBOBaseTexts, PropertyCaptionsNameTheObjectTheDisplayNameAndTheValue) {
  QrbTest::TFakeHWInfoDB database;
  TextedObject first(&database, 1, L"Desk");
  TextedObject second(&database, 2, L"Rack");
  TextedObject third(&database, 3, L"Booth");
  // The program's own function builds the key, so the test does not fix its format. The same
  // string is the database key and the caption's fallback when no text is stored.
  const std::wstring key = Bo_ns::FormatQualifiedPropertyName(first.AsCO(), L"Label");
  TEditControllerMPBOBase controller(nullptr, nullptr);
  struct Case {
    const char* name;
    std::vector<TextedObject*> sources;
    bool languageText;
    std::wstring valueStr;
    std::wstring caption;
  };
  // In the second case the value text is empty, so the value comes from GetPropertyText, which
  // answers "Desk" for "Label". In the last case "On" is passed, yet 'Rack' is expected because
  // the second object stands first.
  const Case cases[] = {
      {"one object, its own value text", {&first}, true, L"On", L"Set Desk Name 'On'"},
      {"one object without a value text reads the property", {&first}, true, L"",
       L"Set Desk Name 'Desk'"},
      {"without a language text the key stands", {&first}, false, L"On",
       L"Set Desk " + key + L" 'On'"},
      {"several objects read the first one's value", {&second, &first, &third}, true, L"On",
       L"Set Name 'Rack'"},
  };
  for (const Case& c : cases) {
    // One database serves all cases. Without the clear, the case that expects the bare key would
    // still find "Name" from the case before it.
    database.texts.clear();
    if (c.languageText) database.texts[key] = L"Name";
    auto params = Params(controller, c.sources);
    params->SetParam(L"PropertyName", std::wstring(L"Label"));
    params->SetParam(L"PropertyValueStr", c.valueStr);
    EXPECT_EQ(controller.GetUndoCaption(58, params.get()), c.caption) << c.name;
  }
}

// Action 59 reads "Property", "Value" and "Provider". A true value gives "Assign ... to", false
// gives "Unassign ... from", and the quotes hold the display name instead of a value.
TEST_F(EditControllerMPBOBaseTexts, AssignCaptionsNameTheProviderItemTheObjectAndTheDisplayName) {
  QrbTest::TFakeHWInfoDB database;
  TextedObject first(&database, 1, L"Desk");
  TextedObject second(&database, 2, L"Rack");
  TextedObject third(&database, 3, L"Booth");
  const std::wstring key = Bo_ns::FormatQualifiedPropertyName(first.AsCO(), L"Label");
  Bo_ns::TObjectIDSchema schema = QrbTest::MakeUserSchema();
  QrbTest::TTestProject project;
  // The provider takes the addresses of the project and the schema, so both are declared before it
  // and destroyed after it.
  CaptionsNamedProvider provider(7, &project, &schema);
  TEditControllerMPBOBase controller(nullptr, nullptr);
  struct Case {
    const char* name;
    std::vector<TextedObject*> sources;
    bool assign;
    bool languageText;
    std::wstring valueStr;
    std::wstring caption;
  };
  const Case cases[] = {
      {"one object, assign", {&first}, true, true, L"", L"Assign Group 7 to Desk 'Name'"},
      {"one object, unassign", {&first}, false, true, L"", L"Unassign Group 7 from Desk 'Name'"},
      {"one object, a value text changes nothing", {&first}, true, true, L"On",
       L"Assign Group 7 to Desk 'Name'"},
      {"one object without a language text the key stands", {&first}, false, false, L"On",
       L"Unassign Group 7 from Desk '" + key + L"'"},
      {"several objects, assign, no object name", {&second, &first, &third}, true, true, L"",
       L"Assign Group 7 to 'Name'"},
      {"several objects, unassign, value text and no language text", {&second, &third}, false,
       false, L"On", L"Unassign Group 7 from '" + key + L"'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    database.texts.clear();
    if (c.languageText) database.texts[key] = L"Name";
    provider.askedFor.clear();
    auto params = Params(controller, c.sources);
    params->SetParam(L"Property", std::wstring(L"Label"));
    params->SetParam(L"Value", c.assign);
    // Without this parameter the controller falls back to the base caption, so a failure here ends
    // the test before a misleading caption comparison.
    ASSERT_TRUE(SetProviderParam(*params, provider));
    ASSERT_EQ(params->GetParamObj(L"Provider"), static_cast<Bo_ns::IQRBClass*>(&provider));
    if (!c.valueStr.empty()) params->SetParam(L"PropertyValueStr", c.valueStr);
    EXPECT_EQ(controller.GetUndoCaption(59, params.get()), c.caption);
    // The provider's text is asked for the first source object, once.
    auto* expected = dynamic_cast<Bo_ns::IQRBClass*>(c.sources.front()->AsBO());
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(provider.askedFor, std::vector<Bo_ns::IQRBClass*>{expected});
  }
  // Without an item-ID provider the base caption stands.
  database.texts[key] = L"Name";
  // This object gets the same "Property" and "Value" as the first case but no "Provider", so only
  // the missing provider can change the caption.
  auto plain = Params(controller, {&first});
  plain->SetParam(L"Property", std::wstring(L"Label"));
  plain->SetParam(L"Value", true);
  // The qualified call bypasses virtual dispatch and runs the base class's own version, so the
  // expected text follows the base instead of being spelled out here.
  const std::wstring base = controller.TQRBEditControllerBlockObject::GetUndoCaption(59, plain.get());
  EXPECT_EQ(controller.GetUndoCaption(59, plain.get()), base);
  // Guards the comparison above: if the base caption named the object too, equality would not show
  // that the assign wording was left out.
  EXPECT_EQ(base.find(L"Desk"), std::wstring::npos) << base;
}

TEST_F(EditControllerMPBOBaseTexts, RenameProposalsActionCaptionsAndTheLabelFilter) {
  QrbTest::TFakeHWInfoDB database;
  TextedObject first(&database, 1, L"Desk");
  TextedObject second(&database, 2, L"Rack");
  TEditControllerMPBOBase controller(nullptr, nullptr);
  // Only exactly one source object gives a proposal of its own. With zero or two sources the same
  // placeholder is written to "LabelText".
  auto none = Params(controller, {});
  controller.PrepareRename(none.get());
  EXPECT_EQ(none->GetParamStr(L"LabelText"), L"<Base MultiRename>");
  auto several = Params(controller, {&first, &second});
  controller.PrepareRename(several.get());
  EXPECT_EQ(several->GetParamStr(L"LabelText"), L"<Base MultiRename>");
  auto one = Params(controller, {&first});
  controller.PrepareRename(one.get());
  EXPECT_EQ(one->GetParamStr(L"LabelText"), first.GetDescription(0));

  EXPECT_EQ(controller.GetActionName(201), L"Set Auth group");
  EXPECT_EQ(controller.GetActionName(226), L"Set Loadable to");
  // An action this class does not name itself must get the base class's name.
  EXPECT_EQ(controller.GetActionName(7), controller.TQRBEditControllerBlockObject::GetActionName(7));
  // Addresses are compared: the provider has to hand out the shared filter object itself, not an
  // equal copy.
  EXPECT_EQ(controller.GetLabelEditGUIProvider()->GetCharFilter(), &Bo_ns::CharsFWCompliant);
  // Anything but a parameter object writes nothing.
  EXPECT_EQ(controller.DoSetProperty(static_cast<Bo_ns::IBlockObject*>(first.AsBO())), 0);
}

namespace {

class RecordingNavigator : public IQRBAppNavigate {
 public:
  Bo_ns::IBlockObject* GetNavigationObject(std::uint32_t actionID, bool whileNavigating,
                                           bool node) override {
    // Logged before the answer is chosen, so questions answered with null are recorded as well.
    asked.push_back({actionID, whileNavigating, node});
    // The navigating flag is tested first and wins over the node flag; only with it off does the
    // node flag choose between the two other pointers.
    if (whileNavigating) return navigating;
    return node ? selectedNode : lastTarget;
  }
  struct Question {
    std::uint32_t actionID;
    bool whileNavigating, node;
    // The defaulted comparison lets whole vectors of questions be compared, which checks their
    // number, order and arguments at once.
    bool operator==(const Question&) const = default;
  };
  std::vector<Question> asked;
  Bo_ns::IBlockObject* navigating = nullptr;
  Bo_ns::IBlockObject* selectedNode = nullptr;
  Bo_ns::IBlockObject* lastTarget = nullptr;
};

}  // namespace

TEST(EditControllerMPBOBase, TheDefaultContextIsTheNavigatedObjectThenTheTreesNode) {
  QrbTest::TFakeHWInfoDB database;
  TextedObject target(&database, 1, L"Desk");
  TextedObject node(&database, 2, L"Rack");
  TEditControllerMPBOBase controller(nullptr, nullptr);
  Bo_ns::IBlockObject* out = nullptr;
  // Without a navigator there is none.
  EXPECT_FALSE(controller.GetDefaultContext(out, nullptr));
  EXPECT_EQ(controller.FindDefaultContext(), nullptr);

  RecordingNavigator navigator;
  // The source is program-wide and the lambda refers to a local navigator, so it has to be reset
  // before this test returns.
  SetAppNavigateSource([&] { return &navigator; });
  using Q = RecordingNavigator::Question;
  EXPECT_FALSE(controller.GetDefaultContext(out, nullptr));
  // With nothing to offer, both questions are asked: first for the object being navigated to, then
  // for the tree's selected node.
  EXPECT_EQ(navigator.asked, (std::vector<Q>{{106, true, false}, {106, false, true}}));
  navigator.asked.clear();
  navigator.selectedNode = node.AsBO();
  EXPECT_TRUE(controller.GetDefaultContext(out, nullptr));
  EXPECT_EQ(out, node.AsBO());
  navigator.navigating = target.AsBO();
  navigator.asked.clear();
  EXPECT_TRUE(controller.GetDefaultContext(out, nullptr));
  EXPECT_EQ(out, target.AsBO());
  // Both pointers are set now. The single question shows that the node is not asked for once the
  // navigated object is known.
  EXPECT_EQ(navigator.asked, (std::vector<Q>{{106, true, false}}));
  navigator.asked.clear();
  navigator.lastTarget = target.AsBO();
  EXPECT_EQ(controller.FindDefaultContext(), target.AsBO());
  // The navigating pointer is still set, but this lookup asks with both flags off, so its answer
  // comes from lastTarget.
  EXPECT_EQ(navigator.asked, (std::vector<Q>{{106, false, false}}));
  // Without the reset, later tests in this process would call a lambda whose navigator is gone.
  SetAppNavigateSource(nullptr);
}
