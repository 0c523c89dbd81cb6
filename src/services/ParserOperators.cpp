// The table-driven nodes of the parser: operators (with the assignment that writes properties
// through the context object's property manager), functions and identifiers.
#include <atomic>
#include <cmath>
#include <cwchar>
#include <limits>
#include <vector>

#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/ParserHardware.h"
#include "services/ParserNodes.h"

namespace Qrbparser {

namespace {

constexpr std::uint32_t kTraceLevel = 0x8000006;
constexpr std::uint32_t kErrorLevel = 0x2004;

// Rows in the order the operator split tests them; a higher level binds more loosely.
const TOperatorRow kOperators[PARSER_OPERATOR_ROWS] = {
    {L"NOP", 3, true, 0, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"*", 1, false, 1, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"/", 1, false, 1, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"MOD", 3, true, 1, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"SQR", 3, true, 1, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"POW", 3, true, 1, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"+", 1, false, 2, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"-", 1, false, 2, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"=", 1, true, 3, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"EQ", 2, true, 3, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"NE", 2, true, 3, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"GT", 2, true, 3, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"LT", 2, true, 3, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"GE", 2, true, 3, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"LE", 2, true, 3, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"BAND", 4, true, 4, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"BOR", 3, true, 4, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"AND", 3, true, 5, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"OR", 2, true, 5, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"MAX", 3, true, 6, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"MIN", 3, true, 6, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"ALIGNUP", 7, true, 7, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L"ALIGNDOWN", 9, true, 7, PARSER_MASK_OPERAND, PARSER_MASK_OPERAND, 0},
    {L":", 1, false, 7, PARSER_MASK_ASSIGN_LEFT, PARSER_MASK_ASSIGN_RIGHT,
     PARSER_FLAG_RENDER_NAMES},
};

enum FunctionRowIndex { kAbs, kCalc, kStrToID, kIDToStr, kUpCase, kLoCase, kImported };

const TFunctionRow kFunctions[PARSER_FUNCTION_ROWS] = {
    {L"$ABS", 4, PARSER_OK, true},
    {L"$CALC", 5, PARSER_OK, false},
    {L"$STRTOID", 8, PARSER_OK, true},
    {L"$IDTOSTR", 8, PARSER_OK, true},
    {L"$UPCASE", 7, PARSER_OK, false},
    {L"$LOCASE", 7, PARSER_OK, false},
    {L"$IMPORTED", 9, PARSER_IMPORTED, true},
};

std::atomic<IParserHardware*> hardwareSide{nullptr};

bool IsTextType(std::uint16_t type) { return type == Bo_ns::VT_LPWSTR; }

// The result of a combination that has no defined value: the operation fails without a trap.
std::uint8_t Failed(Bo_ns::TQRBPropertyData& result) {
  result = PARSER_VALUE_NONE;
  return PARSER_OPERAND_FAILED;
}

std::uint8_t Store(Bo_ns::TQRBPropertyData& result, std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return Failed(result);
  result = static_cast<std::int32_t>(value);
  return PARSER_OK;
}

std::int32_t Wrap(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::wstring NameOf(Bo_ns::IQRBClass* object) {
  if (auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(object)) return edit->GetName();
  return L"(noname)";
}

}  // namespace

const TOperatorRow& OperatorRow(std::int32_t row) { return kOperators[row]; }
const TFunctionRow& FunctionRow(std::int32_t row) { return kFunctions[row]; }

std::int32_t FindFunction(const wchar_t* name, std::int32_t length) {
  for (std::int32_t row = 0; row < PARSER_FUNCTION_ROWS; ++row) {
    if (kFunctions[row].length != length) continue;
    if (Platform::CompareNoCase(std::wstring_view(name, static_cast<std::size_t>(length)),
                                kFunctions[row].name) == 0)
      return row;
  }
  return -1;
}

std::int32_t IntegerOf(const Bo_ns::TQRBPropertyData& value) {
  const std::uint16_t type = value.GetType();
  if (Bo_ns::IsIntegerTypeCode(type)) return value.ToInt32();
  switch (type) {
    case Bo_ns::VT_EMPTY: return 0;
    case Bo_ns::VT_LPWSTR: {
      std::int32_t number = PARSER_VALUE_NONE;
      Platform::TextToInt32(value.GetTextChars(), number);
      return number;
    }
    case Bo_ns::VT_R4:
    case Bo_ns::VT_R8: {
      const double d = value.ToDouble();
      if (!(d >= -2147483648.0 && d < 2147483648.0)) return PARSER_VALUE_NONE;
      return static_cast<std::int32_t>(d);
    }
    case Bo_ns::VT_USERDEFINED: return value.ToInt32();
    default: return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.GetRawValue()));
  }
}

IParserHardware* SetParserHardware(IParserHardware* hardware) {
  return hardwareSide.exchange(hardware);
}
IParserHardware* GetParserHardware() { return hardwareSide.load(); }

// ---- TOperator

TOperator::TOperator(TExpression* owner, const wchar_t* text, std::int32_t length, std::int32_t row,
                     std::int32_t opPos, TParseState*)
    : TExpression(owner, PARSER_KIND_OPERATOR, text, length, nullptr),
      owner_(owner),
      opPos_(opPos),
      row_(row) {}

void TOperator::Build(TParseState* state) {
  // Down the spine: each left operand; its link hands back the operator that closes it, unbuilt.
  std::vector<TOperator*> spine;
  std::vector<TExpression*> links;
  TOperator* op = this;
  for (;;) {
    TExpression* link = nullptr;
    op->left_ = op->BuildOperand(op->owner_, 0, op->opPos_, kOperators[op->row_].leftMask, state,
                                 &link);
    spine.push_back(op);
    TOperator* next = link ? link->TakeDeferred() : nullptr;
    if (!next) break;
    links.push_back(link);
    op = next;
  }
  // Up again: the right operands from the innermost out, each operator then joining its link.
  for (std::size_t k = spine.size(); k-- > 0;) {
    TOperator* o = spine[k];
    const TOperatorRow& r = kOperators[o->row_];
    o->right_ = o->BuildOperand(o->owner_, o->opPos_ + r.length, o->length_, r.rightMask, state,
                                nullptr);
    if (k > 0) links[k - 1]->Append(o);
  }
}

IQRBParserBase* TOperator::BuildOperand(TExpression* owner, std::int32_t begin, std::int32_t end,
                                        std::uint32_t mask, TParseState* state,
                                        TExpression** made) {
  if (end <= begin) {
    Append(new TReference(this, owner));
    return children_.back().get();
  }
  // The left operand of an operator with a right operand continues a chain: "1+2+3" nests
  // nothing. A trailing or unary operator ("- - 1") nests its left operand as it always did.
  bool chainLink = false;
  if (begin == 0)
    for (std::int32_t i = end + kOperators[row_].length; i < length_ && !chainLink; ++i)
      chainLink = text_[i] != L' ' && text_[i] != L'\t' && text_[i] != L'\n' && text_[i] != L'\r';
  auto* operand =
      new TExpression(this, PARSER_KIND_EXPRESSION, text_ + begin, end - begin, state, chainLink);
  Append(operand);
  if (made) *made = operand;
  const bool deferredCounts = operand->HasDeferred() && (mask & (1u << PARSER_KIND_OPERATOR));
  if (!operand->HasChildOf(mask) && !deferredCounts) Append(new TReference(this, owner));
  return children_.back().get();
}

TOperator* TOperator::SpineNext() const {
  if (children_.empty() || children_.front().get() != left_) return nullptr;
  if (left_->GetKind() != PARSER_KIND_EXPRESSION) return nullptr;
  auto* link = static_cast<TExpression*>(left_);
  if (link->IsTooDeep() || link->ChildCount() != 1) return nullptr;
  IQRBParserBase* only = link->GetChild(0, 1u << PARSER_KIND_OPERATOR);
  return only ? static_cast<TOperator*>(only) : nullptr;
}

// As the recursion over the spine would: each operator takes its step and clears the value on
// the way down, each link takes its step; then every operator combines its right operand on the
// way up, or fails when the part below it failed.
std::uint8_t TOperator::Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                                 const wchar_t* path, std::uint32_t flags) {
  std::vector<TOperator*> spine;
  std::uint8_t status = PARSER_OK;
  TOperator* op = this;
  for (;;) {
    if (!TakeEvaluationStep()) {
      status = PARSER_TOO_DEEP;
      break;
    }
    if (op->row_ == PARSER_ROW_ASSIGN) {
      status = op->Assign(context, path, flags);
      break;
    }
    result = PARSER_VALUE_UNDEFINED;
    TOperator* next = op->SpineNext();
    if (!next) {
      status = op->left_->Evaluate(result, context, path, flags) != PARSER_OK
                   ? PARSER_OPERAND_FAILED
                   : op->CombineRight(result, context, path, flags);
      break;
    }
    spine.push_back(op);
    if (!TakeEvaluationStep()) {
      status = PARSER_TOO_DEEP;  // the link's own step
      break;
    }
    op = next;
  }
  for (std::size_t k = spine.size(); k-- > 0;)
    status = status != PARSER_OK ? PARSER_OPERAND_FAILED
                                 : spine[k]->CombineRight(result, context, path, flags);
  return status;
}

std::uint8_t TOperator::CombineRight(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                                     const wchar_t* path, std::uint32_t flags) {
  const std::int64_t l = IntegerOf(result);
  const bool skipRight = (row_ == 17 && l == 0) || (row_ == 18 && l != 0);
  std::int64_t r = 0;
  if (!skipRight) {
    Bo_ns::TQRBPropertyData scratch;
    if (right_->Evaluate(scratch, context, path, flags) != PARSER_OK) return PARSER_OPERAND_FAILED;
    r = IntegerOf(scratch);
  }
  // Combinations in 64 bits: every 32-bit operand pair fits, so nothing overflows on the way.
  switch (row_) {
    case 1: result = Wrap(l * r); return PARSER_OK;
    case 2:
      if (r == 0) r = 1;
      return Store(result, l / r);
    case 3:
      if (r == 0) return Failed(result);
      result = static_cast<std::int32_t>(l % r);
      return PARSER_OK;
    case 4:
      if (r < 0) return Failed(result);
      result = static_cast<std::int32_t>(std::sqrt(static_cast<double>(r)));
      return PARSER_OK;
    case 5: {
      const double power = std::trunc(std::pow(static_cast<double>(l), static_cast<double>(r)));
      if (!(power >= -2147483648.0 && power <= 2147483647.0)) return Failed(result);
      result = static_cast<std::int32_t>(power);
      return PARSER_OK;
    }
    case 6: result = Wrap(l + r); return PARSER_OK;
    case 7: result = Wrap(l - r); return PARSER_OK;
    case 8:
    case 9: result = static_cast<std::int32_t>(l == r); return PARSER_OK;
    case 10: result = static_cast<std::int32_t>(l != r); return PARSER_OK;
    case 11: result = static_cast<std::int32_t>(l > r); return PARSER_OK;
    case 12: result = static_cast<std::int32_t>(l < r); return PARSER_OK;
    case 13: result = static_cast<std::int32_t>(l >= r); return PARSER_OK;
    case 14: result = static_cast<std::int32_t>(l <= r); return PARSER_OK;
    case 15: result = static_cast<std::int32_t>(l & r); return PARSER_OK;
    case 16: result = Wrap(l | r); return PARSER_OK;
    case 17:
      if (l == 0) {
        result = std::int32_t{0};
        return PARSER_OPERAND_FAILED;
      }
      result = static_cast<std::int32_t>(r);
      return PARSER_OK;
    case 18: result = static_cast<std::int32_t>(l != 0 ? l : r); return PARSER_OK;
    case 19: result = static_cast<std::int32_t>(l > r ? l : r); return PARSER_OK;
    case 20: result = static_cast<std::int32_t>(l < r ? l : r); return PARSER_OK;
    case 21: {
      // Up to the next multiple of R (toward zero for a negative L): 13 ALIGNUP 4 = 16, 12 stays.
      if (r == 0) return Failed(result);
      const std::int64_t rest = l % r;
      return Store(result, rest > 0 ? l - rest + (r < 0 ? -r : r) : l - rest);
    }
    case 22:
      if (r == 0) return Failed(result);
      return Store(result, l - l % r);
    default: return PARSER_NO_VALUE;
  }
}

std::uint8_t TOperator::Assign(Bo_ns::IQRBClass* context, const wchar_t* path,
                               std::uint32_t flags) {
  IQRBParserBase* node = left_;
  while (node && node->GetKind() != PARSER_KIND_IDENTIFIER) {
    if (auto* reference = dynamic_cast<TReference*>(node)) node = reference->GetTarget();
    else node = node->GetChild(0, 1u << PARSER_KIND_IDENTIFIER);
  }
  auto* identifier = dynamic_cast<TIdentifier*>(node);
  if (!identifier || !right_ || (flags & PARSER_FLAG_NO_ASSIGN)) return PARSER_OK;
  Bo_ns::IQRBClass* named = identifier->ResolveObject(context, path);
  Bo_ns::TQRBPropertyData value;
  if (right_->Evaluate(value, context, path, flags | PARSER_FLAG_TEXT_CONTEXT) != PARSER_OK)
    return PARSER_OK;
  const std::wstring propertyPath = identifier->GetText();
  const std::int32_t number = IntegerOf(value);
  auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(context);
  if (!manager) return PARSER_OK;
  Qrbinfo_ns::TQRBInfoFormatter& log = Qrbinfo_ns::InfoFormatter();
  IParserHardware* hardware = GetParserHardware();
  const int code = hardware && hardware->IsControlAction(context)
                       ? hardware->SetControlValue(context, propertyPath, value)
                       : manager->SetPropertyValue(propertyPath.c_str(), value);
  switch (code) {
    case Bo_ns::PROP_SET_READ_ONLY:
      log.PrintMessage(kErrorLevel, L"Error: Cannot assign (%d) to (%s.%s). Property is read only!",
                       number, NameOf(named).c_str(), propertyPath.c_str());
      break;
    case Bo_ns::PROP_SET_DOES_NOT_FIT:
      log.PrintMessage(kErrorLevel, L"Error: %d is out of range for '%s' in '%s'", number,
                       propertyPath.c_str(), NameOf(named).c_str());
      break;
    case Bo_ns::PROP_SET_NOT_FOUND: {
      std::wstring fields;
      manager->GetPropertyNames(fields);
      log.PrintMessage(kErrorLevel, L"Error: '%s' is not a field of '%s'. Fields are: %s",
                       propertyPath.c_str(), NameOf(named).c_str(), fields.c_str());
      break;
    }
    default: break;
  }
  log.PrintMessage(kTraceLevel, L"Set: Value = %d (0x%08x) (Identifier: %s)", number, number,
                   propertyPath.c_str());
  return PARSER_OK;
}

// The spine's innermost operator first, then each outer one's text and the rest of its children.
// Only operators that add no render flags join the spine, so every part keeps its flags.
std::int32_t TOperator::Render(TParserOutput& out, Bo_ns::IQRBClass* context, const wchar_t* path,
                               std::uint32_t flags) {
  std::vector<TOperator*> spine;
  TOperator* op = this;
  while (kOperators[op->row_].renderFlags == 0) {
    TOperator* next = op->SpineNext();
    if (!next) break;
    spine.push_back(op);
    op = next;
  }
  std::int32_t written = 0;
  const TOperatorRow& inner = kOperators[op->row_];
  for (const auto& child : op->children_) {
    written += child->Render(out, context, path, flags | inner.renderFlags);
    if (child.get() == op->left_)
      written += out.Write(inner.text, static_cast<std::size_t>(inner.length));
  }
  for (std::size_t k = spine.size(); k-- > 0;) {
    const TOperatorRow& r = kOperators[spine[k]->row_];
    written += out.Write(r.text, static_cast<std::size_t>(r.length));
    const auto& children = spine[k]->children_;
    for (std::size_t i = 1; i < children.size(); ++i)
      written += children[i]->Render(out, context, path, flags);
  }
  return written;
}

std::int32_t TOperator::CollectItems(Bo_ns::TObjectsList* list, std::uint32_t mask) {
  std::vector<TOperator*> spine;
  TOperator* op = this;
  while (TOperator* next = op->SpineNext()) {
    spine.push_back(op);
    op = next;
  }
  std::int32_t count = op->TExpression::CollectItems(list, mask);
  for (std::size_t k = spine.size(); k-- > 0;) {
    const auto& children = spine[k]->children_;
    for (std::size_t i = 1; i < children.size(); ++i)
      count += children[i]->CollectItems(list, mask);
  }
  return count;
}

// ---- TFunction

TFunction::TFunction(IQRBParserBase* parent, std::int32_t row, const wchar_t* text,
                     std::int32_t length)
    : TExpressionBase(parent, PARSER_KIND_FUNCTION, text, length), row_(row) {}

std::uint8_t TFunction::Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass*, const wchar_t*,
                                 std::uint32_t) {
  switch (row_) {
    case kStrToID: result.Clear(); break;
    case kIDToStr:
      result.Clear();
      result.SetType(8);
      break;
    case kUpCase:
    case kLoCase:
    case kImported:
      if (IsTextType(result.GetType())) {
        const wchar_t* text = result.GetTextChars();
        result = (row_ == kLoCase ? Platform::ToLower(text) : Platform::ToUpper(text)).c_str();
      }
      break;
    default: break;  // "$ABS" and "$CALC" pass their input on
  }
  return kFunctions[row_].status;
}

// The argument is taken over its own extent, so that text after the call never joins it.
std::int32_t TFunction::Render(TParserOutput& out, Bo_ns::IQRBClass* context, const wchar_t* path,
                               std::uint32_t flags) {
  const TFunctionRow& f = kFunctions[row_];
  const std::wstring argument(text_, static_cast<std::size_t>(length_));
  if (f.renderAsCall || (flags & PARSER_FLAG_RENDER_CALLS))
    return out.Write(std::wstring(f.name) + L"(" + argument + L")");
  if (row_ == kCalc) {
    TQRBParser sub(argument.c_str(), depth_ + 1, nesting_ + 1);
    Bo_ns::TQRBPropertyData value;
    sub.Evaluate(value, context, path, flags & ~PARSER_FLAG_TEXT_CONTEXT);
    if (Bo_ns::IsIntegerTypeCode(value.GetType()))
      return out.Write(std::to_wstring(IntegerOf(value)));
    return out.Write(value.GetText());
  }
  return out.Write(row_ == kLoCase ? Platform::ToLower(argument) : Platform::ToUpper(argument));
}

// ---- TIdentifier

TIdentifier::TIdentifier(IQRBParserBase* parent, const wchar_t* text, std::int32_t length)
    : TExpressionBase(parent, PARSER_KIND_IDENTIFIER, text, length),
      own_(text, static_cast<std::size_t>(length)) {
  const std::size_t dot = own_.rfind(L'.');
  if (dot != std::wstring::npos) {
    objectPart_ = own_.substr(0, dot);
    namePart_ = own_.substr(dot + 1);
  } else {
    namePart_ = own_;
  }
  const std::size_t open = own_.rfind(L'{');
  const std::size_t close = own_.rfind(L'}');
  if (open != std::wstring::npos && close != std::wstring::npos)
    namePart_ = close > open ? own_.substr(open + 1, close - open - 1) : std::wstring();
}

std::uint8_t TIdentifier::Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                                   const wchar_t* path, std::uint32_t flags) {
  Qrbinfo_ns::TQRBInfoFormatter& log = Qrbinfo_ns::InfoFormatter();
  result = PARSER_VALUE_NONE;
  std::wstring name = namePart_;
  const std::wstring usedPath = path && *path ? std::wstring(path) : objectPart_;
  Bo_ns::IQRBClass* object = context;
  if (!objectPart_.empty()) object = ResolveObject(context, usedPath.c_str());
  const bool text = (flags & PARSER_FLAG_TEXT_CONTEXT) != 0;

  if (object && name == L"OBJECTID") {
    if (auto* block = dynamic_cast<Bo_ns::IBlockObject*>(object)) {
      const std::uint32_t id = block->GetID();
      result = id;
      log.PrintMessage(kTraceLevel, L"Get: ObjectID = %d (0x%08x)", id, id);
      return PARSER_OK;
    }
  }
  if (name == L"OBJECTEXISTS") {
    result = static_cast<std::uint32_t>(object ? 1 : 0);
    log.PrintMessage(kTraceLevel, L"Get: ObjectExists = %d  (Object: %s)", object ? 1 : 0,
                     usedPath.c_str());
    return PARSER_OK;
  }
  if (auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(object)) {
    Bo_ns::IQRBProperty* property = manager->GetProperty(name.c_str(), true);
    if (!property && (property = manager->GetProperty(own_.c_str(), true)) != nullptr) name = own_;
    if (property) {
      if (text) {
        const std::wstring value = manager->GetPropertyText(property, nullptr, std::wstring());
        result = value.c_str();
        log.PrintMessage(kTraceLevel, L"Get: Property Value = '%s' (Property: %s)", value.c_str(),
                         name.c_str());
      } else {
        const std::int32_t value = manager->GetPropertyInt32(property);
        result = value;
        log.PrintMessage(kTraceLevel, L"Get: Property Value = %d (0x%08x) (Property: %s)", value,
                         value, name.c_str());
      }
      return PARSER_OK;
    }
  }
  IParserHardware* hardware = object ? GetParserHardware() : nullptr;
  if (hardware && hardware->HasHWInfo(object)) {
    std::wstring language;
    if (text && hardware->GetLanguageString(hardware->GetStringHash(name), language)) {
      result = language.c_str();
      return PARSER_OK;
    }
    if (!usedPath.empty()) name = usedPath + L"." + name;
    else if (!hardware->IsNameKnown(name)) name = L"RESOURCE." + name;
    const std::int32_t value = hardware->GetDefineByID(object, hardware->GetStringHash(name));
    result = value;
    log.PrintMessage(kTraceLevel, L"Get: Object Resource = %d (0x%08x) (Resource: %s)", value,
                     value, name.c_str());
    return value == PARSER_VALUE_NONE ? PARSER_NO_VALUE : PARSER_OK;
  }
  if (hardware && hardware->IsConfigPart(object)) {
    if (!usedPath.empty()) name = usedPath + L"." + name;
    const std::int32_t value = hardware->GetPartConst(object, name);
    result = value;
    log.PrintMessage(kTraceLevel, L"Get: PartInfo Const = %d (0x%08x) (Resource: %s)", value, value,
                     name.c_str());
    return PARSER_OK;
  }
  return PARSER_NO_VALUE;
}

std::int32_t TIdentifier::Render(TParserOutput& out, Bo_ns::IQRBClass* context, const wchar_t* path,
                                 std::uint32_t flags) {
  if (flags & PARSER_FLAG_RENDER_NAMES) return out.Write(L"$", 1) + out.Write(own_);
  Bo_ns::TQRBPropertyData value;
  if (Evaluate(value, context, path, flags | PARSER_FLAG_TEXT_CONTEXT) == PARSER_OK) {
    if (IsTextType(value.GetType()))
      return out.Write(value.GetTextChars(), std::wcslen(value.GetTextChars()));
    return out.Write(std::to_wstring(IntegerOf(value)));
  }
  TQRBParser sub(own_.c_str(), depth_ + 1, nesting_ + 1);
  return out.Write(L"$", 1) + sub.Render(out, context, path, flags);
}

}  // namespace Qrbparser
