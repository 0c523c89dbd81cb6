/*
 * Answers the object model's expression requests by parsing the text afresh for each call and
 * evaluating it against the context object, cast to a class part.
 */
#include "services/ParserEvaluator.h"

#include "QRBData/BaseObject.h"
#include "QRBData/PropertyData.h"
#include "QRBData/QrbClassBroker.h"
#include "services/QRBParser.h"

namespace Qrbparser {

// Model objects are class parts as well as block objects; the parser takes them as class parts.
bool TParserExpressionEvaluator::EvaluateInt(const std::wstring& expression,
                                             Bo_ns::IBlockObject* context, std::int32_t& result) {
  TQRBParser parser(expression.c_str());
  const std::int32_t value =
      parser.EvaluateInt(dynamic_cast<Bo_ns::IQRBClass*>(context), nullptr, 0);
  // EvaluateInt has no separate status: PARSER_VALUE_NONE stands for a failed evaluation and for a
  // value of a non-integer type alike.
  if (value == PARSER_VALUE_NONE) return false;
  result = value;
  return true;
}

bool TParserExpressionEvaluator::Evaluate(const std::wstring& expression,
                                          Bo_ns::IBlockObject* context,
                                          Bo_ns::TQRBPropertyData& result) {
  TQRBParser parser(expression.c_str());
  // On false, result may already have been written to, unlike in EvaluateInt.
  return parser.Evaluate(result, dynamic_cast<Bo_ns::IQRBClass*>(context), nullptr, 0) == PARSER_OK;
}

TParserExpressionEvaluator& ParserExpressionEvaluator() {
  static TParserExpressionEvaluator instance;
  return instance;
}

}  // namespace Qrbparser
