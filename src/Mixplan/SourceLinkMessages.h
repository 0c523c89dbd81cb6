#pragma once
// The link fields of the property pages and the source tool windows talk through application
// window messages: a field asks a window to follow it (audio 1137/1138, logic 1127/1128, pot
// 1139/1140, wParam the field, lParam its ID) and tells it when it goes (1141, wParam a release
// record naming the field, lParam the window's kind). A field announced here is remembered while
// it lives, so that a receiver takes a message's wParam for a field only when it names one of
// these, with the ID that field announced; any other value is not a field. A field that is
// destroyed tells the window of its kind on its own.
#include <cstdint>

#include "Platform/Dispatcher.h"
#include "QRBUtil/WindowHandle.h"

class QObject;

namespace Qrbobjedit {

inline constexpr std::uint32_t kMsgLogicLinkFollow = 1127;
inline constexpr std::uint32_t kMsgLogicLinkShow = 1128;
inline constexpr std::uint32_t kMsgAudioLinkFollow = 1137;
inline constexpr std::uint32_t kMsgAudioLinkShow = 1138;
inline constexpr std::uint32_t kMsgPotLinkFollow = 1139;
inline constexpr std::uint32_t kMsgPotLinkShow = 1140;
inline constexpr std::uint32_t kMsgLinkRelease = 1141;

// The kinds of source window (lParam of 1141).
inline constexpr std::intptr_t kLinkKindAudio = 1;
inline constexpr std::intptr_t kLinkKindLogic = 2;
inline constexpr std::intptr_t kLinkKindPot = 3;

// Announces the field with its ID (an IAudioID, ILogicID or IPotID of this process) and sends the
// message to the link message window; its answer, 0 without a window.
Platform::LResult SendLinkFieldRequest(std::uint32_t message, std::intptr_t kind, QObject* field,
                                       void* id);
// Sends 1141 with the record (no controller, the field) and the kind.
Platform::LResult SendLinkFieldRelease(std::intptr_t kind, QObject* field);

// The receiver's side: the announced field that wParam names, with the ID it announced and its
// kind; null when wParam names no field that lives.
QObject* FindAnnouncedLinkField(Platform::WParam wParam, void** id, std::intptr_t* kind);
std::size_t AnnouncedLinkFieldCount();

// Where the messages go: the application's window unless a window was set here (a test's
// recording window). Answers the window set before.
Qrbapp::WindowHandle SetLinkMessageWindow(Qrbapp::WindowHandle window);
Qrbapp::WindowHandle GetLinkMessageWindow();

}  // namespace Qrbobjedit
