#pragma once
// The parts browser's side of the unit edit controller: the entries of its parts lists, the
// view interface the controller calls and the callback interface the browser calls. Abstract
// classes without data; neither side owns the other.
#include <cstdint>
#include <string>
#include <vector>

namespace Hwinfo_ns {
class IHWPartInfo;
}

namespace Unitslink_ns {

// An entry of the parts lists: two entries are equal when type ID and mode are equal.
struct TPartIDModeID {
  std::uint32_t PartTypeID = 0;
  std::uint32_t ModeID = 0;
  Hwinfo_ns::IHWPartInfo* Part = nullptr;
  bool operator==(const TPartIDModeID& other) const {
    return PartTypeID == other.PartTypeID && ModeID == other.ModeID;
  }
};
using TPartIDModeIDList = std::vector<TPartIDModeID>;

class TQRBPartsBrowseViewCBInterf;

class TQRBPartsBrowseViewInterf {
 public:
  virtual void SetCompatibleParts(const TPartIDModeIDList& parts) = 0;
  virtual const TPartIDModeIDList& GetListedParts() = 0;
  virtual void SetCallback(TQRBPartsBrowseViewCBInterf* callback) = 0;
  virtual void ShowMessageText(const std::wstring& text, std::uint32_t length) = 0;
  // Makes the keyword's terms the roots of the listed parts; false when the view keeps its own.
  virtual bool SetTreeRoot(const std::wstring& /*keyword*/) { return false; }

 protected:
  ~TQRBPartsBrowseViewInterf() = default;
};

class TQRBPartsBrowseViewCBInterf {
 public:
  virtual void RequestCompatibleParts(const TPartIDModeIDList& parts,
                                      TPartIDModeIDList& compatible) = 0;
  virtual bool AddPart(TQRBPartsBrowseViewInterf* view, std::uint32_t partType,
                       std::uint32_t mode) = 0;
  virtual void OnPartsBrowseViewShutdown(TQRBPartsBrowseViewInterf* view) = 0;
  virtual void OnPartDragBegin(Hwinfo_ns::IHWPartInfo* part) = 0;
  virtual void OnPartDragDropped(Hwinfo_ns::IHWPartInfo* part) = 0;
  virtual void OnPartDragCanceled(Hwinfo_ns::IHWPartInfo* part) = 0;
  virtual bool IsTopLevelPartUnit(std::uint32_t unitID) = 0;
  virtual bool DeletePartUnit(std::uint32_t unitID) = 0;

 protected:
  ~TQRBPartsBrowseViewCBInterf() = default;
};

}  // namespace Unitslink_ns
