// The model's DSP plug-ins: created by the class broker, named by their ID, held in an owning
// vector and streamed with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBDSPData/DSPPluginID.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPDataTImplInst.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "support/BlockFormats.h"
#include "support/TestObjects.h"

namespace {

using Mpd_ns::IDSPPlugin;
using Mpd_ns::TDSPPlugin;
using Mpd_ns::TDSPPluginVec;

// The framework member is constructed before the constructor body and destroyed after the
// destructor body, so the model types are registered and unregistered while the framework exists.
struct ModelScope {
  ModelScope() { EXPECT_TRUE(Mpd_ns::RegisterMPTypes()); }
  ~ModelScope() { Mpd_ns::UnregisterMPTypes(); }
  QrbTest::TFrameworkScope framework;
};

// The index -1 appends, and the vector itself creates the element from the class ID it was
// constructed with. The element has no ID or words until InitPlugin sets them. A failed cast is
// recorded and returned as null.
IDSPPlugin* Add(TDSPPluginVec& vector, std::uint16_t plugin, std::uint8_t instance) {
  auto* added = dynamic_cast<IDSPPlugin*>(vector.InsertNew(-1));
  EXPECT_NE(added, nullptr);
  if (added) added->InitPlugin(plugin, instance);
  return added;
}

TEST(DSPPlugin, TheBrokerCreatesANewPluginWithoutIDWordsOrDescription) {
  ModelScope s;
  Bo_ns::TQRBClassInfo* info = nullptr;
  Bo_ns::IQRBClass* created =
      Bo_ns::GetQRBClassBroker()->Create(&Mpd_ns::CLSID_TDSPPlugin, nullptr, info, false);
  auto* plugin = dynamic_cast<IDSPPlugin*>(created);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(*plugin->AsCO()->GetClassInfo()->GetClassID(), Mpd_ns::CLSID_TDSPPlugin);
  EXPECT_EQ(plugin->AsBO()->GetID(), 0u);
  EXPECT_EQ(plugin->GetPluginInfo(), nullptr);
  // Without words, reading one gives 0 instead of failing.
  EXPECT_EQ(plugin->GetParamLong(0), 0u);
  EXPECT_EQ(plugin->GetParamsText(), L"");
  // An edit object without a caption of its own.
  EXPECT_EQ(plugin->AsEO()->GetName(), L"");
  EXPECT_FALSE(plugin->AsEO()->SetLabel(L"EQ"));
  EXPECT_EQ(plugin->AsEO()->GetName(), L"");
  EXPECT_TRUE(plugin->InitPlugin(0x0A, 1));
  // InitPlugin fills in the defaults: the word ends in 0x3E8, decimal 1000, the value that
  // parameter 2 reads back next.
  EXPECT_EQ(plugin->GetParamLong(0), 0x100483E8u);
  EXPECT_EQ(plugin->GetParm(2), 1000);
  // A negative value must come back with its sign, although the parameters are packed into
  // unsigned words.
  EXPECT_TRUE(plugin->SetParm(4, -5, false));
  EXPECT_EQ(plugin->GetParm(4), -5);
  EXPECT_TRUE(plugin->SetParamLong(0, 0));
  Qrbdspinfo_ns::TDSPParamInfo info4;
  EXPECT_TRUE(plugin->GetParamInfo(4, info4));
  EXPECT_EQ(std::wstring(info4.Name), L"Gain");
  // Nothing took over the created object, so the test deletes it, as it does the list and the ID
  // below.
  delete dynamic_cast<TDSPPlugin*>(plugin);

  // The ID lists and IDs by their class IDs too.
  Bo_ns::IQRBClass* list =
      Bo_ns::GetQRBClassBroker()->Create(&Mpd_ns::CLSID_TDSPPluginIDs, nullptr, info, false);
  ASSERT_NE(dynamic_cast<Qrbdspinfo_ns::TDSPPluginIDs*>(list), nullptr);
  delete dynamic_cast<Qrbdspinfo_ns::TDSPPluginIDs*>(list);
  Bo_ns::IQRBClass* id =
      Bo_ns::GetQRBClassBroker()->Create(&Qrbdspinfo_ns::CLSID_TDSPPluginID, nullptr, info, false);
  ASSERT_NE(dynamic_cast<Qrbdspinfo_ns::TDSPPluginID*>(id), nullptr);
  delete id;
}

TEST(DSPPlugin, PluginsOfAVectorAreNamedByTheirID) {
  ModelScope s;
  TDSPPluginVec vector(&Mpd_ns::CLSID_TDSPPlugin, nullptr, 4, Bo_ns::QRB_ELEMNAME_VECTOR, 0);
  IDSPPlugin* first = Add(vector, 0x0A, 1);
  IDSPPlugin* second = Add(vector, 0x0A, 2);
  ASSERT_TRUE(first && second);
  // The name ends in the decimal ID, which holds the plug-in number in the high byte and the
  // instance in the low one: 0x0A * 256 + 1 = 2561.
  EXPECT_EQ(first->AsBO()->GetUniqueName(), L"DSPPLUGIN2561");
  EXPECT_EQ(second->AsBO()->GetUniqueName(), L"DSPPLUGIN2562");
  EXPECT_EQ(vector.GetByID(0x0A02), second);
  EXPECT_EQ(vector[0], first);
  vector.Clear();
}

class DSPPluginVecFormats : public ::testing::TestWithParam<QrbTest::BlockFormat> {};

// A downmix's plug-ins: every plug-in comes back in its place with its words and, where the
// format's block header holds it, its ID.
TEST_P(DSPPluginVecFormats, AVectorKeepsItsPluginsOrderAndWords) {
  ModelScope s;
  TDSPPluginVec written(&Mpd_ns::CLSID_TDSPPlugin, nullptr, 4, Bo_ns::QRB_ELEMNAME_VECTOR, 0);
  // The IDs 0x3A00, 0x0A02, 0x2201 and 0x0301 neither rise nor fall throughout, so a reader that
  // sorted by ID would fail the comparison by position. Three of the four also get a word or
  // parameter of their own, so default words are not enough to pass.
  Add(written, 0x3A, 0);
  Add(written, 0x0A, 2)->SetParm(4, -5, false);
  Add(written, 0x22, 1)->SetParamLong(2, 0xCAFE0001u);
  Add(written, 0x03, 1)->SetParm(0, 0x00FF00FF, false);
  Platform::MemoryStream stream;
  ASSERT_LT(QrbTest::MakeBlockFilter(GetParam(), &stream, 0)->Write(L"QX9", &written),
            Bo_ns::BF_FIRST_ERROR);
  TDSPPluginVec read(&Mpd_ns::CLSID_TDSPPlugin, nullptr, 4, Bo_ns::QRB_ELEMNAME_VECTOR, 0);
  // The target already holds a plug-in: reading has to replace it, since appending would give five
  // elements instead of four.
  Add(read, 0x0C, 1);
  Platform::MemoryStream in(stream.Bytes());
  ASSERT_LT(QrbTest::MakeBlockFilter(GetParam(), &in, 0)->Read(L"QX9", &read),
            Bo_ns::BF_GENERAL_WARNING);
  ASSERT_EQ(read.Size(), written.Size());
  for (std::uint32_t i = 0; i < written.Size(); ++i) {
    IDSPPlugin* before = written[i];
    IDSPPlugin* after = read[i];
    ASSERT_NE(after, nullptr) << i;
    // StoredElementID gives the ID to expect for this format from the written ID and the position.
    EXPECT_EQ(after->AsBO()->GetID(), QrbTest::StoredElementID(GetParam(), before->AsBO()->GetID(), i))
        << i;
    auto* words = dynamic_cast<Qrbdspinfo_ns::TBaseDSPPlugin*>(after->AsBO());
    ASSERT_NE(words, nullptr);
    // Equal word counts are required first, because the loop below runs over the words of the
    // plug-in that was read.
    ASSERT_EQ(words->GetWordCount(),
              dynamic_cast<Qrbdspinfo_ns::TBaseDSPPlugin*>(before->AsBO())->GetWordCount());
    for (std::uint32_t w = 0; w < words->GetWordCount(); ++w)
      EXPECT_EQ(after->GetParamLong(w), before->GetParamLong(w)) << i << " " << w;
    // The text is compared only where the ID survived the format; the words above are compared
    // either way.
    if (after->AsBO()->GetID() == before->AsBO()->GetID()) {
      EXPECT_EQ(after->GetParamsText(), before->GetParamsText()) << i;
    }
  }
  written.Clear();
  read.Clear();
}

INSTANTIATE_TEST_SUITE_P(Formats, DSPPluginVecFormats, ::testing::ValuesIn(QrbTest::kBlockFormats));

}  // namespace
