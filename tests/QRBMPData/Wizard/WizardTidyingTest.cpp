// The wizard's tidying of the sample's wizard console: the fixed-processing channel on the first
// fader, the layer-B logic that follows the layers in use, the clean sweep of channels and
// selector items without source, the TFT settings of a mode and the device's logo.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/Fader.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/DSP/FixedProc.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/ExtraData.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/IOUnit/IOLogic.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"
#include "support/SampleWizardDevice.h"

using namespace Mpd_ns;
using Bo_ns::IBOBaseVector;
using Bo_ns::IBlockObject;

namespace {

// The wizard console with its own wizard data and helper, as the program's open makes them.
struct TidyScope {
  TidyScope() {
    device = QrbTest::AddSampleWizardDevice(s.manager);
    if (!device) return;
    device->RefreshWizardData();
    audio = dynamic_cast<TAudio*>(device->GetAudio());
  }
  TFader* NewFader() {
    auto* fader = dynamic_cast<TFader*>(audio->GetFaders()->InsertNew(-1));
    if (fader) fader->SetMixerNumber(0);
    return fader;
  }
  // A channel whose source is the audio ID given, or none.
  TFaderCh* NewChannel(IAudioID* source) {
    auto* channel = dynamic_cast<TFaderCh*>(audio->GetFaderChs()->InsertNew(-1));
    if (!channel) return nullptr;
    channel->SetMixerNumber(0);
    if (source)
      if (IAudioID* own = GetAudioIDProperty(channel->AsPM(), L"Source")) own->AssignFrom(source);
    return channel;
  }
  // The device's first fixed processing, made when it has none.
  IAudioID* FixedProcID() {
    IBOBaseVector* procs = audio ? audio->GetFixedProcs() : nullptr;
    if (procs && procs->Size() == 0)
      if (auto* chain = dynamic_cast<TFixedProc*>(audio->GetFixedProcs()->InsertNewObject(-1)))
        chain->SetID(1, 0);
    auto* proc = procs && procs->Size() ? dynamic_cast<IFixedProc*>(procs->GetByIndex(0)) : nullptr;
    return proc ? proc->AsSignalProvider()->GetAudioID(0, 0) : nullptr;
  }
  // An audio ID of the box's first input.
  IAudioID* BoxInputID() {
    IIOUnit* box = device->GetIOUnit(30);
    IBOBaseVector* channels = box ? box->GetChannels() : nullptr;
    auto* channel = channels && channels->Size() ? dynamic_cast<ISignalProvidingObject*>(channels->GetByIndex(0)) : nullptr;
    if (!channel) {
      auto* object = channels && channels->Size() ? dynamic_cast<IMPObject*>(channels->GetByIndex(0)) : nullptr;
      return object ? GetAudioIDProperty(object->AsPM(), L"AudioID") : nullptr;
    }
    return channel->GetAudioID(0, 0);
  }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = nullptr;
  TAudio* audio = nullptr;
};

}  // namespace

TEST(WizardTidying, TheFixedProcessingChannelComesOnLayerZeroOfTheFirstFader) {
  TidyScope scope;
  ASSERT_NE(scope.audio, nullptr);
  IAudioID* fixed = scope.FixedProcID();
  ASSERT_NE(fixed, nullptr);
  TFader* first = scope.NewFader();
  TFader* second = scope.NewFader();
  ASSERT_NE(second, nullptr);
  TFaderCh* other = scope.NewChannel(scope.BoxInputID());
  TFaderCh* processed = scope.NewChannel(fixed);
  ASSERT_NE(processed, nullptr);
  // The only assignment in all: the fader's own change tidies the device.
  ASSERT_TRUE(second->SetLayerChannel(0, other, nullptr));
  EXPECT_EQ(first->GetFaderChannel(0), static_cast<IFaderCh*>(processed));
  EXPECT_EQ(second->GetFaderChannel(0), static_cast<IFaderCh*>(other));
  // Held already: nothing changes.
  EXPECT_TRUE(WizAssignFixedProcChannel(scope.device));
  EXPECT_EQ(first->GetFaderChannel(0), static_cast<IFaderCh*>(processed));
}

TEST(WizardTidying, WithoutAChannelOfTheFixedProcessingNothingIsAssigned) {
  TidyScope scope;
  ASSERT_NE(scope.audio, nullptr);
  TFader* first = scope.NewFader();
  ASSERT_NE(first, nullptr);
  scope.NewChannel(scope.BoxInputID());
  EXPECT_FALSE(WizAssignFixedProcChannel(scope.device));
  EXPECT_EQ(first->GetFaderChannel(0), nullptr);
}

TEST(WizardTidying, TheCleanSweepDeletesWhatLostItsSourceAndCountsIt) {
  TidyScope scope;
  ASSERT_NE(scope.audio, nullptr);
  IAudioID* input = scope.BoxInputID();
  ASSERT_NE(input, nullptr);
  TFaderCh* kept = scope.NewChannel(input);
  scope.NewChannel(nullptr);
  scope.NewChannel(nullptr);
  TFaderCh* last = scope.NewChannel(input);
  IBlockObject* list = scope.audio->GetSelSourceLists()->InsertNew(-1);
  ASSERT_NE(list, nullptr);
  IBOBaseVector* items = dynamic_cast<ISelSourceList*>(list)->GetSources();
  auto* empty = dynamic_cast<TSelSource*>(items->InsertNew(-1));
  auto* rightOnly = dynamic_cast<TSelSource*>(items->InsertNew(-1));
  ASSERT_NE(rightOnly, nullptr);
  ASSERT_NE(empty, nullptr);
  GetAudioIDProperty(rightOnly->AsPM(), L"SourceRight")->AssignFrom(input);
  std::vector<std::wstring> lines;
  std::uint32_t count = 0;
  lines = QrbTest::CaptureLog([&] { count = WizCleanSweeper(scope.device); });
  EXPECT_EQ(count, 3u);
  IBOBaseVector* channels = scope.audio->GetFaderChs();
  ASSERT_EQ(channels->Size(), 2u);
  EXPECT_EQ(channels->GetByIndex(0), static_cast<IBlockObject*>(kept));
  EXPECT_EQ(channels->GetByIndex(1), static_cast<IBlockObject*>(last));
  ASSERT_EQ(items->Size(), 1u);
  EXPECT_EQ(items->GetByIndex(0), static_cast<IBlockObject*>(rightOnly));
  bool logged = false;
  for (const std::wstring& line : lines) logged = logged || line.find(L"Wizard: Start CleanSweeper.") != std::wstring::npos;
  EXPECT_TRUE(logged);
  EXPECT_EQ(WizCleanSweeper(nullptr), 0u);
}

TEST(WizardTidying, ALogoWithoutLabelIsCopiedUnderTheDeviceID) {
  TidyScope scope;
  ASSERT_NE(scope.device, nullptr);
  auto* extra = dynamic_cast<TExtraData*>(scope.s.Project()->GetExtraData());
  auto* files = extra ? dynamic_cast<TMPFileManager*>(extra->GetFileManager()) : nullptr;
  ASSERT_NE(files, nullptr);
  static constexpr char kHeader[] =
      "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08\x08\x06\0\0\0";
  const std::string png = std::string(kHeader, sizeof kHeader - 1) + "IDAT wizard logo";
  Platform::MemoryStream bytes(std::vector<std::uint8_t>(png.begin(), png.end()));
  TMPFileRessourceInfo* logo = nullptr;
  ASSERT_TRUE(files->AddFileFromStream(L"logo", &bytes, logo, 0));
  logo->SetLabel(L"");
  const std::uint32_t before = files->GetFileCount();
  WizAssignLogo(scope.device, logo->GetHash() + 1);
  EXPECT_EQ(files->GetFileCount(), before);
  WizAssignLogo(scope.device, logo->GetHash());
  ASSERT_EQ(files->GetFileCount(), before + 1);
  TMPFileRessourceInfo* copy = files->GetFile(before);
  EXPECT_EQ(copy->GetLabel(),
            Platform::FormatW(L"_%u", scope.device->AsMPO()->AsBO()->GetID()));
  EXPECT_EQ(copy->GetHash(), logo->GetHash());
  EXPECT_EQ(scope.device->GetPropertyUInt32(L"LogoID"), static_cast<Bo_ns::TBlockObject*>(copy)->GetID());
  // The reference finds the copy: the validation of the device keeps it.
  EXPECT_EQ(scope.device->GetReferencedObject(L"LogoID"), static_cast<IBlockObject*>(copy));
  WizAssignLogo(nullptr, logo->GetHash());
}

TEST(WizardTidying, TheLayerBLogicFollowsTheHighestLayerInUse) {
  TidyScope scope;
  ASSERT_NE(scope.audio, nullptr);
  // The output functions whose second condition the layer-B definition names.
  for (std::uint32_t id = 1; id <= 2; ++id) {
    auto* made = dynamic_cast<TOutputFct*>(GetOrAddElement(scope.audio->GetOutputFcts(), id, -1));
    ASSERT_NE(made, nullptr);
    made->GetConditions()->InsertNew(-1);
    made->GetConditions()->RecalcIDs(0);
  }
  auto* function = dynamic_cast<TOutputFct*>(scope.audio->GetOutputFcts()->GetByID(2));
  ASSERT_NE(function, nullptr);
  auto* condition = dynamic_cast<Bo_ns::IQRBPropertyManager*>(function->GetConditions()->GetByID(1));
  ASSERT_NE(condition, nullptr);
  TFader* fader = scope.NewFader();
  TFaderCh* channel = scope.NewChannel(scope.BoxInputID());
  ASSERT_NE(channel, nullptr);
  struct Row {
    const char* what;
    TFaderCh* onLayer1;
    bool enabled;
  };
  const Row rows[] = {{"layer 2 in use", channel, true}, {"no layer above 1", nullptr, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The fader's own change tidies the device.
    ASSERT_TRUE(fader->SetLayerChannel(1, row.onLayer1, nullptr));
    EXPECT_EQ(condition->GetPropertyUInt32(L"Condition") != 0, row.enabled);
  }
}

// The mode's TFT settings of the sample database on the console's own objects: the central
// module's soft keys get the views the database names (a value that is no number gives 0), and
// the TFT elements the core's input logic at the index given (an index equal to the number of the
// core's input logics names none, and the element keeps what it had).
TEST(WizardTidying, TheModesShowViewKeysAndCoreStateLogicsComeFromTheDatabase) {
  constexpr std::uint32_t kShowViewFunction = 0xA001;
  TidyScope scope;
  ASSERT_NE(scope.device, nullptr);
  auto* data = dynamic_cast<TWizardData*>(scope.device->GetWizardData());
  ASSERT_NE(data, nullptr);
  // The central module holds its keys itself.
  IIOUnit* central = scope.device->GetIOUnit(16);
  ASSERT_NE(central, nullptr);
  central->AsMPO()->AsPM()->SetPropertyUInt8(L"PFader", 255);
  IKeyCarrier* carrier = central->AsKeyCarrier();
  ASSERT_NE(carrier, nullptr);
  TKey* keys[] = {dynamic_cast<TKey*>(carrier->GetOrInsertKey(1, false)),
                  dynamic_cast<TKey*>(carrier->GetOrInsertKey(2, false))};
  for (TKey* key : keys) {
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->SetFunction(kShowViewFunction));
    ASSERT_TRUE(key->HasProperty(L"CentralViews", false));
    key->SetPropertyInt32(L"CentralViews", 7);
  }
  auto* view = dynamic_cast<TTFTView*>(scope.device->GetTFTScheme()->GetView(3));
  ASSERT_NE(view, nullptr);
  Bo_ns::IQRBPropertyManager* elements[2] = {};
  for (std::uint32_t i = 0; i < 2; ++i) {
    const auto left = static_cast<std::int32_t>(60 + i * 30);
    auto* element = dynamic_cast<TTFTControl*>(view->AddControl(1, TTFTRect{left, 0, left + 20, 10}, -1));
    ASSERT_NE(element, nullptr);
    element->SetID(30 + i, 0);
    elements[i] = element;
  }
  // A new label shows on the device's running signal until the wizard gives it another.
  const std::uint32_t made = elements[1]->GetPropertyUInt32(L"Logic1");
  IBOBaseVector* logics = scope.device->GetIOUnit(1)->GetGPIs();
  ASSERT_EQ(logics->Size(), 5u) << "the database's last index is the number of the core's logics";
  auto* logic = dynamic_cast<TInputLogic*>(logics->GetByIndex(1));
  ILogicProviderID* provider = logic ? logic->GetLogicProvider(0, 0) : nullptr;
  ILogicID* first = provider ? provider->GetFirstLogicID() : nullptr;
  ASSERT_NE(first, nullptr);

  EXPECT_TRUE(WizApplyShowViewKeys(data));
  EXPECT_TRUE(WizApplyCoreStateLogics(data));
  struct KeyRow {
    const char* what;
    TKey* key;
    std::int32_t views;
  };
  const KeyRow keyRows[] = {{"a number", keys[0], 3}, {"no number", keys[1], 0}};
  for (const KeyRow& row : keyRows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.key->GetPropertyInt32(L"CentralViews"), row.views);
  }
  struct ElementRow {
    const char* what;
    Bo_ns::IQRBPropertyManager* element;
    std::uint32_t logic;
    std::uint32_t condition;
  };
  const ElementRow elementRows[] = {
      {"index 1", elements[0], first->GetValue(), first->GetValue()},
      {"index equal to the count", elements[1], made, 0u}};
  for (const ElementRow& row : elementRows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.element->GetPropertyUInt32(L"Logic1"), row.logic);
    EXPECT_EQ(row.element->GetPropertyUInt32(L"ShowCondition"), row.condition);
  }
  EXPECT_FALSE(WizApplyShowViewKeys(nullptr));
  EXPECT_FALSE(WizApplyCoreStateLogics(nullptr));
}
