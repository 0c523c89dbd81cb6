/*
 * Builds a TMPIDProvider in both of its forms, once from a null pointer alone and once from label,
 * ID, register, schema and parent object, and contrasts how much label text each keeps and which
 * device each can reach.
 */
#include <gtest/gtest.h>

#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemRegister.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "support/ModelFakes.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using namespace QrbTest;

namespace {

TEST(StaticItemIDProvider, TheFactoryFormHasTheShortLabel) {
  QrbTest::TFrameworkScope scope;
  TMPIDProvider provider(nullptr);
  EXPECT_FALSE(provider.HasProperty(L"Label", false));
  // Forty characters go in and 16 stay: this form shortens a long label instead of refusing it,
  // while the other form below keeps all 200.
  provider.SetLabel(std::wstring(40, L'x'));
  EXPECT_EQ(provider.GetLabel()->GetText().size(), 16u);
  ASSERT_NE(provider.GetItemIDProvider(), nullptr);
  EXPECT_EQ(provider.GetUndoManager(), nullptr);
  EXPECT_EQ(provider.GetDevice(), nullptr);
}

TEST(StaticItemIDProvider, ALabelledItemKeepsLongTextsAndFindsItsOwnersDevice) {
  QrbTest::TFrameworkScope scope;
  TItemRegister reg;
  TObjectIDSchema schema(L"UserGroup", 15, 1, 100, 0, L"", 0, 0, nullptr, nullptr);
  TFakeDevice device(nullptr, 64);
  TFakeUnit unit(&device, 2);
  const std::wstring label(200, L'L');
  TMPIDProvider provider(nullptr, label, 15, &reg, &schema, &unit);
  EXPECT_TRUE(provider.HasProperty(L"Label", false));
  EXPECT_EQ(provider.GetLabel()->GetText(), label);
  EXPECT_EQ(provider.GetItemIDProvider()->GetID(), 15u);
  // Only the unit was handed over, so the device has to be found through the unit's parent.
  EXPECT_EQ(provider.GetDevice(), static_cast<IBaseDevice*>(&device));
  TObjectsList list;
  EXPECT_FALSE(provider.GetSearchProperties(list));
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(provider.AsItemIDProviding()->GetItemIDProvider(), provider.GetItemIDProvider());
}

}  // namespace
