// Software rasterisation of the 2D operations into the pixel memory.
#include "javax/microedition/lcdui/Graphics.h"

using com::velmora::memory::ArrayReference;

namespace javax::microedition::lcdui {

void Graphics::fillRect(int, int, int, int) {}
void Graphics::drawLine(int, int, int, int) {}
void Graphics::drawRect(int, int, int, int) {}
void Graphics::drawRoundRect(int, int, int, int, int, int) {}
void Graphics::fillRoundRect(int, int, int, int, int, int) {}
void Graphics::drawArc(int, int, int, int, int, int) {}
void Graphics::fillArc(int, int, int, int, int, int) {}
void Graphics::fillTriangle(int, int, int, int, int, int) {}
void Graphics::drawRGB(ArrayReference<int>, int, int, int, int, int, int, bool) {}
void Graphics::drawVerticalLineNoTranslate(int, int, int) {}
void Graphics::fillCircle(int, int, int, int, int, int, int) {}
void Graphics::drawCircle(int, int, int, int, int, int, int) {}
void Graphics::blit(const std::uint32_t*, int, int, int, int) {}
void Graphics::blit2x2(const std::uint32_t*, int, int, int, int) {}
void Graphics::blit1_2x1_2(const std::uint32_t*, int, int, int, int) {}

} // namespace javax::microedition::lcdui
