#pragma once
// The online catalogue of the program cases on the tests' own HTTP server: the index addresses
// in the settings point at it, it offers fonts of the machine as "tftfont" entries, and a timer
// chooses a row in the catalogue window once the window shows.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Mixplan/CatalogFrm.h"
#include "Mixplan/FilesFrmActions.h"
#include "Platform/SettingsStore.h"
#include "support/LoopbackHttpServer.h"

namespace QrbTest {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The catalogue window on screen, null while none shows.
inline Mixplan::TCatalogFrm* ShownCatalogFrm() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* frame = qobject_cast<Mixplan::TCatalogFrm*>(widget); frame && frame->isVisible()) return frame;
  return nullptr;
}

class CatalogueOnLoopback {
 public:
  CatalogueOnLoopback() {
    Platform::SettingsStore& store = Platform::SettingsStore::ForScope(Platform::SettingsScope::User);
    store.WriteString(Mixplan::kCatalogueSettingsKey, Mixplan::kCatalogueValue,
                      server.WUrl("/public"));
    store.WriteString(Mixplan::kCatalogueSettingsKey, Mixplan::kCatalogueInternalValue,
                      server.WUrl("/internal"));
  }

  // One font entry (and a picture entry of another type) in the public index.
  void Offer(const std::string& fontPath, const std::string& name = "Loopback Sans") {
    fontBytes = ReadWholeFile(fontPath);
    server.Route("/fonts/font.ttf", {200, fontBytes});
    const std::string index = "{\"meta\":{\"catalogName\":\"Loopback Fonts\",\"baseURL\":\"" + server.Url("") +
                              "\",\"catalogVersion\":\"2.1\"},\"items\":["
                              "{\"type\":\"picture\",\"name\":\"A picture\",\"url\":\"/p.png\",\"filesize\":3},"
                              "{\"type\":\"tftfont\",\"name\":\"" + name +
                              "\",\"description\":\"A font of the machine\",\"license\":\"Free\","
                              "\"url\":\"/fonts/font.ttf\",\"date\":\"2021-04-27\",\"filesize\":" +
                              std::to_string(fontBytes.size()) + "}]}";
    server.Route("/public/index.json", {200, index, 0, 0, "", "application/json"});
  }

  // Chooses the first shown row with "Select" when the window shows (or cancels it), within
  // about ten seconds; the window's picture is kept in shot when that names a file.
  void ChooseWhenShown(bool choose = true, const QString& shot = QString()) {
    chosen = false;
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, choose, shot, this]() {
      Mixplan::TCatalogFrm* frame = ShownCatalogFrm();
      if (!frame) {
        if (++*tries > 500) timer->deleteLater();
        return;
      }
      timer->stop();
      timer->deleteLater();
      QListWidget* list = frame->VSTCatalog();
      int row = 0;
      while (row < list->count() && list->isRowHidden(row)) ++row;
      if (!shot.isEmpty()) frame->grab().toImage().save(shot);
      shownCaption = frame->windowTitle();
      if (!choose || row >= list->count()) {
        QWidget* owner = frame->parentWidget() ? frame->parentWidget()->window() : nullptr;
        QTest::mouseClick(frame->BtnCancel(), Qt::LeftButton);
        if (owner) owner->activateWindow();
        return;
      }
      list->setCurrentRow(row);
      chosen = frame->BtnSelect()->isEnabled();
      QWidget* owner = frame->parentWidget() ? frame->parentWidget()->window() : nullptr;
      QTest::mouseClick(frame->BtnSelect(), Qt::LeftButton);
      // The main window takes the keys again, as it does when a user closes the window.
      if (owner) owner->activateWindow();
    });
    timer->start(20);
  }

  qrbtest::TLoopbackHttpServer server;
  std::string fontBytes;
  bool chosen = false;
  QString shownCaption;
};

}  // namespace QrbTest
