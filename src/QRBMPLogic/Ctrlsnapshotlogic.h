#pragma once
// TEditControllerSnapshotLogic: the snapshot logics of one virtual mixer, added within the
// mixer's "RESOURCE.MAX_SNAPSHOT_LOGICS" under the next free number, removed, cut, copied and
// pasted (a cut never back into the mixer it came from).
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IVirtualMixer;
}

namespace Qrbobjedit {

// Enters the snapshot-logic and timer classes in the controller factory's table.
bool RegisterSnapshotLogicControllers();

inline constexpr std::uint32_t kCtrlTypeSnapshotLogic = 0x1120045;
inline constexpr std::uint32_t kCtrlTypeTimer = 0x1120042;

// The mixer an object stands for: a virtual mixer, or the mixer two levels above an element of
// the kind (vector, then mixer); null otherwise.
Mpd_ns::IVirtualMixer* MixerListMixerOf(Bo_ns::IBlockObject* object, bool (*isElement)(Bo_ns::IBlockObject*));
// The snapshot logics of the mixer an object stands for (also the vector itself).
Bo_ns::IBlockObject* SnapshotLogicsContextOf(Bo_ns::IBlockObject* object);
// Column 0 the position counted from 1, column 1 the caption, others empty.
std::wstring MixerListRowText(TQRBEditControllerBase& controller, Bo_ns::IQRBEditObject* element,
                              std::int32_t column);

class TEditControllerSnapshotLogic : public TEditControllerMPBOBase {
 public:
  TEditControllerSnapshotLogic(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  // Whether an object offered to the automatic selection is a snapshot logic.
  bool ContainsObject(Bo_ns::IBlockObject* object);
  void DoCreateActions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // One above the highest number in use (at least 1); past the maximum the lowest free one.
  std::uint32_t GetNewElementNumber() override;
  std::uint32_t GetControllerTypeID() override { return kCtrlTypeSnapshotLogic; }

  Bo_ns::IBOBaseVector* GetLogicsVector() const { return vector_; }
  std::uint32_t GetMaximum() const { return maximum_; }

 private:
  Bo_ns::IBOBaseVector* vector_ = nullptr;
  std::uint32_t maximum_ = 0;
};

}  // namespace Qrbobjedit
