// The parser against a frozen copy of the parser as it was before its scans became linear: on
// many generated texts both must give the same statuses, values, renderings, collected items,
// boxes and log lines, and leave the model with the same values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ParserTestModel.h"
#include "Platform/Dispatcher.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "reference/OldParser.h"
#include "services/QRBParser.h"
#include "support/LogCapture.h"
#include "support/Sweep.h"
#include "QRBUtil/Sanitizers.h"

namespace {

class Boxes : public Qrbinfo_ns::IMessageBoxPresenter {
 public:
  Boxes() : previous_(Qrbinfo_ns::SetMessageBoxPresenter(this)) {}
  ~Boxes() override { Qrbinfo_ns::SetMessageBoxPresenter(previous_); }
  int ShowMessageBox(const Qrbinfo_ns::MessageBoxRequest& request) override {
    seen.push_back(std::to_wstring(request.code) + L" " + request.text);
    return Qrbinfo_ns::kAnswerOk;
  }
  std::vector<std::wstring> seen;

 private:
  Qrbinfo_ns::IMessageBoxPresenter* previous_;
};

std::wstring Describe(std::uint8_t status, const Bo_ns::TQRBPropertyData& value) {
  return std::to_wstring(status) + L"/" + std::to_wstring(value.GetType()) + L"/" +
         value.GetText();
}

std::wstring Items(Bo_ns::TObjectsList& list) {
  std::wstring text;
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const Bo_ns::TListObject& item = list.GetItem(i);
    text += std::to_wstring(item.GetValue()) + L"," + std::to_wstring(item.GetSubValue()) + L"," +
            item.GetCaption() + L"|";
  }
  return text;
}

// An assignment of a text value stores the address of its characters (in both parsers alike),
// which differs from run to run: numbers of six digits or more are masked.
std::wstring Masked(const std::wstring& text) {
  std::wstring out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, L"0x") == 0 && i + 10 <= text.size() &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i) + 2,
                    text.begin() + static_cast<std::ptrdiff_t>(i) + 10, iswxdigit) &&
        std::wcstoul(text.substr(i + 2, 8).c_str(), nullptr, 16) > 99999) {
      out += L"0x#";
      i += 10;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && iswdigit(text[j])) ++j;
    if (j - i >= 6) {
      out += L'#';
      i = j;
    } else if (j > i) {
      out.append(text, i, j - i);
      i = j;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Everything a caller can see of one text, from a fresh parser of either kind.
template <class Parser>
std::vector<std::wstring> Observe(const std::wstring& text) {
  ParserTest::Model model;
  std::vector<std::wstring> seen;
  Boxes boxes;
  auto& mask = *Qrbinfo_ns::InfoFormatter().GetMessageMask();
  const std::uint32_t saved = mask;
  mask = 0xFFFFFF0F;
  {
    QrbTest::LogCapture log;
    Parser parser(text.c_str());
    seen.push_back(parser.IsTooDeep() ? L"deep" : L"flat");
    Bo_ns::TQRBPropertyData value;
    seen.push_back(Describe(parser.Evaluate(value, &model, nullptr, 0), value));
    Bo_ns::TQRBPropertyData textValue;
    seen.push_back(Describe(
        parser.Evaluate(textValue, &model, nullptr, Qrbparser::PARSER_FLAG_TEXT_CONTEXT),
        textValue));
    seen.push_back(std::to_wstring(parser.EvaluateInt(&model, L"$CONTEXT", 0)));
    seen.push_back(parser.RenderToBuffer(&model, nullptr, 0));
    seen.push_back(parser.RenderToBuffer(
        &model, nullptr, Qrbparser::PARSER_FLAG_RENDER_NAMES | Qrbparser::PARSER_FLAG_RENDER_CALLS));
    Bo_ns::TObjectsList items;
    seen.push_back(std::to_wstring(parser.CollectItems(&items, 0x3FE)) + L":" + Items(items));
    for (const wchar_t* name : {L"A", L"B", L"Gain", L"Mode", L"Name"})
      seen.push_back(model.GetPropertyText(model.GetProperty(name, true), nullptr, L""));
    log.Stop();
    // Without the time stamp and thread that open each line; whether a stored address changes
    // a property (and is logged as a change) depends on where the text was allocated.
    for (const std::wstring& line : log.Texts()) {
      if (line.find(L"TQRBMProperty::Set(") != std::wstring::npos) continue;
      const std::size_t mark = line.find(L"> ");
      seen.push_back(mark == std::wstring::npos ? line : line.substr(mark + 2));
    }
  }
  mask = saved;
  for (const std::wstring& box : boxes.seen) seen.push_back(box);
  for (std::wstring& item : seen) item = Masked(item);
  return seen;
}

// Texts made of the language's pieces, joined with and without spaces, with brackets, quotes,
// escapes and statement ends that may not pair up.
class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  std::wstring Text(int tokens) {
    std::wstring text;
    for (int i = 0; i < tokens; ++i) {
      text += Pick(kPieces);
      if (Chance(3)) text += Pick(kSpaces);
    }
    return text;
  }

  // Operands joined by operators, at times grouped: mostly well formed.
  std::wstring Chain(int operands) {
    std::wstring text;
    for (int i = 0; i < operands; ++i) {
      if (i) text += Pick(kOperators);
      if (Chance(6)) text += L"(" + Chain(1 + static_cast<int>(random_() % 4)) + L")";
      else text += Pick(kOperands);
    }
    return text;
  }

 private:
  template <std::size_t N>
  const wchar_t* Pick(const wchar_t* const (&set)[N]) {
    return set[random_() % N];
  }
  bool Chance(std::uint32_t oneIn) { return random_() % oneIn == 0; }

  static constexpr const wchar_t* kPieces[] = {
      L"1", L"0", L"7", L"42", L"0x10", L"0XFF", L"2147483647", L"99999999999", L"$Gain", L"$A",
      L"$B", L"$Mode", L"$Name", L"$Locked", L"$Small", L"$CONTEXT.B", L"$CONTEXT.Mode",
      L"${Gain}", L"$DEFINED", L"$UNDEFINED", L"$OBJECTID", L"$OBJECTEXISTS", L"$", L"$CALC(",
      L"$ABS(", L"$UPCASE(", L"$LOCASE(", L"$IMPORTED(", L"$STRTOID(", L"(", L")", L"[", L"]",
      L"{", L"}", L"'", L"\\", L",", L";", L"+", L"-", L"*", L"/", L"=", L":", L"^", L"MOD",
      L"SQR", L"POW", L"EQ", L"NE", L"GT", L"LT", L"GE", L"LE", L"BAND", L"BOR", L"AND", L"OR",
      L"MAX", L"MIN", L"ALIGNUP", L"ALIGNDOWN", L"NOP", L"mod", L"and", L"label", L"x", L"A.B",
      L"~", L"!", L"?", L".", L"_", L"é", L"EQX", L"ORA",
  };
  static constexpr const wchar_t* kSpaces[] = {L" ", L"  ", L"\t", L"\n"};
  static constexpr const wchar_t* kOperators[] = {
      L"+", L"-", L"*", L"/", L" MOD ", L" POW ", L" EQ ", L" NE ", L" GT ", L"=", L" BAND ",
      L" BOR ", L" AND ", L" OR ", L" MAX ", L" MIN ", L" ALIGNUP ", L" ALIGNDOWN ", L":",
      L" + ", L" - ", L"+-", L"--", L"MOD", L" and ", L",", L";",
  };
  static constexpr const wchar_t* kOperands[] = {
      L"1", L"2", L"3", L"17", L"0x20", L"$Gain", L"$A", L"$B", L"$Mode", L"$CONTEXT.B",
      L"$CALC(2+3)", L"$ABS(4)", L"a", L"b", L"$Name", L"'q'", L"", L" ",
  };

  std::mt19937 random_;
};

void ExpectSame(const std::wstring& text) {
  const std::vector<std::wstring> now = Observe<Qrbparser::TQRBParser>(text);
  const std::vector<std::wstring> before = Observe<QrbparserOld::TQRBParser>(text);
  std::size_t i = 0;
  while (i < now.size() && i < before.size() && now[i] == before[i]) ++i;
  if (i == now.size() && i == before.size()) return;
  FAIL() << "text: " << Platform::ToUtf8(text) << "\nat " << i << ": now "
         << (i < now.size() ? Platform::ToUtf8(now[i]) : "(none)") << "\nbefore "
         << (i < before.size() ? Platform::ToUtf8(before[i]) : "(none)");
}

}  // namespace

TEST(ParserDifferential, GeneratedTextsGiveWhatTheyGaveBefore) {
#if defined(QRB_TSAN)
  // An assignment of a text stores its address, cut to the property's width; ThreadSanitizer's
  // allocator places the two parsers' texts apart, so those values differ between them.
  GTEST_SKIP() << "stored text addresses differ under ThreadSanitizer's allocator";
#endif
  Platform::Dispatcher::Instance().SetMainThread();
  Generator generator(20261218);
  // Under a sanitizer the first tenth of the rounds, the same texts at every run.
  const int rounds = QrbTest::kUnderSanitizer ? 300 : 3000;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    ExpectSame(generator.Text(1 + round % 40));
    ExpectSame(generator.Chain(1 + round % 60));
  }
}

// Chains long enough to need the old scan's every path but short enough for the old bound.
TEST(ParserDifferential, ChainsWithinTheOldBoundGiveWhatTheyGaveBefore) {
  Platform::Dispatcher::Instance().SetMainThread();
  Generator generator(7);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    ExpectSame(generator.Chain(100 + round));
  }
  for (const wchar_t* link : {L"+1", L"-$Gain", L" MOD 7", L"*a", L"+b", L" - ", L"-", L"+(2)"}) {
    std::wstring chain = L"1";
    for (int i = 0; i < 150; ++i) chain += link;
    ExpectSame(chain);
  }
}

// The fuzz target's corpus, read as the target reads it.
TEST(ParserDifferential, TheFuzzCorpusGivesWhatItGaveBefore) {
  Platform::Dispatcher::Instance().SetMainThread();
  const std::filesystem::path folder =
      std::filesystem::path(QRB_FIXTURES_DIR) / ".." / ".." / "fuzz" / "corpus" /
      "ExpressionParserFuzz";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    ExpectSame(Platform::IsValidUtf8(bytes) ? Platform::FromUtf8(bytes)
                                            : Platform::FromCp1252(bytes));
    ++files;
  }
  EXPECT_GT(files, 10);
}
