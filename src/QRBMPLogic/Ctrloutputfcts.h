#pragma once
// TEditControllerOutputFct: the output functions of one audio system. It numbers them from 0 by
// position after every add, removal, move and paste, adds them within the device's
// output-function budget (a high-priority function counts twice while the device prioritises),
// removes, copies and pastes them (a paste as a whole or not at all), and builds stereo pairs: it
// makes the selected function the right-channel twin of the one above it, or inserts a new
// right-channel twin below the selected one, each as one undo step.
// TEditControllerOFListBase holds what it shares with the super output function list.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IAudio;
}

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeOutputFct = 0x112001C;
inline constexpr std::uint32_t kMsgMaxOutputFcts = 0xA002001A;
// "Add right Ch OF from this" and "Make right Ch OF from previous".
inline constexpr std::uint32_t kActionInsertRightChannel = 109;
inline constexpr std::uint32_t kActionMakeRightChannel = 110;

// Enters the class in the controller factory's table.
bool RegisterOutputFctController();

// Takes the edit clipboard's paste state for the controller's context now: the clipboard keeps
// one state per context, reckoned when its content changes, so a context that the controller
// takes up later would otherwise find none.
void PrimePasteState(TQRBEditControllerBase& controller);

// The output-function list of the audio system that holds an object (the list itself, an output
// function, a condition, the audio system or its device); null for anything else.
Bo_ns::IBlockObject* OutputFctsContextOf(Bo_ns::IBlockObject* object);

class TEditControllerOFListBase : public TEditControllerMPBOBase {
 public:
  TEditControllerOFListBase(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerOFListBase() override;

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override;
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Only objects of the listed class.
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  void InitOptions() override;
  // Numbered from 0 by position, in the order the user gives them; never sorted by ID.
  void SortByOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The handler of "Add": Add below the limit, else the limit message.
  void OnAdd(TQRBECAction* sender);
  // Action 109: one undo step that adds a function, moves it below the selected one and makes
  // it that one's right-channel twin; when the twin, counted as the list counts it, would not
  // fit, the limit message and nothing else.
  void OnInsertRightChannel(TQRBECAction* sender);
  // Action 110: one undo step that makes the selected function the right-channel twin of the
  // one above it.
  void OnMakeRightChannel(TQRBECAction* sender);

  Mpd_ns::IAudio* GetAudio() const { return audio_; }
  Bo_ns::IBOBaseVector* GetFunctions() const { return functions_; }
  std::int32_t GetMaximum() const { return maximum_; }
  // The budget in use: each listed function once, or as the list counts it.
  virtual std::int32_t GetUsed() = 0;

 protected:
  // The list of the audio system that the controller shows.
  virtual Bo_ns::IBOBaseVector* ListOf(Mpd_ns::IAudio* audio) = 0;
  // The limit of the audio system (maximum and used are read together for output functions).
  virtual void ReadCounts() = 0;
  // A paste (action 4) checked as a whole: its additions are not held to the free places one by
  // one, since the enabling query counted every clipboard object before; it reports success only
  // when every object arrived.
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  // What the pasted objects would take of the budget.
  virtual std::int32_t ClipboardCost();
  // What a right-channel twin of the given function takes of the budget.
  virtual std::int32_t TwinCost(Bo_ns::IQRBEditObject* left);
  virtual const Bo_ns::TQRBClassID& ElementClass() = 0;
  // The right-channel copy: right takes over left.
  virtual void TakeRFromL(Bo_ns::IQRBEditObject* right, Bo_ns::IQRBEditObject* left) = 0;
  // ", Output Functions" or ", Super Output Functions".
  virtual std::wstring CaptionSuffix() = 0;
  virtual std::wstring NoContextCaption() = 0;
  // "OF" or "SOF" at the end of the two undo captions.
  virtual std::wstring UndoSuffix() = 0;
  void ShowLimitMessage();

  Mpd_ns::IAudio* audio_ = nullptr;
  Bo_ns::IBOBaseVector* functions_ = nullptr;
  std::int32_t maximum_ = 0;
  std::int32_t used_ = 0;
  bool pasting_ = false;
};

class TEditControllerOutputFct : public TEditControllerOFListBase {
 public:
  TEditControllerOutputFct(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerOutputFct() override;

  std::wstring GetElementTypeName() override { return L"Output Function"; }
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeOutputFct); }
  // The base's collection, then the counts again: they follow every rebuild of the list.
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::int32_t GetUsed() override { return used_; }

 protected:
  Bo_ns::IBOBaseVector* ListOf(Mpd_ns::IAudio* audio) override;
  void ReadCounts() override;
  std::int32_t ClipboardCost() override;
  std::int32_t TwinCost(Bo_ns::IQRBEditObject* left) override;
  const Bo_ns::TQRBClassID& ElementClass() override;
  void TakeRFromL(Bo_ns::IQRBEditObject* right, Bo_ns::IQRBEditObject* left) override;
  std::wstring CaptionSuffix() override { return L", Output Functions"; }
  std::wstring NoContextCaption() override { return L"(no context)"; }
  std::wstring UndoSuffix() override { return L"OF"; }

 private:
  bool prioritising_ = false;
};

}  // namespace Qrbobjedit
