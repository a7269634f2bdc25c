/*
 * Out-of-line default constructor and destructor for the abstract index-buffer base.
 */
#include "javax/microedition/m3g/IndexBuffer.h"

namespace javax::microedition::m3g {

IndexBuffer::IndexBuffer() = default;

IndexBuffer::~IndexBuffer() = default;

} // namespace javax::microedition::m3g
