#pragma once
// The table of one TFT import run: for every element of the imported data, keyed by its kind
// and the low 16 bits of its ID, the planned or chosen action and the object it became.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/TFTView/TFTImportExportControlIntf.h"

namespace Mpd_ns {

// The messages the callers show for the analysis's results; "%d" takes its count.
inline constexpr const wchar_t* TFT_ANALYSE_TEXT_OK = L"Operation done OK.";
inline constexpr const wchar_t* TFT_ANALYSE_TEXT_VIEWS =
    L"Cannot import. The selected file provides too many views.\n\nPlease remove %d Views either "
    L"from your import data or this project!";
inline constexpr const wchar_t* TFT_ANALYSE_TEXT_BUTTONS =
    L"Cannot import. The selected file contains too many button elements.";
inline constexpr const wchar_t* TFT_ANALYSE_TEXT_ENCODERS =
    L"Cannot import. The selected file contains too many encoder/potentiometer elements.";
inline constexpr const wchar_t* TFT_ANALYSE_TEXT_COLORS =
    L"Cannot import. The selected file provides too many userdefined colors.\n\nPlease remove %d "
    L"Colors either from your import data or this project or use identical ExportIDs!";
inline constexpr const wchar_t* TFT_ANALYSE_TEXT_FILES =
    L"Cannot import. The selected file provides too many picture resources.\n\nPlease remove %d "
    L"Files either from your import data or this project!";
inline constexpr const wchar_t* TFT_ANALYSE_TEXT_DATA =
    L"Cannot import. The selected file contains too much picture data. This would exceed "
    L"configuration limit.";
inline constexpr const wchar_t* TFT_ANALYSE_TEXT_FONTS =
    L"Cannot import. The selected file provides too many font defintions.\n\nPlease remove %d "
    L"fonts either from your import data or this project!";
inline constexpr const wchar_t* TFT_ANALYSE_TEXT_PALETTES =
    L"Cannot import. The selected file contains too many color palettes.\n\nPlease remove %d "
    L"Palettes either from your import data or this project or use identical ExportIDs to merge "
    L"them!";
inline constexpr const wchar_t* TFT_ANALYSE_TEXT_VIEW_TYPES =
    L"Cannot import. The selected file provides too many view types.\n\nPlease remove %d Views "
    L"types either from your import data or this project!";
inline constexpr const wchar_t* TFT_ANALYSE_TEXT_OTHER =
    L"The TFT Views could not be imported.\n\nThere are not enough continous logic addresses "
    L"left.\n\nSolution: Reduce the number of max. buttons per view before exporting all views "
    L"into a file.";

// The message of an analysis result (0 done, 2 to 10 a failed limit, any other the general one).
const wchar_t* AnalyseResultMessage(std::int32_t result);
// The log names of the kinds and actions; "?" for a value without one.
const wchar_t* TFTRefTypeName(std::uint32_t kind);
const wchar_t* TFTImportActionName(std::uint32_t action);

class TTFTImportExportControlData {
 public:
  struct TCfg {
    std::uint32_t action = TFT_ACTION_NONE;
    IMPObject* result = nullptr;  // not owned
    // The ID of what the element became: the result object's, or a resource file's, which is no
    // model object; 0 with neither.
    std::uint32_t resultID = 0;
    bool hasResultID = false;
  };
  // Kind in bits 16-31, the low 16 bits of the ID in bits 0-15.
  static std::uint32_t MakeElemKey(std::uint32_t kind, std::uint32_t id) {
    return kind << 16 | (id & 0xFFFFu);
  }
  std::map<std::uint32_t, TCfg> elems;
};

class TTFTImportExportControl : public ITFTImportExportControl, public IMPRessourceMergeHandler {
 public:
  TTFTImportExportControl();
  ~TTFTImportExportControl() override;
  TTFTImportExportControl(const TTFTImportExportControl&) = delete;
  TTFTImportExportControl& operator=(const TTFTImportExportControl&) = delete;

  // ITFTImportExportControl
  ITFTImportExportControl* GetSelf() override { return this; }
  void SetMode(std::int32_t mode) override { mode_ = mode; }
  std::int32_t GetMode() override { return mode_; }
  bool SetElem(std::uint32_t kind, std::uint32_t id, std::uint32_t action) override;
  bool GetElem(std::uint32_t kind, std::uint32_t id, std::uint32_t& action) override;
  bool SetResult(std::uint32_t kind, std::uint32_t id, std::uint32_t action,
                 IMPObject* object) override;
  bool GetResult(std::uint32_t kind, std::uint32_t id, std::uint32_t& action,
                 IMPObject*& object) override;
  std::uint32_t CountElems(std::uint32_t kind, std::uint32_t action) override;

  // IMPRessourceMergeHandler: the resource files of the import are elements of kind File; the
  // file manager copies them only in the IMPORT pass.
  bool AcceptRessource(std::int32_t kind, std::uint32_t sourceID, std::int32_t& decision) override;
  std::int32_t GetMergeMode() override { return mode_; }
  void RessourceMerged(std::int32_t kind, std::uint32_t sourceID, std::int32_t decision,
                       TMPFileRessourceInfo* target) override;

  TTFTImportExportControlData* GetData() { return data_.get(); }
  // The entry of the element; null when there is none.
  const TTFTImportExportControlData::TCfg* FindElem(std::uint32_t kind, std::uint32_t id) const;

 private:
  void Log(const wchar_t* format, std::uint32_t kind, std::uint32_t id, std::uint32_t action,
           const wchar_t* extra);

  std::unique_ptr<TTFTImportExportControlData> data_;
  std::int32_t mode_ = TFT_MODE_ANALYSE;
};

}  // namespace Mpd_ns
