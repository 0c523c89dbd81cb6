#include <gtest/gtest.h>

#include <memory>

#include "ParserTestModel.h"
#include "Platform/Dispatcher.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/PropertyData.h"
#include "QRBData/VarString2.h"
#include "services/QRBAppBase.h"
#include "services/QRBStringParser.h"

using namespace Qrbsvc_parser;
using ParserTest::Model;

namespace {

struct FixedEvaluator : IStringEvaluator {
  std::int32_t Evaluate(Bo_ns::IQRBClass*, const wchar_t* text, const wchar_t* nameSpace,
                        std::uint32_t flags) override {
    asked = text;
    askedNameSpace = nameSpace ? nameSpace : L"";
    askedFlags = flags;
    return 1;
  }
  std::wstring ExpandString(Bo_ns::IQRBClass*, const wchar_t* text, const wchar_t*,
                            std::uint32_t) override {
    return std::wstring(L"[") + text + L"]";
  }
  std::wstring asked, askedNameSpace;
  std::uint32_t askedFlags = 0;
};

}  // namespace

TEST(QRBStringParser, RunsAsAServiceAndInstallsTheParserForTheObjectModel) {
  Platform::Dispatcher::Instance().SetMainThread();
  auto owner = std::make_unique<Qrbapp::TQRBAppBase>();
  Qrbapp::TQRBAppBase& app = *owner;
  IQRBStringParser* created = IQRBStringParser::Create(&app);
  auto* service = dynamic_cast<TQRBStringParser*>(created);
  ASSERT_NE(service, nullptr);
  Qrbapp::TQRBAppServiceInfo info;
  info.name = kStringParserServiceName;
  info.service = service;
  info.interfaceID = IID_IQRBStringParser;
  ASSERT_TRUE(app.AddService(info));
  ASSERT_TRUE(app.StartUp());

  EXPECT_EQ(app.GetService(IID_IQRBStringParser, false), service->AsService());
  // The object model's evaluation now reaches the real parser.
  Model model;
  Bo_ns::IQRBExpressionEvaluator* evaluator = Bo_ns::GetExpressionEvaluator();
  ASSERT_NE(evaluator, nullptr);
  std::int32_t value = 0;
  EXPECT_TRUE(evaluator->EvaluateInt(L"$Gain * 2", &model, value));
  EXPECT_EQ(value, 10);
  EXPECT_FALSE(evaluator->EvaluateInt(L"$Missing", &model, value));
  EXPECT_EQ(value, 10);
  Bo_ns::TBVarString2 text(&model, 100, L"($Mode BAND 2) EQ 2", 0, nullptr);
  EXPECT_EQ(text.Evaluate(), 1);
  Bo_ns::TBVarString2 script(&model, 100, L"$Gain:12", 0, nullptr);
  script.Evaluate();
  EXPECT_EQ(model.GetPropertyInt32(L"Gain"), 12);

  // Without the hardware database's evaluator the expression parser answers.
  EXPECT_EQ(service->Evaluate(&model, L"$Gain + 1", nullptr, 0), 13);
  EXPECT_EQ(service->Evaluate(&model, nullptr, nullptr, 0), 0x7FFFFFFF);
  EXPECT_EQ(service->ExpandString(&model, L"Gain $CALC($Gain/2)", nullptr, 0), L"Gain 6");
  {
    FixedEvaluator fixed;
    IStringEvaluator* before = SetStringEvaluator(&fixed);
    EXPECT_EQ(service->Evaluate(&model, L"$X GT 1", L"NS", 4), 1);
    EXPECT_EQ(fixed.asked, L"$X GT 1");
    EXPECT_EQ(fixed.askedNameSpace, L"NS");
    EXPECT_EQ(fixed.askedFlags, 4u);
    EXPECT_EQ(service->ExpandString(&model, L"a", nullptr, 0), L"[a]");
    SetStringEvaluator(before);
  }

  app.Shutdown();
  owner.reset();
  EXPECT_EQ(Bo_ns::GetExpressionEvaluator(), nullptr);
  Bo_ns::TBVarString2 unevaluated(&model, 100, L"1+1", 0, nullptr);
  EXPECT_EQ(unevaluated.Evaluate(), 0x7FFFFFFF);
  EXPECT_TRUE(IQRBStringParser::Delete(service->AsService()));
  EXPECT_TRUE(IQRBStringParser::Delete(nullptr));
}
