// The song screen dressed by its skin box (X display with OpenGL): the
// border rings and background colour reach the renderer, and a screen
// without renderer gets the picture renderer.
#include <QWidget>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "render/controls/ZoScreenSong.h"
#include "render/gl/GLRender.h"
#include "skins/box/SkbZoImageGL.h"

namespace zova {
namespace {

TEST(ScreenSkin, BoxGivesTheScreenItsBorderAndBackground) {
  ZOVA_REQUIRE_DISPLAY();
  QWidget window;
  window.resize(220, 120);
  auto* screen = new TZoScreenSong(&window);
  screen->SetGLRenderType(TZoImageGL::glrBasic);
  window.show();
  ASSERT_TRUE(test::WaitFor([&] { return screen->Renderer() && screen->Renderer()->Ready(); }));

  TSkbZoImageGL box;
  box.CtrlLeft = 10;
  box.CtrlTop = 10;
  box.CtrlWidth = 200;
  box.CtrlHeight = 100;
  box.DrawBorder = true;
  box.LineWidth = 3;
  box.NbLines = 2;
  box.TabColor = {0x0000FF, 0x00FF00};
  box.MainFill.BgColor = 0x402020;
  box.ApplyTo(screen);
  EXPECT_EQ(screen->geometry(), QRect(10, 10, 200, 100));
  EXPECT_EQ(screen->GLRenderType(), TZoImageGL::glrBasic);  // a renderer stays
  const QImage frame = screen->GrabFrame().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(frame.isNull());
  test::SaveShot(frame, "screen-skin");
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(frame.pixel(d, 50), qRgb(255, 0, 0)) << d;
    EXPECT_EQ(frame.pixel(3 + d, 50), qRgb(0, 255, 0)) << d;
    EXPECT_EQ(frame.pixel(199 - d, 50), qRgb(255, 0, 0)) << d;
  }
  EXPECT_EQ(frame.pixel(8, 50), qRgb(0x20, 0x20, 0x40));

  // Without a renderer the screen gets the picture renderer.
  auto* bare = new TZoScreenSong(&window);
  bare->show();
  box.ApplyTo(bare);
  EXPECT_EQ(bare->GLRenderType(), TZoImageGL::glrImage);
  EXPECT_TRUE(bare->Renderer());
}

}  // namespace
}  // namespace zova
