/*
 * Puts the expression parser in place as the object model's expression evaluator between Start and
 * Stop, and answers Evaluate and ExpandString for callers of the service. Those two go to the
 * process-wide evaluator installed with SetStringEvaluator, or to the expression parser while none
 * is installed. The two hooks are independent: installing a string evaluator does not change what
 * Start has put into the object model.
 */
#include "services/QRBStringParser.h"

#include <atomic>
#include <exception>

#include "Platform/Text.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/ParserEvaluator.h"
#include "services/ParserMsgs.h"
#include "services/QRBParser.h"

namespace Qrbsvc_parser {

namespace {

std::atomic<IStringEvaluator*> stringEvaluator{nullptr};

}  // namespace

IStringEvaluator* SetStringEvaluator(IStringEvaluator* evaluator) {
  return stringEvaluator.exchange(evaluator);
}

TQRBStringParser::TQRBStringParser(Qrbapp::IQRBApp* app) : app_(app) {}

TQRBStringParser::~TQRBStringParser() {
  if (installed_) Bo_ns::SetExpressionEvaluator(previous_);
}

bool TQRBStringParser::Start(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) {
  if (id != IID_IQRBStringParser) return false;
  Qrbparser::RegisterParserMessages();
  // A second Start must not install again: it would store our own evaluator as previous_ and lose
  // the one to put back.
  if (!installed_) {
    previous_ = Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator());
    installed_ = true;
  }
  return true;
}

bool TQRBStringParser::Stop(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID& id) {
  if (id != IID_IQRBStringParser) return false;
  if (installed_) {
    // Someone else's evaluator installed after ours stays.
    if (Bo_ns::GetExpressionEvaluator() == &Qrbparser::ParserExpressionEvaluator())
      Bo_ns::SetExpressionEvaluator(previous_);
    installed_ = false;
    previous_ = nullptr;
  }
  return true;
}

std::int32_t TQRBStringParser::Evaluate(Bo_ns::IQRBClass* context, const wchar_t* text,
                                        const wchar_t* nameSpace, std::uint32_t flags) {
  if (!text) return Qrbparser::PARSER_VALUE_NONE;
  // The pointer is loaded once, so a removal between the test and the call cannot make it null
  // here. The evaluator must outlive calls already running on it.
  if (IStringEvaluator* evaluator = stringEvaluator.load())
    return evaluator->Evaluate(context, text, nameSpace, flags);
  // The expression parser gets neither nameSpace nor flags; only an installed evaluator sees them.
  return Qrbparser::EvaluateIntText(text, context, nullptr, 0);
}

std::wstring TQRBStringParser::ExpandString(Bo_ns::IQRBClass* context, const wchar_t* text,
                                            const wchar_t* nameSpace, std::uint32_t flags) {
  if (!text) return std::wstring();
  if (IStringEvaluator* evaluator = stringEvaluator.load())
    return evaluator->ExpandString(context, text, nameSpace, flags);
  return Qrbparser::RenderExpression(text, context, nullptr, 0);
}

IQRBStringParser* IQRBStringParser::Create(Qrbapp::IQRBApp* app) {
  try {
    return new TQRBStringParser(app);
  } catch (const std::exception& error) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x202, L"Could not create TQRBStringParser; %s",
                                             Platform::FromUtf8(error.what()).c_str());
    return nullptr;
  }
}

bool IQRBStringParser::Delete(Qrbapp::IQRBAppService* service) {
  if (!service) return true;
  try {
    // The service arrives as a base pointer; the cast finds the object around it or gives null.
    if (auto* parser = dynamic_cast<TQRBStringParser*>(service)) delete parser;
    return true;
  } catch (const std::exception& error) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x202, L"Could not delete IQRBAppService(%p): %s",
                                             static_cast<void*>(service),
                                             Platform::FromUtf8(error.what()).c_str());
    return false;
  }
}

}  // namespace Qrbsvc_parser
