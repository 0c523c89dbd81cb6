/*
 * Keeps a table of link fields that have asked a source window to follow them, and carries their
 * requests and releases as window messages. A request records the field's ID and kind before it is
 * sent, so a receiver can look the field up while handling that very message. An entry goes when
 * its field is destroyed; an explicit release sends the message but leaves the entry in place.
 */
#include "Mixplan/SourceLinkMessages.h"

#include <QObject>
#include <map>

#include "QRBMPLogic/LogicTreeDest.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

struct AnnouncedLinkField {
  void* id = nullptr;
  std::intptr_t kind = 0;
  QMetaObject::Connection gone;
};

// Keyed by the field's address as the messages carry it.
std::map<Platform::WParam, AnnouncedLinkField>& AnnouncedLinkFields() {
  static std::map<Platform::WParam, AnnouncedLinkField> fields;
  return fields;
}

Qrbapp::WindowHandle linkMessageWindow = 0;

Platform::LResult SendToLinkWindow(std::uint32_t message, Platform::WParam wParam,
                                   Platform::LParam lParam) {
  const Qrbapp::WindowHandle window = GetLinkMessageWindow();
  return window ? Qrbapp::SendWindowMessage(window, message, wParam, lParam) : 0;
}

// The record is a local, so its address is good only while this call runs: a receiver has to read
// it at once and must not keep the pointer.
Platform::LResult SendRelease(std::intptr_t kind, Platform::WParam field) {
  TSourceWindowRelease record{nullptr, reinterpret_cast<void*>(field)};
  return SendToLinkWindow(kMsgLinkRelease, reinterpret_cast<Platform::WParam>(&record), kind);
}

}  // namespace

Platform::LResult SendLinkFieldRequest(std::uint32_t message, std::intptr_t kind, QObject* field,
                                       void* id) {
  if (!field) return 0;
  const auto key = reinterpret_cast<Platform::WParam>(field);
  AnnouncedLinkField& entry = AnnouncedLinkFields()[key];
  entry.id = id;
  entry.kind = kind;
  // A field that asks again gets its ID and kind updated but keeps its one connection, so its end
  // sends a single release.
  if (!entry.gone) {
    // The field's own end tells the window of its kind, whether or not its editor said so.
    entry.gone = QObject::connect(field, &QObject::destroyed, [key] {
      auto found = AnnouncedLinkFields().find(key);
      if (found == AnnouncedLinkFields().end()) return;
      // The kind is copied out before erase() destroys the entry. Erasing before sending means
      // that a lookup made during the release no longer finds the dying field.
      const std::intptr_t gone = found->second.kind;
      AnnouncedLinkFields().erase(found);
      SendRelease(gone, key);
    });
  }
  return SendToLinkWindow(message, key, reinterpret_cast<Platform::LParam>(id));
}

Platform::LResult SendLinkFieldRelease(std::intptr_t kind, QObject* field) {
  return SendRelease(kind, reinterpret_cast<Platform::WParam>(field));
}

// The value is looked up as a plain number and becomes a pointer only after a match, so a stale
// one is not dereferenced. On a miss, id and kind are left unwritten.
QObject* FindAnnouncedLinkField(Platform::WParam wParam, void** id, std::intptr_t* kind) {
  auto found = AnnouncedLinkFields().find(wParam);
  if (found == AnnouncedLinkFields().end()) return nullptr;
  if (id) *id = found->second.id;
  if (kind) *kind = found->second.kind;
  return reinterpret_cast<QObject*>(wParam);
}

std::size_t AnnouncedLinkFieldCount() { return AnnouncedLinkFields().size(); }

Qrbapp::WindowHandle SetLinkMessageWindow(Qrbapp::WindowHandle window) {
  const Qrbapp::WindowHandle before = linkMessageWindow;
  linkMessageWindow = window;
  return before;
}

Qrbapp::WindowHandle GetLinkMessageWindow() {
  if (linkMessageWindow) return linkMessageWindow;
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetHandle() : 0;
}

}  // namespace Qrbobjedit
