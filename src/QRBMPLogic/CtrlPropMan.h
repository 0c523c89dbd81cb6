#pragma once
// The property-page controllers: TEditControllerPropMan lists its context alone, so that an
// editor container bound to it shows that object's property table; TEditControllerPropManVec
// lists the elements of a vector context, each by its caption. Values change through the
// property action every controller has (58), as undoable edits.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IMPObject;
}

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypePropMan = 0x1120003;
inline constexpr std::uint32_t kCtrlTypePropManVec = 0x1120005;

class TEditControllerPropMan : public TEditControllerMPBOBase {
 public:
  TEditControllerPropMan(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerPropMan() override;

  // Whether several of its objects may be selected and edited together (action 52).
  void SetMultiSelect(bool on) { multiSelect_ = on; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Caches the context as a project object; true only when that object changed.
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The one element: the context object itself.
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  void CollectElements(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) {
    FillChildList(list, parent, level);
  }
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypePropMan); }
  Mpd_ns::IMPObject* GetContextObject() const { return contextObject_; }

 private:
  Mpd_ns::IMPObject* contextObject_ = nullptr;
  bool multiSelect_ = false;
};

class TEditControllerPropManVec : public TEditControllerMPBOBase {
 public:
  TEditControllerPropManVec(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerPropManVec() override;

  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // Column 0 the element's caption, every other column empty.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypePropManVec); }
};

// Enters both classes with the controller factory (done once at load).
bool RegisterPropManControllers();

}  // namespace Qrbobjedit
