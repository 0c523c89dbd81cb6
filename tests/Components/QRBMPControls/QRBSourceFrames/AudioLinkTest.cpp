// The audio link field: what it shows for the empty ID, an assigned one and one whose provider
// has gone; the options an ordinary ID switches off; the drops it takes and refuses and their
// notices; a stream name ID that makes it editable, with Enter committing only an edited name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QPalette>
#include <QTest>
#include <memory>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/StreamNameID.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "support/RunningApp.h"

namespace AudioLinkCase {

using QRBSourceFrames::TQRBAudioLink;

std::uint32_t ColorOf(const QColor& color) {
  return static_cast<std::uint32_t>(color.red()) |
         (static_cast<std::uint32_t>(color.green()) << 8) |
         (static_cast<std::uint32_t>(color.blue()) << 16);
}

struct Counts {
  int ids = 0;
  int texts = 0;
};

void Count(TQRBAudioLink& link, Counts& counts) {
  link.OnIDChange = [&counts](TQRBAudioLink*) { ++counts.ids; };
  link.OnTextChange = [&counts](TQRBAudioLink*) { ++counts.texts; };
}

// A MIDI source of the device: the audio system's own first provider of type 10.
std::unique_ptr<Mpd_ns::TAudioID> MidiSource(QrbTest::RunningApp& app,
                                             Mpd_ns::IBaseDevice* device) {
  Mpd_ns::ISignalProvidingObject* own = device->GetAudio()->GetSignalProvidingObject();
  for (std::uint32_t i = 0; own && i < own->GetAudioIDProviderCount(); ++i) {
    Mpd_ns::IAudioIDProvider* provider = own->GetAudioIDProvider(i);
    if (provider->GetProviderType() != 10) continue;
    auto id =
        std::make_unique<Mpd_ns::TAudioID>(app.Project(), provider->GetAudioID(0)->GetValue());
    id->AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
    return id;
  }
  return nullptr;
}

TEST(AudioLinkField, ShowsTheEmptyAssignedAndVanishedIDsAndSwitchesItsOptionsOffForAnOrdinaryID) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  std::unique_ptr<Mpd_ns::TAudioID> midi = MidiSource(app, device);
  ASSERT_NE(midi, nullptr);
  TQRBAudioLink link;
  EXPECT_EQ(link.text(), QStringLiteral("(not assigned)"));
  EXPECT_TRUE(link.isReadOnly());
  EXPECT_EQ(link.focusPolicy(), Qt::ClickFocus) << "not a tab stop";
  EXPECT_FALSE(link.hasFrame());

  const std::wstring unassigned = Mpd_ns::EmptyAudioID->GetName(0, 1, 0, 0);
  struct Row {
    const char* what;
    Mpd_ns::IAudioID* id;
    bool pairBefore;
    std::wstring text;
  };
  // A signal of a device the project does not have: no provider answers for it.
  Mpd_ns::TAudioID vanished(app.Project(), (99u << 24) | 0x10u);
  vanished.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
  const Row rows[] = {
      {"null", nullptr, true, unassigned},
      {"assigned", midi.get(), true, midi->GetName(0, 1, 0, 0)},
      {"provider gone", &vanished, false, unassigned},
  };
  for (const Row& row : rows) {
    link.SetShowPair(row.pairBefore);
    link.SetNameOption(row.pairBefore);
    link.SetAudioID(row.id);
    EXPECT_EQ(link.text().toStdWString(), row.text) << row.what;
    EXPECT_TRUE(link.isReadOnly()) << row.what;
    EXPECT_FALSE(link.GetShowPair()) << row.what;
    EXPECT_FALSE(link.GetNameOption()) << row.what;
    EXPECT_EQ(link.GetColor(), ColorOf(QApplication::palette().color(QPalette::Button)))
        << row.what;
  }
  // The vanished ID is shown as unassigned and left as it is.
  EXPECT_EQ(link.GetAudioID(), &vanished);
  EXPECT_NE(vanished.GetValue(), 0u);
  // Options set after the ID take effect.
  link.SetAudioID(midi.get());
  link.SetShowPair(true);
  EXPECT_EQ(link.text().toStdWString(), midi->GetPairText(0, 0, 0));
}

TEST(AudioLinkField, TakesADropOfExactlyOneAudioIDAndADropAlwaysNotifies) {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  std::unique_ptr<Mpd_ns::TAudioID> midi = MidiSource(app, device);
  ASSERT_NE(midi, nullptr);
  Mpd_ns::TAudioID shown(app.Project(), midi->GetValue());
  shown.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
  TQRBAudioLink link;
  Counts counts;
  Count(link, counts);
  link.SetAudioID(&shown);

  Qrbobjedit::TQRBEditCtrlDragObject drag(nullptr, nullptr);
  EXPECT_FALSE(link.DragOverHandler(nullptr, &drag)) << "nothing dragged";
  drag.AddSrcObject(midi->AsEditObject(), true, nullptr);
  EXPECT_TRUE(link.DragOverHandler(nullptr, &drag));
  // The ID already shown: the drop still tells the owner.
  link.DragDropHandler(nullptr, &drag);
  EXPECT_EQ(counts.ids, 1);
  EXPECT_EQ(counts.texts, 1);
  ASSERT_NE(link.GetPendingID(), nullptr);
  EXPECT_EQ(link.GetPendingID()->GetValue(), midi->GetValue());
  drag.ClearSrcObjects();
  EXPECT_EQ(link.GetPendingID()->GetValue(), midi->GetValue()) << "the field keeps its own copy";

  // Two objects are refused at drag-over and ignored at the drop.
  drag.AddSrcObject(midi->AsEditObject(), true, nullptr);
  drag.AddSrcObject(midi->AsEditObject(), true, nullptr);
  EXPECT_FALSE(link.DragOverHandler(nullptr, &drag));
  link.DragDropHandler(nullptr, &drag);
  EXPECT_EQ(counts.ids, 1);
  // Without notice and with the value shown, an assignment changes nothing.
  link.SetAudioID(&shown);
  link.AssignAudioID(midi.get(), false);
  EXPECT_EQ(counts.texts, 1);
  EXPECT_EQ(link.GetPendingID(), nullptr);
}

TEST(AudioLinkField, AStreamNameIDMakesItEditableAndEnterCommitsOnlyAnEditedName) {
  QrbTest::RunningApp app;
  Mpd_ns::TStreamNameID stream(nullptr, nullptr);
  ASSERT_TRUE(stream.SetText(L"Studio A") || stream.GetText() == L"Studio A");
  TQRBAudioLink link;
  Counts counts;
  Count(link, counts);
  link.SetAudioID(&stream);
  EXPECT_FALSE(link.isReadOnly());
  EXPECT_TRUE(link.IsStreamName());
  EXPECT_EQ(link.text(), QStringLiteral("Studio A"));
  const std::uint32_t window = ColorOf(QApplication::palette().color(QPalette::Base));
  EXPECT_EQ(link.GetColor(), window);

  link.show();
  link.setFocus();
  QTest::keyClick(&link, Qt::Key_Return);
  EXPECT_EQ(counts.texts, 0) << "an unchanged name is not committed";
  QTest::keyClicks(&link, QStringLiteral("x"));
  EXPECT_TRUE(link.IsEdited());
  EXPECT_EQ(link.GetColor(), QRBSourceFrames::kEditedColor);
  QTest::keyClick(&link, Qt::Key_Return);
  EXPECT_EQ(counts.texts, 1);
  EXPECT_FALSE(link.IsEdited());
  EXPECT_EQ(link.GetColor(), window);
  EXPECT_EQ(link.text(), QStringLiteral("Studio Ax"));
  // Delete marks the name edited; leaving the field commits it.
  link.setCursorPosition(0);
  QTest::keyClick(&link, Qt::Key_Delete);
  EXPECT_TRUE(link.IsEdited());
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&link, &leave);
  EXPECT_EQ(counts.texts, 2);
  // Pasted text goes in through the name's filter.
  QApplication::clipboard()->setText(QStringLiteral("B"));
  link.setFocus();
  link.setCursorPosition(link.text().size());
  QTest::keySequence(&link, QKeySequence::Paste);
  EXPECT_TRUE(link.text().endsWith(QLatin1Char('B')));
  EXPECT_TRUE(link.IsEdited());
  // An ordinary ID makes it read-only again.
  link.SetAudioID(nullptr);
  EXPECT_TRUE(link.isReadOnly());
  EXPECT_FALSE(link.IsStreamName());
}

}  // namespace AudioLinkCase
