// Building the key-function catalogue from an imported database of n functions in n / 10
// top-level groups, every function in two groups and with its own module and mode filters.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "services/ParserEvaluator.h"

namespace {

// Times the building of the key-function catalogue and checks that it came out whole. The
// benchmark writes a generated database as XML into the scoped database's folder, imports it,
// makes it the model's database and then alternates untimed clearing with timed loading. The
// catalogue and the model's database pointer outlive a single call, so the pointer is set once the
// import has succeeded, and both are cleared again before the local database goes out of scope.
std::string Database(int functions) {
  const int groups = functions / 10;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML>\n"
                    "<INFO Version=\"0x00010001\">bench</INFO>\n"
                    "<DEFINE type=\"PartType\" Name=\"PA\" Value=\"100\"/>\n"
                    "<DEFINE type=\"PartType\" Name=\"PB\" Value=\"200\"/>\n"
                    "<DEFINE type=\"KeyCarrierType\" Name=\"KA\" Value=\"1\"/>\n";
  std::string terms;
  for (int g = 0; g < groups; ++g) {
    const std::string name = "G" + std::to_string(g);
    xml += "<DEFINE type=\"KEYFUNCTIONGROUP\" Name=\"" + name + "\" Value=\"" +
           std::to_string(g + 1) + "\"/>\n";
    terms += (g ? "," : "") + name;
    // The group's own block of ten functions and the next group's block.
    std::string list;
    // With 200 functions there are 20 groups: G0 lists F0 to F9 and F10 to F19, and G19 wraps
    // round to F190 to F199 and F0 to F9. It takes at least two groups for the two blocks to
    // differ.
    for (int block : {g, (g + 1) % groups})
      for (int i = 0; i < 10; ++i) list += "KEYFUNCTION.F" + std::to_string(block * 10 + i) + ",";
    xml += "<XMLCLASS classname=\"KEYFUNCTIONGROUP." + name +
           "\"><SUBBLOCK ID=\"0\" name=\"Static\"><PROPERTY name=\"Functions\" "
           "type=\"MP5_XMLSTRING\" Value=\"" + list +
           "\"/><PROPERTY name=\"ModuleAllowed\" type=\"VARSTRING255\" "
           "Value=\"PARTTYPE.PA,PARTTYPE.PB\"/></SUBBLOCK></XMLCLASS>\n";
  }
  for (int f = 0; f < functions; ++f) {
    const std::string name = "F" + std::to_string(f);
    xml += "<DEFINE type=\"KEYFUNCTION\" Name=\"" + name + "\" Value=\"" +
           std::to_string(f + 1) + "\"/>\n<XMLCLASS classname=\"KEYFUNCTION." + name +
           "\"><SUBBLOCK ID=\"0\" name=\"Static\"><PROPERTY name=\"Flags\" type=\"UINT\" "
           "Value=\"0\"/><PROPERTY name=\"ModuleAllowed\" type=\"VARSTRING255\" Value=\"" +
           (f % 2 ? "PARTTYPE.PA" : "PARTTYPE.PB,PARTTYPE.PA") +
           "\"/><PROPERTY name=\"ModeFilter\" type=\"VARSTRING255\" "
           "Value=\"KEYCARRIERTYPE.KA\"/></SUBBLOCK></XMLCLASS>\n";
  }
  xml += "<RELATION key=\"KFTreeRoot\" namespace=\"KEYFUNCTIONGROUP\" terms=\"" + terms +
         "\"/>\n</XML>\n";
  return xml;
}

void BM_BuildCatalogue(benchmark::State& state) {
  // The comma expression runs once per process, although the library calls this function
  // repeatedly while it settles the iteration count and again for each argument.
  static const bool started = (Bo_ns::InitQRBData(), Mpd_ns::RegisterMPTypes(),
                               Bo_ns::SetExpressionEvaluator(&Qrbparser::ParserExpressionEvaluator()),
                               true);
  (void)started;
  const int functions = static_cast<int>(state.range(0));
  QrbTest::ScopedHWDB db;
  std::filesystem::create_directory(db.Folder() / "xml");
  // The stream is a temporary, so the file is flushed and closed at the semicolon, before InitXML
  // reads it.
  std::ofstream(db.Folder() / "xml" / "master.xml") << Database(functions);
  if (!db->InitXML()) {
    state.SkipWithError("the database did not import");
    return;
  }
  Mpd_ns::SetModelHWInfoDB(db.Get());
  // The build alone: clearing the previous catalogue is not timed.
  for (auto _ : state) {
    state.PauseTiming();
    Keyfunctions_ns::ClearKeyFunctions();
    state.ResumeTiming();
    benchmark::DoNotOptimize(Keyfunctions_ns::LoadKeyFunctions(false));
  }
  // Values in the database start at 1, so with 200 functions the last one, F199, has the ID 200.
  if (Keyfunctions_ns::GetInfo(static_cast<std::uint32_t>(functions - 1), true)->FunctionID !=
      functions)
    state.SkipWithError("the catalogue misses functions");
  state.SetItemsProcessed(state.iterations() * functions);
  Keyfunctions_ns::ClearKeyFunctions();
  // db is destroyed at the closing brace, so the model must let go of its pointer first.
  Mpd_ns::SetModelHWInfoDB(nullptr);
}
BENCHMARK(BM_BuildCatalogue)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
