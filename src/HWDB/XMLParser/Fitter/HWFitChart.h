#pragma once
// The fitting chart: the fitter's parts and connections as the Graphviz text "DeviceTree.txt",
// rendered by the "dot" program into "tree<index>.svg" and shown through the opener that the
// program installs. The program and the opener are seams, so that tests record them.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Store/ConstValue.h"

namespace Hwinfo_ns {

class THWFitter;

// Starts the renderer with the arguments and answers its exit code; -1 when it did not start
// or did not end in time.
using TFitChartLauncher =
    std::function<int(const std::filesystem::path& program, const std::vector<std::string>& arguments)>;
// Shows the rendered picture; false when it could not.
using TFitChartOpener = std::function<bool(const std::filesystem::path& picture)>;

// An empty launcher restores the default (start the program and wait 30 s at most); an empty
// opener shows nothing.
void SetFitChartLauncher(TFitChartLauncher launcher);
void SetFitChartOpener(TFitChartOpener opener);
// "dot" in the absolute entries of PATH; empty when there is none.
std::filesystem::path FindFitChartRenderer();

// "?" for an empty value, "/" undefined, "*" unlimited, else the number.
std::wstring FitChartValueText(const TConstValue& value);
// A text as it stands inside a quoted Graphviz label: backslash, quote and line breaks escaped.
std::wstring FitChartEscape(const std::wstring& text);
// The whole chart text of the fitter.
std::wstring BuildFitChart(THWFitter& fitter, bool withResources);

}  // namespace Hwinfo_ns
