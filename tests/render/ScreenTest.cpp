// The OpenGL panel and the song screen in real windows on an X display
// (Xvfb with Mesa): frames grabbed from the control's framebuffer.
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "render/controls/ZoImageGL.h"
#include "render/controls/ZoScreenSong.h"

namespace zova {
namespace {

TEST(ZoImageGL, WithoutRendererDrawsItsColour) {
  ZOVA_REQUIRE_DISPLAY();
  QWidget window;
  window.resize(120, 60);
  auto* panel = new TZoImageGL(&window);
  panel->setGeometry(10, 10, 100, 40);
  panel->SetColor(0x00FF00 /* green */);
  int drawn = 0;
  QObject::connect(panel, &TZoImageGL::AfterDraw, [&](TZoImageGL* control) {
    EXPECT_EQ(control, panel);
    ++drawn;
  });
  window.show();
  ASSERT_TRUE(test::WaitFor([&] { return drawn > 0; }));
  QImage frame = panel->GrabFrame();
  ASSERT_EQ(frame.size(), QSize(100, 40));
  EXPECT_EQ(frame.pixel(50, 20) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(panel->Renderer(), nullptr);
}

}  // namespace
}  // namespace zova
