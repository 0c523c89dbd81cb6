/*
 * Shows one audio ID as text and collects a replacement without storing it anywhere itself.
 * current_ is what the owner last set; a drop puts a candidate into pending_ and fires the
 * callbacks, and the owner answers with SetAudioID, which clears the candidate. UpdateText prefers
 * pending_ over current_. An ordinary ID keeps the field read-only, while a stream name ID opens
 * it for typing: keys pass through nameFilter_, edited_ and the colour mark an open edit, and
 * Return or loss of focus commits it through OnTextChange.
 */
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "QRBData/CharFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"

namespace QRBSourceFrames {

namespace {

// clBtnFace and clWindow of the platform, as the field shows them.
QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }
QColor WindowColor() { return QApplication::palette().color(QPalette::Base); }

// Red goes into the lowest byte and blue into the third, the reverse of the usual RRGGBB reading:
// red 255, green 128, blue 0 gives 0x000080FF.
std::uint32_t ToColor(const QColor& color) {
  return static_cast<std::uint32_t>(color.red()) |
         (static_cast<std::uint32_t>(color.green()) << 8) |
         (static_cast<std::uint32_t>(color.blue()) << 16);
}

// Undoes ToColor; kEditedColor 0x00DDFFC2 comes out as red 194, green 255, blue 221.
QColor FromColor(std::uint32_t color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The text of the empty audio ID with the field's options.
std::wstring UnassignedText(bool nameOption) {
  if (Mpd_ns::EmptyAudioID) return Mpd_ns::EmptyAudioID->GetName(0, 1, nameOption ? 1 : 0, 0);
  // While the shared empty ID is not set, a temporary one of value 0 supplies the text.
  Mpd_ns::TAudioID empty(0u, Mpd_ns::AUDIOID_OPT_QUIET);
  return empty.GetName(0, 1, nameOption ? 1 : 0, 0);
}

}  // namespace

TQRBAudioLink::TQRBAudioLink(QWidget* owner) : QLineEdit(owner) {
  current_ = Mpd_ns::EmptyAudioID;
  pending_ = Mpd_ns::EmptyAudioID;
  setAcceptDrops(true);
  setFocusPolicy(Qt::ClickFocus);
  ApplyLook();
  setReadOnly(true);
  setText(QStringLiteral("(not assigned)"));
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (edited_) MarkEdited();
  });
}

TQRBAudioLink::~TQRBAudioLink() = default;

void TQRBAudioLink::ApplyLook() {
  setFrame(false);
  SetColor(ToColor(ButtonFace()));
}

void TQRBAudioLink::SetColor(std::uint32_t color) {
  color_ = color;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, FromColor(color));
  setPalette(palette);
  setAutoFillBackground(true);
}

std::uint32_t TQRBAudioLink::GetColor() const { return color_; }

// The field keeps a bare pointer, so the ID has to stay alive until another one is set. Any
// pending candidate and open edit are dropped here.
void TQRBAudioLink::SetAudioID(Mpd_ns::IAudioID* id) {
  if (!id) id = Mpd_ns::EmptyAudioID;
  current_ = id;
  pending_ = nullptr;
  pendingCopy_.reset();
  auto* stream = dynamic_cast<Mpd_ns::IStreamNameID*>(id);
  streamName_ = stream != nullptr;
  edited_ = false;
  if (stream) {
    setReadOnly(false);
    SetColor(ToColor(WindowColor()));
    // The filter is fetched anew for each stream name ID and is not owned here. For other IDs it
    // becomes null, which the key and paste code reads as "accept every character".
    nameFilter_ = stream->GetCharFilter();
  } else {
    setReadOnly(true);
    SetColor(ToColor(ButtonFace()));
    nameFilter_ = nullptr;
    // Both options fall back for an ordinary ID, so an owner that wants them must set them after
    // this call, not before.
    showPair_ = false;
    nameOption_ = false;
  }
  UpdateText();
}

void TQRBAudioLink::AssignAudioID(Mpd_ns::IAudioID* id, bool notify) {
  // Sameness is judged by raw value against current_, not against a candidate already pending.
  // Without notify an equal ID changes nothing in the field; with notify it is still taken and
  // reported.
  const bool same = current_ && id && current_->GetValue() == id->GetValue();
  if (notify || !same) {
    std::unique_ptr<Bo_ns::IQRBClass> copy(id && id->AsClass() ? id->AsClass()->Clone() : nullptr);
    auto* copied = dynamic_cast<Mpd_ns::IAudioID*>(copy.get());
    // pending_ takes the address of the clone before the pointer is moved into pendingCopy_; the
    // move leaves the object where it is. An ID that cannot be cloned is used directly and must
    // then live on by itself.
    pending_ = copied ? copied : id;
    pendingCopy_ = copied ? std::move(copy) : nullptr;
    // The owner may call SetAudioID from inside this callback. That clears pending_, so the text
    // is built only afterwards and then shows the new current_.
    if (notify && OnIDChange) OnIDChange(this);
    UpdateText();
    if (OnTextChange) OnTextChange(this);
  }
  if (sourceFrame_) sourceFrame_->SetDropSource(this);
}

void TQRBAudioLink::SetShowPair(bool value) {
  showPair_ = value;
  UpdateText();
}

void TQRBAudioLink::SetNameOption(bool value) {
  nameOption_ = value;
  UpdateText();
}

void TQRBAudioLink::SetTextStyle(std::int32_t style) {
  // Any value but 1 counts as 0, so a style of 7 is stored as 0.
  textStyle_ = style == 1 ? 1 : 0;
  UpdateText();
}

void TQRBAudioLink::SetSourceFrame(TQRBAudioFrm* frame) { sourceFrame_ = frame; }
TQRBAudioFrm* TQRBAudioLink::GetSourceFrame() const { return sourceFrame_.data(); }

void TQRBAudioLink::UpdateText() {
  Mpd_ns::IAudioID* id = pending_ ? pending_ : current_;
  if (auto* stream = dynamic_cast<Mpd_ns::IStreamNameID*>(id)) {
    setText(QString::fromStdWString(stream->GetText()));
    return;
  }
  // An ID whose provider has gone reads as unassigned; the ID itself stays as it is.
  const bool empty = !id || id->IsEmpty() || !id->GetProvider();
  const std::uint8_t option = nameOption_ ? 1 : 0;
  std::wstring text;
  // Style 1 ignores showPair_ and nameOption_; they matter to style 0 only.
  if (isReadOnly() && textStyle_ == 1) {
    text = empty ? std::wstring(L"(not assigned)") : id->GetName(0, 1, 1, 0);
  } else if (isReadOnly()) {
    if (empty) text = UnassignedText(nameOption_);
    else if (!showPair_) text = id->GetName(0, 1, option, 0);
    else text = id->GetPairText(0, option, 0);
  } else if (!empty) {
    // Reached when the field is still editable from a stream name ID but an ordinary ID is
    // pending. An empty one gives a blank text here, not the unassigned wording.
    text = showPair_ ? id->GetPairText(0, option, 0) : id->GetName(0, 1, option, 0);
  }
  setText(QString::fromStdWString(text));
}

// ---- drops

Mpd_ns::IAudioID* TQRBAudioLink::DraggedID(Qrbobjedit::TQRBEditCtrlDragObject* source) {
  if (!source || source->SrcObjects().Count() != 1) return nullptr;
  Bo_ns::IQRBEditObject* object = source->SrcObjects().GetItemConst(0).TryGetEditObject();
  return dynamic_cast<Mpd_ns::IAudioID*>(object);
}

bool TQRBAudioLink::DragOverHandler(QObject*, Qrbobjedit::TQRBEditCtrlDragObject* source) {
  Mpd_ns::IAudioID* id = DraggedID(source);
  // The current ID decides what fits, even while another one is pending. Without a current ID
  // every drag is refused.
  return id && current_ && current_->IsAcceptedFrom(id);
}

// Acceptance is not asked again here, so a caller has to check DragOverHandler first, as dropEvent
// does.
void TQRBAudioLink::DragDropHandler(QObject*, Qrbobjedit::TQRBEditCtrlDragObject* source) {
  if (Mpd_ns::IAudioID* id = DraggedID(source)) AssignAudioID(id, true);
}

void TQRBAudioLink::dragEnterEvent(QDragEnterEvent* event) {
  Qrbobjedit::TQRBEditCtrlDragObject* source =
      Qrbobjedit::TQRBDragManager::Instance().FromMimeData(event->mimeData());
  if (DragOverHandler(event->source(), source)) event->acceptProposedAction();
  else event->ignore();
}

void TQRBAudioLink::dragMoveEvent(QDragMoveEvent* event) {
  Qrbobjedit::TQRBEditCtrlDragObject* source =
      Qrbobjedit::TQRBDragManager::Instance().DragMoved(event);
  if (DragOverHandler(event->source(), source)) event->acceptProposedAction();
  else event->ignore();
}

void TQRBAudioLink::dropEvent(QDropEvent* event) {
  Qrbobjedit::TQRBEditCtrlDragObject* source =
      Qrbobjedit::TQRBDragManager::Instance().FromMimeData(event->mimeData());
  if (!DragOverHandler(event->source(), source)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  DragDropHandler(event->source(), source);
}

// ---- stream name editing

void TQRBAudioLink::EnterHandler() {
  edited_ = false;
  SetColor(ToColor(WindowColor()));
}

void TQRBAudioLink::ExitHandler() {
  if (edited_) CommitText(text().toStdWString());
}

// Return commits an open edit and is swallowed. Backspace and Escape skip the filter, since they
// are control characters and not part of a name.
bool TQRBAudioLink::KeyPressHandler(wchar_t character) {
  switch (character) {
    case 13:
      if (edited_) CommitText(text().toStdWString());
      return false;
    case 8:
    case 27: MarkEdited(); return true;
    default: break;
  }
  if (!nameFilter_ || nameFilter_->IsValidChar(character, Bo_ns::CF_PURPOSE_TYPING)) {
    MarkEdited();
    return true;
  }
  return false;
}

void TQRBAudioLink::KeyDownHandler(int key) {
  if (key == Qt::Key_Delete) MarkEdited();
}

void TQRBAudioLink::MarkEdited() {
  edited_ = true;
  SetColor(kEditedColor);
}

// The argument is unused: a listener reads the text from the field. IsEdited() is still true
// during the callback, because the flag is cleared after it.
void TQRBAudioLink::CommitText(const std::wstring& text) {
  (void)text;
  if (OnTextChange) OnTextChange(this);
  SetColor(ToColor(WindowColor()));
  edited_ = false;
}

void TQRBAudioLink::Paste() {
  const std::wstring current = text().toStdWString();
  // A text the filter would not allow is emptied first, so the paste is not mixed into it.
  if (nameFilter_ && !nameFilter_->IsValidText(current.c_str(), Bo_ns::CF_PURPOSE_TYPING)) clear();
  MarkEdited();
  // What the clipboard holds goes in through the name's filter.
  QString pasted;
  for (const QChar c : QApplication::clipboard()->text())
    if (!nameFilter_ ||
        nameFilter_->IsValidChar(static_cast<wchar_t>(c.unicode()), Bo_ns::CF_PURPOSE_TYPING))
      pasted.append(c);
  // Rejected characters are left out one by one: with a filter that refuses "?", "a?b" goes in as
  // "ab". A selection is replaced, as insert() does.
  insert(pasted);
}

void TQRBAudioLink::keyPressEvent(QKeyEvent* event) {
  if (!streamName_) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Shortcuts are sorted out before the plain keys. Paste must not reach QLineEdit, which would
  // insert the clipboard unfiltered; Copy passes without marking an edit.
  if (event->matches(QKeySequence::Paste)) {
    Paste();
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Cut)) {
    MarkEdited();
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (event->matches(QKeySequence::Copy)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      KeyPressHandler(13);
      event->accept();
      return;
    case Qt::Key_Backspace:
      KeyPressHandler(8);
      QLineEdit::keyPressEvent(event);
      return;
    case Qt::Key_Escape:
      KeyPressHandler(27);
      QLineEdit::keyPressEvent(event);
      return;
    case Qt::Key_Delete:
      KeyDownHandler(Qt::Key_Delete);
      QLineEdit::keyPressEvent(event);
      return;
    default: break;
  }
  const QString typed = event->text();
  // Codes below 32 and Control combinations bypass the filter. If one character of the event's
  // text is refused, the whole event is consumed and nothing is inserted.
  if (!typed.isEmpty() && typed[0].unicode() >= 32 && !(event->modifiers() & Qt::ControlModifier)) {
    bool accepted = true;
    for (const QChar c : typed)
      accepted = accepted && KeyPressHandler(static_cast<wchar_t>(c.unicode()));
    if (!accepted) {
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TQRBAudioLink::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // The handlers run for stream names only, so a read-only field keeps its button colour when it
  // gets the focus.
  if (streamName_) EnterHandler();
}

void TQRBAudioLink::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (streamName_) ExitHandler();
}

}  // namespace QRBSourceFrames
