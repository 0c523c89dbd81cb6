// Tokenising, the generic evaluation and rendering of expressions, and the parser object.
#include "services/ParserNodes.h"

#include <cwchar>

#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/ParserMsgs.h"

namespace Qrbparser {

namespace {

// The zero test is needed because wcschr also finds the set's terminator, which would make a null
// character a member of every set.
bool InSet(wchar_t c, const wchar_t* set) { return c != 0 && std::wcschr(set, c) != nullptr; }
bool IsLetter(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_';
}
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsOperatorRunChar(wchar_t c) { return IsLetter(c) || InSet(c, L"+-*/=^:"); }
bool IsWordChar(wchar_t c) { return IsLetter(c) || IsDigit(c) || c == L'.'; }
bool IsFunctionNameChar(wchar_t c) { return IsLetter(c) || c == L'$'; }
bool IsIdentifierChar(wchar_t c) { return IsLetter(c) || IsDigit(c) || InSet(c, L"$.[](){}"); }
bool IsNumberChar(wchar_t c) { return IsDigit(c) || InSet(c, L"XxABCDEFabcdef"); }
bool IsWordOrQuotedChar(wchar_t c) { return IsLetter(c) || IsDigit(c) || InSet(c, L".~!?(')"); }
bool IsSeparator(wchar_t c) { return InSet(c, L" \t\n[],;+-*/=^:$'"); }

// A backslash and the character after it form one unit.
std::int32_t UnitLength(const wchar_t* s, std::int32_t i, std::int32_t n) {
  return s[i] == L'\\' && i + 1 < n ? 2 : 1;
}

// Bracket state of a scan: open parentheses (and square brackets where asked), an open quote,
// and whether a closing bracket came without an opening one (then it stays inside).
struct TNesting {
  explicit TNesting(bool squares = false) : squares(squares) {}
  bool Inside() const { return invalid || parens != 0 || brackets != 0 || quoted; }
  // Inside quotes brackets are ignored. A closing bracket too many sets invalid for good: after
  // "a)" Inside() stays true, so the rest of the scan is treated as nested.
  void Feed(wchar_t c) {
    if (c == L'\'') {
      quoted = !quoted;
      return;
    }
    if (quoted) return;
    if (c == L'(') {
      ++parens;
    } else if (c == L')') {
      if (parens == 0) invalid = true;
      else --parens;
    } else if (squares && c == L'[') {
      ++brackets;
    } else if (squares && c == L']') {
      if (brackets == 0) invalid = true;
      else --brackets;
    }
  }
  bool squares;
  std::int32_t parens = 0;
  std::int32_t brackets = 0;
  bool quoted = false;
  bool invalid = false;
};

// The integer of a number text: decimal, or hexadecimal after "0x"; 0xABE5DEAD when it is none.
std::int32_t NumberValue(const wchar_t* s, std::int32_t n) {
  std::uint64_t value = 0;
  if (n > 2 && s[0] == L'0' && (s[1] == L'x' || s[1] == L'X')) {
    // Sixteen hex digits fill the 64-bit value; only the low 32 bits are returned, so 0x1FFFFFFFF
    // gives -1.
    if (n - 2 > 16) return PARSER_VALUE_BAD_NUMBER;
    for (std::int32_t i = 2; i < n; ++i) {
      wchar_t c = s[i];
      std::uint64_t digit = 0;
      if (IsDigit(c)) digit = static_cast<std::uint64_t>(c - L'0');
      else if (c >= L'a' && c <= L'f') digit = static_cast<std::uint64_t>(c - L'a' + 10);
      else if (c >= L'A' && c <= L'F') digit = static_cast<std::uint64_t>(c - L'A' + 10);
      else return PARSER_VALUE_BAD_NUMBER;
      value = (value << 4) | digit;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }
  for (std::int32_t i = 0; i < n; ++i) {
    if (!IsDigit(s[i])) return PARSER_VALUE_BAD_NUMBER;
    std::uint64_t digit = static_cast<std::uint64_t>(s[i] - L'0');
    // Tests before multiplying that value * 10 + digit stays within INT64_MAX. The low 32 bits are
    // returned here too: 4294967297 gives 1.
    if (value > (static_cast<std::uint64_t>(INT64_MAX) - digit) / 10)
      return PARSER_VALUE_BAD_NUMBER;
    value = value * 10 + digit;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

bool EqualsNoCase(const wchar_t* s, std::int32_t n, const wchar_t* word) {
  std::int32_t i = 0;
  for (; i < n && word[i]; ++i) {
    wchar_t a = s[i], b = word[i];
    if (a >= L'a' && a <= L'z') a = static_cast<wchar_t>(a - 32);
    if (b >= L'a' && b <= L'z') b = static_cast<wchar_t>(b - 32);
    if (a != b) return false;
  }
  return i == n && word[i] == 0;
}

// ---- evaluation budget of the outermost parser call

constexpr std::int64_t kEvaluationSteps = 2000000;

// Shared by the parsers that run nested on one thread, so an expression that evaluates others
// through further parsers cannot multiply its allowance.
struct TEvaluationBudget {
  std::int32_t active = 0;
  std::int64_t left = 0;
  bool exhausted = false;
};
thread_local TEvaluationBudget budget;

class TBudgetScope {
 public:
  // Only the outermost scope refills the budget; nested ones keep drawing on it. The exhausted
  // flag outlives the inner scopes, so the outer call sees an inner overrun.
  TBudgetScope() {
    if (budget.active++ == 0) {
      budget.left = kEvaluationSteps;
      budget.exhausted = false;
    }
  }
  ~TBudgetScope() { --budget.active; }
  bool Exhausted() const { return budget.exhausted; }
  TBudgetScope(const TBudgetScope&) = delete;
  TBudgetScope& operator=(const TBudgetScope&) = delete;
};

}  // namespace

bool TakeEvaluationStep() {
  if (budget.active == 0) return true;
  if (budget.left <= 0) {
    budget.exhausted = true;
    return false;
  }
  --budget.left;
  return true;
}

// ---- TParserOutput

std::int32_t TParserOutput::Write(const wchar_t* text, std::size_t length) {
  // Output past the limit is dropped. With a limit of 10 and 8 characters held, a write of 5 keeps
  // 2 and returns 2.
  if (!text || text_.size() >= limit_) return 0;
  std::size_t take = std::min(length, limit_ - text_.size());
  text_.append(text, take);
  return static_cast<std::int32_t>(take);
}

// ---- TExpressionBase

TExpressionBase::TExpressionBase(IQRBParserBase* parent, std::uint8_t kind, const wchar_t* text,
                                 std::int32_t length)
    : text_(text ? text : L""),
      parent_(parent),
      kind_(kind),
      length_(length),
      depth_(parent ? parent->GetDepth() + 1 : 1) {
  // Every node but the parser is one of ours; groups, expressions and operators hold texts.
  const std::uint8_t parentKind = parent ? parent->GetKind() : PARSER_KIND_PARSER;
  // nesting_ goes up by one per parent and is later held against PARSER_MAX_DEPTH. The parser
  // keeps its own count, so the parent's kind has to be tested before either cast.
  if (!parent) nesting_ = 1;
  else if (parentKind == PARSER_KIND_PARSER)
    nesting_ = static_cast<TQRBParser*>(parent)->GetNesting() + 1;
  else nesting_ = static_cast<TExpressionBase*>(parent)->nesting_ + 1;
  if (text && (parentKind == PARSER_KIND_GROUP || parentKind == PARSER_KIND_EXPRESSION ||
               parentKind == PARSER_KIND_OPERATOR))
    home_ = static_cast<TExpression*>(parent);
}

const wchar_t* TExpressionBase::GetText() {
  // Maps the slice to the same offset in the parent's terminated copy. The pointer runs on to the
  // end of the parent's text, not just for length_ characters.
  return home_ ? home_->OwnText() + (text_ - home_->text_) : text_;
}

std::uint8_t TExpressionBase::Evaluate(Bo_ns::TQRBPropertyData&, Bo_ns::IQRBClass*, const wchar_t*,
                                       std::uint32_t) {
  return PARSER_NO_VALUE;
}

std::int32_t TExpressionBase::CollectItems(Bo_ns::TObjectsList* list, std::uint32_t mask) {
  if (!list || !(mask & (1u << kind_))) return 0;
  list->Add(Bo_ns::TListObject(0, GetText(), kind_));
  return 1;
}

Bo_ns::IQRBClass* TExpressionBase::ResolveObject(Bo_ns::IQRBClass* context, const wchar_t* path) {
  // Only the first eight characters are compared, so "$CONTEXT.X" matches too; for a block object
  // the answer is then null, in every other case the context itself.
  if (path && std::wcsncmp(path, L"$CONTEXT", 8) == 0 &&
      dynamic_cast<Bo_ns::IBlockObject*>(context))
    return nullptr;
  return context;
}

std::int32_t TExpressionBase::Render(TParserOutput& out, Bo_ns::IQRBClass*, const wchar_t*,
                                     std::uint32_t) {
  return out.Write(text_, static_cast<std::size_t>(length_));
}

// Registers the table first, so that the message code has its text even when nothing registered it
// at start. The node keeps only its latest error code.
void TExpressionBase::ReportError(std::int8_t code, const wchar_t* at) {
  error_ = code;
  TParserMsgs& messages = TParserMsgs::Instance();
  messages.Register();
  const std::wstring indent(static_cast<std::size_t>(depth_ > 0 ? depth_ : 0), L' ');
  Qrbinfo_ns::InfoFormatter().ShowMessageID(messages.CodeOf(code), L"", indent.c_str(),
                                            at ? at : L"");
}

// ---- TExpression

TExpression::TExpression(IQRBParserBase* parent, std::uint8_t kind, const wchar_t* text,
                         std::int32_t length, TParseState* state, bool chainLink)
    : TExpressionBase(parent, kind, text, length) {
  chainLink_ = chainLink;
  // A chain link sits two levels below the expression that holds its operator; taking both back
  // keeps a long chain at one level, so its length does not count against PARSER_MAX_DEPTH.
  if (chainLink) nesting_ -= 2;
  if (kind != PARSER_KIND_GROUP && kind != PARSER_KIND_EXPRESSION) return;
  // A refused node keeps no children: Evaluate answers PARSER_TOO_DEEP and Render writes the raw
  // text. The flag in the shared state limits the message to one per parse and marks the whole
  // parser as too deep.
  if (nesting_ > PARSER_MAX_DEPTH) {
    tooDeep_ = true;
    if (state && !state->tooDeep) ReportError(PARSER_ERR_TOO_DEEP, OwnText());
    if (state) state->tooDeep = true;
    return;
  }
  Tokenise(state);
}

const wchar_t* TExpression::OwnText() {
  // text_ points into a longer text and has no terminator at length_. The copy is made on first
  // need, which spares one copy per nested slice.
  if (!ownMade_) {
    own_.assign(text_, static_cast<std::size_t>(length_));
    ownMade_ = true;
  }
  return own_.c_str();
}

// Table entries are positions in the whole text, so the offset is taken off and the end clamped to
// this slice. An entry of 9 in a slice at offset 4 gives 5, or 3 when the slice is 3 long. Without
// a table that covers the slice the run is counted directly.
std::int32_t TExpression::RunEnd(std::int32_t i, const TParseState* state) const {
  const std::int32_t n = length_;
  if (state && state->base && text_ >= state->base &&
      text_ + n <= state->base + static_cast<std::ptrdiff_t>(state->runEnd.size())) {
    const std::ptrdiff_t offset = text_ - state->base;
    const std::int32_t end = state->runEnd[static_cast<std::size_t>(offset + i)];
    const std::int32_t local = static_cast<std::int32_t>(end - offset);
    return local < n ? local : n;
  }
  std::int32_t run = i;
  while (run < n && IsOperatorRunChar(text_[run])) ++run;
  return run;
}

// Children are taken down with a list: a long chain nests its nodes far deeper than the stack.
TExpression::~TExpression() {
  // A deferred operator that no holder took over is in no child list and has to be freed here.
  delete deferred_;
  std::vector<std::unique_ptr<IQRBParserBase>> pending = std::move(children_);
  while (!pending.empty()) {
    std::unique_ptr<IQRBParserBase> node = std::move(pending.back());
    pending.pop_back();
    const std::uint8_t kind = node->GetKind();
    if (kind == PARSER_KIND_GROUP || kind == PARSER_KIND_EXPRESSION ||
        kind == PARSER_KIND_OPERATOR) {
      auto* expression = static_cast<TExpression*>(node.get());
      for (auto& child : expression->children_) pending.push_back(std::move(child));
      expression->children_.clear();
    }
  }
}

// Each attempt either moves p past a token or leaves it where it was, and the order decides.
// Operators are tried before identifiers, numbers and words, so a text with an operator becomes
// one operator node and not a row of loose tokens. Groups and functions come earlier still and
// stay children of their own, where a TReference can pick them up as operands.
void TExpression::Tokenise(TParseState* state) {
  const std::int32_t n = length_;
  std::int32_t p = 0;
  TFailedScan failed;
  while (p < n) {
    if (TryGroup(p, state) || TryFunction(p) || TryOperator(p, state, failed) || TryIdentifier(p) ||
        TryNumber(p) || TryWord(p) || TrySeparator(p))
      continue;
    ++p;
  }
}

bool TExpression::TryGroup(std::int32_t& p, TParseState* state) {
  const wchar_t* s = text_;
  const std::int32_t n = length_;
  if (s[p] != L'(') return false;
  TNesting nesting;
  nesting.Feed(L'(');
  std::int32_t i = p + 1;
  while (i < n) {
    if (s[i] == L'\\') {
      i += UnitLength(s, i, n);
      continue;
    }
    nesting.Feed(s[i]);
    ++i;
    if (!nesting.Inside()) break;
  }
  if (nesting.Inside()) {
    ReportError(PARSER_ERR_NOT_CLOSED, OwnText() + p);
    if (nesting.invalid) ReportError(PARSER_ERR_DELIMITER, OwnText() + p);
    return false;
  }
  // i is one past the closing parenthesis. For "(a+b)" at p = 0 it is 5, so the group's text
  // starts at 1 with length 3.
  Append(new TExpression(this, PARSER_KIND_GROUP, s + p + 1, i - p - 2, state));
  p = i;
  return true;
}

bool TExpression::TryFunction(std::int32_t& p) {
  const wchar_t* s = text_;
  const std::int32_t n = length_;
  if (s[p] != L'$') return false;
  std::int32_t j = p;
  while (j < n && IsFunctionNameChar(s[j])) ++j;
  const std::int32_t row = FindFunction(s + p, j - p);
  if (row < 0) return false;
  std::int32_t k = j;
  std::int32_t open = 0;
  do {
    if (k >= n) break;
    if (s[k] == L'\\') {
      k += UnitLength(s, k, n);
      continue;
    }
    if (s[k] == L'(') ++open;
    else if (s[k] == L')') --open;
    ++k;
  } while (k < n && open > 0);
  // The argument runs from after the "(" to the character before the call's end.
  const std::int32_t argBegin = j + 1 <= n ? j + 1 : n;
  // With "(1,2)" after a name ending at j, k is j + 5, argBegin j + 1 and argEnd j + 4, which
  // gives an argument of 3 characters.
  const std::int32_t argEnd = k - 1;
  Append(new TFunction(this, row, s + argBegin, argEnd > argBegin ? argEnd - argBegin : 0));
  p = k > p ? k : p + 1;
  return true;
}

// The first two units of a scan from p, as TryOperator makes them.
bool TExpression::OperatorNear(std::int32_t p, const TParseState* state) const {
  // Has to mirror the tests of TryOperator, or the shortcut there would skip operators. Any match
  // is enough here, since levels matter only for the choice among several.
  const wchar_t* s = text_;
  const std::int32_t n = length_;
  TNesting nesting;
  bool wordStart = true;
  std::int32_t i = p;
  for (int units = 0; units < 2 && i < n; ++units) {
    const wchar_t c = s[i];
    const std::int32_t unit = UnitLength(s, i, n);
    const wchar_t classChar = unit == 2 ? s[i + 1] : c;
    if (unit == 1) {
      if (!nesting.Inside() && (c == L',' || c == L';')) return false;
      if (!nesting.Inside()) {
        const std::int32_t run = RunEnd(i, state);
        for (std::int32_t row = 1; row < PARSER_OPERATOR_ROWS; ++row) {
          const TOperatorRow& r = OperatorRow(row);
          if (r.word && !wordStart) continue;
          if (r.length == 1 ? c == r.text[0]
                            : run - i == r.length && EqualsNoCase(s + i, r.length, r.text))
            return true;
        }
      }
      nesting.Feed(c);
    }
    const std::int32_t next = i + unit;
    const bool nextIsWord = next < n && IsWordChar(s[next]);
    // After the first unit the test is laxer: with "5AB" at the start, AB may begin an operator
    // word, because a digit is no run character; further on, a digit in front rules that out.
    wordStart = nextIsWord && (i == p ? !IsOperatorRunChar(classChar) : !IsWordChar(classChar));
    i = next;
  }
  return false;
}

// Looks from p for the operator at which to split the text: the highest level wins, and of equal
// levels the rightmost, so with two equal ones at 1 and 3 the one at 3 is taken and the other
// stays to its left. Everything from p to the end, or to a comma or semicolon outside parentheses
// and quotes, goes into that one node.
bool TExpression::TryOperator(std::int32_t& p, TParseState* state, TFailedScan& failed) {
  const wchar_t* s = text_;
  const std::int32_t n = length_;
  // Within a scan that found nothing, from a position where it had nothing open, only the first
  // two units can differ (a word may start there): beyond them it found no operator.
  if (failed.scan && p > failed.from && p < failed.limit) {
    // Without this shortcut each token after a failed scan would scan the rest of the text again.
    const TScanPoint& point = failed.scan->points[static_cast<std::size_t>(p - failed.from)];
    if (point.unitStart && point.parens == 0 && !point.quoted && !point.invalid &&
        !OperatorNear(p, state))
      return false;
  }
  TNesting nesting;
  std::int32_t taken = 0;
  std::int32_t takenPos = -1;
  bool wordStart = true;
  std::int32_t i = p;
  // An operand that begins where a kept scan began sees the same states up to a few positions
  // before its end: only the operator words that its end cuts off can come out otherwise.
  const TOperatorScan* resumed = nullptr;
  if (p == 0 && state && state->lastScan && state->lastScan->start == s &&
      n <= state->lastScan->end)
    resumed = state->lastScan.get();
  std::shared_ptr<TOperatorScan> record;
  std::int32_t resumedFrom = 0;
  if (resumed) {
    constexpr std::int32_t kLongestWord = 9;
    // Steps back over the run that the end cuts off, at most 9 characters, then two more, then to
    // the start of a unit. The state stored there replaces a rescan of everything before it: with
    // n = 40 and a blank as last character, j is 40 and the scan resumes at 38 if a unit starts
    // there.
    std::int32_t j = n;
    while (j > 0 && j > n - kLongestWord && IsOperatorRunChar(s[j - 1])) --j;
    std::int32_t r = j > 2 ? j - 2 : 0;
    while (r > 0 && !resumed->points[static_cast<std::size_t>(r)].unitStart) --r;
    const TScanPoint& point = resumed->points[static_cast<std::size_t>(r)];
    taken = point.taken;
    takenPos = point.takenPos;
    nesting.parens = point.parens;
    nesting.quoted = point.quoted;
    nesting.invalid = point.invalid;
    wordStart = point.wordStart;
    i = r;
    resumedFrom = r;
  } else if (state) {
    record = std::make_shared<TOperatorScan>();
    record->start = s + p;
    record->points.reserve(static_cast<std::size_t>(n - p + 1));
  }
  while (i < n) {
    const wchar_t c = s[i];
    const std::int32_t unit = UnitLength(s, i, n);
    const wchar_t classChar = unit == 2 ? s[i + 1] : c;
    if (record) {
      // Positions relative to where the scan began, as the operand that resumes it counts them.
      record->points.push_back(TScanPoint{taken, taken ? takenPos - p : -1, nesting.parens,
                                          nesting.quoted, nesting.invalid, wordStart, true});
      // The filler for the escaped character keeps the index into points equal to the distance
      // from the scan's start.
      if (unit == 2) record->points.push_back(TScanPoint{});
    }
    if (unit == 1) {
      if (!nesting.Inside() && (c == L',' || c == L';')) break;
      if (!nesting.Inside()) {
        // The operator run that starts here.
        const std::int32_t run = RunEnd(i, state);
        for (std::int32_t row = 1; row < PARSER_OPERATOR_ROWS; ++row) {
          const TOperatorRow& r = OperatorRow(row);
          if (r.word && !wordStart) continue;
          bool match = false;
          // A one-character operator matches by itself; a longer one must fill the run to its end,
          // so a three-letter operator is not found at the start of a five-letter word.
          if (r.length == 1) match = c == r.text[0];
          else match = run - i == r.length && EqualsNoCase(s + i, r.length, r.text);
          if (match && r.level >= OperatorRow(taken).level) {
            taken = row;
            takenPos = i;
          }
        }
      }
      nesting.Feed(c);
    }
    const std::int32_t next = i + unit;
    const bool nextIsWord = next < n && IsWordChar(s[next]);
    wordStart = nextIsWord && (i == p ? !IsOperatorRunChar(classChar) : !IsWordChar(classChar));
    i = next;
  }
  if (taken == 0) {
    if (record) {
      record->end = i - p;
      failed.from = p;
      failed.limit = i;
      failed.scan = std::move(record);
    } else if (resumed) {
      // Only the points before the resume position hold for this operand, so the shortcut has to
      // end there.
      failed.from = 0;
      failed.limit = resumedFrom;
      failed.scan = state->lastScan;
    }
    return false;
  }
  if (record) {
    record->end = i - p;
    // Kept before Build runs, so that an operand that starts at the same place can resume this
    // scan instead of repeating it.
    state->lastScan = std::move(record);
  }
  auto* op = new TOperator(this, s + p, i - p, taken, takenPos - p, state);
  p = i;
  // The operator that closes a chain link is built by the operator that holds the link.
  if (chainLink_ && i == n && !deferred_) {
    // Handed over unbuilt and outside the child list, so that building a chain need not recurse
    // once per link.
    deferred_ = op;
    return true;
  }
  // Build comes before Append: until then the last operand in children_ is the token before the
  // operator, which is what a TReference to this expression looks for; afterwards it could be the
  // operator itself.
  op->Build(state);
  Append(op);
  return true;
}

bool TExpression::TryIdentifier(std::int32_t& p) {
  const wchar_t* s = text_;
  const std::int32_t n = length_;
  if (s[p] != L'$') return false;
  std::int32_t j = p + 1;
  if (j < n && s[j] == L'{') {
    // Braces may nest: in "${a{b}c}" the first closing brace leaves open at 1 and the second ends
    // the name.
    std::int32_t open = 0;
    while (j < n) {
      if (s[j] == L'\\') {
        j += UnitLength(s, j, n);
        continue;
      }
      if (s[j] == L'{') ++open;
      else if (s[j] == L'}' && --open == 0) {
        ++j;
        break;
      }
      ++j;
    }
  } else {
    // Within brackets or quotes any character belongs to the name, outside them only identifier
    // characters do. "$A[x, y].B C" ends at the blank after B, with a length of 9 without the "$".
    TNesting nesting(true);
    while (j < n) {
      if (s[j] == L'\\') {
        if (!nesting.Inside()) break;
        j += UnitLength(s, j, n);
        continue;
      }
      if (!nesting.Inside() && !IsIdentifierChar(s[j])) break;
      nesting.Feed(s[j]);
      ++j;
    }
  }
  const std::int32_t length = j - p - 1;
  // A bare "$" is reported here and then taken by TrySeparator, whose set contains it.
  if (length <= 0) {
    ReportError(PARSER_ERR_IDENTIFIER, OwnText() + p);
    return false;
  }
  // These two literals keep the "$" in their text, so Render gives back the source; an
  // identifier's text starts after it.
  if (EqualsNoCase(s + p + 1, length, L"DEFINED"))
    Append(new TLiteral(this, s + p, length + 1, PARSER_VALUE_DEFINED));
  else if (EqualsNoCase(s + p + 1, length, L"UNDEFINED"))
    Append(new TLiteral(this, s + p, length + 1, PARSER_VALUE_UNDEFINED));
  else Append(new TIdentifier(this, s + p + 1, length));
  p = j;
  return true;
}

bool TExpression::TryNumber(std::int32_t& p) {
  const wchar_t* s = text_;
  const std::int32_t n = length_;
  if (!IsDigit(s[p])) return false;
  // Collects loosely and leaves the judgement to NumberValue: "12AB" is taken as one literal whose
  // value is PARSER_VALUE_BAD_NUMBER, without an error message.
  std::int32_t j = p + 1;
  while (j < n && IsNumberChar(s[j])) ++j;
  Append(new TLiteral(this, s + p, j - p, NumberValue(s + p, j - p)));
  p = j;
  return true;
}

bool TExpression::TryWord(std::int32_t& p) {
  const wchar_t* s = text_;
  const std::int32_t n = length_;
  std::int32_t j = p;
  bool quoted = false;
  // Quotes stay in the text and let any character through until they close or the text ends: of
  // "ab'c d'e f" the word is "ab'c d'e".
  while (j < n) {
    const wchar_t c = s[j];
    if (c == L'\\') {
      j += UnitLength(s, j, n);
      continue;
    }
    if (quoted) {
      if (c == L'\'') quoted = false;
      ++j;
      continue;
    }
    if (!IsWordOrQuotedChar(c)) break;
    if (c == L'\'') quoted = true;
    ++j;
  }
  if (j == p) return false;
  Append(new TStringLiteral(this, s + p, j - p));
  p = j;
  return true;
}

// Takes everything up to and including the next unescaped separator: "#x, y" gives "#x,". It uses
// at least one unit, so the loop in Tokenise advances even where no other attempt fits.
bool TExpression::TrySeparator(std::int32_t& p) {
  const wchar_t* s = text_;
  const std::int32_t n = length_;
  std::int32_t j = p;
  while (j < n) {
    const std::int32_t unit = UnitLength(s, j, n);
    const bool separator = unit == 1 && IsSeparator(s[j]);
    j += unit;
    if (separator) break;
  }
  Append(new TWhitespace(this, s + p, j - p));
  p = j;
  return true;
}

// Children write to the same result one after another, so a later value replaces an earlier one: a
// group in front of an operator is evaluated first and then gives way to the operator's value. The
// first literal ends the walk, as does a failure. Outside a text context words and separators are
// passed over; when no child is evaluated the answer is PARSER_OK and result is untouched.
std::uint8_t TExpression::Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                                   const wchar_t* path, std::uint32_t flags) {
  if (tooDeep_ || !TakeEvaluationStep()) return PARSER_TOO_DEEP;
  std::uint8_t status = PARSER_OK;
  for (const auto& child : children_) {
    if (status != PARSER_OK) break;
    switch (child->GetKind()) {
      case PARSER_KIND_GROUP:
      case PARSER_KIND_EXPRESSION:
      case PARSER_KIND_OPERATOR:
      case PARSER_KIND_FUNCTION:
      case PARSER_KIND_IDENTIFIER:
      case PARSER_KIND_REFERENCE: status = child->Evaluate(result, context, path, flags); break;
      case PARSER_KIND_LITERAL: child->Evaluate(result, context, path, flags); return PARSER_OK;
      case PARSER_KIND_WHITESPACE:
      case PARSER_KIND_STRING_LITERAL:
        if (flags & PARSER_FLAG_TEXT_CONTEXT) {
          child->Evaluate(result, context, path, flags);
          return PARSER_OK;
        }
        break;
      default: break;
    }
  }
  return status;
}

std::int32_t TExpression::CollectItems(Bo_ns::TObjectsList* list, std::uint32_t mask) {
  std::int32_t count = 0;
  for (const auto& child : children_) count += child->CollectItems(list, mask);
  return count;
}

std::int32_t TExpression::CountChildren(std::uint32_t mask) {
  std::int32_t count = 0;
  for (const auto& child : children_)
    if (mask & (1u << child->GetKind())) ++count;
  return count;
}

IQRBParserBase* TExpression::GetChild(std::int32_t index, std::uint32_t mask) {
  for (const auto& child : children_) {
    if (!(mask & (1u << child->GetKind()))) continue;
    // index counts only the children that the mask lets through; past the last one the answer is
    // null.
    if (index-- == 0) return child.get();
  }
  return nullptr;
}

IQRBParserBase* TExpression::LastChildOf(std::uint32_t mask) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    if (mask & (1u << (*it)->GetKind())) return it->get();
  return nullptr;
}

std::int32_t TExpression::Render(TParserOutput& out, Bo_ns::IQRBClass* context, const wchar_t* path,
                                 std::uint32_t flags) {
  std::int32_t written = 0;
  // The group's text leaves out its parentheses, so they are put back here.
  if (kind_ == PARSER_KIND_GROUP) written += out.Write(L"(", 1);
  if (tooDeep_) written += out.Write(text_, static_cast<std::size_t>(length_));
  for (const auto& child : children_) written += child->Render(out, context, path, flags);
  if (kind_ == PARSER_KIND_GROUP) written += out.Write(L")", 1);
  return written;
}

// ---- literals, separators, references

TLiteral::TLiteral(IQRBParserBase* parent, const wchar_t* text, std::int32_t length,
                   std::int32_t value)
    : TExpressionBase(parent, PARSER_KIND_LITERAL, text, length), value_(value) {}

std::uint8_t TLiteral::Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass*, const wchar_t*,
                                std::uint32_t) {
  result = value_;
  return PARSER_OK;
}

// Passes the value and exactly this token's text, unlike the base, whose item carries 0 and text
// that runs to the parent's end.
std::int32_t TLiteral::CollectItems(Bo_ns::TObjectsList* list, std::uint32_t mask) {
  if (!list || !(mask & (1u << kind_))) return 0;
  list->Add(
      Bo_ns::TListObject(value_, std::wstring(text_, static_cast<std::size_t>(length_)), kind_));
  return 1;
}

TStringLiteral::TStringLiteral(IQRBParserBase* parent, const wchar_t* text, std::int32_t length)
    : TExpressionBase(parent, PARSER_KIND_STRING_LITERAL, text, length),
      own_(text, static_cast<std::size_t>(length)) {}

std::uint8_t TStringLiteral::Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass*,
                                      const wchar_t*, std::uint32_t flags) {
  if (flags & PARSER_FLAG_TEXT_CONTEXT) result = own_.c_str();
  return PARSER_OK;
}

std::uint8_t TWhitespace::Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass*,
                                   const wchar_t*, std::uint32_t flags) {
  // GetText runs to the end of the parent's text, so for an expression " a b" the value is all of
  // it and not the single blank.
  if (flags & PARSER_FLAG_TEXT_CONTEXT) result = GetText();
  return PARSER_OK;
}

// The target found belongs to the owner and must outlive this node; only the literal 0, made when
// no operand comes before, is owned here.
TReference::TReference(IQRBParserBase* parent, TExpression* owner)
    : TExpressionBase(parent, PARSER_KIND_REFERENCE, nullptr, 0),
      target_(owner ? owner->LastChildOf(PARSER_MASK_OPERAND) : nullptr) {
  if (!target_) {
    target_ = new TLiteral(this, L"", 0, 0);
    ownsTarget_ = true;
  }
}

TReference::~TReference() {
  if (ownsTarget_) delete target_;
}

std::uint8_t TReference::Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                                  const wchar_t* path, std::uint32_t flags) {
  // The target is evaluated again rather than read from a stored value, so nested references can
  // multiply the work; the step budget bounds that.
  if (!TakeEvaluationStep()) return PARSER_TOO_DEEP;
  return target_->Evaluate(result, context, path, flags);
}

// ---- TQRBParser

TQRBParser::TQRBParser(const wchar_t* text, std::int32_t depth)
    : depth_(depth), nesting_(depth) {
  Parse(text);
}

TQRBParser::TQRBParser(const wchar_t* text, std::int32_t depth, std::int32_t nesting)
    : depth_(depth), nesting_(nesting) {
  Parse(text);
}

TQRBParser::~TQRBParser() { delete root_; }

// A null text leaves the parser without root and state. Otherwise the nodes point into text_, so
// the old tree goes before the text is replaced.
bool TQRBParser::Parse(const wchar_t* text) {
  delete root_;
  root_ = nullptr;
  state_.reset();
  if (!text) return false;
  text_ = text;
  state_ = std::make_unique<TParseState>();
  state_->base = text_.c_str();
  state_->nesting = nesting_;
  const std::size_t n = text_.size();
  state_->runEnd.resize(n + 1);
  state_->runEnd[n] = static_cast<std::int32_t>(n);
  // Filling from the back lets each run character take over the end of its right neighbour in one
  // pass: "a+ b" gives 2, 2, 2, 4, 4.
  for (std::size_t i = n; i-- > 0;)
    state_->runEnd[i] = IsOperatorRunChar(text_[i]) ? state_->runEnd[i + 1]
                                                     : static_cast<std::int32_t>(i);
  root_ = new TExpression(this, PARSER_KIND_EXPRESSION, text_.c_str(),
                          static_cast<std::int32_t>(text_.size()), state_.get());
  return true;
}

bool TQRBParser::IsTooDeep() const { return state_ && state_->tooDeep; }

std::uint8_t TQRBParser::Evaluate(Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                                  const wchar_t* path, std::uint32_t flags) {
  if (!root_) return PARSER_NO_VALUE;
  // One node that is too deep fails the whole expression, even if evaluation would not reach it.
  if (IsTooDeep()) return PARSER_TOO_DEEP;
  TBudgetScope scope;
  const std::uint8_t status = root_->Evaluate(result, context, path, flags);
  // Exhaustion overrides the status, because a node may have answered otherwise after a refused
  // step.
  return scope.Exhausted() ? PARSER_TOO_DEEP : status;
}

std::int32_t TQRBParser::EvaluateInt(Bo_ns::IQRBClass* context, const wchar_t* path,
                                     std::uint32_t flags) {
  Bo_ns::TQRBPropertyData value;
  if (Evaluate(value, context, path, flags) != PARSER_OK) return PARSER_VALUE_NONE;
  switch (value.GetType()) {
    case Bo_ns::VT_I2:
    case Bo_ns::VT_I4:
    case Bo_ns::VT_I1:
    case Bo_ns::VT_UI1:
    case Bo_ns::VT_UI2:
    case Bo_ns::VT_UI4: return value.ToInt32();
    default: return PARSER_VALUE_NONE;
  }
}

std::uint8_t TQRBParser::Execute(const wchar_t* text, Bo_ns::IQRBClass* context) {
  // Replaces whatever the parser held before; the value goes to scratch and only the status
  // counts.
  Parse(text);
  Bo_ns::TQRBPropertyData scratch;
  return Evaluate(scratch, context, nullptr, 0);
}

std::int32_t TQRBParser::Render(TParserOutput& out, Bo_ns::IQRBClass* context, const wchar_t* path,
                                std::uint32_t flags) {
  if (!root_) return out.Write(L"<empty>", 7);
  // Puts evaluations that nodes make while rendering under the step budget, which counts only
  // within a scope.
  TBudgetScope scope;
  return root_->Render(out, context, path, flags);
}

const wchar_t* TQRBParser::RenderToBuffer(Bo_ns::IQRBClass* context, const wchar_t* path,
                                          std::uint32_t flags) {
  // Clearing the buffer ends the use of a pointer returned earlier; the new one holds until the
  // next rendering to it or the parser's end.
  buffer_.Clear();
  Render(buffer_, context, path, flags);
  return buffer_.Text().c_str();
}

const wchar_t* TQRBParser::RenderText(Bo_ns::IQRBClass* context, const wchar_t* path,
                                      std::uint32_t flags) {
  return RenderToBuffer(context, path, flags);
}

std::int32_t TQRBParser::CollectItems(Bo_ns::TObjectsList* list, std::uint32_t mask) {
  if (!list || !root_) return 0;
  root_->CollectItems(list, mask);
  // Returns the list's total, including items it held before the call, not the number added.
  return static_cast<std::int32_t>(list->Count());
}

Bo_ns::IQRBClass* TQRBParser::ResolveObject(Bo_ns::IQRBClass* context, const wchar_t* path) {
  return root_ ? root_->ResolveObject(context, path) : nullptr;
}

// The root is the parser's one child, so index and mask are ignored.
IQRBParserBase* TQRBParser::GetChild(std::int32_t, std::uint32_t) { return root_; }

// ---- free operations

bool ExecuteText(const wchar_t* text, Bo_ns::IQRBClass* context) {
  // Built without text so that the text is parsed once, by Execute.
  TQRBParser parser(nullptr);
  return parser.Execute(text, context) == PARSER_OK;
}

bool EvaluateText(const wchar_t* text, Bo_ns::TQRBPropertyData& result, Bo_ns::IQRBClass* context,
                  const wchar_t* path, std::uint32_t flags) {
  TQRBParser parser(text);
  // On false, result may hold what was written before the failure.
  return parser.Evaluate(result, context, path, flags) == PARSER_OK;
}

std::int32_t EvaluateIntText(const wchar_t* text, Bo_ns::IQRBClass* context, const wchar_t* path,
                             std::uint32_t flags) {
  TQRBParser parser(text);
  return parser.EvaluateInt(context, path, flags);
}

std::int32_t EvaluateIntExpression(const wchar_t* text, Bo_ns::IQRBClass* context,
                                   const wchar_t* path, std::uint32_t flags) {
  return EvaluateIntText(text, context, path, flags);
}

std::wstring RenderExpression(const wchar_t* text, Bo_ns::IQRBClass* context, const wchar_t* path,
                              std::uint32_t flags) {
  TQRBParser parser(text);
  // The return value copies the text before the local parser and its buffer are gone.
  return parser.RenderToBuffer(context, path, flags);
}

}  // namespace Qrbparser
