#pragma once
// TQRBAudioLink: the field that shows the audio ID of a property and takes a new one by drag
// and drop (from the audio source browser or any controller's drag object). It writes nothing
// itself: its owner hears OnIDChange and OnTextChange, writes the property and sets the field's
// ID again. A stream name ID makes the field editable: it edits the stream's name then.
#include <QLineEdit>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Components/QRBMPControls/QRBSourceFrames/SourceDropTarget.h"

namespace Bo_ns {
class IQRBClass;
class TCharFilter;
}  // namespace Bo_ns
namespace Mpd_ns {
class IAudioID;
}

namespace QRBSourceFrames {

class TQRBAudioFrm;

// The colour of a pending, uncommitted text edit (0x00BBGGRR).
inline constexpr std::uint32_t kEditedColor = 0x00DDFFC2;

class TQRBAudioLink : public QLineEdit, public ISourceDropTarget {
  Q_OBJECT

 public:
  explicit TQRBAudioLink(QWidget* owner = nullptr);
  ~TQRBAudioLink() override;
  TQRBAudioLink(const TQRBAudioLink&) = delete;
  TQRBAudioLink& operator=(const TQRBAudioLink&) = delete;

  // Null stands for the empty audio ID.
  void SetAudioID(Mpd_ns::IAudioID* id);
  Mpd_ns::IAudioID* GetAudioID() const { return current_; }
  Mpd_ns::IAudioID* GetPendingID() const { return pending_; }
  void AssignAudioID(Mpd_ns::IAudioID* id, bool notify);
  void SetShowPair(bool value);
  bool GetShowPair() const { return showPair_; }
  void SetNameOption(bool value);
  bool GetNameOption() const { return nameOption_; }
  // Which of the two text forms the field shows: 0 the signal's name, the empty ID's name when
  // there is none; 1 the signal's name after its device's, "(not assigned)" when there is none.
  // Kept over SetAudioID.
  void SetTextStyle(std::int32_t style);
  std::int32_t GetTextStyle() const { return textStyle_; }
  void SetSourceFrame(TQRBAudioFrm* frame);
  TQRBAudioFrm* GetSourceFrame() const;
  bool IsEdited() const { return edited_; }
  bool IsStreamName() const { return streamName_; }
  // The colour the field shows now (0x00BBGGRR).
  std::uint32_t GetColor() const;

  std::function<void(TQRBAudioLink* sender)> OnIDChange;
  std::function<void(TQRBAudioLink* sender)> OnTextChange;

  // ---- handlers
  void UpdateText();
  bool DragOverHandler(QObject* sender, Qrbobjedit::TQRBEditCtrlDragObject* source);
  void DragDropHandler(QObject* sender, Qrbobjedit::TQRBEditCtrlDragObject* source);
  void EnterHandler();
  void ExitHandler();
  // The typed character; false when it is swallowed.
  bool KeyPressHandler(wchar_t character);
  void KeyDownHandler(int key);
  void MarkEdited();
  void CommitText(const std::wstring& text);

  // ---- ISourceDropTarget
  bool DragOverSource(QObject* sender, Qrbobjedit::TQRBEditCtrlDragObject* source) override {
    return DragOverHandler(sender, source);
  }
  void DragDropSource(QObject* sender, Qrbobjedit::TQRBEditCtrlDragObject* source) override {
    DragDropHandler(sender, source);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ApplyLook();
  void SetColor(std::uint32_t color);
  void Paste();
  // The single audio ID the drag object carries as an edit object; null otherwise.
  static Mpd_ns::IAudioID* DraggedID(Qrbobjedit::TQRBEditCtrlDragObject* source);

  Mpd_ns::IAudioID* current_ = nullptr;
  Mpd_ns::IAudioID* pending_ = nullptr;
  // A dropped ID belongs to the drag object, which lets it go after the drop: the field keeps
  // a copy of its own until the owner sets the ID again.
  std::unique_ptr<Bo_ns::IQRBClass> pendingCopy_;
  bool showPair_ = false;
  bool nameOption_ = false;
  std::int32_t textStyle_ = 0;
  bool edited_ = false;
  bool streamName_ = false;
  const Bo_ns::TCharFilter* nameFilter_ = nullptr;
  QPointer<TQRBAudioFrm> sourceFrame_;
  std::uint32_t color_ = 0;
};

}  // namespace QRBSourceFrames
