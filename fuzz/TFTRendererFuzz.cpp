// Feeds arbitrary bytes to the TFT renderer: first as a program of element calls (make, release,
// move, text, hide, paint) on a small window, then whole as a font file and as a picture. The
// tree must stay sound under any order of calls, refused fonts and pictures answer 0 or no
// image, and every paint copies a whole frame.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "QRBTFT/TFTRender.h"

namespace {

// An application for the input when there is none: the text painting goes through the font
// database, whose fontconfig caches go only with the application, so one made here goes again
// at the input's end.
std::unique_ptr<QGuiApplication> TFTApplicationForInput() {
  if (QCoreApplication::instance()) return nullptr;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "TFTRendererFuzz";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

void TFTPaint(Qrbtft::ITFTRenderWindow* window) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(window->GetWidth()) * window->GetHeight());
  FuzzCheck(window->ReadPixels(pixels.data(), static_cast<std::uint32_t>(pixels.size() * 4)) == 0);
}

// Whether element is still in the window's tree.
bool TFTInTree(Qrbtft::ITFTRenderElement* node, Qrbtft::ITFTRenderElement* element) {
  if (node == element) return true;
  for (std::uint32_t i = 0; i < node->GetChildCount(); ++i)
    if (TFTInTree(node->GetChild(i), element)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::unique_ptr<QGuiApplication> application = TFTApplicationForInput();
  Qrbtft::ITFTRenderWindow* window = Qrbtft::CreateTFTOffScreen(64, 48, 0);
  Qrbtft::ITFTRenderElement* root = window->GetRootElement();
  std::vector<Qrbtft::ITFTRenderElement*> made{root};
  const std::size_t program = std::min<std::size_t>(size, 256);
  for (std::size_t at = 0; at + 1 < program; at += 2) {
    const std::uint8_t op = data[at];
    const std::uint8_t arg = data[at + 1];
    Qrbtft::ITFTRenderElement* element = made[arg % made.size()];
    switch (op % 7) {
      case 0: {
        static const std::uint32_t kinds[] = {1, 2, 3, 4, 8, 16, 24, 27, 1000, 1001, 2000, 77};
        Qrbtft::ITFTRenderElement* child =
            window->GetElementFactory()->CreateElement(kinds[op / 7 % 12], element);
        FuzzCheck(child != nullptr);
        made.push_back(child);
        break;
      }
      case 1:
        element->Release();
        // What left the tree is gone; keep the root and the elements still in it.
        made.erase(std::remove_if(made.begin() + 1, made.end(),
                                  [&](Qrbtft::ITFTRenderElement* e) { return !TFTInTree(root, e); }),
                   made.end());
        break;
      case 2:
        element->SetPos(static_cast<float>(static_cast<std::int8_t>(arg)), static_cast<float>(op));
        element->SetSize(static_cast<float>(arg % 50), static_cast<float>(op % 50));
        break;
      case 3:
        if (Qrbtft::ITFTTextFacet* text = element->GetTextFacet()) {
          const std::string value(reinterpret_cast<const char*>(data + at), std::min<std::size_t>(size - at, arg % 16));
          text->SetText(value.c_str());
          text->SetAlign(arg);
          text->SetFontSize(arg);
        }
        break;
      case 4: element->SetVisible((arg & 1) != 0); break;
      case 5:
        if (Qrbtft::ITFTColorFacet* colors = element->GetColorFacet()) colors->SetColor(0xFF000000u | arg * 0x10203u, op);
        break;
      default: TFTPaint(window); break;
    }
  }
  const std::uint32_t font = window->AddFont(data, static_cast<std::uint32_t>(size));
  Qrbtft::ITFTRenderElement* picture = window->GetElementFactory()->CreateElement(27, nullptr);
  picture->SetSize(10, 10);
  picture->GetImageFacet()->SetImageData(data, static_cast<std::uint32_t>(size));
  TFTPaint(window);
  window->RemoveFont(font);
  Qrbtft::DestroyTFTWindow(window);
  return 0;
}

// A program that makes, moves, names, paints and releases elements, and a small picture.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  const std::string program("\x00\x00\x07\x01\x02\x01\x03\x02\x06\x00\x01\x01\x06\x00\x3F\x00\x02\x03\x06\x00", 20);
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {{"seed-element-program", program}, {"seed-small-png", std::string(png.constData(), static_cast<std::size_t>(png.size()))}};
}
