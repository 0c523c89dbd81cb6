// The expression parser on the texts the program evaluates most: a typical item-ID condition and
// a long computed value of 200 tokens, each parsed and evaluated against a model object, and
// evaluated again from a tree parsed once; and texts of 1,000 and 10,000 tokens (flat chains,
// word-operator chains, chains of every level, statements, words) parsed and evaluated, whose
// cost per token and its ratio between the two lengths are printed after the runs.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchRatios.h"

#include "QRBData/PropertyData.h"
#include "services/ParserTestModel.h"
#include "services/QRBParser.h"

namespace {

const wchar_t* const kItemIDText = L"($CONTEXT.Mode BAND 0X02) EQ 0X02";

// 100 operands and 100 operators of every level: identifiers, numbers, groups.
std::wstring LongText() {
  const wchar_t* operators[] = {L"+", L"*", L"-", L" MAX ", L" BAND ", L" BOR ", L"/", L" MIN "};
  std::wstring text;
  for (int i = 0; i < 100; ++i) {
    if (i) text += operators[i % 8];
    switch (i % 3) {
      case 0: text += L"$Gain"; break;
      case 1: text += std::to_wstring(i); break;
      default: text += L"$CONTEXT.B"; break;
    }
  }
  return text + L" EQ 0";
}

void ParseAndEvaluate(benchmark::State& state, const std::wstring& text) {
  ParserTest::Model model;
  for (auto _ : state) {
    Qrbparser::TQRBParser parser(text.c_str());
    benchmark::DoNotOptimize(parser.EvaluateInt(&model, nullptr, 0));
  }
}

void EvaluateParsed(benchmark::State& state, const std::wstring& text) {
  ParserTest::Model model;
  Qrbparser::TQRBParser parser(text.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(parser.EvaluateInt(&model, nullptr, 0));
}

void BM_ItemIDParseAndEvaluate(benchmark::State& state) { ParseAndEvaluate(state, kItemIDText); }
void BM_ItemIDEvaluateParsed(benchmark::State& state) { EvaluateParsed(state, kItemIDText); }
void BM_Long200ParseAndEvaluate(benchmark::State& state) { ParseAndEvaluate(state, LongText()); }
void BM_Long200EvaluateParsed(benchmark::State& state) { EvaluateParsed(state, LongText()); }

// A flat chain of tokens: operands and the operators "+" and "-" between them, nothing nested.
std::wstring FlatChain(std::int64_t tokens) {
  std::wstring text = L"$Gain";
  for (std::int64_t i = 1; i + 1 < tokens; i += 2) {
    text += i % 4 == 1 ? L"+" : L"-";
    text += i % 3 == 0 ? L"$Gain" : std::to_wstring(i % 100);
  }
  return text;
}

void BM_FlatChainParseAndEvaluate(benchmark::State& state) {
  const std::wstring text = FlatChain(state.range(0));
  ParserTest::Model model;
  std::int32_t value = 0;
  for (auto _ : state) {
    Qrbparser::TQRBParser parser(text.c_str());
    value = parser.EvaluateInt(&model, nullptr, 0);
    benchmark::DoNotOptimize(value);
  }
  if (value == Qrbparser::PARSER_VALUE_NONE) state.SkipWithError("the chain was refused");
}

// Other texts of many tokens: word operators of one level, operators of every level mixed with
// groups, statements, and words with no operator at all.
std::wstring WordChain(std::int64_t tokens) {
  std::wstring text = L"1";
  for (std::int64_t i = 1; i + 1 < tokens; i += 2) text += L" MAX " + std::to_wstring(i % 1000);
  return text;
}

std::wstring MixedChain(std::int64_t tokens) {
  const wchar_t* operators[] = {L"+", L"*", L"-", L" MAX ", L" BAND ", L" BOR ", L"/", L" MIN "};
  std::wstring text = L"1";
  for (std::int64_t i = 1; i + 1 < tokens; i += 2) {
    text += operators[i % 8];
    text += i % 5 == 0 ? L"(" + std::to_wstring(i % 7 + 1) + L")" : std::to_wstring(i % 9 + 1);
  }
  return text;
}

std::wstring Statements(std::int64_t tokens) {
  std::wstring text;
  for (std::int64_t i = 0; i < tokens; i += 2) text += L"$Gain;";
  return text;
}

std::wstring Words(std::int64_t tokens) {
  std::wstring text;
  for (std::int64_t i = 0; i < tokens; i += 2) text += L"label ";
  return text;
}

void ParseAndEvaluateTokens(benchmark::State& state, std::wstring (*make)(std::int64_t)) {
  const std::wstring text = make(state.range(0));
  ParserTest::Model model;
  for (auto _ : state) {
    Qrbparser::TQRBParser parser(text.c_str());
    benchmark::DoNotOptimize(parser.EvaluateInt(&model, nullptr, 0));
  }
}

void BM_WordChain(benchmark::State& state) { ParseAndEvaluateTokens(state, WordChain); }
void BM_MixedChain(benchmark::State& state) { ParseAndEvaluateTokens(state, MixedChain); }
void BM_Statements(benchmark::State& state) { ParseAndEvaluateTokens(state, Statements); }
void BM_Words(benchmark::State& state) { ParseAndEvaluateTokens(state, Words); }

}  // namespace

BENCHMARK(BM_FlatChainParseAndEvaluate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordChain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixedChain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Statements)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Words)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ItemIDParseAndEvaluate);
BENCHMARK(BM_ItemIDEvaluateParsed);
BENCHMARK(BM_Long200ParseAndEvaluate);
BENCHMARK(BM_Long200EvaluateParsed);

int main(int argc, char** argv) {
  return BenchRatios::Main(argc, argv, [](const BenchRatios::TReporter& reporter) {
    BenchRatios::PrintPerItem(reporter, "Flat chains (us)", "BM_FlatChainParseAndEvaluate",
                              {1000, 10000}, "token");
    BenchRatios::PrintPerItem(reporter, "Word-operator chains (us)", "BM_WordChain",
                              {1000, 10000}, "token");
    BenchRatios::PrintPerItem(reporter, "Chains of every level with groups (us)", "BM_MixedChain",
                              {1000, 10000}, "token");
    BenchRatios::PrintPerItem(reporter, "Statements (us)", "BM_Statements", {1000, 10000},
                              "token");
    BenchRatios::PrintPerItem(reporter, "Words without operators (us)", "BM_Words",
                              {1000, 10000}, "token");
  });
}
