#pragma once
// The TFT data (views, container types, palettes, fonts, pictures) that follows a device into
// another device on a replace or a base-configuration load, and the import of a TFT view file
// into a device of the active project.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPData/Project/MPProjectManagerIntf.h"

namespace Bo_ns {
struct TBlockFilterVersion;
}

namespace Mpd_ns {

class IBaseDevice;
class ITFTImportExportControl;
class TTFTExportData;

// The import control and the target's copy of the source's TFT data, analysed and waiting.
class TPreparedTFTImport {
 public:
  TPreparedTFTImport();
  ~TPreparedTFTImport();
  TPreparedTFTImport(const TPreparedTFTImport&) = delete;
  TPreparedTFTImport& operator=(const TPreparedTFTImport&) = delete;

  std::unique_ptr<ITFTImportExportControl> control;
  std::unique_ptr<TTFTExportData> data;
  // The analysis's count that its message shows.
  int count = 0;
};

// Collects source's TFT data, copies it into export data bound to target, presets it (1 a base
// configuration, 2 a device replace) and analyses it: 0, or the analysis's code.
std::int32_t PrepareTFTImport(TPreparedTFTImport& prepared, IBaseDevice* source,
                              IBaseDevice* target, int preset,
                              const Bo_ns::TBlockFilterVersion* versions);
// Imports what PrepareTFTImport analysed into its target.
void ImportPreparedTFT(TPreparedTFTImport& prepared);
// The message under which an analysis result is shown; its count goes in as text.
std::uint32_t ImportMessageCode(std::int32_t status);
// Registers the texts of the analysis's messages with the info formatter.
void RegisterImportMessages();

// A TFT view file (".qv9") imported into a device as one project import: Prepare reads, presets
// every view as new and analyses (its error text the count), Execute imports.
class TTFTViewFileImport : public IMPProjectImport {
 public:
  TTFTViewFileImport(IBaseDevice* device, std::wstring fileName);
  ~TTFTViewFileImport();
  TTFTViewFileImport(const TTFTViewFileImport&) = delete;
  TTFTViewFileImport& operator=(const TTFTViewFileImport&) = delete;

  std::int32_t Prepare(std::uint32_t argument, std::wstring& errorText) override;
  std::int32_t Execute(std::uint32_t argument) override;

 private:
  IBaseDevice* device_;
  std::wstring fileName_;
  TPreparedTFTImport prepared_;
};

}  // namespace Mpd_ns
