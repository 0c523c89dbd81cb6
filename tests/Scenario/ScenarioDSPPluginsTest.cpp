// The DSP plug-ins of the scenario, on the program's data side started as the program starts
// it: a downmix's plug-in vector ("Vector") and a fader layer's plug-in list ("DSPFcts") made
// through the started class broker, filled with the plug-ins' defaults and edited, then written
// and read again in every block format with their IDs, order and words, the log free of errors.
// No stored model object holds either list yet, so a holder of the two stands in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBDSPData/DSPPluginID.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/Project/MPDataTImplInst.h"
#include "ScenarioApp.h"
#include "support/BlockFormats.h"

namespace {

using Mpd_ns::IDSPPlugin;

// The two lists as a layer and a downmix stream them: child lists after an empty "Values".
class TPluginHolder : public Bo_ns::TBlockObject {
 public:
  TPluginHolder() : TBlockObject(nullptr, 7, false, 0) {}
  ~TPluginHolder() override { plugins.Clear(); }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TPluginHolder"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    Bo_ns::TBlockFilter* values = filter;
    BeginIO(values, GetValuesTag(), 1, 0, -1, false);
    EndIO(values);
    Bo_ns::IBlockObject* list = &functions;
    filter->DoIONamedBO(L"&DSPFcts", &list, 5);
    Bo_ns::IBlockObject* vector = &plugins;
    filter->DoIONamedBO(L"&Plugins", &vector, 6);
  }

  Qrbdspinfo_ns::TDSPPluginIDs functions{this, 5, L"DSPFct", 0};
  Mpd_ns::TDSPPluginVec plugins{&Mpd_ns::CLSID_TDSPPlugin, this, 6, Bo_ns::QRB_ELEMNAME_VECTOR, 0};
};

// One line per list entry: a plug-in's ID (where the format keeps it), words and texts.
std::wstring Record(TPluginHolder& holder, QrbTest::BlockFormat format) {
  std::wstring text;
  for (Qrbdspinfo_ns::TDSPPluginID& id : holder.functions) text += id.GetCaption() + L"\n";
  for (std::uint32_t i = 0; i < holder.plugins.Size(); ++i) {
    IDSPPlugin* plugin = holder.plugins[i];
    const std::uint32_t id = QrbTest::StoredBlockID(format, plugin->AsBO()->GetID());
    text += std::to_wstring(id) + L":";
    for (std::uint32_t w = 0; w < 4; ++w) text += L" " + std::to_wstring(plugin->GetParamLong(w));
    if (format != QrbTest::BlockFormat::Binary && format != QrbTest::BlockFormat::JSON)
      text += L" " + plugin->GetParamsText();
    text += L"\n";
  }
  return text;
}

TEST(ScenarioDSPPlugins, ALayersPluginListAndADownmixsPluginsSurviveEveryFormat) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TPluginHolder saved;
  for (std::uint8_t value : {0x0A, 0x0E, 0x0C, 0x16}) {
    Qrbdspinfo_ns::TDSPPluginID id(&value);
    saved.functions.Insert(static_cast<std::uint32_t>(-1), &id);
  }
  EXPECT_EQ(saved.functions[1].GetCaption(), L"Compressor");
  struct Edit {
    std::uint16_t plugin;
    std::uint8_t instance;
    std::int32_t param, value;
  };
  for (const Edit& e : {Edit{0x3A, 0, 1, 60}, Edit{0x0A, 1, 4, -5}, Edit{0x0A, 2, 2, 46},
                        Edit{0x03, 2, 0, 0x0000FFFF}, Edit{0x23, 1, 0, 1}}) {
    auto* plugin = dynamic_cast<IDSPPlugin*>(saved.plugins.InsertNew(-1));
    ASSERT_NE(plugin, nullptr);
    EXPECT_TRUE(plugin->InitPlugin(e.plugin, e.instance));
    EXPECT_TRUE(plugin->SetParm(e.param, e.value, e.plugin == 0x23));
  }
  EXPECT_EQ(saved.plugins[1]->AsBO()->GetUniqueName(), L"DSPPLUGIN2561");
  EXPECT_EQ(saved.plugins[1]->GetParm(4), -5);
  EXPECT_EQ(saved.plugins[3]->GetParamsText(), L"Bus 33 - 40: 11111111 Bus 41 - 48: 11111111 ");

  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    Platform::MemoryStream stream;
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, 0)->Write(L"QP9", &saved),
              Bo_ns::BF_FIRST_ERROR);
    TPluginHolder opened;
    Platform::MemoryStream in(stream.Bytes());
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &in, 0)->Read(L"QP9", &opened),
              Bo_ns::BF_GENERAL_WARNING);
    EXPECT_EQ(Platform::ToUtf8(Record(opened, format)), Platform::ToUtf8(Record(saved, format)));
  }
  std::string errors;
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

}  // namespace
